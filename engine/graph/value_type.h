#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A short name for a value type in messages: "int", "float", "string", "Vector3", else the class
// name without namespaces.
std::string ValueTypeName(const std::type_info& type);

}  // namespace engine
