/*
 * Runs the hero through a level: taps become attacks, hits become health loss or death, and
 * abilities, weapons, skin and animation follow. DoAction queues taps; Update takes one when the
 * current attack is idle, advances that attack and picks the next one or a new combo.
 * SetPunchState switches the damage table index and takes the combos again, together with weapon
 * models and scale. Hit sends damage through the defences, and after a fatal one PreRevive and
 * then Revive bring the hero back. Removed abilities stay parked until LateUpdate, because code of
 * theirs may still be running.
 */
#include "game/combat/character.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/abilities/ability_shield_absorbing.h"
#include "game/abilities/i_ability_action.h"
#include "game/abilities/i_ability_defence.h"
#include "game/abilities/i_ability_updatable.h"
#include "game/abilities/i_stackable_ability.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/talent.h"
#include "game/abilities/talent_recovery.h"
#include "game/combat/affector.h"
#include "game/combat/blow_counts.h"
#include "game/combat/damage_visualizer.h"
#include "game/combat/fx_pool.h"
#include "game/combat/punch_attack.h"
#include "game/combat/skin_attached_object.h"
#include "game/combat/toss_attack.h"
#include "game/combat/tossable_object.h"
#include "game/core/runtime.h"
#include "game/core/utility/animator_extention.h"
#include "game/core/utility/list_extension.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_abilities.h"
#include "game/data/table_boosters.h"
#include "game/data/table_skins.h"
#include "game/enemies/enemy.h"
#include "game/flow/character_death.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

// Without a runtime nothing counts as muted, so sounds play.
bool GameplayMuted() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime && runtime->IsMuteRuntimeSound();
}

void PlayUnlessMuted(const std::string& group) {
    if (!GameplayMuted()) engine::AudioManager::PlaySound(group);
}

// Gameplay time when a runtime exists, else the engine's frame time. The combo timer and DeltaTime
// build on it, so both follow the runtime's clock.
float GameDeltaTime() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->DeltaTime() : engine::Time::deltaTime();
}

Orvik::Data::TableDamage* DamageTable() {
    Orvik::Data::DB* db = Orvik::Data::DB::Instance();
    return db ? db->damage() : nullptr;
}

// The enemy a hit comes from: the attacker itself or a component of an enemy's object. Other
// attackers (projectiles, fire) give the hit no side.
Enemy* EnemyOf(IAttacker* attacker) {
    if (auto* enemy = dynamic_cast<Enemy*>(attacker)) return enemy;
    // A cross-cast: an attacker such as a fire effect is also a component, and its own object is
    // searched for an enemy. A null attacker fails both casts and gives null.
    auto* component = dynamic_cast<engine::Component*>(attacker);
    return component ? component->GetComponent<Enemy>() : nullptr;
}

// A weapon model's skinned renderer takes the dissolve value when its material has the property.
void WriteWeaponDissolve(engine::GameObject* weapon, float value) {
    auto* renderer = weapon ? weapon->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!renderer) return;
    engine::Material* material = renderer->material();
    if (material && material->HasProperty("_DissolveValue")) material->SetFloat("_DissolveValue", value);
}

// The object itself keeps its state; its direct children are switched.
void SetChildrenActive(engine::GameObject& object, bool active) {
    engine::Transform* transform = object.transform();
    for (size_t i = 0; i < transform->childCount(); ++i)
        transform->GetChild(i)->gameObject()->SetActive(active);
}

}  // namespace

// The landing curves run from 0 to 1 and the flight speed stays at 1. ToHeroPose multiplies the
// two, so with these defaults the flight starts at the old place and ends on its target.
Character::Character() : _DissolveValue(engine::Shader::PropertyToID("_DissolveValue")) {
    landingMoveX = engine::AnimationCurve{{0, 0}, {1, 1}};
    landingMoveY = engine::AnimationCurve{{0, 0}, {1, 1}};
    flySpeed = engine::AnimationCurve{{0, 1}, {1, 1}};
    showEmotionScaleCurve = engine::AnimationCurve{{0, 0, 1, 1}, {1, 1, 1, 1}};
    hideEmotionScaleCurve = engine::AnimationCurve{{0, 0, 1, 1}, {1, 1, 1, 1}};
}

// Built on first use and dropped by the static reset. The next call after a reset builds a new
// property, so a reference kept from before it dangles; ask again each time, as Hit does.
PlayerPrefsProperty<bool>& Character::IsInvulnerable() {
    static std::unique_ptr<PlayerPrefsProperty<bool>> flag;
    static engine::StaticReset reset{[] { flag.reset(); }};
    if (!flag) flag = std::make_unique<PlayerPrefsProperty<bool>>("IS_INVULNERABLE");
    return *flag;
}

// Finds the hero through the running location instead of holding one. A gap anywhere in that chain
// means no dance is played.
void Character::DanceAnimationData::PlayOnPolygon() {
    ::Runtime* runtime = ::Runtime::Instance();
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    Character* hero = location ? location->Character() : nullptr;
    if (engine::Animator* animator = hero ? hero->Animator() : nullptr) animator->Play(stateName);
}

void Character::Awake() {
    // The editor gives the maximum; the hero starts each level at full health.
    _health.SetToMaximum();
    // Brings the database index in line with the starting punch state, as SetPunchState does on
    // later changes, so that the combos are taken from the matching table.
    if (Orvik::Data::DB* db = Orvik::Data::DB::Instance()) db->damageIndex = static_cast<int>(_punchState);
}

// The order matters in places. ResetAnimatorSpeed opens the speed requests, which are dropped
// before it; MakeBars must come before HPBarTrack, which places just the bars that exist; and the
// position is stored last so that the first Update measures movement from here.
void Character::OnEnable() {
    _superPunchMeter = GetComponent<SuperPunchMeter>();
    SetIsAllowAttack(true);
    ResetAnimatorSpeed();
    Eye::Instance()->Track(transform());
    TakeCombos(true, true);
    MakeBars();
    HPBarTrack({0, 0, 0});
    UpdateSkin();
    _position = Position();
}

// Bars that still exist are kept, so a repeated call adds just what is missing. PreRevive relies
// on this, since a fatal hit takes the health bar away but leaves the counter. Without a UI
// overlay the hero runs without bars.
void Character::MakeBars() {
    auto* ui = Orvik::UI::UIManager::Instance();
    Orvik::UI::HPOverlay* overlay = ui ? ui->hpOverlay.get() : nullptr;
    if (!overlay) return;
    if (!_healthBar) _healthBar = overlay->Add<Orvik::UI::HealthBar>(Orvik::UI::WorldUIKey::PlayerBar);
    if (!_bigCounter)
        _bigCounter = overlay->Add<Orvik::UI::UpBarCounter>(Orvik::UI::WorldUIKey::PlayerCounter);
}

// Can be called again at any time to move the bars. The health bar and the counter share
// healthBarAdditionalOffset, while the additional bar is raised by its own height instead.
void Character::HPBarTrack(engine::Vector3 additionalOffset) {
    if (auto* bar = _healthBar.get())
        bar->Track(transform(), _healthBarOffset + additionalOffset + healthBarAdditionalOffset, &_health,
                   false);
    if (auto* counter = _bigCounter.get())
        counter->Track(transform(), _counterOffset + additionalOffset + healthBarAdditionalOffset);
    if (auto* extra = additionalBar.bar.get())
        extra->Track(transform(),
                     _healthBarOffset + additionalOffset + engine::Vector3Up * additionalBar.height,
                     additionalBar.value, false);
}

