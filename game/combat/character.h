#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/abilities/ability.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

class Enemy;
class Location;

// The hero. So far only its ability list, which the damage table reads; the rest of the hero
// joins with its own work.
class Character : public engine::Behaviour {
public:
    // Binds a new hero to the level that made it.
    void Setup(Location* location) { _location = location; }
    // One of the hero's side queues of enemies in one span of the street: the enemies of one spawn
    // lane on one side, nearest first. The spans of the street hold them; enemies join and leave.
    class Layer {
    public:
        int direction = 1;  // -1: left of the hero, +1: right
        int index = 0;      // the enemies' spawn lane
        std::vector<engine::Ref<Enemy>> enemies;
        // The level that was running when the layer was made.
        engine::Ref<Location> location;
    };

    // The live list itself: the hero owns these copies, the table assets are only templates.
    std::vector<std::unique_ptr<Ability>>& Abilities() { return _abilities; }

    // The first held ability that is a T (derived classes count), or null.
    template <class T>
    T* HasAbility() const {
        for (const auto& ability : _abilities)
            if (auto* t = dynamic_cast<T*>(ability.get())) return t;
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<Ability>> _abilities;
    engine::Ref<Location> _location;
};

}  // namespace Orvik::RuntimeFlow
