#include "game/abilities/ability.h"

#include <algorithm>

#include "engine/assets/types.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/format.h"
#include "game/combat/character.h"
#include "game/data/db.h"

namespace Orvik::RuntimeFlow {

void Ability::OnAdd(Character& character, bool playAddFx) {
    if (IsSuperpower()) {
        character.ForEachAbility<Ability>([&](Ability& other) {
            if (&other != this) other.Hide(character);
        });
        character.SetDropPunchCount(0);
    }
    if (playAddFx) PlayAddEffects(character);
}

void Ability::Hide(Character&) {}
void Ability::Show(Character&) {}

void Ability::OnRemove(Character& character) {
    if (!IsSuperpower()) return;
    character.ForEachAbility<Ability>([&](Ability& other) {
        if (&other != this) other.Show(character);
    });
}

bool Ability::IsSuperpower() const {
    const Orvik::Data::TableSuperpowers* table = Orvik::Data::DB::Instance()->superpowers();
    if (!table) return false;
    const auto& ids = table->superpowers;
    return std::find(ids.begin(), ids.end(), abilityID) != ids.end();
}

std::string Ability::Describe() const {
    return engine::Format("{0} ({1})", engine::Types::NameOf(*this), abilityID);
}

void Ability::PlayAddEffects(Character&) {
    const Orvik::Data::TableAbilities* table = Orvik::Data::DB::Instance()->abilities();
    if (!table) return;
    const auto sound = table->GetAddSoundByAbilityItemID(abilityID);
    if (sound && !sound->empty() && engine::AudioManager::SoundGroupExists(*sound))
        engine::AudioManager::PlaySound(*sound);
}

}  // namespace Orvik::RuntimeFlow