engine::Routine Character::HPBarFollow() {
    // Cleared at the start, so a stop requested for an earlier run does not end this one at once.
    hpBarForceFollowStop = false;
    ::Ragdoll::Bone* bone = _ragdoll ? _ragdoll->GetBone(BoneType::Pelvis) : nullptr;
    engine::Ref<engine::Transform> pelvis = bone ? bone->Transform() : nullptr;
    if (!pelvis) co_return;
    // The starting height is the zero point: a pelvis that begins at 1 and rises to 1.5 lifts the
    // bars by 0.5. The reference is tested in each round because the bone may be destroyed while
    // the routine waits.
    const float y0 = pelvis->position().y;
    while (engine::Application::isPlaying() && !hpBarForceFollowStop && pelvis) {
        HPBarTrack(engine::Vector3Up * (pelvis->position().y - y0));
        co_await engine::NextFrame();
    }
}

// Copies the table's lists, so SelectNextCombo can reorder them without touching the table, but
// the attack assets inside stay shared and therefore need Prepare. The first combo's enabled
// attacks become the working list. The combo index is not reset here, and with setCurrent false
// the attack in hand stays as it was.
void Character::TakeCombos(bool setCurrent, bool prepareToss) {
    Orvik::Data::TableDamage* table = DamageTable();
    _combos = table ? table->combos : std::vector<std::vector<engine::Ref<Attack>>>{};
    _attacks.clear();
    if (!_combos.empty())
        for (const auto& attack : _combos.front())
            if (attack && attack->enable) _attacks.push_back(attack);
    for (const auto& attack : _attacks) attack->Prepare();
    if (prepareToss && tossAttack) tossAttack->Prepare();
    if (setCurrent) current = _attacks.empty() ? engine::Ref<Attack>() : _attacks.front();
}

// Fills the hero from the save in a fixed order: talents, the selected ability, booster effects,
// then the combo counter. Talents and the selected ability are checked against what is already
// held, so a second call in the same level adds no duplicate of them.
void Character::LoadSave() {
    TakeCombos(false, false);
    Orvik::Data::DB* db = Orvik::Data::DB::Instance();
    Orvik::Data::TableTalents* talents = db ? db->talents() : nullptr;
    if (talents)
        for (const auto& saved : Inventory::Instance()->talents.Value()) {
            auto& record = talents->GetItem(saved.talent);
            auto* asset = dynamic_cast<Talent*>(record.so.get());
            if (!asset) {
                engine::Log::Error("Character: talent " + engine::EnumToString(saved.talent) +
                                   " has no talent asset; skipped");
                continue;
            }
            bool held = false;
            // Both the type and the talent id must match, because one class may serve several
            // talents.
            for (const auto& ability : _abilities)
                if (auto* talent = dynamic_cast<Talent*>(ability.get()))
                    held = held || (typeid(*talent) == typeid(*asset) && talent->talentId == asset->talentId);
            if (held) continue;
            // The hero owns a copy, so what Setup and OnAdd change does not reach the shared
            // asset. The raw pointer taken below stays good after the move, since moving a
            // unique_ptr leaves the object in place.
            std::unique_ptr<Talent> copy = engine::Instantiate(asset);
            copy->Setup();
            Talent* added = copy.get();
            _abilities.push_back(std::move(copy));
            added->OnAdd(*this, true);
        }

    Inventory* inventory = Inventory::Instance();
    const auto selected = inventory->selectedAbility.Value();
    const auto& owned = inventory->abilities.Value();
    // Held already: a second loadout in one level must not level it up.
    const bool selectedHeld = std::any_of(_abilities.begin(), _abilities.end(), [&](const auto& ability) {
        return ability->abilityID == selected;
    });
    // A selection counts if it is a real ability, is not held yet and is among the owned ones; a
    // stale choice in the save adds nothing.
    if (selected != Orvik::Data::AbilityData::ItemID::NONE && !selectedHeld &&
        std::find(owned.begin(), owned.end(), selected) != owned.end())
        if (Orvik::Data::TableAbilities* abilities = db ? db->abilities() : nullptr)
            if (Ability* asset = AbilityAsset(abilities->GetItem(selected)))
                AddAbility(asset, selected, false, -1);

    AddBoosterCharacterEffects();

    if (abilityComboCounter)
        AddAbility(abilityComboCounter.get(), Orvik::Data::AbilityData::ItemID::COMBO_COUNTER, false, -1);
    else
        engine::Log::Error(
            "Character: no combo counter template (abilityComboCounter); the combo is not counted");
    abilityComboCounter = nullptr;
    // Until here the field held the template to copy from; from here on it means the hero's own
    // live counter, which Hit restarts. The list is searched because AddAbility returns nothing
    // and may have found a counter already held. If there is none, the field stays null and Hit
    // skips it.
    for (const auto& ability : _abilities)
        if (ability->abilityID == Orvik::Data::AbilityData::ItemID::COMBO_COUNTER) {
            abilityComboCounter = dynamic_cast<AbilityComboCounter*>(ability.get());
            break;
        }
}

// Turns a table record into its ability asset. Callers treat null as a skip, so one badly filled
// record costs that ability and not the whole loadout.
Ability* Character::AbilityAsset(const Orvik::Data::AbilityData& record) {
    if (auto* asset = dynamic_cast<Ability*>(record.so.get())) return asset;
    engine::Log::Error("Character: ability " + engine::EnumToString(record.itemId) +
                       " has no ability asset; skipped");
    return nullptr;
}

// A selected ability the player does not own is treated as none, so it cannot block candidates in
// the booster draw.
void Character::AddBoosterCharacterEffects() {
    Inventory* inventory = Inventory::Instance();
    auto selected = inventory->selectedAbility.Value();
    const auto& owned = inventory->abilities.Value();
    if (std::find(owned.begin(), owned.end(), selected) == owned.end())
        selected = Orvik::Data::AbilityData::ItemID::NONE;
    AddBoosterAbsorbShield();
    AddBoosterAbility(selected);
}

void Character::AddBoosterAbsorbShield() {
    const float value =
        Inventory::Instance()->boosterStatus.Value().GetValue(Orvik::Data::BoosterData::ItemID::SHIELD);
    if (value == 0) return;
    auto& record = Orvik::Data::DB::Instance()->abilities()->abilityAbsorbShieldBooster;
    auto* shield = dynamic_cast<AbilityShieldAbsorbing*>(record.so.get());
    if (!shield) {
        engine::Log::Error(
            "Character: the shield booster's ability (abilityAbsorbShieldBooster) is no "
            "AbilityShieldAbsorbing; no shield");
        return;
    }
    // Written to the shared asset before AddAbility, because the hero's copy is instantiated from
    // that asset.
    shield->absorbValue = value;
    AddAbility(shield, Orvik::Data::AbilityData::ItemID::ABSORBING_SHIELD, false, -1);
}

// Draws one random ability from the booster list at the level stored in the booster status. The
// level is cut to a whole number and 0 means no booster. The drawn id is saved as the last booster
// ability once it has been handed to AddAbility.
void Character::AddBoosterAbility(Orvik::Data::AbilityData::ItemID selectedAbilityId) {
    DoBoosterAbilityCheck();
    auto& status = Inventory::Instance()->boosterStatus;
    const int level = static_cast<int>(status.Value().GetValue(Orvik::Data::BoosterData::ItemID::ABILITY));
    if (level == 0) return;
    Orvik::Data::DB* db = Orvik::Data::DB::Instance();
    Orvik::Data::TableBoosters* boosters = db->boosters();
    std::vector<Orvik::Data::AbilityData::ItemID> candidates(boosters->boosterAbilities.begin(),
                                                             boosters->boosterAbilities.end());
    // If the selected ability is a blocking one, the other blocking ones leave the draw too. With
    // candidates A, B and C, blocking A and B, and A selected, only C remains. This edits the
    // local copy, not the table.
    if (boosters->blockingAbilities.contains(selectedAbilityId))
        std::erase_if(candidates, [&](auto id) { return boosters->blockingAbilities.contains(id); });
    if (candidates.empty()) return;
    const auto id = ListExtension::GetRandom(candidates);
    Ability* asset = AbilityAsset(db->abilities()->GetItem(id));
    if (!asset) return;
    // Passing fromSave as true makes OnAdd run with its effects flag off, and the explicit level
    // overrides the one the copy starts with.
    AddAbility(asset, id, true, level);
    status.Value().lastBoosterAbility = id;
    status.Save();
}

