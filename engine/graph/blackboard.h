#pragma once

#include <any>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/exception.h"

namespace engine {

// A graph's named, typed variables. Every graph instance gets its own copy of its asset's
// blackboard. A variable keeps the type it was made with.
class Blackboard {
public:
    // Adds the variable, or replaces its value. Throws engine::Exception when the variable exists
    // with another type: value inputs bound to it were checked against that type.
    template <class T>
    void SetVariable(std::string_view name, T value) {
        SetValue(name, std::any(std::move(value)));
    }
    void SetVariable(std::string_view name, const char* value) { SetVariable(name, std::string(value)); }

    // The value when the variable exists with exactly this type; otherwise T's default.
    template <class T>
    T GetVariable(std::string_view name) const {
        if (const std::any* v = Find(name))
            if (const T* value = std::any_cast<T>(v)) return *value;
        return T{};
    }

    bool HasVariable(std::string_view name) const { return Find(name) != nullptr; }
    // The variable's type; null when there is none of that name.
    const std::type_info* VariableType(std::string_view name) const;
    // Names in the order the variables were added.
    std::vector<std::string> VariableNames() const;

    // Untyped access for the graph's loader and value inputs.
    const std::any* Find(std::string_view name) const;
    void SetValue(std::string_view name, std::any value);

private:
    struct Variable {
        std::string name;
        std::any value;
    };
    std::vector<Variable> variables_;
};

}  // namespace engine
