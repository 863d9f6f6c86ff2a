#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/attack.h"
#include "game/combat/attack_type.h"
#include "game/combat/heal_source.h"
#include "game/combat/health.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damageable.h"
#include "game/combat/i_target.h"
#include "game/combat/ragdoll.h"
#include "game/data/ability_data.h"
#include "game/data/damage_data.h"
#include "game/data/parametr.h"
#include "game/data/skin_data.h"
#include "game/flow/location.h"
#include "game/save/player_prefs_property.h"
#include "game/ui/health_bar.h"
#include "game/ui/up_bar_counter.h"

namespace engine {
class Camera;
}

namespace Orvik::RuntimeFlow {

class Enemy;
class PunchAttack;
class SuperPunchMeter;
class TossableObject;

// The hero's punch state; also the index of the damage table in use and of `animationsIdle`.
enum class CharacterStatePunches : int { None = 0, Weapon = 1, Berserk = 2 };
ENGINE_ENUM_NAMES(CharacterStatePunches, None, Weapon, Berserk)

// The hero: taps queued by the controls become attacks, one at a time, walking the combos of the
// damage table; it takes hits, dies and is revived, and holds the run's abilities.
class Character : public engine::Behaviour, public IAttacker, public IDamageable, public ITarget {
public:
    // A level-end dance: the state to play, the clip that sets its speed, how often it repeats.
    struct DanceAnimationData {
        std::string stateName;
        std::string animationName;
        int repeats = 0;
        void Reflect(engine::Fields& f) {
            f("stateName", stateName);
            f("animationName", animationName);
            f("repeats", repeats);
        }
        // Plays the state at once on the current location's hero (a test-range button binds it).
        void PlayOnPolygon();
    };

    // One of the hero's side queues of enemies in one span of the street: the enemies of one spawn
    // lane on one side, nearest first. The spans of the street hold them; enemies join and leave.
    class Layer {
    public:
        // An enemy off screen that is held near the hero, at most `distance` away.
        struct Container {
            engine::Ref<Enemy> enemy;
            float distance = 0;
        };

        Layer() = default;
        // Holding only `enemy`, bound to the running level.
        Layer(int direction, int index, Enemy* enemy);

        // Drops destroyed entries, appends (twice if already there) and sorts nearest first.
        void AddAndSort(Enemy* enemy);
        // Drops destroyed entries and `enemy`, then sorts.
        void RemuveAndSort(Enemy* enemy);
        // Keeps the members out of the camera's view within reach of `transform`'s x, each no
        // farther than where it left the view plus 4. True when a member is in view.
        bool PullupEnemies(engine::Camera* camera, engine::Transform* transform);

        int direction = 1;  // -1: left of the hero, +1: right
        int index = 0;      // the enemies' spawn lane
        std::vector<engine::Ref<Enemy>> enemies;
        // The level that was running when the layer was made.
        engine::Ref<Location> location;
        // Shared by every layer of every span, for the whole process.
        static inline std::vector<Container> _containers;

    private:
        // Ascending distance to the hero of `location`.
        void Sort();
    };

    Character();