// A data check that does nothing but log: the draw goes ahead whatever it finds. An ability passes
// when it can be levelled and has at least 3 levels.
void Character::DoBoosterAbilityCheck() {
    Orvik::Data::DB* db = Orvik::Data::DB::Instance();
    for (const auto id : db->boosters()->boosterAbilities) {
        auto* asset = db->abilities()->GetItem(id).so.get();
        if (!asset) continue;  // named when it is drawn
        auto* levelled = dynamic_cast<IStackableAbility*>(asset);
        if (!levelled)
            engine::Log::Error(
                engine::Format("{0} should be StackableAbility (should have level). Need to fix it.", id));
        else if (levelled->LevelCount() <= 2)
            engine::Log::Error(
                engine::Format("{0} has {1} levels. Should have 3.", id, levelled->LevelCount()));
    }
}

// The saved choice, except on the polygon, where a skin name in the preferences may override it.
// An unset preference falls back to the saved skin's own name, so the lookup then gives the same
// id. Null when no record carries the id, in which case UpdateSkin leaves the present look alone.
const Orvik::Data::SkinData* Character::GetSkin() const {
    auto id = Inventory::Instance()->selectedSkin.Value();
    if (::Runtime::IsPolygon()) {
        const std::string text = engine::Prefs::GetString("POLYGON_SKIN", engine::EnumToString(id));
        if (auto named = engine::EnumFromName<Orvik::Data::SkinData::ItemID>(text))
            id = *named;
        else
            engine::Log::Error("Character: POLYGON_SKIN \"" + text + "\" names no skin; the saved skin " +
                               engine::EnumToString(id) + " is worn");
    }
    for (const auto& record : Orvik::Data::DB::Instance()->skins()->Items())
        if (record.itemId == id) return &record;
    return nullptr;
}

void Character::UpdateSkin() {
    const Orvik::Data::SkinData* skin = GetSkin();
    if (!skin) return;
    if (engine::SkinnedMeshRenderer* renderer = _skin.get()) {
        renderer->SetSharedMesh(skin->SharedMesh());
        renderer->SetSharedMaterials(skin->SharedMaterials());
    }
    // The present attached objects go in together with the new skin's list, and the result
    // replaces them, so the field keeps naming what the hero wears now.
    if (::Ragdoll* ragdoll = _ragdoll.get())
        attachedObjects = SkinAttachedObject::PlaceAttachedObject(attachedObjects, skin->attachedObjects,
                                                                  *ragdoll, "Character");
}

void Character::SwitchSkinAttachedObjects(bool active) {
    for (const auto& attached : attachedObjects)
        if (engine::Transform* object = attached.get()) object->gameObject()->SetActive(active);
}

void Character::Dissolve(float targetValue, float duration) {
    // The running fade is stopped first, or two tweens would write the same value. The new one
    // starts from currentDissolve, so an interrupted fade goes on from where it stood without a
    // jump.
    dissolveTweener_.Kill();
    dissolveTweener_ = engine::Tweens::To([this] { return currentDissolve; },
                                          [this](float value) {
                                              currentDissolve = value;
                                              if (engine::SkinnedMeshRenderer* skin = _skin.get())
                                                  skin->material()->SetFloat(_DissolveValue, value);
                                          },
                                          targetValue, duration, this);
}

// Returns the live layer list of the vertical domain under the hero, not a copy. Outside a domain,
// or without a world, it returns a member list emptied on each such call, so there is always
// something valid to refer to.
std::vector<std::shared_ptr<Character::Layer>>& Character::Layers() {
    Location* location = _location.get();
    ::World* world = location ? location->World() : nullptr;
    if (world)
        if (auto domain = world->GetVerticalDomain(Position().x)) return domain->_layers;
    noLayers_.clear();
    return noLayers_;
}

engine::Vector3 Character::Position() const {
    return transform()->position();
}

// Records a tap for Update to take later; nothing starts here. The time of the first tap opens the
// window for counting taps, and the time of the latest one decides when the waiting taps expire.
void Character::DoAction(engine::Vector2Int direction) {
    if (UserInputIgnore() || IsDead()) return;
    double now = engine::Time::realtimeSinceStartup();
    if (_countTaps == 0) _firstTapTime = now;
    _countTaps += 1;
    _lastTimeAction = now;
    // The queue holds one direction at a time: with two taps to the right waiting, a tap to the
    // left leaves just the left one, so a turn is not delayed by older taps.
    if (!_actions.empty() && _actions.front() != direction) _actions.clear();
    _actions.push_back(direction);
}

// Drops waiting taps and cancels the running attack too, so nothing carries over when control is
// taken from the player.
void Character::ClearActions() {
    _actions.clear();
    if (current) current->Discard(*this);
}

// One frame of the hero in a fixed order: animation speed, props in reach, tap rate, taking a tap,
// advancing the attack, abilities, and pulling up enemies. Each step uses what the earlier ones
// left, so a tap taken in this frame can also get its first Process in it.
void Character::Update() {
    if (engine::Animator* animator = _animator.get()) animator->SetSpeed(AnimatorSpeed());

    // Last to first, so removals keep the walk right; a destroyed prop reads null and goes too.
    for (size_t i = tossableObjects.size(); i-- > 0;) {
        TossableObject* prop = tossableObjects[i].get();
        if (prop && prop->IsCharacterInRange()) continue;
        if (currentTossable.get() == prop) currentTossable = nullptr;
        tossableObjects.erase(tossableObjects.begin() + static_cast<long>(i));
    }

    // While input is ignored, attacks are cancelled in each frame and the rest is skipped,
    // including ability updates and the pulling up of enemies. Animation speed and the list of
    // props are still kept current.
    if (UserInputIgnore()) {
        ClearActions();
        return;
    }

    double now = engine::Time::realtimeSinceStartup();
    // Four taps within a second set the rate to 4, and the maximum below holds it there after the
    // count returns to 0. After a pause longer than resetIdleTapTime the rate falls, and the same
    // number is its speed: with 3, a frame of 0.1 seconds takes off 0.3.
    if (now - _firstTapTime > 1) _countTaps = 0;
    Orvik::Data::TableDamage* table = DamageTable();
    float resetIdleTapTime = table ? table->resetIdleTapTime : 3;
    if (now - _lastTimeAction > resetIdleTapTime && _tapPerSecond > 0)
        _tapPerSecond = std::max(0.0f, _tapPerSecond - engine::Time::deltaTime() * resetIdleTapTime);
    _tapPerSecond = std::max(static_cast<float>(_countTaps), _tapPerSecond);

    // Taps that no attack took within _inputCache seconds of the latest tap are forgotten, so the
    // hero does not strike long after the player stopped.
    if (now > _lastTimeAction + _inputCache) _actions.clear();

    Location* location = _location.get();
    if (!_actions.empty() && current && !current->InProcess() && location) {
        engine::Vector2Int d = _actions.front();
        // The toss attack stands in for the punch due at this step. The combo index is untouched,
        // so the combo goes on from there once the toss is done.
        if (CanTossObject(d)) current = tossAttack;
        _actions.pop_front();
        // Arms the closing branch below again, which runs once after each pause in tapping.
        _comboEnd = false;
        _direction = d;
        // A tap onto or off a raised platform is a jump instead of a punch.
        auto* punch = dynamic_cast<PunchAttack*>(current.get());
        if (!punch || !punch->CheckVerticalGameplay(d, *this, *location)) current->Do(d, *this, *location);
        // Abilities hear of the tap after the attack or jump has begun, so they see its state.
        ForEachAbility<IAbilityAction>([&](IAbilityAction& ability) { ability.ActionAbility(d, *this); });
    }

    if (Attack* attack = current.get(); attack && location) {
        if (attack->InProcess()) {
            // AttackDone alone moves the combo on. A finished back-off returns BackOff, which
            // leaves the combo timer and the index as they were.
            if (attack->Process(_direction, *this, *location) == AttackResult::AttackDone) {
                _timerCombo = attack->CommboTimer();
                if (!SelectNextAttack()) SelectNextCombo();
            }
        } else {
            // The timer keeps the combo open between taps. When it has run out, a new combo is
            // chosen and EndAttack is triggered a single time; _comboEnd stops both from repeating
            // in each idle frame.
            attack->OnIdle();
            if (_timerCombo > 0) {
                _timerCombo -= GameDeltaTime();
            } else if (!_comboEnd) {
                SelectNextCombo();
                if (engine::Animator* animator = _animator.get()) animator->SetTrigger("EndAttack");
                _comboEnd = true;
            }
        }
    }

    ForEachAbility<IAbilityUpdatable>([this](IAbilityUpdatable& ability) { ability.UpdateAbility(*this); });

    // Worked out afresh in each frame. Every layer is asked even after one has reported enemies,
    // because the call also pulls them up.
    enemiesInView = false;
    if (Eye* eye = Eye::Instance()) {
        // A copy: nothing a pull does may shift the list under the loop.
        const auto layers = Layers();
        for (const auto& layer : layers)
            if (layer && layer->PullupEnemies(eye->Camera(), transform())) enemiesInView = true;
    }

    engine::Vector3 position = Position();
    velocity_ = _position - position;
    _position = position;
}

