#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Orvik::RuntimeFlow {

// The row of stun stars above an enemy, on the pooled effect of the finisher-stun ability: one
// lit and one unlit star per stack. Lighting stars and following the enemy join with the ability.
class AbilityFinisherStunStacksMarker : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("stars", stars);
        f("emptyStarts", emptyStarts);
    }

    void Awake() override { HideAll(); }

    // Every star off and its unlit one on.
    void HideAll() {
        for (size_t i = 0; i < stars.size(); ++i) {
            if (stars[i]) stars[i]->SetActive(false);
            if (i < emptyStarts.size() && emptyStarts[i]) emptyStarts[i]->SetActive(true);
        }
    }

    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<engine::GameObject>> emptyStarts;
};

}  // namespace Orvik::RuntimeFlow
