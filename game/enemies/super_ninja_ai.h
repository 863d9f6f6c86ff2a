#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/combat/fx_item.h"
#include "game/data/bone_type.h"
#include "game/enemies/ai.h"
#include "game/enemies/thug_aim.h"

namespace Orvik::RuntimeFlow {

// The super ninja: appears in smoke, closes in on the hero, pauses, then dashes behind a ground
// telegraph with a few hits, each with its own swing, step and punch; after a rest it throws a
// smoke grenade, vanishes and reappears on the hero's other side, where the cycle starts again.
class SuperNinjaAI : public AI {
public:
    // One hit of the dash; times are fractions of the dash.
    struct Attack {
        float attackOffset = 0;
        float swingOffset = 0;
        float swingDestroyOffset = 0;
        bool isAttackDone = false;
        float damage = 0;
        bool isMoveDone = false;
        BoneType punchBone = BoneType::Head;
        void Reflect(engine::Fields& f) {
            f("attackOffset", attackOffset);
            f("swingOffset", swingOffset);
            f("swingDestroyOffset", swingDestroyOffset);
            f("damage", damage);
            f("punchBone", punchBone);
        }
    };

    static constexpr float ZScaleDivider = 3.0f;

    void Reflect(engine::Fields& f);

    // Replaces the base's: the hero, the grenade hidden, the telegraph's depth, the step length and
    // duration; then Appear.
    void OnSetup() override;
    // A stun hides the telegraph.
    void OnAddAffector(Affector* affector) override;
    // Telegraph hidden and range lifted; the base's does not run.
    void OnActiveRagdoll() override;
    void OnFly() override { OnActiveRagdoll(); }
    // As a ragdoll, and the swing and a live smoke back to the pool.
    void OnDeath() override;
    std::string TemplateFault() const override;

    void ResetAttacks();
    void ShowSmoke();
    // Emission off at once; the effect goes back to the pool a second later.
    void HideSmoke();

    float appearTime = 0.5f;
    engine::Ref<Orvik::FX::FXItem> smokeParticle;
    bool isFirstAttackDone = false;
    int currentAttackIndex = 0;
    float attackDuration = 0.3f;
    float attackDistance = 0.5f;
    float moveAttackDistance = 3;
    float moveStepByAttack = 0;
    float moveStepDuration = 1;
    engine::AnimationCurve stepCurve;
    float moveOffset = 0.05f;
    float moveStepTimer = 0;
    std::vector<Attack> attacks;
    engine::Ref<engine::GameObject> grenade;
    float smokeDuration = 0.5f;
    float changeSideTime = 1;
    float distanceFromCharacter = 4;
    float firstAttackDelay = 0.5f;
    float attackDelay = 1;
    float chargeDuration = 0;
    float cooldownTime = 0.5f;
    engine::Ref<ThugAim> aim;
    bool aimActive = false;
    float warningOffset = 0.3f;
    float punchFxOffset = 0.5f;
    // The live swing and the fraction of the dash after which it goes back.
    std::pair<float, engine::Ref<Orvik::FX::FXItem>> swingFX;
    engine::Vector3 pos{0, 0, 0};
    engine::Ref<Character> character;
    engine::Vector3 directionToCharacter{0, 0, 0};

protected:
    void Update() override;

private:
    // False when the frame ends without the spacing step.
    bool Step() override;
    void DashStep();
    void HitStep(Attack& hit, float t);
    // Telegraph back in place and hidden, and the range lifted.
    void EndAim();
    void PlaySmoke();
    // The body and its primitive parts shown or hidden.
    void SetBodyVisible(bool visible);
    engine::Transform* BoneTransform(BoneType bone);
    engine::Vector3 Facing();
};

}  // namespace Orvik::RuntimeFlow