// Steps through the working list and returns false on the last attack, which makes Update choose a
// new combo. With three attacks the index goes 0, 1, 2 and then stops.
bool Character::SelectNextAttack() {
    if (_currentAttack + 1 >= static_cast<int>(_attacks.size())) return false;
    _currentAttack += 1;
    current = GetCurrentAttack();
    return true;
}

PunchAttack* Character::CurrentPunchAttack() const {
    return dynamic_cast<PunchAttack*>(current.get());
}

Attack* Character::GetCurrentAttack() const {
    // A toss under way takes precedence over the list. Otherwise an index outside the list gives
    // null, which can happen when the combo has been swapped for a shorter one.
    if (tossAttack && tossAttack->InProcess()) return tossAttack.get();
    if (_currentAttack < 0 || _currentAttack >= static_cast<int>(_attacks.size())) return nullptr;
    return _attacks[_currentAttack].get();
}

// Picks a random combo other than the one just played. From A, B, C with B played, B is taken out,
// one of A and C is drawn, and B goes to the back: A, C, B. Adding it last keeps the drawn index
// valid. A single combo simply repeats.
void Character::SelectNextCombo() {
    if (_combos.empty()) return;
    // Clamped because TakeCombos may have installed a shorter list since the index was drawn.
    int played = std::clamp(_currentCommbo, 0, static_cast<int>(_combos.size()) - 1);
    auto combo = std::move(_combos[played]);
    _combos.erase(_combos.begin() + played);
    _currentCommbo = _combos.empty() ? 0 : engine::Random::Range(0, static_cast<int>(_combos.size()));
    _combos.push_back(std::move(combo));
    _attacks.clear();
    for (const auto& attack : _combos[_currentCommbo])
        if (attack && attack->enable) _attacks.push_back(attack);
    _currentAttack = 0;
    current = _attacks.empty() ? engine::Ref<Attack>() : _attacks.front();
}

void Character::ActivateSwings() {
    for (const auto& attack : _attacks)
        if (auto* punch = dynamic_cast<PunchAttack*>(attack.get())) punch->ActivateSwings();
}

void Character::DeactivateSwings() {
    for (const auto& attack : _attacks)
        if (auto* punch = dynamic_cast<PunchAttack*>(attack.get())) punch->DeactivateSwings();
}

// Wraps the index into _availableAttacks, a different list from the working one. With three
// entries, index 4 gives entry 1 and index -1 gives entry 2; the extra addition is needed because
// the remainder of a negative number is negative in C++.
Orvik::Data::DamageData::ItemID Character::CurrentAttackId() const {
    if (_availableAttacks.empty()) return Orvik::Data::DamageData::ItemID::PUNCH_NONE;
    int count = static_cast<int>(_availableAttacks.size());
    return _availableAttacks[((_currentAttack % count) + count) % count];
}

bool Character::IsCurrentAttackFinisher() const {
    Orvik::Data::TableDamage* table = DamageTable();
    if (!table) return false;
    auto id = CurrentAttackId();
    return std::find(table->comboFinishers.begin(), table->comboFinishers.end(), id) !=
           table->comboFinishers.end();
}

// Decides whether a tap becomes a throw, and on success also stores the chosen prop in
// currentTossable. The prop must be throwable towards the tapped side, that side must hold
// enemies, and at least one must be in range with none in the blind spot. The first prop that
// passes wins.
bool Character::CanTossObject(engine::Vector2Int direction) {
    if (tossableObjects.empty()) return false;
    auto* toss = dynamic_cast<TossAttack*>(tossAttack.get());
    if (!toss) return false;
    const float h = transform()->position().x;
    // The ends may come in either order and do not count as inside: the range {3, 1} forbids x = 2
    // but allows x = 3.
    for (const auto& [id, range] : tossAttackForbidden)
        if (std::min(range.x, range.y) < h && h < std::max(range.x, range.y)) return false;
    auto& layers = Layers();
    // A copy: the tests below may not change the list, but a prop may die while it is walked.
    const std::vector<engine::Ref<TossableObject>> props = tossableObjects;
    for (const auto& ref : props) {
        TossableObject* prop = ref.get();
        if (!prop || prop->AttackDirectionPossible() != direction.x) continue;
        const bool sideHoldsEnemies = std::any_of(layers.begin(), layers.end(), [&](const auto& layer) {
            return layer && layer->direction == direction.x && !layer->enemies.empty();
        });
        if (!sideHoldsEnemies) continue;
        if (prop->HasEnemiesInTossRange(layers, *toss) && !prop->HasEnemiesInBlindSpot(*toss)) {
            currentTossable = prop;
            return true;
        }
    }
    return false;
}

void Character::AddTossable(TossableObject* prop) {
    if (!prop) return;
    // A prop reported twice is kept once.
    if (std::find(tossableObjects.begin(), tossableObjects.end(), prop) == tossableObjects.end())
        tossableObjects.emplace_back(prop);
}

// Passing null clears the entries whose prop has been destroyed, since those read as null.
void Character::RemoveTossable(TossableObject* prop) {
    std::erase_if(tossableObjects,
                  [prop](const engine::Ref<TossableObject>& held) { return held.get() == prop; });
}

void Character::SetTossForbidden(const engine::Object& owner, float min, float max) {
    SetTossForbidden(owner.GetInstanceID(), min, max);
}

// One range per owner: a second call with the same id replaces the first. Ranges of different
// owners apply together, and each must be lifted by its own owner.
void Character::SetTossForbidden(int id, float min, float max) {
    tossAttackForbidden[id] = {min, max};
}

void Character::RemoveTossForbidden(const engine::Object& owner) {
    tossAttackForbidden.erase(owner.GetInstanceID());
}

// Direction 1 turns the hero to 90 degrees and -1 to -90. Asking for the present direction returns
// at once, so repeated calls do not restart the turn.
void Character::Look(engine::Vector2Int direction) {
    if (direction == _directionLook) return;
    engine::TransformTweens::LocalRotate(transform(), {0, direction.x * 90.0f, 0}, 0.1f,
                                         engine::RotateMode::FastBeyond360);
    _directionLook = direction;
}

