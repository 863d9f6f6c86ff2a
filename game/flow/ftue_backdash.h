#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace Orvik::UI {
class ScreenControls;
}

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// The backdash tutorial of the first big fighter, made under Runtime by the spawn of one. Its
// partner is the first hammer thug walking in on the hero's right. Late in each wind-up the game
// drops to 0.2 and, once the hero is within the strike's reach, the thug holds at the end of its
// wind-up while the player is shown the left tap (the right panel and the super punch off). The
// tap backs the hero off; the thug strikes into the empty space once the back-off has had time,
// and the next wind-up starts the next round. The thug's death sets the saved stage backdash.
class FTUEBackdash : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Every hero tap, before the controls act on it.
    void OnAction(engine::Vector2Int direction);

    engine::Ref<Orvik::UI::ScreenControls> screenControls;
    engine::Ref<Enemy> rightEnemy;
    engine::Ref<Character> character;
    // Empty until a round's slow-down starts; a finished tween stays here as a dead handle.
    std::optional<engine::Tween> timeTween;
    float timeScale = 0.2f;
    float durationTimeScale = 0;  // real seconds: the request drops at once
    bool wasIndicationLeft = false;
    bool leftBackdashFinished = false;
    float timer = 0;  // seconds of game time since the back-off tap
    bool needWait = false;
    bool needChangeDirection = true;

    // The wind-up's progress past which a round slows the game.
    static constexpr float kSlowDownFrom = 0.8f;
    // Seconds of real time over which every tap brings "FTUE" back to 1.
    static constexpr float kReleaseTime = 0.5f;

private:
    // Each step returns false when the frame ends with it.
    bool HoldRelease();
    bool Turn();
    void FindPartner();
    void SlowDown();
    void Prompt();
    // The step's failure, marked so the log tells the steps apart.
    void Fail(const std::string& what, const char* marker) const;

    void OnAttackEnd();
    void OnPartnerDead();

    // After the partner's death taps are no longer heard, even after a disable and enable.
    bool _partnerDead = false;
    engine::Subscription _onAction;
    engine::Subscription _attackEnd;
    engine::Subscription _dead;
};

}  // namespace Orvik::RuntimeFlow
