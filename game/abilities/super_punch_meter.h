#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/data/superpower_data.h"

namespace Orvik::RuntimeFlow {

// The hero's super-punch meter, 0 to 1: hits fill it, it drains when the hero stops hitting, it
// stands still between waves and a super punch spends it. Its fill, drain and spend run on
// unscaled time, so the player sees them at the same pace whatever the game's time scale; the
// idle time before a drain counts game time. Before the player's first super punch the filling
// is paced by kills, so that the meter is full exactly at the fourth kill.
class SuperPunchMeter : public engine::Behaviour {
public:
    using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;

    void Reflect(engine::Fields& f) {
        f("criticalPunchFill", criticalPunchFill);
        f("criticalFinisherPunchFill", criticalFinisherPunchFill);
        f("secondsToFill", secondsToFill);
        f("fillEase", fillEase);
        f("ftueFillPerHit", ftueFillPerHit);
        f("depletePerHit", depletePerHit);
        f("idleToStartDeplete", idleToStartDeplete);
        f("depleteEase", depleteEase);
        f("depleteSpeed", depleteSpeed);
        f("spendEase", spendEase);
        f("spendDuration", spendDuration);
        f("ftueNeedCountEnemy", ftueNeedCountEnemy);
    }

    // With the level: the carried fill (full in the test range), frozen until the first wave.
    void Start() override;
    void Update() override;

    // One connecting hit (or a thrown prop's). Nothing while frozen, while gameplay sound is
    // muted, or with no superpower selected.
    void UpdateMeter(bool isCrit, bool isFinisher, bool isAnyDead);
    // Moves the target by `by` (kept within 0..1) and tweens the shown fill towards it.
    void Fill(float by);
    // Takes depletePerHit off, unless frozen or full.
    void DepleteMeter();
    // Spends the meter: down to 0 over spendDuration, taking no hits until then.
    void Empty();
    // Full at once, whatever its tweens were doing (a tester's give).
    void SetFull();
    void Freeze();
    void UnFreeze();

    // The saved selection (the test range's own choice joins with the test range).
    static SuperpowerID GetSelectedSuperpower();

    // Cheat: every fill makes the meter full.
    static bool isAlwaysFill;

    float criticalPunchFill = 0.15f;
    float criticalFinisherPunchFill = 0.2f;
    float secondsToFill = 2;  // seconds per whole meter of change
    engine::Ease fillEase = engine::Ease::OutCirc;
    float ftueFillPerHit = 0.2f;
    float depletePerHit = 0.2f;
    float idleToStartDeplete = 2;  // seconds of game time
    engine::Ease depleteEase = engine::Ease::InCirc;
    float depleteSpeed = 0.1f;  // meter per second
    engine::Ease spendEase = engine::Ease::InCirc;
    float spendDuration = 2;  // seconds, unscaled

    float fill = 0;
    float nextFill = 0;
    float idleTimer = 0;
    engine::Tween fillTween;
    engine::Tween depleteTween;
    bool interactable = true;
    int ftueNeedCountEnemy = 4;
    // One more than the kills counted before the first super punch; not saved.
    int ftueDeathEnemy = 1;

private:
    void StopTweens();
    // The fill booster's percent; 0 when the save or the table has none.
    static float BoosterValue();
    static bool FirstUseDone();
};

}  // namespace Orvik::RuntimeFlow
