#include "engine/assets/field_context.h"

#include "engine/core/exception.h"

namespace engine {

std::string ReadContext::Path() const {
    std::string path;
    for (const Part& p : parts_) {
        if (p.index != npos) {
            path += "[" + std::to_string(p.index) + "]";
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

void ReadContext::RunDeferred() {
    // A step may defer more (an event's method binding waits for its target).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        auto step = std::move(deferred_[i]);
        step();
    }
    deferred_.clear();
}

}  // namespace engine
