/*
 * Runs the shared part of a hero's abilities: what happens when one joins or leaves the list, and
 * how its configured effects are spawned, followed and returned to the pool. A superpower, told by
 * its id in the data table, hides the other abilities on arrival and shows them again on removal.
 * Effects go from PlayFXWithClass, which filters the settings and picks a place on the hero,
 * through PlayFx or PlayFxWithFade to Spawn, which takes an item from FXPool and starts the timer
 * that gives it back.
 */
#include "game/abilities/ability.h"

#include <algorithm>
#include <memory>

#include "engine/assets/types.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/data/db.h"

namespace Orvik::RuntimeFlow {

namespace {
// Pool items are reused, so a layer set for a menu effect has to be undone when its timer
// completes, or the next user would inherit it.
constexpr const char* kPreviewLayer = "TalentsHeroPreview";
constexpr const char* kDefaultLayer = "Default";
// Seconds a preview effect that stopped emitting stays before it goes back to the pool.
constexpr float kPreviewFadeOut = 0.5f;
}  // namespace

void Ability::OnAdd(Character& character, bool playAddFx) {
    if (IsSuperpower()) {
        // The copy is already in the list when this runs, so it has to skip itself or it would
        // hide the superpower along with the rest.
        character.ForEachAbility<Ability>([&](Ability& other) {
            if (&other != this) other.Hide(character);
        });
        character.SetDropPunchCount(0);
    }
    if (playAddFx) PlayAddEffects(character);
}

// By default, being hidden or shown changes nothing; a class that needs to react overrides these.
void Ability::Hide(Character&) {}
void Ability::Show(Character&) {}

void Ability::OnRemove(Character& character) {
    if (!IsSuperpower()) return;
    character.ForEachAbility<Ability>([&](Ability& other) {
        if (&other != this) other.Show(character);
    });
}

// The data decides, not the class: a type whose name starts with Superpower counts as one only if
// its abilityID is in the table. Without a table the answer is false, so OnAdd and OnRemove leave
// the other abilities alone.
bool Ability::IsSuperpower() const {
    const Orvik::Data::TableSuperpowers* table = Orvik::Data::DB::Instance()->superpowers();
    if (!table) return false;
    const auto& ids = table->superpowers;
    return std::find(ids.begin(), ids.end(), abilityID) != ids.end();
}

std::string Ability::Describe() const {
    return engine::Format("{0} ({1})", engine::Types::NameOf(*this), abilityID);
}

void Ability::PlayAddEffects(Character& character) {
    PlayFXWithClass(FXClass::ADD, character.transform(), character.Ragdoll(), false);
    PlayFXWithClass(FXClass::ADDITIVE_ADD, character.transform(), character.Ragdoll(), false);
    const Orvik::Data::TableAbilities* table = Orvik::Data::DB::Instance()->abilities();
    // The effects have been started by now, so a missing table costs only the sound.
    if (!table) return;
    const auto sound = table->GetAddSoundByAbilityItemID(abilityID);
    if (sound && !sound->empty() && engine::AudioManager::SoundGroupExists(*sound))
        engine::AudioManager::PlaySound(*sound);
}

// For the preview classes the result tells two cases apart: no value when no entry has the class,
// and a list, possibly empty, when one does. For example, a single PREVIEW entry with no effect
// type gives an empty list.
std::optional<std::vector<Ability::FXPlay>> Ability::PlayFXWithClass(FXClass fXClass,
                                                                     engine::Transform* characterTransform,
                                                                     Ragdoll* ragdoll, bool fromUI) {
    if (fXClass == FXClass::NONE) return std::nullopt;
    const bool preview = fXClass == FXClass::PREVIEW || fXClass == FXClass::PREVIEW_ADD;
    std::optional<std::vector<FXPlay>> played;
    // Without a hero node the fallback position is the world origin.
    const engine::Vector3 heroPosition =
        characterTransform ? characterTransform->position() : engine::Vector3(0);
    engine::Transform* body = ragdoll ? ragdoll->transform() : characterTransform;

    for (size_t i = 0; i < fXSettings.size(); ++i) {
        const FXSettings& entry = fXSettings[i];
        if (entry.fxClass != fXClass) continue;
        if (preview && !played) played.emplace();
        // Skipped rather than ending the call: the effects already spawned stay clearable.
        if (entry.fXType == Orvik::FX::FXType::None) {
            engine::Log::Warning(engine::Format("{0}: effect entry {1} ({2}) has no effect type; skipped",
                                                Describe(), i, fXClass));
            continue;
        }
        const RotateContainer* rotation = entry.specificRotation ? &entry.fxRotation : nullptr;
        // Play mode drops the returned item and timer, since the timer gives the effect back
        // unaided, and it passes false whatever fromUI was. Preview mode keeps both, so the caller
        // can end the effect early.
        auto play = [&](engine::Vector3 position, engine::Transform* parent, const RotateContainer* turn) {
            if (!preview) {
                PlayFx(position, parent, entry.playTime, entry.fXType, entry.fxTranslate, turn, false);
                return;
            }
            auto [item, timer] = PlayFxWithFade(position, parent, entry.playTime, entry.fXType,
                                                entry.fxTranslate, turn, fromUI);
            if (item) played->push_back({item, entry.playTime, timer});
        };
        auto bone = [ragdoll](BoneType type) -> engine::Transform* {
            const Ragdoll::Bone* found = ragdoll ? ragdoll->GetBone(type) : nullptr;
            return found ? found->Transform() : nullptr;
        };
        // A missing bone of a pair spawns its effect where the previous one was, unparented.
        auto pair = [&](BoneType first, BoneType second) {
            // The position carries over between the two passes. With the left hand at (1, 2, 0)
            // and no right hand, the second effect appears at (1, 2, 0); with no left hand, the
            // first appears at the hero's position.
            engine::Vector3 position = heroPosition;
            for (BoneType type : {first, second}) {
                engine::Transform* node = bone(type);
                if (node) position = node->position();
                play(position, node, rotation);
            }
        };
        // In play the head and the weapon take no fixed rotation; the preview does.
        auto single = [&](BoneType type) {
            engine::Transform* node = bone(type);
            play(node ? node->position() : heroPosition, node, preview ? rotation : nullptr);
        };
        switch (entry.spawnRoot) {
            case AddFxRootType::Body:
                play(body ? body->position() : heroPosition, body, rotation);
                break;
            case AddFxRootType::Hands:
                pair(BoneType::LeftHand, BoneType::RightHand);
                break;
            case AddFxRootType::BodyRootUp:
                // With the hero at height 2 and a yFxOffset of 1.5, the spawn height is 3.5. The
                // preview hangs the effect on the body, play on the hero's node.
                play(heroPosition + engine::Vector3Up * entry.yFxOffset, preview ? body : characterTransform,
                     rotation);
                break;
            case AddFxRootType::Legs:
                pair(BoneType::LeftLeg, BoneType::RightLeg);
                break;
            case AddFxRootType::Head:
                single(BoneType::Head);
                break;
            case AddFxRootType::Weapon:
                single(BoneType::TopStick);
                break;
            case AddFxRootType::None:
                break;
        }
    }
    if (!preview) return std::nullopt;
    return played;
}

std::vector<Ability::FXPlay> Ability::PlayPreviewFX(engine::Transform* characterTransform, Ragdoll* ragdoll) {
    std::vector<FXPlay> all;
    for (FXClass fxClass : {FXClass::PREVIEW, FXClass::PREVIEW_ADD})
        if (auto played = PlayFXWithClass(fxClass, characterTransform, ragdoll, true))
            all.insert(all.end(), played->begin(), played->end());
    return all;
}

std::pair<Orvik::FX::FXItem*, engine::Tween> Ability::PlayFx(engine::Vector3 spawnPos,
                                                             engine::Transform* parentTransform,
                                                             float timeToComplete, Orvik::FX::FXType fXType,
                                                             const TranslateContainer& translate,
                                                             const RotateContainer* rotation, bool fromUI) {
    return Spawn(spawnPos, parentTransform, timeToComplete, fXType, translate, rotation, fromUI, false);
}

std::pair<Orvik::FX::FXItem*, engine::Tween> Ability::PlayFxWithFade(
    engine::Vector3 spawnPos, engine::Transform* parentTransform, float timeToComplete,
    Orvik::FX::FXType fXType, const TranslateContainer& translate, const RotateContainer* rotation,
    bool fromUI) {
    return Spawn(spawnPos, parentTransform, timeToComplete, fXType, translate, rotation, fromUI, true);
}

std::pair<Orvik::FX::FXItem*, engine::Tween> Ability::Spawn(
    engine::Vector3 spawnPos, engine::Transform* parent, float timeToComplete, Orvik::FX::FXType fXType,
    const TranslateContainer& translate, const RotateContainer* rotation, bool fromUI, bool fade) {
    using Orvik::FX::FXItem;
    using Orvik::FX::FXPool;
    const engine::Quaternion given =
        rotation ? engine::Euler(rotation->rotation) : engine::QuaternionIdentity;
    // A fading item starts unrotated. Its final rotation comes later, from the local placement
    // below or from the timer while it follows a parent; with no parent it keeps the identity.
    FXItem* item = FXPool::Instance()->Play(fXType, spawnPos, fade ? engine::QuaternionIdentity : given);
    if (!item) return {nullptr, {}};
    engine::GameObject* object = item->gameObject();
    // An item that went back to the pool by itself (its particles ended before its time) may be
    // taken again while the timer of its earlier use still runs: that timer must not end this use.
    engine::Tweens::Kill(object);
    if (fromUI) item->ChangeLayer(kPreviewLayer);

    const bool local = translate.space == FXSpace::Local;
    // A fixed rotation wins over the axis, which is used only when none was given.
    const engine::Quaternion placed =
        rotation ? given : engine::LookRotation(translate.Axis(), engine::Vector3Up);
    engine::Transform* t = item->transform();
    // A non-fading effect in World space is not made a child: the timer moves it after the parent
    // instead, so the parent's turning does not turn it.
    if (parent && (local || fade)) t->SetParent(parent, true);
    if (parent && local) {
        t->SetLocalRotation(placed);
        // This replaces spawnPos: an offset of (0, 1, 0) puts the effect one unit up the parent's
        // own axis.
        t->SetLocalPosition(translate.offset);
    }

    // The timer's target is the item's object, so a scene reload ends it with the item; the parent
    // may go first, so it is held weakly.
    auto progress = std::make_shared<float>(0.0f);
    engine::Ref<engine::Transform> follow(parent);
    const engine::Vector3 offset = translate.offset;
    // The tween runs a plain number from 0 to 1 just to keep time and to get a callback on
    // updates. The number is shared through a pointer because both closures outlive this call.
    engine::Tween timer = engine::Tweens::To([progress] { return *progress; },
                                             [progress, t, follow, local, placed, offset](float value) {
                                                 *progress = value;
                                                 // A local child moves with its parent by itself.
                                                 // When a followed parent is gone, the effect stays
                                                 // where it last was until the timer ends.
                                                 if (local || !follow) return;
                                                 t->SetRotation(placed);
                                                 t->SetPosition(follow->position() + offset);
                                             },
                                             1.0f, timeToComplete, object);
    timer.OnComplete([item, fromUI, fade] {
        // Done before the active check, so that an item already back in the pool regains the
        // default layer too.
        if (fromUI) item->ChangeLayer(kDefaultLayer);
        // One that already went back by itself is not handed back twice.
        if (!item->gameObject()->activeSelf()) return;
        if (!fade) {
            FXPool::Instance()->Push(item);
            return;
        }
        item->EnableEmission(false);
        // The delay gives living particles time to die out. The call is tied to the item's object,
        // so the Kill at the start of the item's next Spawn cancels it as well.
        engine::Tweens::DelayedCall(
            kPreviewFadeOut,
            [item] {
                // The item may have gone back by itself during the half second.
                if (item->gameObject()->activeSelf()) FXPool::Instance()->Push(item);
            },
            item->gameObject());
    });
    return {item, timer};
}

}  // namespace Orvik::RuntimeFlow