    void Reflect(engine::Fields& f) {
        f("soundPunchHit", soundPunchHit);
        f("soundPunchCritical", soundPunchCritical);
        f("soundPunch", soundPunch);
        f("soundBackdash", soundBackdash);
        f("_shakeForceDeath", _shakeForceDeath);
        f("_shakeForcePunch", _shakeForcePunch);
        f("_pushForce", _pushForce);
        f("characterMainMenuAnimator", characterMainMenuAnimator);
        f("characterIngameAnimator", characterIngameAnimator);
        f("_fightDistance", _fightDistance);
        f("_radius", _radius);
        f("_damageDistance", _damageDistance);
        f("animationsIdle", animationsIdle);
        f("danceDelay", danceDelay);
        f("emotionDelay", emotionDelay);
        f("danceDuration", danceDuration);
        f("toDanceCrossFadeTime", toDanceCrossFadeTime);
        f("toDanceCameraTransitionDuration", toDanceCameraTransitionDuration);
        f("danceAnimationData", danceAnimationData);
        f("emotionPfb", emotionPfb);
        f("emotionOffset", emotionOffset);
        f("showEmotionDuration", showEmotionDuration);
        f("hideEmotionDuration", hideEmotionDuration);
        f("showEmotionScaleCurve", showEmotionScaleCurve);
        f("hideEmotionScaleCurve", hideEmotionScaleCurve);
        f("changePunchStateToIdleDuration", changePunchStateToIdleDuration);
        f("_punchState", _punchState);
        f("_weaponBone", _weaponBone);
        f("_weapons", _weapons);
        f("_health", _health);
        f("reviveGodModeTime", reviveGodModeTime);
        f("_ragdoll", _ragdoll);
        f("_animator", _animator);
        f("_skin", _skin);
        f("_availableAttacks", _availableAttacks);
        f("_healthBarOffset", _healthBarOffset);
        f("_counterOffset", _counterOffset);
        f("tossAttack", tossAttack);
        f("abilityComboCounter", abilityComboCounter);
        f("ForceMinMax", ForceMinMax);
        f("enemiesInView", enemiesInView);
        f("healthBarAdditionalOffset", healthBarAdditionalOffset);
        f("dissolveWeaponDuration", dissolveWeaponDuration);
        f("appearWeaponDuration", appearWeaponDuration);
        f("_inputCache", _inputCache);
        f("_jumpDelay", _jumpDelay);
        f("landingMoveX", landingMoveX);
        f("landingMoveY", landingMoveY);
        f("flySpeed", flySpeed);
        f("isLandingAnimationTime", isLandingAnimationTime);
        f("rotateTime", rotateTime);
        f("waitForResultScreen", waitForResultScreen);
        f("flyHeight", flyHeight);
        f("idle0Duration", idle0Duration);
        f("rareIdleAnimLengths", rareIdleAnimLengths);
        f("emotions", emotions);
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Binds the hero to the level graph that made it.
    void Setup(Location* location) { _location = location; }
    Location* GetLocation() const { return _location.get(); }

    // Builds the run's loadout from the save: the combos, the saved talents, the selected ability,
    // the boosters' shield and ability, and the combo counter, whose live copy then replaces the
    // template in `abilityComboCounter`. A talent already held is not added again, so a second
    // call in one level doubles nothing; a record without an asset is skipped with an error.
    void LoadSave();
    // The shield and the ability of the pre-level boosters, for the selected ability when owned.
    void AddBoosterCharacterEffects();
    // The absorbing shield at the shield booster's value; nothing at 0.
    void AddBoosterAbsorbShield();
    // One random ability of the booster's candidates at the ability booster's level (none at
    // level 0), without the blocking ones when the selected ability is one of them; it is saved as
    // the last booster ability.
    void AddBoosterAbility(Orvik::Data::AbilityData::ItemID selectedAbilityId);
    // Logs each booster candidate that has no levels or fewer than 3; changes nothing.
    void DoBoosterAbilityCheck();

    // Skin.
    // The record of the saved skin; in the test range the one "POLYGON_SKIN" names (a name that is
    // no skin is logged and the saved skin used). Null when the table has no such record.
    const Orvik::Data::SkinData* GetSkin() const;
    // Mesh, materials and extra objects of GetSkin(); no record changes nothing.
    void UpdateSkin();
    void SwitchSkinAttachedObjects(bool active);
    // Tweens the body's "_DissolveValue" from where it is to `targetValue`.
    void Dissolve(float targetValue, float duration);
    engine::SkinnedMeshRenderer* Skin() const { return _skin.get(); }

    // Saved developer flag "IS_INVULNERABLE": while true, hits leave health alone.
    static PlayerPrefsProperty<bool>& IsInvulnerable();

    // Taps and the driver.
    // A tap towards (-1, 0) or (1, 0); dropped while input is ignored or the hero is dead. A tap in
    // another direction than the queued ones empties the queue first.
    void DoAction(engine::Vector2Int direction);
    // Empties the tap queue and cancels the running attack.
    void ClearActions();
    bool SelectNextAttack();
    // Moves the played combo to the end and draws another at random (the same one when alone).
    void SelectNextCombo();
    Attack* GetCurrentAttack() const;
    // Whether the tap in `direction` throws a prop: the first prop in reach on that side, with a
    // side layer there holding enemies, an enemy in its toss range and none in its blind spot,
    // becomes currentTossable. Never while the hero stands strictly inside a forbidden range.
    bool CanTossObject(engine::Vector2Int direction);
    // A prop the hero came within reach of; each is listed once.
    void AddTossable(TossableObject* prop);
    void RemoveTossable(TossableObject* prop);
    const std::vector<engine::Ref<TossableObject>>& TossableObjects() const { return tossableObjects; }
    void SetTossForbidden(const engine::Object& owner, float min, float max);
    void SetTossForbidden(int id, float min, float max);
    void RemoveTossForbidden(const engine::Object& owner);
    // The x ranges where no prop may be thrown, by owner id.
    const std::map<int, engine::Vector2>& TossForbidden() const { return tossAttackForbidden; }
    // Turns towards x within 0.1 s; the facing changes at once, an unchanged one starts no turn.
    void Look(engine::Vector2Int direction);

    // Animator-speed requests: the highest priority above 0 sets the speed, the first added wins a tie.
    void SetAnimatorSpeed(const std::string& key, float speed, int priority);
    void RemoveAnimatorSpeedKey(const std::string& key);
    // Forgets every request and adds "standard" at speed 1, priority 1.
    void ResetAnimatorSpeed();
    // The speed the requests give now.
    float AnimatorSpeed() const;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) {
        if (value != timeScale) timeScale = value;
    }
    // The game's frame time in the hero's own time factor.
    float DeltaTime() const;
    // A uniform draw in ForceMinMax, times ForceMultiply.
    float GetForce() const;
    float TapPerSecond() const { return _tapPerSecond; }

