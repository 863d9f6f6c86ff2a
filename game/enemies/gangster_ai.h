#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/combat/fx_item.h"
#include "game/data/fx_type.h"
#include "game/enemies/ai.h"
#include "game/enemies/thug_aim.h"

namespace Orvik::RuntimeFlow {

// The gangster with a bat or a club: on arrival it winds up behind a ground telegraph and delivers
// one strike holding a short combo, each hit at its own moment with its own swing, the third with
// a heavy effect and sound; then it rests for a cooldown of its own. No first-attack delay.
class GangsterAI : public AI {
public:
    // One hit of the combo; fractions of the strike.
    struct Attack {
        float normalizeDamage = 0;
        bool isAttackDone = false;
        float swingOffset = 0;
        float swingDestroyOffset = 0;
        void Reflect(engine::Fields& f) {
            f("normalizeDamage", normalizeDamage);
            f("swingOffset", swingOffset);
            f("swingDestroyOffset", swingDestroyOffset);
        }
    };

    static constexpr float ZScaleDivider = 3.0f;

    void Reflect(engine::Fields& f);

    // Sizes the telegraph to the reach, keeps the weapon joint's pose, then the base's set-up.
    void OnSetup() override;
    void SetSwingRoot(bool isBat) { swingRoot = isBat ? batSwingRoot : clubSwingRoot; }
    void ResetAttacks();
    // A hook that animation events may call.
    void PlayHaptics() {}
    // Hands a held swing effect back to the pool and forgets it.
    void DestroySwing();
    // Telegraph hidden, swing gone, range lifted; the base's spot release does not run.
    void OnDeath() override;
    // As OnDeath, and the combo starts again.
    void OnActiveRagdoll() override;
    void OnFly() override { OnActiveRagdoll(); }
    void OnDeactiveRagdoll() override;
    std::string TemplateFault() const override;

    float chargeDuration = 1;
    float attackDistance = 1;
    float attackDuration = 0.5f;
    std::vector<Attack> attacks;
    int currentAttackIndex = 0;
    Orvik::FX::FXType hit = Orvik::FX::FXType::None;
    engine::Vector3 hitOffset{0, 0, 0};
    engine::Ref<engine::Transform> batSwingRoot;
    engine::Ref<engine::Transform> clubSwingRoot;
    engine::Ref<engine::Transform> swingRoot;
    // The running swing and the fraction of the strike at which it goes back.
    std::pair<float, engine::Ref<Orvik::FX::FXItem>> swingFX;
    float cooldownTime = 2;
    engine::Ref<ThugAim> aim;
    engine::Ref<engine::Transform> weaponJoint;
    engine::Vector3 weaponJointPos{0, 0, 0};
    engine::Quaternion weaponJointRot = engine::QuaternionIdentity;
    // The sounds of the first two hits.
    const std::vector<std::string> HitSounds{"bat_whoosh_1", "bat_whoosh_2"};

protected:
    void Update() override;

private:
    // False when the frame ends without the spacing step.
    bool Step() override;
    void StrikeStep();
};

}  // namespace Orvik::RuntimeFlow
