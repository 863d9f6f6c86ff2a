/*
 * Keeps a pool of points that hits drain before the hero's health, and drives the bar that shows
 * it. Two values run side by side: currentAbsorbingValue decides what a hit loses, while
 * absorbingHealth feeds the bar and can differ from it while a fill runs. OnAdd and BeginWave
 * refill through CalculateAbsorbingValue and then ShowHealthBar, in that order, because the fill
 * ends at the new pool. ModifyDamage drains the pool and hides the bar once it is empty.
 */
#include "game/abilities/ability_shield_absorbing.h"

#include <cmath>

#include "engine/audio/audio_manager.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/combat/damage_visualizer.h"
#include "game/combat/i_attacker.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

AbilityShieldAbsorbing::~AbilityShieldAbsorbing() {
    // The bar outlives a copy that was never removed (the scene goes): it must not read this one.
    if (Orvik::UI::HealthBar* bar = absorbingShieldHealthBar.get()) {
        // The fill tween writes to absorbingHealth through a raw pointer, so it has to stop before
        // this object's memory goes.
        engine::Tweens::Kill(bar);
        bar->Untrack();
    }
}

void AbilityShieldAbsorbing::OnAdd(Character& hero, bool playAddFx) {
    AbilityStackable<float>::OnAdd(hero, playAddFx);
    character = &hero;
    absorbingHealth.SetCurrentValue(0);

    auto* ui = Orvik::UI::UIManager::Instance();
    if (Orvik::UI::HPOverlay* overlay = ui ? ui->hpOverlay.get() : nullptr)
        absorbingShieldHealthBar =
            overlay->Add<Orvik::UI::HealthBar>(Orvik::UI::WorldUIKey::AbsorbingShieldPlayerBar);
    if (Orvik::UI::HealthBar* bar = absorbingShieldHealthBar.get()) {
        bar->Track(hero.transform(), hero.HealthBarOffset() + engine::Vector3Up * yOffset, &absorbingHealth,
                   false);
        // Zero scale matches barHidden, which is true on a new copy, so ShowHealthBar below grows
        // the bar in.
        bar->transform()->SetLocalScale({0, 0, 0});
    }
    ShiftCounter(yOffset);
    hero.additionalBar = {absorbingShieldHealthBar, yOffset, &absorbingHealth};

    CalculateAbsorbingValue();
    ShowHealthBar();
}

void AbilityShieldAbsorbing::OnRemove(Character& hero) {
    AbilityStackable<float>::OnRemove(hero);
    // Cleared only while it still points at this copy's value, so a bar registered by something
    // else stays.
    if (hero.additionalBar.value == &absorbingHealth) hero.additionalBar = {};
    if (Orvik::UI::HealthBar* bar = absorbingShieldHealthBar.get()) {
        // Tweens and tracking end before the bar is handed back, so nothing left on it touches
        // this copy's value.
        engine::Tweens::Kill(bar);
        bar->Untrack();
        auto* ui = Orvik::UI::UIManager::Instance();
        if (Orvik::UI::HPOverlay* overlay = ui ? ui->hpOverlay.get() : nullptr)
            overlay->Remove(bar);
        else
            engine::Destroy(bar->gameObject());
    }
    absorbingShieldHealthBar = nullptr;
}

void AbilityShieldAbsorbing::ShiftCounter(float by) {
    Character* hero = character.get();
    if (!hero) return;
    // The setter runs over later frames, so it holds a Ref and does nothing once the hero is gone.
    const engine::Ref<Character> ref(hero);
    const float from = hero->_counterOffset.y;
    engine::Tweens::To([from] { return from; },
                       [ref](float y) {
                           if (Character* moved = ref.get()) {
                               moved->_counterOffset.y = y;
                               moved->HPBarTrack({0, 0, 0});
                           }
                       },
                       from + by, hideDuration, hero);
}

void AbilityShieldAbsorbing::CalculateAbsorbingValue() {
    Character* hero = character.get();
    if (!hero) return;
    // Taken from the maximum and not from the health left, so a wounded hero gets the same pool:
    // 20 percent of 150 gives 30.
    const float percentage = overrideAbsorbValue ? absorbValue : CurrentLevelData();
    const float pool = percentage / 100 * hero->Health().Value();
    currentAbsorbingValue = pool;
    absorbingHealth.Change(pool);
}