    // The lasting hand effects of the current combo's punches, on or off.
    void ActivateSwings();
    void DeactivateSwings();

    // Combo position.
    std::vector<engine::Ref<Attack>>& Attacks() { return _attacks; }
    std::vector<std::vector<engine::Ref<Attack>>>& Combos() { return _combos; }
    const std::vector<engine::Ref<Attack>>& CurrentCombo() const { return _combos.at(_currentCommbo); }
    int CurrentAttack() const { return _currentAttack; }
    Orvik::Data::DamageData::ItemID CurrentAttackId() const;
    bool IsCurrentAttackFinisher() const;
    Attack* Current() const { return current.get(); }
    // The running attack when it is a punch; null during a throw or before the hero is enabled.
    PunchAttack* CurrentPunchAttack() const;
    size_t QueuedTaps() const { return _actions.size(); }
    const std::deque<engine::Vector2Int>& Actions() const { return _actions; }

    // Damage and life.
    void AddDamage(float damage, IAttacker* attacker, AttackType type, bool needDig,
                   bool autodestroy) override;
    // The same hit without spread and without the hurt sound.
    void AddDamageNoChance(float damage, IAttacker* attacker, AttackType type, bool needDig);
    void Heal(float amount, HealSource source);
    bool CanAffect(IAttacker* attacker, Affector* affector) const;
    Affector* AddAffectorFrom(Affector* affector) override;
    void RemoveAffector(Affector* affector) override;
    std::vector<engine::Ref<Affector>>& Affectors() override { return _affectors; }
    ::Ragdoll* Ragdoll() const override { return _ragdoll.get(); }
    // Back to full health for the revive countdown, in god mode; still dead until Revive.
    void PreRevive();
    void Revive();
    // Places the health bar, the hit counter and the extra bar above the hero.
    void HPBarTrack(engine::Vector3 additionalOffset);
    // Keeps the bars above the pelvis while the hero is lifted, raised by how far the pelvis rose
    // since the start, until hpBarForceFollowStop is set (which starting one clears). Callers run
    // it on the hero and stop it when their lift ends.
    engine::Routine HPBarFollow();
    Orvik::UI::HealthBar* HealthBarElement() const { return _healthBar.get(); }
    Orvik::UI::UpBarCounter* BigCounter() const { return _bigCounter.get(); }

    // The side layers of the street span under the hero; empty with no span there.
    std::vector<std::shared_ptr<Layer>>& Layers();

