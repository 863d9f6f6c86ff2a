#pragma once

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/math/animation_curve.h"

// The enemies' jumps between platforms: durations in seconds with their progress curves (an empty
// curve runs straight), and how far ahead an enemy looks for a span's border, which is also the
// gap it needs to the queue beyond before it crosses.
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
    float enemyDistForWaitAtBorder = 3;
};
