#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The token that travels along a graph's flow connections, carrying named parameters. Every input
// wired to one output receives the same flow object, so what one handler writes the next one reads.
// A node that keeps a flow, or hands it to a routine, takes a Copy(): never move out of a flow you
// received, the other handlers of the same output still need it.
class Flow {
public:
    Flow() = default;
    Flow(Flow&&) noexcept = default;
    Flow& operator=(Flow&&) noexcept = default;
    Flow(const Flow&) = delete;
    Flow& operator=(const Flow&) = delete;

    // An independent flow with the same parameters (values are copied; pointers and Refs among
    // them still name the same objects).
    Flow Copy() const;

    // Adds or replaces the parameter, whatever type it held before.
    template <class T>
    void WriteParameter(std::string_view name, T value) {
        parameters_.insert_or_assign(std::string(name), std::any(std::move(value)));
    }
    // Text is kept as std::string, so it reads back as one.
    void WriteParameter(std::string_view name, const char* value) {
        WriteParameter(name, std::string(value));
    }

    // The value when the parameter exists with exactly this type; otherwise T's default.
    template <class T>
    T ReadParameter(std::string_view name) const {
        auto it = parameters_.find(name);
        if (it == parameters_.end()) return T{};
        if (const T* value = std::any_cast<T>(&it->second)) return *value;
        return T{};
    }

    bool HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }
    void RemoveParameter(std::string_view name);
    size_t parameterCount() const { return parameters_.size(); }

private:
    std::map<std::string, std::any, std::less<>> parameters_;
};

}  // namespace engine
