#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// Makes each bone of a trail follow the one before it every frame, bone 0 leading: bone i moves
// toward bone i - 1 by the registry's time scale x speedMult x (n + 1 - i) / n, clamped to 0..1.
// The step ignores the frame time, so the trail's tightness follows the frame rate; at a time
// scale of 0 it freezes.
class FXTrailMeshController : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("speedMult", speedMult);
        f("bones", bones);
    }
    void Update() override;

    float speedMult = 1;
    std::vector<engine::Ref<engine::Transform>> bones;
};
