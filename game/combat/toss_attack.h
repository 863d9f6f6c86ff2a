#pragma once

#include "engine/assets/fields.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/combat/attack.h"
#include "game/combat/tossable_upgrade_settings.h"

namespace Orvik::RuntimeFlow {

// The hero's throw of the street prop it has chosen (Character's current tossable): the "Toss"
// animation runs by hand over `duration` seconds of toss time and the prop leaves the hands at
// `tossAnimationTimeOffset`, under the stealth shield. Whether a tap throws is the hero's decision.
class TossAttack : public Attack {
public:
    void Reflect(engine::Fields& f) {
        Attack::Reflect(f);
        f("pickRadius", pickRadius);
        f("leftPickOffset", leftPickOffset);
        f("rightPickOffset", rightPickOffset);
        f("duration", duration);
        f("tossAnimationTimeOffset", tossAnimationTimeOffset);
        f("crossFadeTime", crossFadeTime);
        f("tossDistance", tossDistance);
        f("playbackSpeed", playbackSpeed);
        f("invulnerabilityTime", invulnerabilityTime);
        f("tossableUpgradeSettings", tossableUpgradeSettings);
    }

    float CommboTimer() const override { return 0.3f; }
    // The hero decides before it picks the throw.
    bool IsPossible(engine::Vector2Int, Character&, Location&) override { return true; }
    void Prepare() override;
    // Starts a throw when the hero's throw test for `direction` passes.
    void Do(engine::Vector2Int direction, Character& hero, Location& location) override;
    AttackResult Process(engine::Vector2Int direction, Character& hero, Location& location) override;

    bool Tossed() const { return tossed; }
    float Time() const { return time; }

    float pickRadius = 1;  // read by nothing
    // Reach around a prop's left edge: x how far left of it, y how far right of it the hero stands.
    engine::Vector2 leftPickOffset{0, 0};
    engine::Vector2 rightPickOffset{0, 0};
    float duration = 0.5f;                 // seconds of toss time
    float tossAnimationTimeOffset = 0.5f;  // toss time at which the prop leaves the hands
    float crossFadeTime = 0.5f;            // a fraction of the "Toss" state's length
    // x: the blind spot and near end of the toss range; y: its far end.
    engine::Vector2 tossDistance{0, 0};
    // The rate of toss time, by normalised toss time.
    engine::AnimationCurve playbackSpeed = engine::AnimationCurve::Constant(0, 1, 1);
    float invulnerabilityTime = 0.3f;  // seconds after the throw's camera focus ends
    TossableUpgradeSettings tossableUpgradeSettings;

private:
    // Run-time only.
    float time = 0;
    bool tossed = false;
};

}  // namespace Orvik::RuntimeFlow
