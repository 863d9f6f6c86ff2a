#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_defence.h"
#include "game/abilities/i_ability_level_end.h"
#include "game/abilities/i_ability_updatable.h"
#include "game/abilities/shields/ability_shield_wave.h"

namespace Orvik::RuntimeFlow {

class Character;

// The shield bubble: while it is up every hit on the hero comes to nothing. It fades in, works
// for a while as it grows, then bursts, sending a shock wave out to each side, and recharges for
// the level's time (the level values are recharge seconds). Its clock runs only while a wave of
// enemies is active (always in the test range).
class AbilityShield : public AbilityStackable<float>,
                      public IAbilityUpdatable,
                      public IAbilityDefence,
                      public IAbilityLevelEnd {
public:
    enum class State : int { Work = 0, Recharge = 1, Appear = 2 };

    static constexpr const char* ClipThresholdKey = "_ClipThreshold";
    // "_ClipThreshold" of a bubble fully dissolved; 0 is fully shown.
    static constexpr float kClipGone = 2.5f;

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    // Bursts a bubble that is up, with no waves, into the recharge.
    void Hide(Character& character) override;
    void OnRemove(Character& character) override;
    // A level-up fades the bubble in again at once, whatever its state.
    bool StackAbility(Character& character, Ability& other, bool playAddFX) override;
    void UpdateAbility(Character& character) override;
    void ModifyDamage(Parametr& damage, IAttacker* attacker) override;
    // Hides the bubble for good, bursting it when it was up.
    void EndLevel(Character& character) override;

    // Timer 0; shown, it starts dissolved and fades in (Appear).
    void ActiveSheld(bool active);
    void LaunchWaves();

    float _duration = 3;
    float appearDuration = 0.5f;
    // The bubble's template; after OnAdd, the live bubble.
    engine::Ref<engine::MeshRenderer> _shield;
    // Where the bubble's centre sits from the hero's feet.
    engine::Vector3 shieldOffset{0, 0, 0};
    std::vector<engine::Ref<AbilityShieldWave>> waves;
    float _timer = 0;
    float damagePercent = 50;
    State _state = State::Work;
    engine::Ref<Character> character;
    engine::AnimationCurve scaleCurve;
    engine::Vector3 finalScale{1.5f, 1.5f, 1.5f};
    engine::Vector3 currentScale{0, 0, 0};
    engine::Vector3 startScale{0, 0, 0};

private:
    void SetClip(float value);
    void SetScale(engine::Vector3 scale);
    // The burst effect where the bubble is.
    void Explode();
};

ENGINE_ENUM_NAMES(AbilityShield::State, Work, Recharge, Appear)

}  // namespace Orvik::RuntimeFlow