    // Abilities.
    // The live list itself: the hero owns these copies, the table assets are only templates.
    std::vector<std::unique_ptr<Ability>>& Abilities() { return _abilities; }
    // The first held ability that is a T (derived classes count), or null.
    template <class T>
    T* HasAbility() const {
        for (const auto& ability : _abilities)
            if (auto* t = dynamic_cast<T*>(ability.get())) return t;
        return nullptr;
    }
    // The list is in order of adding. Add and remove only through these operations, which keep
    // running walks right.
    //
    // Adds a copy of the template under `abilityID`, which is written into the template first.
    // A levelled template levels up the held copies of its id instead, while one is below its last
    // level; otherwise one copy per id. `fromSave` restores rather than earns: no add effects, no
    // add sound. `level` other than -1 is the level of a new levelled copy. Nothing while the hero
    // is dead or without a template.
    void AddAbility(Ability* ability, Orvik::Data::AbilityData::ItemID abilityID, bool fromSave = false,
                    int level = -1);
    // Takes that copy out of the list and then runs its OnRemove; nothing for one not in the list.
    void RemoveAbility(Ability* ability);
    // Takes out the first copy whose class is exactly T, without its OnRemove.
    template <class T>
    void RemoveAbility() {
        for (size_t i = 0; i < _abilities.size(); ++i)
            if (const Ability& held = *_abilities[i]; typeid(held) == typeid(T)) {
                Retire(TakeAt(i));
                return;
            }
    }
    // Hide / Show of every ability in list order; a second hide or show in a row does nothing.
    void HideAbilities();
    void ShowAbilities();
    bool AbilitiesShown() const { return _abilitiesShown; }

    // Calls f(hook) for every held ability that is a Hook, in list order, reading the list afresh
    // at every step: one added during the walk is called in it, one removed before its turn is
    // not, and a removal never makes the walk skip the ability after it. A copy removed during
    // the walk stays valid until the hero's next LateUpdate, so a hook may remove itself.
    template <class Hook, class F>
    void ForEachAbility(F&& f) {
        Walk walk(*this);
        for (walk.index = 0; walk.index < static_cast<long>(_abilities.size()); ++walk.index)
            if (auto* hook = dynamic_cast<Hook*>(_abilities[walk.index].get())) f(*hook);
    }

    void LateUpdate() override;

    // IAttacker and ITarget.
    engine::Transform* transform() const override { return engine::Behaviour::transform(); }
    engine::GameObject* gameObject() const override { return engine::Behaviour::gameObject(); }
    engine::Vector3 Position() const override;
    float ApproachDistance() const override { return _fightDistance; }
    float FightDistance() const { return _fightDistance; }
    float DamageDistance() const { return _damageDistance; }
    float Radius() const override { return _radius; }
    bool IsDead() const override { return isDead_; }
    Character* AsCharacter() override { return this; }
    bool IsAllowAttack() const override { return isAllowAttack_; }
    void SetIsAllowAttack(bool allow) { isAllowAttack_ = allow; }

    // The meter on the hero's object, found when the hero is enabled; null without one.
    SuperPunchMeter* superPunchMeter() const { return _superPunchMeter.get(); }

    bool IsGod() const { return isGod_; }
    void SetIsGod(bool god) { isGod_ = god; }
    bool UserInputIgnore() const { return userInputIgnore_; }
    void SetUserInputIgnore(bool ignore) { userInputIgnore_ = ignore; }
    // Hits left in the weapon or berserk state; 0 ends the state. The hit counter shows them.
    int DropPunchCount() const { return _dropPunchCount; }
    void SetDropPunchCount(int count);
    CharacterStatePunches PunchState() const { return _punchState; }
    // Changes the state: its damage table, combos, weapon model, scale, bars and idle. While the
    // animator's "HeroPose" is on every state resolves to None. Leaving Weapon at a weapon level
    // outside 0..3 throws "invalid level value" before anything changes.
    void SetPunchState(CharacterStatePunches state);
    // A weapon or berserk pickup's hits: added to those left in that state, else they replace
    // them and the state changes. A weapon is ignored while the ability machine runs.
    void AddWeapon(int attacksCount);
    void AddBerserk(int attacksCount);
    // The weapon in hand fades out (in) with its bone; the animator's weapon states call them. At
    // weapon level 0 no model is held, so only the bone and the flag change.
    void DissolveWeapon();
    void AppearWeapon();
    // The saved level of the laboratory's WEAPONS item: 0 to 3, the model of level n at n - 1.
    static int WeaponLevel();

