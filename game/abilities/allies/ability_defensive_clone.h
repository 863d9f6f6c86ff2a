#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/allies/ability_defensive_clone_clone.h"
#include "game/abilities/i_ability_action.h"
#include "game/abilities/i_ability_updatable.h"

namespace Orvik::RuntimeFlow {

class PunchAttack;

// The defensive clone: every dashesCountToSpawn dashes (a tap counts once its dash covers
// minDistanceToDashSpawn along x, or its back-off minDistanceToBackDashSpawn), a clone of the
// hero is left just behind him that slows and hits the first enemy to come close. At most
// maxClones stand at once.
class AbilityDefensiveClone : public AbilityStackable<float>,
                              public IAbilityAction,
                              public IAbilityUpdatable {
public:
    enum class State : int { None = 0, CheckingDistance = 1, Spawn = 2 };

    AbilityDefensiveClone() { abilityID = Orvik::Data::AbilityData::ItemID::ICE_CLONE; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void ActionAbility(engine::Vector2Int direction, Character& character) override;
    void UpdateAbility(Character& character) override;

    // Clones used so far that are out of the pool.
    int SpawnedClonesCount() const;

    engine::Vector3 spawnOffset{1, 1, 1};
    engine::Ref<AbilityDefensiveCloneClone> clonePrefab;
    engine::Vector3 spawnRotation{0, 145, 0};  // Euler degrees; y gets a sign
    float minDistanceToDashSpawn = 1;
    float minDistanceToBackDashSpawn = 2;
    float startPosX = 0;
    State currentState = State::None;
    float dist = 0;
    engine::Vector2Int direction{0, 0};
    engine::Vector3 spawnPos{0, 0, 0};
    engine::Vector3 spawnRot{0, 0, 0};
    int dashesCountToSpawn = 3;
    int currentDashesCount = 0;
    int maxClones = 2;
    std::vector<engine::Ref<AbilityDefensiveCloneClone>> clones;
    engine::Ref<PunchAttack> currentPunchAttack;
};

ENGINE_ENUM_NAMES(AbilityDefensiveClone::State, None, CheckingDistance, Spawn)

}  // namespace Orvik::RuntimeFlow
