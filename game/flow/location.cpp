#include "game/flow/location.h"

#include "engine/assets/type_family.h"
#include "engine/graph/graph_definition.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

::Runtime* Location::Runtime() const {
    return dynamic_cast<::Runtime*>(agent());
}

bool Location::IsLocationDefinition(const engine::GraphDefinition& definition) {
    // Graph types are registered with every base they are used as, so a subclass of Location
    // registered with Location among its bases is found here too.
    return engine::detail::Family<Location>::Get().Find(definition.graphTypeName()) != nullptr;
}

}  // namespace Orvik::RuntimeFlow
