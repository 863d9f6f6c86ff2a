/*
 * Turns the hero's lost health into a damage percent and into the alpha of a glow. OnAdd keeps the
 * hero because DamageMult is given none, while UpdateAbility receives one and makes the glow on
 * its first run with a living hero. Damage counts whole steps of lost health; the glow brightens
 * continuously.
 */
#include "game/abilities/passive/ability_fury.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

void AbilityFury::OnAdd(Character& character, bool playAddFx) {
    AbilityStackable::OnAdd(character, playAddFx);
    owner = &character;
}

float AbilityFury::DamageMult() {
    Character* hero = owner.get();
    if (!hero) return 0;
    const float max = hero->Health().Value();
    const float step = max * hpPercent / 100;
    // A maximum health or `hpPercent` of 0 would otherwise divide by zero below.
    if (step <= 0) return 0;
    // With a maximum of 200 and `hpPercent` 5 a step is 10; at 165 health 35 is lost, which is 3.5
    // steps and counts as 3.
    const float steps = std::floor((max - hero->Health().CurrentValue()) / step);
    Orvik::Data::TableDamage* table = Orvik::Data::DB::Instance()->damage();
    const float superpower = table ? table->GetSuperPowerMultiplier(*hero) : 1.0f;
    return superpower * CurrentLevelData() * steps;
}

void AbilityFury::UpdateAbility(Character& character) {
    if (character.IsDead()) {
        if (Orvik::FX::FXItem* glow = useFxItem.get()) glow->gameObject()->SetActive(false);
        return;
    }
    if (!glowMade_) {
        // Set before the effect is played, so a pool that returns nothing is not asked again every
        // frame.
        glowMade_ = true;
        ::Ragdoll* body = character.Ragdoll();
        useFxItem =
            Orvik::FX::FXPool::Instance()->Play(useFX, engine::Vector3(0, 0, 0), engine::Euler(0, 90, 0),
                                                body ? body->transform() : character.transform());
        if (Orvik::FX::FXItem* glow = useFxItem.get())
            if (engine::ParticleSystem* main = glow->Particle())
                for (auto* system : main->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
                    childSystems.emplace_back(system);
    }
    const float max = character.Health().Value();
    const float step = max * hpPercent / 100;
    const float lost = max - character.Health().CurrentValue();
    if (Orvik::FX::FXItem* glow = useFxItem.get()) glow->gameObject()->SetActive(step < lost);
    // Runs from 0 at one step lost to 1 at the health floor. With a maximum of 200 and the default
    // percents the step is 10 and the end is 180 lost, so 95 lost gives 85 / 170 = 0.5.
    const float t = std::min((lost - step) / (max * (1 - minHPPercentForMaxAlpha / 100) - step), 1.0f);
    const float alpha = alphaRange.x + t * (alphaRange.y - alphaRange.x);
    engine::Log::Info(engine::Format("alphaValue - {0}", alpha));
    for (const auto& ref : childSystems)
        if (engine::ParticleSystem* system = ref.get()) {
            // The colour is read back first so that only its alpha changes.
            engine::Color color = system->main().startColor.color();
            color.a = alpha;
            system->main().startColor = color;
        }
}

}  // namespace Orvik::RuntimeFlow
