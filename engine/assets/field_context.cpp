/*
 * Builds the path and text of read errors, runs the steps a read put off, and looks up copies of
 * objects. Expected, Fail and FailAt form one chain that ends in a throw, with Path giving the
 * place from the parts pushed so far.
 */
#include "engine/assets/field_context.h"

#include <algorithm>
#include <charconv>

#include "engine/core/exception.h"

namespace engine {

std::string ReadContext::Path() const {
    std::string path;
    path.reserve(64);
    for (const Part& p : parts_) {
        if (p.index != npos) {
            // 24 characters hold the longest 64-bit index (20 digits), so the result's error code
            // is not looked at.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, p.index).ptr;
            path += '[';
            path.append(digits, end);
            path += ']';
        } else {
            if (!path.empty()) path += '.';
            path += p.key;
        }
    }
    return path;
}

void ReadContext::Fail(std::string_view message) const {
    FailAt(Path(), message);
}

void ReadContext::FailAt(const std::string& path, std::string_view message) const {
    std::string text = file_ + ": ";
    if (!path.empty()) text += path + ": ";
    text += message;
    throw Exception(text);
}

void ReadContext::Expected(std::string_view what, JsonView got) const {
    Fail("expected " + std::string(what) + ", got " + got.Describe());
}

Object* CopyContext::Map(Object* original) const {
    if (pairs_.empty() || !original) return original;
    if (!sorted_) {
        // Sorts by original address for the binary search below; a later Add clears the flag and
        // the next look-up sorts again.
        std::sort(pairs_.begin(), pairs_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        sorted_ = true;
    }
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                               [](const auto& pair, const Object* o) { return pair.first < o; });
    return it != pairs_.end() && it->first == original ? it->second : original;
}

void ReadContext::RunDeferred() {
    // A step may defer more (an event's method binding waits for its target).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call: a step that defers another can make the vector reallocate,
        // which would relocate the function while it runs.
        auto step = std::move(deferred_[i]);
        step();
    }
    deferred_.clear();
}

}  // namespace engine
