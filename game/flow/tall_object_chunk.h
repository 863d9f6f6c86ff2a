#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/flow/world.h"

// The ground profile of a chunk that has raised platforms, and what to show and hide when a level
// strips them. No code of its own: the street reads it.
class TallObjectPiece : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("boundsDomains", boundsDomains);
        f("originalObjects", originalObjects);
        f("verticalObjects", verticalObjects);
    }

    // leftBound relative to this component's object; raised spans carry their platform.
    std::vector<World::VerticalDomain> boundsDomains;
    // Shown when the platforms are stripped.
    std::vector<engine::Ref<engine::GameObject>> originalObjects;
    // Hidden when the platforms are stripped.
    std::vector<engine::Ref<engine::GameObject>> verticalObjects;
};
