#pragma once

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/math/animation_curve.h"

// The enemies' jumps between platforms: durations in seconds with their progress curves. The
// rest of the tuning joins with the enemies' jumps.
class EnemySpotJumpSettings : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("AnimationToGroundSpeed", AnimationToGroundSpeed);
        f("AnimationToGroundCurve", AnimationToGroundCurve);
        f("AnimationJumpSpeed", AnimationJumpSpeed);
        f("AnimationJumpCurve", AnimationJumpCurve);
        f("enemyDistForWaitAtBorder", enemyDistForWaitAtBorder);
    }

    float AnimationToGroundSpeed = 1;
    engine::AnimationCurve AnimationToGroundCurve;
    float AnimationJumpSpeed = 1;
    engine::AnimationCurve AnimationJumpCurve;
    float enemyDistForWaitAtBorder = 0;
};
