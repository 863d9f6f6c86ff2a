/*
 * Keeps variables in the order they were first set and finds them by a linear search on the name.
 */
#include "engine/graph/blackboard.h"

#include "engine/graph/value_type.h"

namespace engine {

const std::type_info* Blackboard::VariableType(std::string_view name) const {
    const std::any* v = Find(name);
    return v ? &v->type() : nullptr;
}

std::vector<std::string> Blackboard::VariableNames() const {
    std::vector<std::string> names;
    for (const Variable& v : variables_) names.push_back(v.name);
    return names;
}

// The pointer leads into the vector's storage, so adding a variable can leave it dangling.
const std::any* Blackboard::Find(std::string_view name) const {
    for (const Variable& v : variables_)
        if (v.name == name) return &v.value;
    return nullptr;
}

void Blackboard::SetValue(std::string_view name, std::any value) {
    for (Variable& v : variables_) {
        if (v.name != name) continue;
        // Types must match exactly: an int variable refuses a float, with no conversion tried. The
        // throw leaves the old value in place.
        if (v.value.type() != value.type())
            throw Exception("blackboard variable '" + v.name + "' is of type " +
                            ValueTypeName(v.value.type()) + ", not " + ValueTypeName(value.type()));
        v.value = std::move(value);
        return;
    }
    variables_.push_back({std::string(name), std::move(value)});
}

}  // namespace engine
