/*
 * Protects the hero in two ways at once, through the god flag and through ModifyDamage. OnAdd
 * switches both on, and UpdateAbility switches both off when the countdown ends.
 */
#include "game/abilities/ability_shield_revive.h"

#include <algorithm>

#include "engine/assets/instantiate.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/parametr.h"

namespace Orvik::RuntimeFlow {

void AbilityShieldRevive::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    if (engine::ParticleSystem* shieldTemplate = _shield.get()) {
        ::Ragdoll* body = character.Ragdoll();
        engine::Transform* parent = body ? body->transform() : character.transform();
        engine::GameObject* shell = engine::Instantiate(shieldTemplate->gameObject(), parent);
        // From here _shield is the live effect and no longer the template, so a second OnAdd on
        // this copy would clone the live one.
        _shield = shell->GetComponent<engine::ParticleSystem>();
        if (engine::ParticleSystem* live = _shield.get()) {
            for (engine::ParticleSystem* system :
                 live->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                // Child systems, inactive ones included, get the same length, so the whole effect
                // matches the protection time.
                system->main().loop = false;
                system->main().duration = duration;
            }
            live->Play();
        }
    }
    _time = duration;
    active = true;
    // Also through the hero's own flag, for hits that reach it before the defence hooks do.
    character.SetIsGod(true);
}

void AbilityShieldRevive::UpdateAbility(Character& character) {
    if (!active) return;
    const ::Runtime* runtime = ::Runtime::Instance();
    // Without a runtime the step is 0 and the countdown stands still.
    _time = std::max(0.0f, _time - (runtime ? runtime->DeltaTime() : 0.0f));
    if (_time > 0) return;
    active = false;
    if (engine::ParticleSystem* shield = _shield.get()) shield->Stop();
    character.SetIsGod(false);
    // Comes last, so nothing here uses the ability after the hero lets go of it.
    character.RemoveAbility(this);
}

void AbilityShieldRevive::ModifyDamage(Parametr& damage, IAttacker*) {
    if (active) damage.Change(0);
}

}  // namespace Orvik::RuntimeFlow
