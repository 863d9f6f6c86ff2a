#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_defence.h"
#include "game/abilities/i_ability_wave_begin.h"
#include "game/combat/health.h"

namespace Orvik::UI {
class HealthBar;
}

namespace Orvik::RuntimeFlow {

// The absorbing shield: a pool worth a percentage of the hero's maximum health that hits drain
// before health, shown as a yellow bar above the hero's. Full at the add and at every wave start;
// a hit larger than the pool is split. The shield booster hands its value over in `absorbValue`.
class AbilityShieldAbsorbing : public AbilityStackable<float>,
                               public IAbilityDefence,
                               public IAbilityWaveBegin {
public:
    void Reflect(engine::Fields& f) {
        AbilityStackable<float>::Reflect(f);
        f("showDuration", showDuration);
        f("fillDuration", fillDuration);
        f("showEase", showEase);
        f("yOffset", yOffset);
        f("hideDuration", hideDuration);
        f("hideEase", hideEase);
        f("refreshOnWaveStart", refreshOnWaveStart);
        f("overrideAbsorbValue", overrideAbsorbValue);
        f("absorbValue", absorbValue);
    }
    ~AbilityShieldAbsorbing() override;

    void OnAdd(Character& character, bool playAddFx) override;
    // The bar goes with the shield: it shows a value of this copy.
    void OnRemove(Character& character) override;
    void ModifyDamage(Parametr& damage, IAttacker* attacker) override;
    void BeginWave(Character& character) override;

    // The pool, full: the percentage of the hero's maximum health now.
    void CalculateAbsorbingValue();
    // Scales the bar in when it was out, then fills it to the pool over fillDuration.
    void ShowHealthBar();

    float showDuration = 0.5f;
    float fillDuration = 2;
    engine::Ease showEase = engine::Ease::OutBounce;
    float yOffset = 2.5f;  // world units above the hero's bar
    float hideDuration = 0.25f;
    engine::Ease hideEase = engine::Ease::OutBack;
    float currentAbsorbingValue = 0;
    bool barHidden = true;
    // The hero's hit counter has been lowered once already.
    bool barHidden2 = false;
    engine::Ref<Character> character;
    ::Health absorbingHealth;
    engine::Ref<Orvik::UI::HealthBar> absorbingShieldHealthBar;
    bool refreshOnWaveStart = true;
    bool overrideAbsorbValue = false;
    float absorbValue = 0;  // percent of the hero's maximum health

private:
    // Moves the hero's hit counter up by `by` over hideDuration, re-placing the bars as it goes.
    void ShiftCounter(float by);
    void HideBar();
};

}  // namespace Orvik::RuntimeFlow