void AbilityShieldAbsorbing::ShowHealthBar() {
    engine::AudioManager::PlaySound("bar_yellow");
    Orvik::UI::HealthBar* bar = absorbingShieldHealthBar.get();
    if (!bar) return;
    // The fill starts from the value the bar holds now, not from zero.
    const float start = absorbingHealth.CurrentValue();
    engine::Sequence seq = engine::Tweens::Sequence(bar);
    if (barHidden) {
        if (Character* hero = character.get())
            if (Orvik::UI::HealthBar* own = hero->HealthBarElement()) own->needToSetOffset2 = true;
        seq.Append(engine::TransformTweens::Scale(bar->transform(), 1.0f, showDuration).SetEase(showEase));
    }
    const float length = fillDuration;
    // Captured as a copy, so the fill keeps this end even if the pool changes while it runs. It is
    // inserted at a fixed time, so it waits showDuration even when no scale-in was appended.
    const float end = currentAbsorbingValue;
    ::Health* shown = &absorbingHealth;
    // The bar is the tween's target, and this copy outlives its bar's binding (see OnRemove).
    seq.Insert(showDuration, engine::Tweens::To([] { return 0.0f; },
                                                [shown, start, end, length](float t) {
                                                    // Here t is elapsed seconds. Points are rounded up:
                                                    // a fill from 0 to 30 over 2 seconds shows 8 at half
                                                    // a second, where the exact value is 7.5. A length
                                                    // of 0 takes the factor 1 instead of dividing by
                                                    // zero.
                                                    shown->SetCurrentValue(std::ceil(engine::Lerp(
                                                        start, end, length > 0 ? t / length : 1)));
                                                },
                                                length, length, bar)
                                 .SetEase(engine::Ease::Linear));
    seq.Play();
}

// Lowers the damage in place, so the caller goes on with the rest. With a pool of 30, a hit of 20
// leaves 10 in the pool and 0 damage; a following hit of 12 uses up those 10 and lets 2 through.
void AbilityShieldAbsorbing::ModifyDamage(Parametr& damage, IAttacker* attacker) {
    if (currentAbsorbingValue > 0 && !engine::Approximately(currentAbsorbingValue, 0)) {
        const float hit = damage.Value();
        float absorbed = 0;
        if (currentAbsorbingValue >= hit) {
            currentAbsorbingValue -= hit;
            absorbed = hit;
            absorbingHealth.SetCurrentValue(currentAbsorbingValue);
            damage.Change(0);
        } else {
            // The passed-on damage and the absorbed amount both need the old pool, so it is zeroed
            // last.
            damage.Change(hit - currentAbsorbingValue);
            absorbed = currentAbsorbingValue;
            currentAbsorbingValue = 0;
        }
        if (Character* hero = character.get()) {
            const engine::Vector3 at = hero->Position() + engine::Vector3Up * yOffset;
            engine::Transform* from = attacker ? attacker->transform() : nullptr;
            const engine::Vector3 away = from ? at - from->position() : engine::Vector3Up;
            Orvik::FX::DamageVisualizer::Instance()->Emit(absorbed, at, away, 0,
                                                          Orvik::FX::DamageFxType::Shield);
        }
    }
    // Stands outside the branch above, so each further hit on an empty shield calls HideBar again.
    if (engine::Approximately(currentAbsorbingValue, 0)) HideBar();
}

void AbilityShieldAbsorbing::HideBar() {
    Character* hero = character.get();
    if (hero)
        if (Orvik::UI::HealthBar* own = hero->HealthBarElement()) own->needToSetOffset2 = false;
    if (Orvik::UI::HealthBar* bar = absorbingShieldHealthBar.get()) {
        // The completion comes after hideDuration, so it reaches the shield through a Ref that may
        // be empty by then.
        const engine::Ref<AbilityShieldAbsorbing> self(this);
        engine::TransformTweens::Scale(bar->transform(), 0.0f, hideDuration)
            .SetEase(hideEase)
            .OnComplete([self] {
                if (AbilityShieldAbsorbing* shield = self.get()) shield->barHidden = true;
            });
    }
    // Without this flag every hit on an empty shield would lower the counter by another yOffset.
    if (!barHidden2) {
        ShiftCounter(-yOffset);
        barHidden2 = true;
    }
}

// A level gained by stacking reaches the pool here too, since StackAbility does not run OnAdd.
// With refreshOnWaveStart off, the pool stays as the last hit left it.
void AbilityShieldAbsorbing::BeginWave(Character&) {
    if (!refreshOnWaveStart) return;
    CalculateAbsorbingValue();
    ShowHealthBar();
}

}  // namespace Orvik::RuntimeFlow
