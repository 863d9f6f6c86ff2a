#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::UI {

// A small coin or token that flies over the interface from a widget to its counter, seen through
// the game-over UI camera. It carries one share of a reward, parked in the save as in flight,
// and moves that share into the balance when it arrives.
class OverUIObject : public engine::Behaviour, public IPoolObject {
public:
    void Reflect(engine::Fields& f);

    // Placed at a scattered start, inactive; after a random delay of up to spawnTimeOffset
    // seconds of game time (waited on the game state, the object itself being off) it flies.
    void Init(engine::Vector3 startWorldPos, engine::Vector3 destinationWorldPos, float spawnTimeOffset,
              int itemValue);
    engine::Transform* transform() const override { return Behaviour::transform(); }
    // The six tweens killed, rotation and scale reset, back to the object pool.
    void ReturnToPool() override;

    engine::Vector3 fxTokenSpawnOffset{-0.15f, -0.05f, 0};
    float fxTokensMoveDuration = 1.2f;
    float fxTokenSpawnSpread = 0.5f;
    float fxTokenEndScale = 0.35f;
    float fxTokenOscillationXSpread = -0.7f;
    engine::Vector3 fxTokenCenterPathPointOffset{-0.25f, 0, 0};
    engine::Vector3 fxTokenMaxRotateAngle{360, 0, 360};
    float fxTokenRotatePeriodX = 1.2f;
    float fxTokenRotatePeriodY = 1.7f;
    float fxTokenRotatePeriodZ = 1.2f;
    engine::AnimationCurve fxTokenRotateXEase = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve fxTokenRotateYEase = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve fxTokenRotateZEase = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve fxTokenMoveEase = engine::AnimationCurve::Linear(0, 0, 1, 1);

    engine::Tween pathTween;
    engine::Tween scaleTween;
    engine::Tween blendRotAroundTween;
    engine::Tween blendRotXTween;
    engine::Tween blendRotYTween;
    engine::Tween blendRotZTween;

    int itemValue = 0;

protected:
    // The arrived share into the balance.
    virtual void Credit(int amount) = 0;

private:
    void Fly();

    engine::Vector3 destination_{0, 0, 0};
};

class CoinOverUIObject : public OverUIObject {
public:
    // The pool's key is the game state's coin template.
    engine::GameObject* Template() const override;
    void SetTemplate(engine::GameObject* objectTemplate) override;

protected:
    void Credit(int amount) override;
};

class TokenOverUIObject : public OverUIObject {
public:
    engine::GameObject* Template() const override;
    void SetTemplate(engine::GameObject* objectTemplate) override;

protected:
    void Credit(int amount) override;
};

}  // namespace Orvik::UI
