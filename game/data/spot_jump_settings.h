#pragma once

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/ease.h"

// The hero's jumps onto and off raised street objects. Durations are seconds, fractions are of a
// jump's duration.
class SpotJumpSettings : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("AnimationToIdleCrossFade", AnimationToIdleCrossFade);
        f("AnimationToGroundSpeed", AnimationToGroundSpeed);
        f("ConrolReleseNormalized", ConrolReleseNormalized);
        f("AnimationToGroundCurve", AnimationToGroundCurve);
        f("AnimationJumpSpeed", AnimationJumpSpeed);
        f("AnimationJumpCurve", AnimationJumpCurve);
        f("fxLandingToGroundDelay", fxLandingToGroundDelay);
        f("fxLandingToTallObjectDelay", fxLandingToTallObjectDelay);
        f("characterDistAtBorder", characterDistAtBorder);
        f("jumpUpVCurvature", jumpUpVCurvature);
        f("jumpUpTimeOffset", jumpUpTimeOffset);
        f("jumpUpFollowEase", jumpUpFollowEase);
        f("jumpDownVCurvature", jumpDownVCurvature);
        f("jumpDownTimeOffset", jumpDownTimeOffset);
        f("jumpDownFollowEase", jumpDownFollowEase);
    }

    // The part of a jump during which the jump animation plays at the jump's time.
    float AnimationToIdleCrossFade = 0.95f;
    float AnimationToGroundSpeed = 1;  // duration of the jump down
    // The part of a jump after which control returns to the player.
    float ConrolReleseNormalized = 0.75f;
    engine::AnimationCurve AnimationToGroundCurve;
    float AnimationJumpSpeed = 1;  // duration of the jump up
    engine::AnimationCurve AnimationJumpCurve;
    float fxLandingToGroundDelay = 1;
    float fxLandingToTallObjectDelay = 1;
    // How far ahead a dash probes the street for the span ahead.
    float characterDistAtBorder = 3;
    // Kept in the asset; the jumps do not read them.
    float jumpUpVCurvature = 2;
    float jumpUpTimeOffset = 0.3f;
    engine::Ease jumpUpFollowEase = engine::Ease::Linear;
    float jumpDownVCurvature = 2;
    float jumpDownTimeOffset = 0.3f;
    engine::Ease jumpDownFollowEase = engine::Ease::Linear;
};
