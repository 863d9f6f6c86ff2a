#pragma once

#include <algorithm>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace Orvik::RuntimeFlow {

// The row of stun stars above an enemy, on the pooled effect of the finisher-stun ability: one
// lit and one unlit star per stack. It follows its enemy at `offset` once told which one.
class AbilityFinisherStunStacksMarker : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("stars", stars);
        f("emptyStarts", emptyStarts);
    }

    void Awake() override { HideAll(); }
    void Update() override {
        if (engine::Transform* parent = parentTransform.get())
            transform()->SetPosition(parent->position() + offset);
    }

    // Every star off and its unlit one on.
    void HideAll() {
        for (size_t i = 0; i < stars.size(); ++i) {
            if (stars[i]) stars[i]->SetActive(false);
            if (i < emptyStarts.size() && emptyStarts[i]) emptyStarts[i]->SetActive(true);
        }
    }
    // Lights one more star; past the last, the last stays lit. Lit stars stay lit.
    void ShowStar(int index) {
        if (stars.empty()) return;
        const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(stars.size()) - 1));
        if (stars[i]) stars[i]->SetActive(true);
        if (i < emptyStarts.size() && emptyStarts[i]) emptyStarts[i]->SetActive(false);
    }

    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<engine::GameObject>> emptyStarts;
    // The enemy's transform; none until the ability sets it.
    engine::Ref<engine::Transform> parentTransform;
    engine::Vector3 offset{0, 0, 0};
};

}  // namespace Orvik::RuntimeFlow