// Requests made before this call are dropped, and those held so far are cleared. The standard
// request has priority 1, just above the floor of 0 in AnimatorSpeed, so a higher priority is
// enough to override it.
void Character::ResetAnimatorSpeed() {
    animatorSpeed.clear();
    speedRequestsMade_ = true;
    SetAnimatorSpeed("standard", 1, 1);
}

// One request per key: asking again changes the speed and priority in place. Pair it with
// RemoveAnimatorSpeedKey, or the request holds until the next reset.
void Character::SetAnimatorSpeed(const std::string& key, float speed, int priority) {
    if (!speedRequestsMade_) return;
    for (auto& request : animatorSpeed)
        if (request.key == key) {
            request.speed = speed;
            request.priority = priority;
            return;
        }
    animatorSpeed.push_back({key, speed, priority});
}

void Character::RemoveAnimatorSpeedKey(const std::string& key) {
    std::erase_if(animatorSpeed, [&](const SpeedRequest& request) { return request.key == key; });
}

// The highest priority wins; speeds are not combined. With speed 1 at priority 1 and speed 0.5 at
// priority 10 the result is 0.5. On a tie the older request wins, and a priority of 0 or less is
// ignored.
float Character::AnimatorSpeed() const {
    float speed = 1;
    int best = 0;
    for (const auto& request : animatorSpeed)
        if (request.priority > best) {
            best = request.priority;
            speed = request.speed;
        }
    return speed;
}

// The hero's own time scale on top of gameplay time. The combo timer in Update uses the unscaled
// gameplay time instead.
float Character::DeltaTime() const {
    return GameDeltaTime() * timeScale;
}

float Character::GetForce() const {
    return engine::Random::Range(ForceMinMax.x, ForceMinMax.y) * forceMultiply_;
}

void Character::AddDamage(float damage, IAttacker* attacker, AttackType, bool, bool) {
    Hit(damage, attacker, true);
}

void Character::AddDamageNoChance(float damage, IAttacker* attacker, AttackType, bool) {
    Hit(damage, attacker, false);
}

// Takes a hit through defences, random spread, health, reaction, damage number and death, in that
// order. Both public entry points end here and differ in withChance alone, which turns on the
// spread and the hurt sound.
void Character::Hit(float damage, IAttacker* attacker, bool withChance) {
    if (IsGod()) return;
    ++BlowCounts::taken;
    // After a punch-state change the index may lie past the new combo: no attack gates the reaction.
    Attack* gate = _currentAttack >= 0 && _currentAttack < static_cast<int>(_attacks.size())
                       ? _attacks[_currentAttack].get()
                       : nullptr;
    // The defences work one after another on this shared value, so each sees what the one before
    // it left. With no defence the raw damage stands.
    currentDamage.Change(damage);
    float d = damage;
    ForEachAbility<IAbilityDefence>([&](IAbilityDefence& defence) {
        defence.ModifyDamage(currentDamage, attacker);
        d = currentDamage.Value();
    });
    // A hit that the defences took down to 0 gets no random spread, which could otherwise bring
    // damage back, and no hurt sound.
    if (withChance && d > 0) {
        int trimmer = 5;
        if (auto* db = Orvik::Data::DB::Instance())
            if (auto* shared = db->sharedGameData()) trimmer = shared->damageTrimmer;
        d = std::max(0.0f, d + static_cast<float>(engine::Random::Range(trimmer, -trimmer)));
        PlayUnlessMuted("character_hurt");
    }
    // A defence that drives the damage below 0 must not heal.
    d = std::max(0.0f, d);
    // Unlike god mode, this leaves the reaction, the number and the shake in place; it just keeps
    // health from falling.
    bool invulnerable = IsInvulnerable().Value();
    if (!invulnerable) _health.SetCurrentValue(_health.CurrentValue() - d);

    // Only an enemy gives the hit a side; a projectile hits from the front.
    engine::Vector3 v{0, 0, 0};
    if (Enemy* enemy = EnemyOf(attacker)) v = engine::Normalize(enemy->transform()->position() - Position());

    // A hit does not break the animation of an attack in process. The vector points from the hero
    // to the enemy: for a hero facing +x and an enemy at -x, its product with the backward
    // direction is 1, so the back reaction plays. The zero vector of other attackers gives 0 and
    // thus the front one.
    if (engine::Animator* animator = _animator.get(); animator && !(gate && gate->InProcess())) {
        const char* state = "DamageFront";
        if (_punchState == CharacterStatePunches::Weapon)
            state = "Battlestaff Damage";
        else if (engine::Dot(v, -transform()->forward()) > 0)
            state = "DamageBack";
        animator->CrossFade(state, 0.1f);
    }

    if (d > 0)
        Orvik::FX::DamageVisualizer::Instance()->Emit(d, Position() + _healthBarOffset, -v, 0,
                                                      Orvik::FX::DamageFxType::Player);

    // The test of IsDead makes death happen once, although later hits may still find health empty.
    if (_health.IsEmpty() && !IsDead()) {
        HideAbilities();
        isDead_ = true;
        PlayUnlessMuted("character_death");
        if (auto* ragdoll = _ragdoll.get()) ragdoll->SetActiveRagdoll(true);
        // A count of 0 also returns the punch state to None, so a weapon or berserk ends with
        // death.
        SetDropPunchCount(0);
        // The push comes after the ragdoll is switched on and points away from the enemy and
        // upwards. With no enemy behind the hit it points straight up.
        if (auto* ragdoll = _ragdoll.get(); ragdoll && _pushForce > 0)
            if (auto* body = ragdoll->GetBone(BoneType::Body))
                body->AddForce((-v + engine::Vector3Up) * _pushForce);
        if (auto* bar = _healthBar.get()) {
            auto* ui = Orvik::UI::UIManager::Instance();
            if (Orvik::UI::HPOverlay* overlay = ui ? ui->hpOverlay.get() : nullptr)
                overlay->Remove(bar);
            else
                engine::Destroy(bar->gameObject());
            _healthBar = nullptr;  // gone at the frame's end; a revive in this frame needs a new one
        }
        if (Location* location = _location.get()) location->ExecuteEvent<CharacterDeath>(this);
    }

    // Placed after the death branch so that the fatal hit already shakes with the death force.
    if (Eye* eye = Eye::Instance()) eye->shake1.DoShake(IsDead() ? _shakeForceDeath : _shakeForcePunch);

    // The combo counter is set up again when a hit has cost health; absorbed hits and
    // invulnerability leave the combo alone.
    if (d > 0 && !invulnerable)
        if (AbilityComboCounter* counter = abilityComboCounter.get()) counter->Setup();
}

void Character::Heal(float amount, HealSource source) {
    // Recovery talents change the healing of hearts and of no other source. With several of them,
    // each works on the amount left by the one before.
    if (source == HealSource::HEART)
        ForEachAbility<TalentRecovery>(
            [&](TalentRecovery& recovery) { amount = recovery.ModifyHealAmount(amount); });
    // Kept so that the real gain can be shown: at 90 of 100 health, a heal of 25 shows 10.
    const float before = _health.CurrentValue();
    _health.SetCurrentValue(before + amount);
    // The number shows what the heal gave: nothing at full health.
    if (Orvik::UI::HealthBar* bar = _healthBar.get(); bar && _health.CurrentValue() > before)
        bar->DigHealth(_health.CurrentValue() - before);
    if (source != HealSource::VAMPIRISM) PlayUnlessMuted("bar_green");
}

// Status effects are refused during the two flight states of an attack. The arguments play no part
// in the decision.
bool Character::CanAffect(IAttacker*, Affector*) const {
    Attack* attack = current.get();
    return !(attack && (attack->State() == AttackState::FlyUp || attack->State() == AttackState::FlyDown));
}

