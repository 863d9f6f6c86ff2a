/*
 * Drags a chain of bones along from front to back, so from bone 2 on each follows a leader already
 * moved in the same update.
 */
#include "game/core/utility/fx_trail_mesh_controller.h"

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"
#include "game/core/utility/time_manager.h"

void FXTrailMeshController::Update() {
    const size_t n = bones.size();
    if (n < 2) return;
    const float timeScale = TimeManager::Instance()->TimeScale();
    for (size_t i = 1; i < n; ++i) {
        engine::Transform* bone = bones[i].get();
        engine::Transform* leader = bones[i - 1].get();
        if (!bone || !leader) continue;
        // With 4 bones and both multipliers at 1, bone 1 gets 4/4 and lands on its leader, while
        // bone 3 gets 2/4 and covers half the gap.
        float f =
            engine::Clamp01(timeScale * speedMult * static_cast<float>(n + 1 - i) / static_cast<float>(n));
        bone->SetRotation(engine::Lerp(bone->rotation(), leader->rotation(), f));
        bone->SetPosition(engine::Lerp(bone->position(), leader->position(), f));
    }
}
