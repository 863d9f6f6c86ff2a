#pragma once

#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/data/enemies_data.h"

namespace Orvik::RuntimeFlow {

// A superpower's enemy slow motion: it moves every live enemy's own super time factor, not the
// game's time scale, so the hero keeps full speed. A transition runs on unscaled time and
// re-applies its factor to the whole enemy list at every step, so an enemy that spawns meanwhile
// joins it; one that spawns after the slow-down has ended keeps factor 1.
//
// A running transition outlives its owner (a superpower may remove itself before its speed-up is
// over) and goes on writing the enemies until it ends.
class SuperpunchSlowmo {
public:
    using EnemyID = Orvik::Data::EnemiesData::ItemID;

    SuperpunchSlowmo() = default;
    // A copy takes the settings, not the running transition.
    SuperpunchSlowmo(const SuperpunchSlowmo& other);
    SuperpunchSlowmo& operator=(const SuperpunchSlowmo& other);
    ~SuperpunchSlowmo();

    void Reflect(engine::Fields& f) {
        f("ignoringEnemies", ignoringEnemies);
        f("slowmoTime", slowmoTime);
        f("slowmoTransitionTime", slowmoTransitionTime);
        f("slowmoTransitionCurve", slowmoTransitionCurve);
        f("unslowTransitionTime", unslowTransitionTime);
        f("unslowTransitionCurve", unslowTransitionCurve);
    }

    // From 1 to slowmoTime; a running transition is completed first.
    void StartSlow();
    // From slowmoTime (whatever the enemies reached) to 1; a running transition is completed first.
    void EndSlow();

    // Kinds left at normal speed.
    std::vector<EnemyID> ignoringEnemies;
    float slowmoTime = 0.35f;
    float slowmoTransitionTime = 1;  // seconds, unscaled
    engine::AnimationCurve slowmoTransitionCurve;
    float unslowTransitionTime = 1;  // seconds, unscaled
    engine::AnimationCurve unslowTransitionCurve;

    float slowmoTimer = 0;
    engine::Vector2 startEndValues{0, 0};
    float currentTS = 0;
    engine::Tween timeScaleTween;

private:
    void Transition(float from, float to, float length, const engine::AnimationCurve& curve);

    // Points at this object while it lives, so that a transition that outlives it stops writing
    // its fields.
    std::shared_ptr<SuperpunchSlowmo*> self_ = std::make_shared<SuperpunchSlowmo*>(this);
};

}  // namespace Orvik::RuntimeFlow