// Returns the held effect when the new one was stacked onto it, so the caller may get an object
// older than its request. Null means it was refused.
Affector* Character::AddAffectorFrom(Affector* affector) {
    if (!affector || !CanAffect(nullptr, affector)) return nullptr;
    return Affector::AddTo(*this, *transform(), *affector).affector;
}

void Character::RemoveAffector(Affector* affector) {
    if (affector) Affector::RemoveFrom(*this, *affector);
}

// First half of a revival: full health, body upright, and god mode for a limited time. The hero
// still counts as dead until Revive is called. MakeBars is needed because the fatal hit removed
// the health bar.
void Character::PreRevive() {
    _health.SetToMaximum();
    if (auto* ragdoll = _ragdoll.get()) ragdoll->SetActiveRagdoll(false);
    if (engine::Animator* animator = _animator.get()) {
        auto index = static_cast<size_t>(_punchState);
        if (index < animationsIdle.size()) animator->Play(animationsIdle[index]);
    }
    StartRoutine(ReviveCorr());
    SetIsGod(true);
    MakeBars();
    if (auto* bar = _healthBar.get()) bar->Track(transform(), _healthBarOffset, &_health, false);
    if (auto* counter = _bigCounter.get()) counter->Track(transform(), _counterOffset);
}

// Plays the idle pose a second time shortly after PreRevive did. The two waits add up to
// reviveGodModeTime: with 3 they are 0.2 and 2.8 seconds, after which god mode ends.
engine::Routine Character::ReviveCorr() {
    co_await engine::Seconds(0.2);
    if (engine::Animator* animator = _animator.get()) {
        auto index = static_cast<size_t>(_punchState);
        if (index < animationsIdle.size()) animator->Play(animationsIdle[index]);
    }
    co_await engine::Seconds(reviveGodModeTime - 0.2);
    SetIsGod(false);
}

// Second half of a revival, after PreRevive: from here on taps are accepted again, abilities can
// be added and a new death is possible.
void Character::Revive() {
    SetUserInputIgnore(false);
    isDead_ = false;
}

// Gives the hero an ability by one of three ways: a held levelled one absorbs it, a held one with
// the same id makes it a no-op, or a copy is added. A dead hero receives nothing. The template is
// not taken over and stays with the caller.
void Character::AddAbility(Ability* ability, Orvik::Data::AbilityData::ItemID abilityID, bool fromSave,
                           int level) {
    if (IsDead() || !ability) return;
    // Set on the template itself, before stacking and copying, so that both see the id.
    ability->abilityID = abilityID;
    if (dynamic_cast<IStackableAbility*>(ability)) {
        // Every held levelled copy is asked, also after one has answered.
        bool stacked = false;
        ForEachAbility<IStackableAbility>([&](IStackableAbility& held) {
            if (held.StackAbility(*this, *ability, !fromSave)) stacked = true;
        });
        if (stacked) return;
    }
    const bool held = std::any_of(_abilities.begin(), _abilities.end(),
                                  [&](const auto& owned) { return owned->abilityID == abilityID; });
    if (!held) {
        std::unique_ptr<Ability> copy = engine::Instantiate(static_cast<const Ability*>(ability));
        // A level of -1 means no explicit level: the copy keeps the one it came with.
        if (level != -1)
            if (auto* levelled = dynamic_cast<IStackableAbility*>(copy.get())) levelled->SetLevel(level);
        Ability& added = *copy;
        // Listed before OnAdd, so the ability is already found by walks over the list that OnAdd
        // may cause. The reference above points to the object itself and survives both the move
        // and a growing list.
        _abilities.push_back(std::move(copy));
        added.OnAdd(*this, !fromSave);
    }
    // Also when nothing was added; the combo may have changed during OnAdd.
    for (const auto& attack : std::vector<engine::Ref<Attack>>(_attacks))
        if (attack) attack->DisableSwings();
}

void Character::RemoveAbility(Ability* ability) {
    for (size_t i = 0; i < _abilities.size(); ++i)
        if (_abilities[i].get() == ability) {
            // Parked before OnRemove, so that a copy removing itself outlives the call even when
            // OnRemove throws.
            Ability& removed = *_removedAbilities.emplace_back(TakeAt(i));
            // Destroys the ability when the block is left, by return or by exception. Its memory
            // stays in _removedAbilities until LateUpdate, so a call still running inside it has
            // something to return to.
            struct Release {
                Ability& ability;
                ~Release() { engine::DestroyImmediate(&ability); }
            } release{removed};
            removed.OnRemove(*this);
            return;
        }
}

// The flag makes a repeated call harmless and pairs this with ShowAbilities. Hand effects of the
// punches follow the abilities in both directions.
void Character::HideAbilities() {
    if (!_abilitiesShown) return;
    _abilitiesShown = false;
    ForEachAbility<Ability>([this](Ability& ability) { ability.Hide(*this); });
    DeactivateSwings();
}

void Character::ShowAbilities() {
    if (_abilitiesShown) return;
    _abilitiesShown = true;
    ForEachAbility<Ability>([this](Ability& ability) { ability.Show(*this); });
    ActivateSwings();
}

void Character::LateUpdate() {
    // Nothing of a removed copy can still be running by now.
    _removedAbilities.clear();
}

// Takes an ability out while loops over the list may be running. In a, b, c, d with a walk at c
// (2), removing b gives a, c, d and moves the walk to 1, so its next step reaches d.
std::unique_ptr<Ability> Character::TakeAt(size_t index) {
    std::unique_ptr<Ability> taken = std::move(_abilities[index]);
    _abilities.erase(_abilities.begin() + static_cast<long>(index));
    // A walk at or past the removed place steps back one, so its next step lands on the ability
    // that moved into the gap instead of jumping over it.
    for (Walk* walk : _walks)
        if (walk->index >= static_cast<long>(index)) --walk->index;
    return taken;
}

// Ends the ability for the engine at once but keeps its memory until LateUpdate, as RemoveAbility
// does.
void Character::Retire(std::unique_ptr<Ability> ability) {
    engine::DestroyImmediate(ability.get());
    _removedAbilities.push_back(std::move(ability));
}

// Level 0 also stands for a missing inventory. Models are counted from 1, so level 2 shows the
// second entry of _weapons.
int Character::WeaponLevel() {
    Inventory* inventory = Inventory::Instance();
    if (!inventory) return 0;
    return inventory->laboratoryStatus.Value()
        .GetItem(Orvik::Data::LaboratoryItemData::ItemID::WEAPONS)
        ._level();
}

