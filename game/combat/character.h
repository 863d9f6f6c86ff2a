#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/abilities/ability.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

// The hero. So far only its ability list, which the damage table reads; the rest of the hero
// joins with its own work.
class Character : public engine::Behaviour {
public:
    // Binds a new hero to the level that made it.
    void Setup(Location* location) { _location = location; }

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
