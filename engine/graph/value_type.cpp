/*
 * Names std::string itself as "string" and leaves all other types to TypeName.
 */
#include "engine/graph/value_type.h"

#include <string>

#include "engine/core/guard.h"

namespace engine {

std::string ValueTypeName(const std::type_info& type) {
    if (type == typeid(std::string)) return "string";
    return TypeName(type);
}

}  // namespace engine
