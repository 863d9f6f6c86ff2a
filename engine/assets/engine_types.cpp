#include "engine/assets/engine_types.h"

#include "engine/assets/types.h"
#include "engine/core/game_object.h"

namespace engine {

void RegisterEngineTypes() {
    // Data events switch objects and behaviours on and off, as the editor's events did.
    Types::RegisterMethod("SetActive", &GameObject::SetActive);
    Types::RegisterMethod("SetEnabled", &Behaviour::SetEnabled);
}

}  // namespace engine
