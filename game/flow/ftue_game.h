#pragma once

#include <limits>
#include <optional>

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

// The first-fight tutorial, made by the FTUE node on an object under the street. It takes the
// first enemy walking in on each side as that side's partner, prompts a tap on a side once the
// hero can reach an enemy there, slows the game while a partner winds up and stops it when the
// strike begins before that side was ever tapped. Both partners dead sets the saved stage
// firstTutorial. Only "FTUE" of the time-scale registry is touched, tweened in real time.
class FTUEGame : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Every hero tap, before the controls act on it.
    void OnAction(engine::Vector2Int direction);

    // The shared tuning value, read each time.
    static float timeOut();

    bool wasIndicationRight = false;
    bool wasIndicationLeft = false;
    bool rightAttackFinished = false;
    bool leftAttackFinished = false;
    bool rightFirstAttackFinished = false;
    bool leftFirstAttackFinished = false;
    engine::Ref<Enemy> leftEnemy;
    engine::Ref<Enemy> rightEnemy;
    // Empty until the first slow-down; a finished tween stays here as a dead handle.
    std::optional<engine::Tween> timeTween;
    // Seconds of game time; the largest float means that no countdown runs.
    float leftTimeOut = std::numeric_limits<float>::max();
    float rightTimeOut = std::numeric_limits<float>::max();
    float timeScale = 0.2f;
    float durationTimeScale = 0.3f;  // real seconds
    engine::Ref<Orvik::UI::ScreenControls> screenControls;
    bool AnalyticsWasSended = false;

    // Seconds of real time over which a side's first tap brings "FTUE" back to 1.
    static constexpr float kReleaseTime = 0.5f;

private:
    // One side's share of the frame; `sign` is -1 for the left, +1 for the right.
    struct Side {
        int sign;
        bool& wasIndication;
        bool& attackFinished;
        bool& firstAttackFinished;
        engine::Ref<Enemy>& enemy;
        float& timeOut;
        engine::Subscription& onDamage;
        engine::Subscription& onDead;
    };
    Side LeftSide();
    Side RightSide();
    void StepSide(Side side, Character& hero);
    void FindPartner(Side side, Character& hero);
    void SlowDown(Side side);
    void Prompt(Side side, Character& hero);
    void Tap(Side side);

    engine::Subscription _onAction;
    engine::Subscription _leftDamage, _leftDead, _rightDamage, _rightDead;
};

}  // namespace Orvik::RuntimeFlow