    // Level-end and lobby sequences; the callers start them on the hero. Waits are game seconds.
    // The hero pose (punch state None while "HeroPose" holds) and the flight out of the screen to
    // the right and flyHeight x 12 up; `active` is not read.
    engine::Routine ToHeroPose(bool active, bool userInputIgnore);
    // Leaves the hero pose; the seconds it takes.
    float ToIdleFromHeroPose();
    // characterFlyDelay seconds, then frame by frame while an ability is busy, then while dead.
    engine::Routine WaitUntilCanFlyAway();
    engine::Routine WaitUntilCanFlyAwayNoDelay();
    // The camera to the lobby view, a random dance of danceAnimationData with the emotion bubble.
    engine::Routine PlayDanceAtTheLevelEnd();
    void ShowEmotion();
    // Nothing without a shown emotion.
    void HideEmotion();
    // The lobby idle, endless: the base idle 1 to maxIdle0RepeatTimes - 1 times, then a rare one.
    // Without rare idles the base idle keeps looping.
    engine::Routine PlayMainMenuIdleAnimation();
    // Clip lengths of the idle names; a name the controller lacks is logged and skipped.
    void InitIdleAnims();
    void StartIdleAnimation();
    void StopIdleAnimation();
    bool IdleAnimationRunning() const { return static_cast<bool>(idleAnimsCoroutine); }

    ::Health& Health() { return _health; }
    engine::Animator* Animator() const { return _animator.get(); }
    engine::Vector2Int Direction() const { return _direction; }
    engine::Vector2Int DirectionLook() const { return _directionLook; }
    engine::Vector3 HealthBarOffset() const { return _healthBarOffset; }
    float ForceMultiply() const { return forceMultiply_; }
    void SetForceMultiply(float value) { forceMultiply_ = value; }
    ITarget* Target() const { return target_.get(); }
    void SetTarget(ITarget* target) { target_ = target; }
    engine::Vector3 Velocity() const { return velocity_; }
    void SetVelocity(engine::Vector3 velocity) { velocity_ = velocity; }
    bool IsLanding() const { return isLanding_; }
    void SetIsLanding(bool landing) { isLanding_ = landing; }

    std::string soundPunchHit;
    std::string soundPunchCritical;
    std::string soundPunch;     // a punch or a dash starts
    std::string soundBackdash;  // a back-dash starts
    float _shakeForceDeath = 0;
    float _shakeForcePunch = 0;
    float _pushForce = 100;
    engine::Ref<engine::AnimatorController> characterMainMenuAnimator;
    engine::Ref<engine::AnimatorController> characterIngameAnimator;
    float _fightDistance = 1.5f;
    float _radius = 1;
    float _damageDistance = 0.2f;
    std::vector<std::string> animationsIdle;
    float danceDelay = 1;
    float emotionDelay = 1;
    float danceDuration = 3;
    float toDanceCrossFadeTime = 0.25f;
    float toDanceCameraTransitionDuration = 1;
    std::vector<DanceAnimationData> danceAnimationData;
    engine::Ref<engine::GameObject> emotionPfb;
    engine::Vector3 emotionOffset{0, 0, 0};
    float showEmotionDuration = 0.3f;
    float hideEmotionDuration = 0.3f;
    engine::AnimationCurve showEmotionScaleCurve;
    engine::AnimationCurve hideEmotionScaleCurve;
    int _dropPunchCount = 0;
    float changePunchStateToIdleDuration = 0.4f;
    CharacterStatePunches _punchState = CharacterStatePunches::None;
    engine::Ref<engine::Transform> _weaponBone;
    std::vector<engine::Ref<engine::GameObject>> _weapons;
    ::Health _health;
    float reviveGodModeTime = 0;
    engine::Ref<::Ragdoll> _ragdoll;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SkinnedMeshRenderer> _skin;
    std::vector<Orvik::Data::DamageData::ItemID> _availableAttacks;
    std::vector<engine::Ref<Attack>> _attacks;
    std::vector<std::vector<engine::Ref<Attack>>> _combos;
    int _currentCommbo = 0;
    int _currentAttack = 0;
    float timeScale = 1;
    engine::Vector2Int _direction{0, 0};
    engine::Vector3 _healthBarOffset{0, 0, 0};
    engine::Vector3 _counterOffset{0, 0, 0};
    engine::Ref<Orvik::UI::UpBarCounter> _bigCounter;
    engine::Ref<Orvik::UI::HealthBar> _healthBar;
    // A second bar above the health bar, raised by `height` (the absorbing shield's).
    struct AdditionalBar {
        engine::Ref<Orvik::UI::HealthBar> bar;
        float height = 0;
        ::Health* value = nullptr;
    } additionalBar;
    Parametr currentDamage{ParametrType::Damage};
    std::vector<engine::Ref<Affector>> _affectors;
    engine::Ref<Attack> tossAttack;
    std::map<int, engine::Vector2> tossAttackForbidden;
    // The prop chosen for the next throw, and the props within reach.
    engine::Ref<TossableObject> currentTossable;
    std::vector<engine::Ref<TossableObject>> tossableObjects;
    bool OnGround = true;
    // The template until LoadSave, the hero's live copy after it.
    engine::Ref<AbilityComboCounter> abilityComboCounter;
    engine::Vector2 ForceMinMax{0, 0};
    bool enemiesInView = false;
    engine::Ref<Attack> current;
    engine::Vector3 healthBarAdditionalOffset{0, 0, 0};
    bool hpBarForceFollowStop = false;
    // The skin's extra objects on the body, as the last placement returned them.
    std::vector<engine::Ref<engine::Transform>> attachedObjects;
    float dissolveWeaponDuration = 0.3f;
    float appearWeaponDuration = 0.3f;
    bool WeaponIsDissolve = true;
    float _dissolve = 0;
    float _timerCombo = 0;
    bool _comboEnd = false;
    engine::Vector3 _position{0, 0, 0};
    float _inputCache = 0.1f;
    std::deque<engine::Vector2Int> _actions;
    // Real seconds since start-up.
    double _lastTimeAction = 0;
    int _countTaps = 0;
    float _tapPerSecond = 0;
    double _firstTapTime = 0;
    engine::Vector2Int _directionLook{0, 0};
    float _jumpDelay = 0.12f;
    engine::AnimationCurve landingMoveX;
    engine::AnimationCurve landingMoveY;
    engine::AnimationCurve flySpeed;
    float isLandingAnimationTime = 1;
    float rotateTime = 0.3f;
    float waitForResultScreen = 1;
    float flyHeight = 1;
    float idle0Duration = 0;
    std::vector<float> rareIdleAnimLengths;
    engine::RoutineHandle idleAnimsCoroutine;
    // Texture names the emotion bubble shows, one at random.
    std::vector<std::string> emotions;
    engine::Ref<engine::GameObject> emotion;
    engine::Vector2Int swingsFilled{0, 0};
    engine::Ref<SuperPunchMeter> _superPunchMeter;
    float currentDissolve = 0;
    int _DissolveValue = 0;

private:
    struct Walk {
        explicit Walk(Character& owner) : owner(owner) { owner._walks.push_back(this); }
        ~Walk() { std::erase(owner._walks, this); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        Character& owner;
        long index = 0;
    };