// Switches the hero between bare hands, weapon and berserk. Effects of the old state end first,
// then the state and table index change, and then models, combos, scale, bars and animation follow
// the new one. Asking for the present state still runs the second part.
void Character::SetPunchState(CharacterStatePunches state) {
    engine::Animator* animator = _animator.get();
    // During the hero pose any other state is turned into None, so a late pickup cannot put a
    // weapon into the hand.
    if (state != CharacterStatePunches::None && animator && animator->GetBool("HeroPose"))
        state = CharacterStatePunches::None;
    const int level = WeaponLevel();
    bool swingsBack = false;
    if (state != CharacterStatePunches::Weapon && _punchState == CharacterStatePunches::Weapon) {
        // Levels 0 and 1 share this effect. Levels other than 0 to 3 throw, and they do so before
        // the state has changed.
        Orvik::FX::FXType effect = Orvik::FX::FXType::DestroyWeapon1;
        switch (level) {
            case 0:
            case 1:
                break;
            case 2:
                effect = Orvik::FX::FXType::DestroyWeapon2;
                break;
            case 3:
                effect = Orvik::FX::FXType::DestroyWeapon3;
                break;
            default:
                throw engine::Exception("invalid level value");
        }
        if (engine::Transform* bone = _weaponBone.get())
            if (auto* pool = Orvik::FX::FXPool::Instance())
                pool->Play(effect, bone->position(), bone->rotation());
        // Swings belong to the attacks of the old list, so they are switched off before TakeCombos
        // replaces it and switched on again at the end for the new one.
        DeactivateSwings();
        swingsBack = true;
    }
    if (state == CharacterStatePunches::Weapon && _punchState != CharacterStatePunches::Weapon) {
        DeactivateSwings();
        swingsBack = true;
    }

    _punchState = state;
    // The index must change before TakeCombos and the later read of the table, or they would work
    // with the old state's data.
    if (Orvik::Data::DB* db = Orvik::Data::DB::Instance()) db->damageIndex = static_cast<int>(state);

    // At most one model is visible, the one at index level - 1, and none outside the weapon state.
    for (size_t i = 0; i < _weapons.size(); ++i)
        if (engine::GameObject* weapon = _weapons[i].get())
            weapon->SetActive(state == CharacterStatePunches::Weapon && level == static_cast<int>(i) + 1);

    // The outgoing attacks are reset as well, because their state lives in shared assets and would
    // otherwise still be there when that combo is used again.
    for (const auto& attack : std::vector<engine::Ref<Attack>>(_attacks))
        if (attack) attack->Prepare();
    // The combo position stays: the next finished attack goes on from the old index.
    TakeCombos(true, false);

    if (Orvik::Data::TableDamage* table = DamageTable()) {
        // An unfinished rescale is stopped so that two of them do not pull at the same scale.
        rescaleTweener_.Kill();
        rescaleTweener_ =
            engine::TransformTweens::Scale(transform(), table->characterScale, table->rescaleTime);
        HPBarTrack(table->HealthBarOffset);
    }
    if (animator) {
        const auto index = static_cast<size_t>(state);
        if (index < animationsIdle.size())
            animator->CrossFade(animationsIdle[index], changePunchStateToIdleDuration);
        animator->SetBool("IsWeapon", state == CharacterStatePunches::Weapon);
    }
    if (swingsBack) ActivateSwings();
}

// The count of punches left in a special state. Reaching 0 is what ends it, and the on-screen
// counter is told in either case.
void Character::SetDropPunchCount(int count) {
    _dropPunchCount = count;
    if (count == 0) SetPunchState(CharacterStatePunches::None);
    if (Orvik::UI::UpBarCounter* counter = _bigCounter.get()) counter->ChangeCounter(count);
}

// A weapon picked up while one is held adds its punches: 5 left plus 10 gives 15. Coming from
// berserk, the old count is replaced instead. Nothing is given while an arcade start is flagged.
void Character::AddWeapon(int attacksCount) {
    if (::Runtime* runtime = ::Runtime::Instance(); runtime && runtime->isArcadeStart) return;
    if (PunchState() == CharacterStatePunches::Weapon) {
        SetDropPunchCount(DropPunchCount() + attacksCount);
        return;
    }
    SetDropPunchCount(attacksCount);
    SetPunchState(CharacterStatePunches::Weapon);
}

// Works as AddWeapon does, but is not held back by an arcade start. Coming from a weapon, the
// weapon's remaining punches are replaced, not added.
void Character::AddBerserk(int attacksCount) {
    if (PunchState() == CharacterStatePunches::Berserk) {
        SetDropPunchCount(DropPunchCount() + attacksCount);
        return;
    }
    SetDropPunchCount(attacksCount);
    SetPunchState(CharacterStatePunches::Berserk);
}

// Fades the held weapon out without leaving the weapon state; AppearWeapon reverses it. The
// WeaponIsDissolve flag makes a second call do nothing. The bone and the model's children vanish
// at once, while the model's own material fades.
void Character::DissolveWeapon() {
    const int level = WeaponLevel();
    // Level 0 holds no model (the index would be -1).
    engine::GameObject* weapon =
        level >= 1 && level <= static_cast<int>(_weapons.size()) ? _weapons[level - 1].get() : nullptr;
    if (WeaponIsDissolve) return;
    if (engine::Transform* bone = _weaponBone.get()) bone->gameObject()->SetActive(false);
    dissolverTweener.Kill();
    WeaponIsDissolve = true;
    // The tween holds a reference that reads null once the model is destroyed, so a late step then
    // writes to nothing.
    engine::Ref<engine::GameObject> held = weapon;
    dissolverTweener = engine::Tweens::To([this] { return _dissolve; },
                                          [this, held](float value) {
                                              _dissolve = value;
                                              WriteWeaponDissolve(held.get(), value);
                                          },
                                          1.0f, dissolveWeaponDuration, this)
                           .OnComplete([this] { dissolverTweener = engine::Tween(); });
    if (weapon) SetChildrenActive(*weapon, false);
}

// Runs only after DissolveWeapon. Both share _dissolve and the tween, so calling this halfway
// through a fade turns it back from the value reached, for instance from 0.4 to 0.
void Character::AppearWeapon() {
    const int level = WeaponLevel();
    engine::GameObject* weapon =
        level >= 1 && level <= static_cast<int>(_weapons.size()) ? _weapons[level - 1].get() : nullptr;
    if (!WeaponIsDissolve) return;
    if (engine::Transform* bone = _weaponBone.get()) bone->gameObject()->SetActive(true);
    dissolverTweener.Kill();
    WeaponIsDissolve = false;
    engine::Ref<engine::GameObject> held = weapon;
    dissolverTweener = engine::Tweens::To([this] { return _dissolve; },
                                          [this, held](float value) {
                                              _dissolve = value;
                                              WriteWeaponDissolve(held.get(), value);
                                          },
                                          0.0f, appearWeaponDuration, this)
                           .OnComplete([this] { dissolverTweener = engine::Tween(); });
    if (weapon) SetChildrenActive(*weapon, true);
}

// Puts the hero into the final pose and then sends him flying away. The flight tweens run side by
// side and are not awaited; the last wait is a separate time, after which the caller goes on.
engine::Routine Character::ToHeroPose(bool /*active*/, bool userInputIgnore) {
    // Set first, because SetPunchState reads it and keeps the punch state at None for as long as
    // it is true.
    if (engine::Animator* animator = _animator.get()) animator->SetBool("HeroPose", true);
    SetPunchState(CharacterStatePunches::None);
    // Priority 10 beats the standard request, so the pose plays at normal speed unless something
    // asks with a higher one.
    SetAnimatorSpeed("Heroic", 1, 10);
    if (engine::Animator* animator = _animator.get()) animator->CrossFade("HeroicPose", 0.1f);
    SetUserInputIgnore(userInputIgnore);
    engine::TransformTweens::Rotate(transform(), {0, 90, 0}, rotateTime);
    co_await engine::Seconds(_jumpDelay);

    if (auto* pool = Orvik::FX::FXPool::Instance())
        pool->Play(Orvik::FX::FXType::HeroJump, Position(), engine::QuaternionIdentity);
    if (Inventory* inventory = Inventory::Instance()) inventory->boosterStatus.Save();
    Eye* eye = Eye::Instance();
    eye->BeginProxy();

    const float x = Position().x;
    Location* location = _location.get();
    engine::Vector3 p{0, 0, 0};
    if (location) p = location->Space().FromSpace({x, 0}, ScreenSpaceAnchor::Right, eye->Camera());
    const float targetX = p.x - x + 2;
    float ground = 0;
    if (::World* world = location ? location->World() : nullptr)
        if (auto domain = world->GetVerticalDomain(x)) ground = domain->height;
    const float targetY = flyHeight * 12 + ground;

    // Each axis eases by its own curve, both scaled by the common speed curve.
    auto ease = [this](const engine::AnimationCurve& move) {
        // The curve is captured by reference and read long after this call, so it has to be a
        // member of the hero, as both landing curves are. A duration of 0 counts as finished
        // instead of dividing by it.
        return [this, &move](float time, float duration) {
            const float n = duration > 0 ? time / duration : 1.0f;
            return flySpeed.Evaluate(n) * move.Evaluate(n);
        };
    };
    engine::TransformTweens::MoveX(transform(), targetX, isLandingAnimationTime).SetEase(ease(landingMoveX));
    engine::TransformTweens::MoveY(transform(), targetY, isLandingAnimationTime).SetEase(ease(landingMoveY));
    co_await engine::Seconds(waitForResultScreen);
}

