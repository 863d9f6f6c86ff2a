#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/allies/ability_attack_drone_drone.h"
#include "game/abilities/allies/attack_drone_level.h"
#include "game/abilities/i_ability_level_end.h"
#include "game/abilities/i_previewable.h"

namespace Orvik::RuntimeFlow {

// The attack drone: gaining it brings a drone down from above the screen to hover behind the
// hero and burn enemies with its ray. The level entry is copied once, when the drone is made: a
// level-up later in the level does not change the running drone.
class AbilityAttackDrone : public AbilityStackable<AttackDroneLevel>,
                           public IAbilityLevelEnd,
                           public IPreviewable {
public:
    AbilityAttackDrone() { abilityID = Orvik::Data::AbilityData::ItemID::ATTACK_DRONE; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void Hide(Character& character) override;
    void Show(Character& character) override;
    void EndLevel(Character& character) override;

    // The menu model under `parent`, shown for one run of its clip, then removed.
    void PlayPreview(engine::Transform& parent) override;
    void CleanUpPreview() override;
    float PreviewTime() const override { return _previewTime; }
    void SetPreviewTime(float value) override { _previewTime = value; }

    AbilityAttackDroneDrone* Drone() const { return _drone.get(); }
    engine::GameObject* PreviewModel() const { return _droneAbilityPreview.get(); }

    engine::Ref<AbilityAttackDroneDrone> _dronePrefab;
    // Hover offset when the hero faces left; its x is negated when he faces right.
    engine::Vector3 _droneOffset{1.5f, 3, 0};
    float triggerRadius = 0;
    // From the target; its x follows the sign of the target's facing.
    engine::Vector3 attackOffset{0, 0, 0};
    engine::Ref<engine::GameObject> _droneMenuPfb;
    engine::Vector3 _droneMenuRotation{0, 0, 0};  // Euler degrees
    std::string _previewAnimName = "BattleDrone_Menu";
    float _previewTime = 0;  // seconds

private:
    engine::Ref<AbilityAttackDroneDrone> _drone;
    engine::Tween _cleanUpTween;
    engine::Ref<engine::GameObject> _droneAbilityPreview;
};

}  // namespace Orvik::RuntimeFlow
