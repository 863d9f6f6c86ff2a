#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_damage.h"
#include "game/abilities/i_ability_updatable.h"
#include "game/combat/fx_item.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

// Fury: the level's percent for every whole step of `hpPercent` of maximum health the hero has
// lost, and a glow on the hero once more than one step is lost, strongest when
// `minHPPercentForMaxAlpha` percent of health is left.
class AbilityFury : public AbilityStackable<float>, public IAbilityDamage, public IAbilityUpdatable {
public:
    void Reflect(engine::Fields& f) {
        AbilityStackable::Reflect(f);
        f("hpPercent", hpPercent);
        f("alphaRange", alphaRange);
        f("useFX", useFX);
        f("minHPPercentForMaxAlpha", minHPPercentForMaxAlpha);
    }

    void OnAdd(Character& character, bool playAddFx) override;
    // 0 until added; the superpower talent scales it.
    float DamageMult() override;
    float DamageAdd() override { return 0; }
    void UpdateAbility(Character& character) override;

    float hpPercent = 5;
    engine::Vector2 alphaRange{0, 0};  // glow alpha at the first step, at full strength
    Orvik::FX::FXType useFX = Orvik::FX::FXType::FuryUse;
    float minHPPercentForMaxAlpha = 10;
    engine::Ref<Character> owner;
    // Made on the first frame; it stays on the hero's body for the level.
    engine::Ref<Orvik::FX::FXItem> useFxItem;
    std::vector<engine::Ref<engine::ParticleSystem>> childSystems;

private:
    bool glowMade_ = false;
};

}  // namespace Orvik::RuntimeFlow
