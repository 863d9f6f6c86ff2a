#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/abilities/fx_settings.h"
#include "game/combat/fx_item.h"
#include "game/data/ability_data.h"

class Ragdoll;

namespace engine {
class Transform;
}

namespace Orvik::RuntimeFlow {

class Character;

// An ability data asset: the tables hold one template per id, the hero runs its own copies
// (Character::AddAbility) and calls the hook interfaces each class implements. Per-run state
// lives only in a copy; templates are never run.
class Ability : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("abilityID", abilityID);
        f("fXSettings", fXSettings);
        f("Busy", Busy);
    }

    // Called once, right after the copy joined the hero's list. A superpower hides every other
    // ability and ends a weapon or berserk punch state; with `playAddFx` the add effects and the
    // add sound play.
    virtual void OnAdd(Character& character, bool playAddFx);
    virtual void Hide(Character& character);
    virtual void Show(Character& character);
    // Called once, right after the copy left the hero's list. A superpower shows the others again.
    virtual void OnRemove(Character& character);

    // One spawned effect: the pool's item, how long it plays and the tween that ends it.
    struct FXPlay {
        engine::Ref<Orvik::FX::FXItem> item;
        float playTime = 0;
        engine::Tween timer;
    };

    // Plays every entry of that class on the hero (its node and its body), in array order. Only
    // the preview classes give their effects back, so that they can be cleared early; the others
    // give none, and so does NONE, which plays nothing. An entry without an effect type is skipped
    // with a warning.
    std::optional<std::vector<FXPlay>> PlayFXWithClass(FXClass fXClass, engine::Transform* characterTransform,
                                                       Ragdoll* ragdoll, bool fromUI);
    // PREVIEW then PREVIEW_ADD as menu effects, all in one list (possibly empty). To clear the
    // preview early, complete each timer still running: the effect stops emitting and goes back to
    // the pool 0.5 s later.
    std::vector<FXPlay> PlayPreviewFX(engine::Transform* characterTransform, Ragdoll* ragdoll);

    // Whether the id is one of the superpowers table's ability ids.
    bool IsSuperpower() const;
    // The class and the id, for log lines: "AbilityCritical (VAMPIRE)".
    std::string Describe() const;

    Orvik::Data::AbilityData::ItemID abilityID = Orvik::Data::AbilityData::ItemID::NONE;
    // The effects the ability plays, each tagged with its occasion.
    std::vector<FXSettings> fXSettings;
    // True while the ability runs something the hero must wait for before leaving the level.
    bool Busy = false;

protected:
    // The ADD then ADDITIVE_ADD effects on the hero, then the add sound the abilities table gives
    // this id, when the audio manager knows it.
    void PlayAddEffects(Character& character);

    // One effect at a world position, under `parentTransform` (or following it, in World space),
    // back in the pool once `timeToComplete` seconds of scaled time are up. `rotation` null: the
    // effect looks along its orientation's axis. Null item when the pool has no such effect.
    std::pair<Orvik::FX::FXItem*, engine::Tween> PlayFx(engine::Vector3 spawnPos,
                                                        engine::Transform* parentTransform,
                                                        float timeToComplete, Orvik::FX::FXType fXType,
                                                        const TranslateContainer& translate,
                                                        const RotateContainer* rotation, bool fromUI);
    // As PlayFx, but spawned unrotated and always a child of a given parent; when its time is up it
    // stops emitting and goes back to the pool 0.5 s later.
    std::pair<Orvik::FX::FXItem*, engine::Tween> PlayFxWithFade(engine::Vector3 spawnPos,
                                                                engine::Transform* parentTransform,
                                                                float timeToComplete,
                                                                Orvik::FX::FXType fXType,
                                                                const TranslateContainer& translate,
                                                                const RotateContainer* rotation, bool fromUI);

private:
    std::pair<Orvik::FX::FXItem*, engine::Tween> Spawn(engine::Vector3 spawnPos,
                                                       engine::Transform* parentTransform,
                                                       float timeToComplete, Orvik::FX::FXType fXType,
                                                       const TranslateContainer& translate,
                                                       const RotateContainer* rotation, bool fromUI,
                                                       bool fade);
};

}  // namespace Orvik::RuntimeFlow