// Ends the pose and returns the length of the blend, so that the caller can wait for it. Clearing
// HeroPose also lets SetPunchState accept other states again.
float Character::ToIdleFromHeroPose() {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool("HeroPose", false);
        const auto index = static_cast<size_t>(_punchState);
        if (index < animationsIdle.size()) animator->CrossFade(animationsIdle[index], 0.5f);
    }
    engine::TransformTweens::Rotate(transform(), {0, 90, 0}, 0.5f);
    return 0.5f;
}

engine::Routine Character::WaitUntilCanFlyAway() {
    co_await engine::Seconds(Orvik::Data::DB::Instance()->sharedGameData()->characterFlyDelay);
    co_await WaitUntilCanFlyAwayNoDelay();
}

// Waits first until no ability is busy, then until the hero is alive. The abilities are not
// checked again after the second wait. A dead hero holds this up until Revive.
engine::Routine Character::WaitUntilCanFlyAwayNoDelay() {
    auto busy = [this] {
        return std::any_of(_abilities.begin(), _abilities.end(),
                           [](const auto& ability) { return ability && ability->Busy; });
    };
    while (busy()) co_await engine::Seconds(engine::Time::deltaTime());
    while (IsDead()) co_await engine::Seconds(engine::Time::deltaTime());
}

engine::Routine Character::PlayDanceAtTheLevelEnd() {
    // Fires burning on a fighter read this flag and put themselves out.
    if (::Runtime* runtime = ::Runtime::Instance()) runtime->isEndLevel = true;
    Look({1, 0});
    Eye* eye = Eye::Instance();
    engine::Transform* proxy = eye->BeginProxy();
    float ground = 0;
    Location* location = _location.get();
    if (::World* world = location ? location->World() : nullptr)
        if (auto domain = world->GetVerticalDomain(Position().x)) ground = domain->height;
    engine::TransformTweens::Move(proxy, {Position().x, eye->lobbyYOffset + ground, eye->lobbyZOffset},
                                  toDanceCameraTransitionDuration);
    engine::TransformTweens::Rotate(proxy, eye->lobbyCameraRotation, toDanceCameraTransitionDuration);
    co_await engine::Seconds(danceDelay);

    if (!danceAnimationData.empty()) {
        const DanceAnimationData& dance = ListExtension::GetRandom(danceAnimationData);
        engine::Animator* animator = _animator.get();
        const engine::AnimationClip* clip =
            AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, dance.animationName);
        if (!clip) {
            engine::Log::Error("Character: the dance clip \"" + dance.animationName +
                               "\" is not in the animator; no dance");
        } else if (animator) {
            animator->CrossFadeInFixedTime(dance.stateName, toDanceCrossFadeTime);
            // Scales playback so that the wanted repeats fill the dance time: a clip of 2 seconds
            // played 3 times in 4 seconds needs speed 1.5.
            animator->SetFloat("DanceSpeed",
                               clip->length * static_cast<float>(dance.repeats) / danceDuration);
        }
    }
    co_await engine::Seconds(emotionDelay);
    ShowEmotion();
    // The remainder of the dance: with a dance of 4 seconds and an emotion delay of 1, the bubble
    // shows for 3 seconds.
    co_await engine::Seconds(danceDuration - emotionDelay);
    HideEmotion();
}

// Makes the bubble as a child of the hero and keeps it for HideEmotion. It starts at scale 0 and
// grows to 1. Its rotation is set in world terms, so it does not take on the hero's turn.
void Character::ShowEmotion() {
    engine::GameObject* bubble = emotionPfb.get();
    if (!bubble) return;
    engine::GameObject* made = engine::Instantiate(bubble, transform());
    emotion = made;
    if (made->transform()->childCount() > 0)
        if (auto* quad = made->transform()->GetChild(0)->GetComponent<engine::MeshRenderer>();
            quad && !emotions.empty())
            quad->material()->SetTexture("_MainTex", ListExtension::GetRandom(emotions));
    made->transform()->SetLocalPosition(emotionOffset);
    made->transform()->SetLocalScale({0, 0, 0});
    made->transform()->SetRotation(engine::QuaternionIdentity);
    engine::TransformTweens::Scale(made->transform(), engine::Vector3{1, 1, 1}, showEmotionDuration)
        .SetEase(showEmotionScaleCurve);
}

void Character::HideEmotion() {
    engine::GameObject* shown = emotion.get();
    if (!shown) return;
    // The reference lets the completion step find out whether the bubble still exists, since it
    // may go before the shrinking ends.
    engine::Ref<engine::GameObject> held = shown;
    engine::TransformTweens::Scale(shown->transform(), engine::Vector3{0, 0, 0}, hideEmotionDuration)
        .SetEase(hideEmotionScaleCurve)
        .OnComplete([held] {
            if (engine::GameObject* object = held.get()) engine::Destroy(object);
        });
}

// Measures the clips anew on each start, clearing the old lengths first so they do not pile up. A
// clip missing from the animator has length 0 and is left out of the rare ones.
void Character::InitIdleAnims() {
    rareIdleAnimLengths.clear();
    const Orvik::Data::SharedGameData* shared = Orvik::Data::DB::Instance()->sharedGameData();
    engine::Animator* animator = _animator.get();
    auto length = [animator](const std::string& name) -> float {
        if (const auto* clip = AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, name))
            return clip->length;
        engine::Log::Error("Character: the idle clip \"" + name + "\" is not in the animator; skipped");
        return 0;
    };
    idle0Duration = length(shared->idle0AnimName);
    for (const std::string& name : shared->rareIdleAnimNames)
        if (float l = length(name); l > 0) rareIdleAnimLengths.push_back(l);
}

// Loops until it is stopped from outside: the base idle for a random number of rounds, then one
// rare idle. A base clip of 2 seconds drawn 3 times waits 6 seconds. Without rare clips it just
// keeps waiting through base rounds.
engine::Routine Character::PlayMainMenuIdleAnimation() {
    InitIdleAnims();
    // Without the base idle's length every wait would be empty and the loop would never yield.
    if (!(idle0Duration > 0)) co_return;
    const int maxRepeats = Orvik::Data::DB::Instance()->sharedGameData()->maxIdle0RepeatTimes;
    while (true) {
        const int n = engine::Random::Range(1, maxRepeats);
        co_await engine::Seconds(idle0Duration * static_cast<float>(n));
        if (rareIdleAnimLengths.empty()) continue;
        const int i = engine::Random::Range(0, static_cast<int>(rareIdleAnimLengths.size()));
        if (engine::Animator* animator = _animator.get()) {
            animator->SetTrigger("RareIdle");
            animator->SetInteger("RareIdleIndex", i + 1);
        }
        // Waits out the rare clip, so the next count of base rounds starts after it has ended.
        co_await engine::Seconds(rareIdleAnimLengths[i]);
    }
}

void Character::StartIdleAnimation() {
    idleAnimsCoroutine = StartRoutine(PlayMainMenuIdleAnimation());
}

// The handle is cleared after stopping, so a second call does nothing.
void Character::StopIdleAnimation() {
    if (!idleAnimsCoroutine) return;
    StopRoutine(idleAnimsCoroutine);
    idleAnimsCoroutine = {};
}

}  // namespace Orvik::RuntimeFlow
