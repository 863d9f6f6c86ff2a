#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/json_view.h"

namespace engine {

class Object;
class GameObject;

// Resolves "#path" and "#path:Type" references of the file being read: relative to the template's
// root in a template, to the scene's root objects in a scene. Returns the GameObject (no type) or
// the component; throws engine::Exception with a reason when nothing is there.
class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    virtual Object* Resolve(std::string_view path, std::string_view type) = 0;
};

// State of one read: the file and JSON path for error messages, how strict to be, and the
// reference steps that wait until the whole tree exists.
class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    // Strict (data files): a member that names no field is an error. Lenient (saves): ignored.
    bool strict = true;
    // Where "#..." references resolve; null outside templates and scenes.
    ReferenceScope* scope = nullptr;

    const std::string& file() const { return file_; }

    // Enters a member or an element for the messages; leave with Pop (or use Step). The key is
    // not copied: it must outlive the step (a Reflect's literal, a document's key).
    void Push(std::string_view key) { parts_.push_back({key, npos}); }
    void Push(size_t index) { parts_.push_back({{}, index}); }
    void Pop() { parts_.pop_back(); }
    struct Step {
        Step(ReadContext& c, std::string_view key) : ctx(c) { c.Push(key); }
        Step(ReadContext& c, size_t index) : ctx(c) { c.Push(index); }
        ~Step() { ctx.Pop(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ReadContext& ctx;
    };

    // "components[2].speedAttack"
    std::string Path() const;
    // Throws "<file>: <path>: <message>".
    [[noreturn]] void Fail(std::string_view message) const;
    [[noreturn]] void FailAt(const std::string& path, std::string_view message) const;
    // "expected a number, got "fast""
    [[noreturn]] void Expected(std::string_view what, JsonView got) const;

    // Runs after the whole tree is read (references into it). Steps see the path they were made at.
    void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
    void RunDeferred();

private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    struct Part {
        std::string_view key;
        size_t index;
    };
    std::string file_;
    std::vector<Part> parts_;
    std::vector<std::function<void()>> deferred_;
};

// State of one write.
class WriteContext {
public:
    // "#..." references are written relative to this object (writing a template); references to
    // objects outside it and outside the asset database are errors.
    const GameObject* root = nullptr;
    // For display (the debug console): references that have no path are written as their names.
    bool describe = false;
};

// State of one copy (Instantiate): references to originals inside the copied tree point to their
// copies; everything else stays shared.
class CopyContext {
public:
    // `copy` stands for `original` from now on; each original is added once.
    void Add(const Object* original, Object* copy) {
        pairs_.push_back({original, copy});
        sorted_ = false;
    }
    bool empty() const { return pairs_.empty(); }
    // The copy of `original`, or `original` itself when it was not copied.
    Object* Map(Object* original) const;

private:
    // A list sorted on first look-up: a copy adds every pair before its first look-up, and one
    // sort costs less than a hashed map's allocation per pair.
    mutable std::vector<std::pair<const Object*, Object*>> pairs_;
    mutable bool sorted_ = true;
};

}  // namespace engine
