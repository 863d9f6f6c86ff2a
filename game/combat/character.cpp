#include "game/combat/character.h"

#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/object.h"
#include "game/abilities/i_stackable_ability.h"
#include "game/abilities/talent_recovery.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

void Character::AddAbility(Ability* ability, Orvik::Data::AbilityData::ItemID abilityID, bool fromSave,
                           int level) {
    if (IsDead() || !ability) return;
    ability->abilityID = abilityID;
    if (dynamic_cast<IStackableAbility*>(ability)) {
        // Every held levelled copy is asked, also after one has answered.
        bool stacked = false;
        ForEachAbility<IStackableAbility>([&](IStackableAbility& held) {
            if (held.StackAbility(*this, *ability, !fromSave)) stacked = true;
        });
        if (stacked) return;
    }
    for (const auto& held : _abilities)
        if (held->abilityID == abilityID) return;
    std::unique_ptr<Ability> copy = engine::Instantiate(static_cast<const Ability*>(ability));
    if (level != -1)
        if (auto* levelled = dynamic_cast<IStackableAbility*>(copy.get())) levelled->SetLevel(level);
    Ability& added = *copy;
    _abilities.push_back(std::move(copy));
    added.OnAdd(*this, !fromSave);
}

void Character::RemoveAbility(Ability* ability) {
    for (size_t i = 0; i < _abilities.size(); ++i)
        if (_abilities[i].get() == ability) {
            // Parked before OnRemove, so that a copy removing itself outlives the call even when
            // OnRemove throws.
            Ability& removed = *_removedAbilities.emplace_back(TakeAt(i));
            struct Release {
                Ability& ability;
                ~Release() { engine::DestroyImmediate(&ability); }
            } release{removed};
            removed.OnRemove(*this);
            return;
        }
}

void Character::HideAbilities() {
    if (!_abilitiesShown) return;
    _abilitiesShown = false;
    ForEachAbility<Ability>([this](Ability& ability) { ability.Hide(*this); });
}

void Character::ShowAbilities() {
    if (_abilitiesShown) return;
    _abilitiesShown = true;
    ForEachAbility<Ability>([this](Ability& ability) { ability.Show(*this); });
}

void Character::Heal(float amount, HealSource source) {
    if (source == HealSource::HEART)
        if (auto* recovery = HasAbility<TalentRecovery>()) amount = recovery->ModifyHealAmount(amount);
    _health.SetCurrentValue(_health.CurrentValue() + amount);
    const Runtime* runtime = Runtime::Instance();
    if (source != HealSource::VAMPIRISM && !(runtime && runtime->IsMuteRuntimeSound()))
        engine::AudioManager::PlaySound("bar_green");
}

void Character::LateUpdate() {
    // Nothing of a removed copy can still be running by now.
    _removedAbilities.clear();
}

std::unique_ptr<Ability> Character::TakeAt(size_t index) {
    std::unique_ptr<Ability> taken = std::move(_abilities[index]);
    _abilities.erase(_abilities.begin() + static_cast<long>(index));
    // A walk at or past the removed place steps back one, so its next step lands on the ability
    // that moved into the gap instead of jumping over it.
    for (Walk* walk : _walks)
        if (walk->index >= static_cast<long>(index)) --walk->index;
    return taken;
}

void Character::Retire(std::unique_ptr<Ability> ability) {
    engine::DestroyImmediate(ability.get());
    _removedAbilities.push_back(std::move(ability));
}

}  // namespace Orvik::RuntimeFlow