    std::unique_ptr<Ability> TakeAt(size_t index);
    // Refs to the copy read null from now on; its memory waits for the next LateUpdate.
    void Retire(std::unique_ptr<Ability> ability);

    struct SpeedRequest {
        std::string key;
        float speed = 1;
        int priority = 0;
    };

    // The enabled attacks of the first combo of the current damage table; `prepareToss` also
    // readies the throw and resets `current`.
    void TakeCombos(bool setCurrent, bool prepareToss);
    // Asks the overlay for whichever of the health bar and the hit counter is missing.
    void MakeBars();
    void Hit(float damage, IAttacker* attacker, bool withChance);
    engine::Routine ReviveCorr();
    // The record's asset as an Ability, or null with an error naming the record.
    static Ability* AbilityAsset(const Orvik::Data::AbilityData& record);

    std::vector<std::unique_ptr<Ability>> _abilities;
    engine::Ref<Location> _location;
    std::vector<std::unique_ptr<Ability>> _removedAbilities;
    std::vector<Walk*> _walks;
    bool _abilitiesShown = true;
    std::vector<std::shared_ptr<Layer>> noLayers_;
    bool isDead_ = false;
    bool isAllowAttack_ = true;
    bool isGod_ = false;
    bool userInputIgnore_ = false;
    bool isLanding_ = false;
    float forceMultiply_ = 1;
    engine::Ref<ITarget> target_;
    engine::Tween dissolveTweener_;
    engine::Tween dissolverTweener;
    engine::Tween rescaleTweener_;
    engine::Vector3 velocity_{0, 0, 0};
    // In insertion order, so a tie of priorities goes to the first added; empty before the first
    // reset, when requests are ignored.
    std::vector<SpeedRequest> animatorSpeed;
    bool speedRequestsMade_ = false;
};

}  // namespace Orvik::RuntimeFlow
