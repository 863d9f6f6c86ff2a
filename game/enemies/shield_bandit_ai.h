#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/combat/fx_item.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

// The bandit with a riot shield: it walks up, winds up and strikes a short combo whose strikes
// each carry it a little forward, then raises the shield, which blocks a share of every hit and
// widens its body while held, and rests before it starts over. Every phase scrubs its animator
// state by its own timer.
class ShieldBanditAI : public AI {
public:
    // One strike of the combo; the offsets are fractions of the strike.
    struct Attack {
        float attackDuration = 1;
        float damageOffset = 0.5f;
        std::string stateName;
        bool isAttackDone = false;
        float moveOffset = 0.05f;
        engine::AnimationCurve stepCurve;
        // Seconds of attack-scaled time over which the step curve runs from 0 to 1.
        float moveStepDuration = 0;
        bool isMoveDone = false;
        float moveStepByAttack = 0.1f;
        float swingOffset = 0;
        float swingDestroyOffset = 0;
        void Reflect(engine::Fields& f);
    };

    void Reflect(engine::Fields& f);
    std::string TemplateFault() const override;

    // In place of the base's set-up: the body radius to come back to after the shield.
    void OnSetup() override;
    // The base's flinch, and the shield's spark when the hero hits the raised shield.
    void OnDamage(float damage, IAttacker* attacker, AttackType type) override;
    void OnDeath() override;
    // The raised shield blocks armorPercent of the hit; every call is logged.
    float DamageModifier(float damage, IAttacker* attacker, AttackType type) override;
    void OnActiveRagdoll() override;
    void OnFly() override;

    // The shield effect at the shield point, once: a live one is kept.
    void PlayFX();
    void DestroyFX();
    // The bandit's position and shieldFXOffset, its x mirrored by the facing (a facing of 0
    // counts as +1); kept in shieldFXPos.
    engine::Vector3 ShieldFXPos();
    void DestroySwing();
    // The combo from its first strike, no step or hit made.
    void ResetAttacks();
    // The armour icon of the bar off.
    void HideShield();

    float n = 0;
    float chargeDuration = 0.8f;
    float attackDistance = 1;
    std::vector<Attack> attacks;
    int currentAttackIndex = 0;
    float armorTransition = 0.4f;
    float armorDuration = 1;
    float armorPercent = 50;
    float armorRadius = 5;
    float startRadius = 0;
    float cooldownDuration = 1;
    engine::Ref<Orvik::FX::FXItem> shieldFX;
    engine::Vector3 shieldFXOffset{0, 0, 0};
    engine::Vector3 shieldFXPos{0, 0, 0};
    float yHitOffset = 1;
    engine::Ref<engine::Transform> swingRoot;
    // The live swing and the fraction of the strike after which it goes back.
    std::pair<float, engine::Ref<Orvik::FX::FXItem>> swingFX;
    engine::Vector3 pos{0, 0, 0};
    float moveStepTimer = 0;
    std::string sb;

protected:
    void Update() override;

private:
    bool Step() override;
    // One frame of a strike; false when the frame ends without the spacing.
    bool StrikeStep();
};

// Forwards the shield's clip events of the bandit's animator to its behaviour.
class ShieldBanditAnimationHandler : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f);

    void OnShieldUp();
    void OnShieldDown();

    engine::Ref<ShieldBanditAI> shieldBanditAI;
};

}  // namespace Orvik::RuntimeFlow
