/*
 * Carries one enemy from spawn to death. Setup fills its stats and puts it in a queue: the layer
 * of the street span it stands on, on its side of the hero, from which attacks are allowed. Hits
 * come in through AddDamage, which lets the AI refuse or alter them and ends in Die once health is
 * empty. A knock-down or a tornado flight switches the AI off, leaves the queue and hands the body
 * to the ragdoll; the way back moves the root to where the body lies, joins a queue again and
 * resets the AI. Those paths share _activeLayer, _activeDomain and the flight fields, so their
 * order of steps matters.
 */
#include "game/enemies/enemy.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/animation/animator.h"
#include "engine/assets/types.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/abilities/ability_finisher_stun_stacks_marker.h"
#include "game/abilities/superpowers/ability_tornado.h"
#include "game/combat/affector.h"
#include "game/combat/damage_visualizer.h"
#include "game/combat/drop.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/data/booster_data.h"
#include "game/data/db.h"
#include "game/data/table_enemies.h"
#include "game/enemies/ai.h"
#include "game/enemies/armed_bandit_ai.h"
#include "game/enemies/gangster_ai.h"
#include "game/flow/location.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/save/inventory.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widget_wave.h"

namespace Orvik::RuntimeFlow {

namespace {

// A lost target reads as far away. A distance of 0 would read as contact and could let an attack
// start on nothing.
constexpr float kMissingDistance = 1000;

// The registered name of an object's exact class, else the compiler's.
std::string ClassName(const std::type_info& type) {
    if (const engine::TypeInfo* info = engine::Types::Find(type)) return info->name;
    return type.name();
}

// The key holds the kind of enemy and not the individual, so all enemies of one kind share a
// single saved flag.
std::string FirstMeetingKey(Orvik::Data::EnemiesData::ItemID key) {
    return engine::Format("IS_FIRST_MEETING_{0}", key);
}

// Compares exactly, because a zero vector is the callers' way of saying that no direction was
// given.
bool IsZero(engine::Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace

void Enemy::Reflect(engine::Fields& f) {
    f("_health", _health);
    f("_damage", _damage);
    f("_speed", _speed);
    f("_speedAttack", _speedAttack);
    f("_delayAttack", _delayAttack);
    f("_firstDelayAttack", _firstDelayAttack);
    f("_armor", _armor);
    f("_scale", _scale);
    f("_impactInfluenceFactor", _impactInfluenceFactor);
    f("selfName", selfName);
    f("_radius", _radius);
    f("_followDistance", _followDistance);
    f("_startFollowDistance", _startFollowDistance);
    f("_offsetHpBar", _offsetHpBar);
    f("_ragdoll", _ragdoll);
    f("_animator", _animator);
    f("_layer", _layer);
    f("_isBoss", _isBoss);
    f("OverrideMoneyDrop", OverrideMoneyDrop);
    f("MoneyPacksCount", MoneyPacksCount);
    f("_key", _key);
    // The cast picks the overload without arguments. The overload with a time asks for it by this
    // same string through Invoke, so the two spellings have to stay equal.
    f.Method("TransitionToAnimation", static_cast<void (Enemy::*)()>(&Enemy::TransitionToAnimation));
}

// The order counts: the modificator changes the stats before the skin and the health are taken
// from them, and the AI's OnSetup comes last, so an AI that wants to start outside the queue can
// leave the one just joined.
void Enemy::Setup(Location* location, Orvik::Data::EnemiesData::ItemID key, int layer,
                  NodeSpawnGroupEnemy* modificator) {
    // These are addresses of this object's own fields, so the list holds only as long as the enemy
    // stays where it is in memory. It is filled before the modificator gets the enemy.
    _parametrs = {&_health,           &_speed, &_damage, &_speedAttack, &_delayAttack,
                  &_firstDelayAttack, &_armor, &_scale};
    _key = key;
    if (modificator) modificator->Modify(*this);
    _layer = layer;
    _location = location;
    SetRandomSkin();
    _health.SetToMaximum();

    if (Orvik::UI::HPOverlay* overlay = Orvik::UI::UIManager::Instance()->hpOverlay.get()) {
        auto barType = Orvik::Data::DB::Instance()->enemies()->GetItem(key).hpBarType;
        _healthBar = overlay->Add<Orvik::UI::HealthBar>(barType);
        if (Orvik::UI::HealthBar* bar = _healthBar.get()) bar->SetSelfName(selfName);
    }

    _scale.action = [this] {
        const float scale = _scale.Value();
        transform()->SetLocalScale(engine::Vector3(1, 1, 1) * scale);
        // The extra height follows the part of the scale above 1: a scale of 1.5 asks for 0.5 *
        // 1.7 = 0.85 units more, a scale of 1 for none.
        HPBarTrack(engine::Vector3(0, 1, 0) * (scale - 1) * 1.7f);
    };
    _scale.action();
    HPBarTrack();

    _health.SetToMaximum();
    // The booster's value is a percentage taken off the current health: 25 turns a full 200 into
    // 150. It is applied after the fill, which would otherwise undo it.
    const float value = Inventory::Instance()->boosterStatus.Value().GetValue(
        Orvik::Data::BoosterData::ItemID::DAMAGE_ENEMIES);
    if (value != 0) {
        // A booster of 100 or more would leave a living enemy at 0 that no later hit could kill.
        _health.SetCurrentValue(std::max(1.0f, _health.CurrentValue() * (1 - value / 100)));
    }

    // A zero direction makes the enemy face the hero, and false makes it look up the span under
    // its feet and stand on it.
    AddToCharacterLayer(engine::Vector3(0, 0, 0), false);
    if (::Ragdoll* ragdoll = _ragdoll.get()) ragdoll->SetLayer(layer);
    if (class AI* ai = AI()) ai->OnSetup();
}

// Null when the enemy has no location, which is why the callers test the result before asking for
// a span.
World* Enemy::CurrentWorld() const {
    Location* location = _location.get();
    return location ? location->World() : nullptr;
}

Character* Enemy::Hero() const {
    Location* location = _location.get();
    return location ? location->Character() : nullptr;
}

Orvik::UI::HealthBar* Enemy::HealthBar() const {
    return _healthBar.get();
}

void Enemy::SetHealthBarActive(bool active) {
    if (Orvik::UI::HealthBar* bar = _healthBar.get()) bar->SetActive(active);
}

// Joins the queue that matches span, layer index and side, or founds it. With saveActiveDomain the
// span found earlier is kept and the height is left alone; without it both are taken anew from the
// current x. If there is no span the method stops early, with no queue joined and attacks not
// switched on.
void Enemy::AddToCharacterLayer(engine::Vector3 direction, bool saveActiveDomain) {
    engine::Log::Info(engine::Format("{0}: {1}", gameObject()->name(), Position().x));
    engine::Vector3 facing = IsZero(direction) ? DirectionTo(Hero()) : direction;
    // DirectionTo gives zero when there is no hero. Facing left is then the fallback, as a facing
    // of 0 would give side 0 below and match neither side's queue.
    if (engine::Approximately(facing.x, 0)) facing = engine::Vector3(-1, 0, 0);
    _direction = facing;

    if (!saveActiveDomain) {
        World* world = CurrentWorld();
        _activeDomain = world ? world->GetVerticalDomain(Position().x) : nullptr;
    }
    World::VerticalDomain* domain = _activeDomain.get();
    if (!domain) return;
    OnGround = domain->IsGround;
    if (!saveActiveDomain) {
        engine::Vector3 p = Position();
        p.y = domain->height;
        transform()->SetPosition(p);
    }

    // The side is the opposite of the facing: an enemy to the right of the hero faces him with x =
    // -1 and so belongs to side 1.
    const int side = engine::RoundToInt(-facing.x);
    std::shared_ptr<Character::Layer> layer;
    for (const auto& candidate : domain->_layers)
        if (candidate && candidate->index == _layer && candidate->direction == side) {
            layer = candidate;
            break;
        }
    if (layer) {
        layer->AddAndSort(this);
        // Loops over a copy, so a RefindTarget that makes an enemy leave or join does not disturb
        // the iteration.
        const auto members = layer->enemies;
        for (const auto& member : members)
            if (member)
                if (class AI* ai = member->AI()) ai->RefindTarget();
    } else {
        layer = std::make_shared<Character::Layer>(side, _layer, this);
        // The enemy's own level, which is the running one outside tests.
        if (_location) layer->location = _location.get();
        domain->_layers.push_back(layer);
    }
    _activeLayer = layer;
    SetHealthBarActive(true);
    isAllowAttack = true;
}

// The span in _activeDomain is kept, as only the place in the queue is given up. A second call
// finds no queue and merely sets the same flags again.
void Enemy::RemoveFromCharacterLayer() {
    if (auto layer = _activeLayer) layer->RemuveAndSort(this);
    _activeLayer = nullptr;
    SetHealthBarActive(false);
    isAllowAttack = false;
}

engine::Vector3 Enemy::Position() const {
    return transform()->position();
}

// OnDead is raised on the change from alive to dead and not on repeats. The flag is set first, so
// listeners already see a dead enemy.
void Enemy::SetIsDead(bool dead) {
    const bool raise = dead && !isDead;
    isDead = dead;
    if (raise) OnDead.Invoke();
}

// Either argument may be null and is then not asked about. The AI judges by the exact runtime
// class behind the pointer, and an enemy without an AI accepts everything.
bool Enemy::CanAffect(IAttacker* attacker, Affector* affector) {
    class AI* ai = AI();
    if (attacker && ai && !ai->CanBeAffected(typeid(*attacker))) return false;
    if (!affector) return true;
    return !ai || ai->CanBeAffected(typeid(*affector));
}

Affector* Enemy::AddAffectorFrom(Affector* affector) {
    if (!affector || !CanAffect(nullptr, affector)) return nullptr;
    Affector::Added added = Affector::AddTo(*this, *transform(), *affector);
    // The AI hears of an affector only when a new one was made. In the other case the caller still
    // gets the affector that AddTo reported, but OnAddAffector is not run again.
    if (added.made)
        if (class AI* ai = AI()) ai->OnAddAffector(added.affector);
    return added.affector;
}

void Enemy::RemoveAffector(Affector* affector) {
    if (affector) Affector::RemoveFrom(*this, *affector);
}

// A null attacker leaves at the first line, since CanAffect lets it through. That is what allows
// the log call below to dereference the pointer.
bool Enemy::RefusesAttacker(IAttacker* attacker) {
    if (CanAffect(attacker, nullptr)) return false;
    class AI* ai = AI();
    engine::Log::Info(engine::Format("Enemy - {0} in state - {1} is invulnerable for {2}",
                                     gameObject()->name(), ai ? ai->AIState() : AI::State::FindTarget,
                                     ClassName(typeid(*attacker))));
    return true;
}

void Enemy::HideStunStacks() {
    AbilityFinisherStunStacksMarker* marker = stacksMarker.get();
    if (!marker) return;
    marker->HideAll();
    if (auto* item = marker->GetComponent<Orvik::FX::FXItem>()) Orvik::FX::FXPool::Instance()->Push(item);
    // The marker is back in the pool: a stun's end and the death must not push it twice.
    stacksMarker = nullptr;
}

// --- damage and death -------------------------------------------------------------------------

void Enemy::AddDamage(float damage, IAttacker* attacker, AttackType type, bool needDig, bool autodestroy) {
    if (RefusesAttacker(attacker)) return;
    if (isDead) return;
    class AI* ai = AI();
    float d = ai ? ai->DamageModifier(damage, attacker, type) : damage;
    // Cut to the health that is left, so a hit of 50 on 30 counts as 30. The damage number and the
    // AI's OnDamage get this cut value too.
    d = std::min(_health.CurrentValue(), d);
    // A hit that the AI reduced to nothing ends here, without a blink, a number or a call to
    // OnDamage.
    if (engine::Approximately(d, 0)) return;
    // Under IsGod the hit is still shown and still reaches the AI, but health stays and the
    // OnDamage event is not raised.
    if (!IsGod) {
        _health.SetCurrentValue(_health.CurrentValue() - d);
        OnDamage.Invoke();
    }
    if (::Ragdoll* ragdoll = _ragdoll.get()) ragdoll->Blink();
    if (needDig)
        if (auto* visualizer = Orvik::FX::DamageVisualizer::Instance())
            visualizer->Emit(d, Position() + _offsetHpBar, attacker, type);
    if (ai) ai->OnDamage(d, attacker, type);
    if (_health.IsEmpty()) Die(autodestroy);
}

void Enemy::Die(bool autodestroy) {
    ::Ragdoll* ragdoll = _ragdoll.get();
    // Drops appear at the pelvis because an active ragdoll can lie away from the root. Without
    // that bone the ragdoll's own position is used, and without a ragdoll the enemy's.
    Ragdoll::Bone* pelvis = ragdoll ? ragdoll->GetBone(BoneType::Pelvis) : nullptr;
    const engine::Vector3 point = pelvis && pelvis->Transform() ? pelvis->Position()
                                  : ragdoll                     ? ragdoll->transform()->position()
                                                                : Position();
    Location* location = _location.get();

    Drop* drop = Drop::Instance();
    if (IsHasHeart || drop->droppingHearts) drop->DropHeart(point);
    if (IsHasBerserk || drop->droppingBerserk) drop->DropBerserk(point);
    if (IsHasWeapon || drop->droppingWeapon) drop->DropWeapon(point);
    if (IsDropMoney) {
        // A pack count set in the data is used only together with OverrideMoneyDrop; otherwise -1
        // replaces it. The boss drop takes no count at all.
        if (!OverrideMoneyDrop) MoneyPacksCount = -1;
        if (IsBoss() || isGoldMoney)
            drop->DropBossMoney(point);
        else
            drop->DropMoney(point, location && location->isBonus, MoneyPacksCount);
    }
    if (IsDropTokens) drop->DropTokens(point, 1);
    if (IsDropKeys) drop->DropKeys(point, 1);

    // Listeners of OnDead run at this point, after the drops were made but while the enemy is
    // still in its queue and its health bar exists.
    SetIsDead(true);
    if (ragdoll) ragdoll->SetActiveRagdoll(true);

    Runtime* runtime = Runtime::Instance();
    if (auto sound = Orvik::Data::TableEnemies::GetDeathSoundForEnemyWithKey(_key);
        sound && !sound->empty() && engine::AudioManager::SoundGroupExists(*sound) &&
        !(runtime && runtime->IsMuteRuntimeSound()))
        engine::AudioManager::PlaySound(*sound, 1);

    // On a bonus level the body vanishes at once behind an effect. Elsewhere, with autodestroy,
    // the dissolve starts after 3 seconds, ahead of the destruction at 5.
    if (location && location->isBonus) {
        engine::Transform* parent = transform()->parent();
        Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::KillBonus, Position(),
                                            engine::QuaternionIdentity, parent);
        gameObject()->SetActive(false);
    } else if (autodestroy && ragdoll) {
        ragdoll->Dissolve(1, 1, nullptr).SetDelay(3);
    }

    // Straight off the member list: the queue is not sorted again and the flags stay.
    if (auto layer = _activeLayer)
        std::erase_if(layer->enemies, [this](const engine::Ref<Enemy>& e) { return e.get() == this; });

    if (Orvik::UI::HealthBar* bar = _healthBar.get())
        if (Orvik::UI::HPOverlay* overlay = Orvik::UI::UIManager::Instance()->hpOverlay.get())
            overlay->Remove(bar);
    HideStunStacks();
    if (class AI* ai = AI()) ai->OnDeath();

    if (runtime) {
        runtime->CurrentEnemies -= 1;
        runtime->SetKilledEnemiesAtWave(runtime->KilledEnemiesAtWave() + 1);
        runtime->SetKilledEnemiesAtLevel(runtime->KilledEnemiesAtLevel() + 1);
        // The count was lowered just above, so 0 means that this was the wave's last enemy.
        if (runtime->CurrentEnemies == 0) {
            if (auto* widget = Orvik::UI::UIManager::Instance()->GetScreen<Orvik::UI::WidgetWave>())
                widget->WavePassed();
            const auto& level = Orvik::Data::DB::Instance()->progression()->GetLevel(
                Inventory::Instance()->completion.Value().level);
            // Waves are counted from 0: on a level with 5 waves the last one has index 4.
            if (runtime->CurrentWave == static_cast<int>(level.waves.size()) - 1)
                if (Character* hero = Hero()) hero->HideAbilities();
        }
    }
    if (autodestroy) engine::Destroy(gameObject(), 5);
}

// Die lowers the count, so this has to be asked before the death: for the last enemy the count is
// 1 while it lives and 0 afterwards.
bool Enemy::IsLastInWave() {
    Runtime* runtime = Runtime::Instance();
    return runtime && runtime->CurrentEnemies == 1;
}

bool Enemy::IsFirstMeeting() const {
    // The default of 1 makes a kind with no saved entry count as not met yet.
    return engine::Prefs::GetInt(FirstMeetingKey(_key), 1) == 1;
}

void Enemy::SetIsFirstMeeting(bool value) {
    engine::Prefs::SetInt(FirstMeetingKey(_key), value ? 1 : 0);
}

std::string Enemy::ToString() const {
    return engine::Format("EnemyKey - {0}, IsDead - {1}, SuperTimeScale - {2}", _key, isDead, superTimeScale);
}

// --- time and geometry ------------------------------------------------------------------------

float Enemy::DeltaTime() const {
    Runtime* runtime = Runtime::Instance();
    const float frame = runtime ? runtime->DeltaTime() : 0;
    // A game frame of 0.02 with both factors at 0.5 gives 0.005. Update puts the same two factors
    // on the animator, so movement and clips slow down together. Without a Runtime the result is 0
    // and time stands still for the enemy.
    return frame * FactorDeltaTime * superTimeScale;
}

void Enemy::DoFactorDeltaTime(float target, float duration) {
    // The running tween is stopped first, or both would write FactorDeltaTime in the same frames.
    _factorDeltaTimeTweener.Kill();
    _factorDeltaTimeTweener =
        engine::Tweens::To([this] { return FactorDeltaTime; },
                           [this](float value) { FactorDeltaTime = value; }, target, duration, this);
}

// Measures the gap between the two rims and not between the centres: 5 units apart with radii 1
// and 0.5 gives 3.5. The result is negative when the two overlap.
float Enemy::DistanceTo(ITarget* target) const {
    if (!target || !target->gameObject()) {
        engine::Log::Error("Enamy: 573. TargetIsNull!");
        return kMissingDistance;
    }
    return engine::Distance(Position(), target->Position()) - (target->Radius() + _radius);
}

// Runs along the street only and takes off no radius, so its values are not comparable with those
// of DistanceTo.
float Enemy::DistanceXTo(ITarget* target) const {
    if (!target || !target->gameObject()) {
        engine::Log::Error("Enamy: 573. TargetIsNull!");
        return kMissingDistance;
    }
    return std::abs(Position().x - target->Position().x);
}

// A bare transform has no radius, so only the enemy's own is taken off. The overload for a
// position does the same.
float Enemy::DistanceTo(engine::Transform* target) const {
    if (!target) {
        engine::Log::Error("Enamy: 579. TargetIsNull!");
        return kMissingDistance;
    }
    return engine::Distance(Position(), target->position()) - _radius;
}

float Enemy::DistanceTo(engine::Vector3 position) const {
    return engine::Distance(Position(), position) - _radius;
}

// Gives a unit step along x, and left when both stand at the same x. Zero comes back only for a
// missing target; AddToCharacterLayer and RejoinQueue rely on it to notice that there is no hero.
engine::Vector3 Enemy::DirectionTo(ITarget* target) const {
    if (!target || !target->gameObject()) {
        engine::Log::Error("Enamy: 620. TargetIsNull!");
        return {0, 0, 0};
    }
    return target->Position().x > Position().x ? engine::Vector3(1, 0, 0) : engine::Vector3(-1, 0, 0);
}

// With a negative direction it asks whether the enemy stands left of the other, with zero or a
// positive one whether it stands right. At equal x the answer is false both ways.
bool Enemy::SignedDirection(int direction, engine::Transform* other) const {
    if (direction < 0) return Position().x < other->position().x;
    return Position().x > other->position().x;
}

float Enemy::RightBorder() const {
    const ::Ragdoll* ragdoll = _ragdoll.get();
    return Position().x - (ragdoll ? ragdoll->bodyBounds.extents.x : 0);
}

float Enemy::LeftBorder() const {
    const ::Ragdoll* ragdoll = _ragdoll.get();
    return Position().x + (ragdoll ? ragdoll->bodyBounds.extents.x : 0);
}

// --- HP bar, skin, frame ------------------------------------------------------------------------

void Enemy::HPBarTrack(engine::Vector3 additionalOffset) {
    // Also after the death destroyed the bar: a follow routine may still be running.
    Orvik::UI::HealthBar* bar = _healthBar.get();
    if (!bar) return;
    Runtime* runtime = Runtime::Instance();
    const bool hard =
        !Runtime::IsPolygon() && runtime && runtime->LevelData() && runtime->LevelData()->IsHard;
    bar->Track(transform(), _offsetHpBar + additionalOffset, &_health, hard);
}

engine::Routine Enemy::HPBarFollow() {
    ::Ragdoll* ragdoll = _ragdoll.get();
    Ragdoll::Bone* pelvis = ragdoll ? ragdoll->GetBone(BoneType::Pelvis) : nullptr;
    if (!pelvis || !pelvis->Transform()) co_return;
    // The bar moves by the change in the pelvis height since this moment: from 1 up to 2.5 lifts
    // it by 1.5. The bone's own height above the ground thus does not count.
    const float start = pelvis->Position().y;
    while (engine::Application::isPlaying()) {
        // The ragdoll may be gone after any frame's wait. It is tested before the bone, since the
        // bone pointer came from it.
        if (!_ragdoll || !pelvis->Transform()) co_return;
        HPBarTrack(engine::Vector3(0, 1, 0) * (pelvis->Position().y - start));
        co_await engine::NextFrame();
    }
}

void Enemy::SetRandomSkin() {
    ::Ragdoll* ragdoll = _ragdoll.get();
    if (!ragdoll) return;
    ::Ragdoll::WeaponHooks hooks;
    // The skin choice also decides the weapon, so the ragdoll reports it back through a hook and
    // the AI's state matches what is drawn. The cast gives null for another kind of AI, or for
    // none, and the hook stays empty.
    if (auto* gangster = dynamic_cast<GangsterAI*>(AI()))
        hooks.gangsterSetSwingRoot = [gangster](bool isBat) { gangster->SetSwingRoot(isBat); };
    if (auto* armed = dynamic_cast<ArmedBanditAI*>(AI()))
        hooks.armedBanditSetWeapon = [armed](bool isBat) {
            armed->_weapon = isBat ? ArmedBanditAI::Weapon::Bat : ArmedBanditAI::Weapon::Crowbar;
        };
    ragdoll->SetRandomSkin(_key, _health.Value(), IsHard, hooks);
}

// Looked up on first use and then kept. The word class is needed because inside Enemy the plain
// name AI means this method and hides the type.
class AI* Enemy::AI() {
    if (!_ai) _ai = GetComponent<class AI>();
    return _ai.get();
}

void Enemy::Update() {
    if (engine::Animator* animator = _animator.get()) animator->SetSpeed(FactorDeltaTime * superTimeScale);
    const engine::Vector3 now = Position();
    // This is the shift since the last frame, not a speed per second.
    _velocity = now - _position;
    _position = now;
    ::Ragdoll* ragdoll = _ragdoll.get();
    if (ragdoll && ragdoll->ActiveRagdoll()) {
        _smoothVelocity = _velocity;
    } else {
        Runtime* runtime = Runtime::Instance();
        const float dt = runtime ? runtime->DeltaTime() : 0;
        // Closes a part of the gap each frame: a frame of 0.02 gives 0.2, a fifth of the way.
        // Under an active ragdoll the raw shift is taken instead, without the lag.
        _smoothVelocity = engine::Lerp(_smoothVelocity, _velocity, dt * 10);
    }
    if (_health.IsEmpty()) {
        // Walks a copy because RemoveAffector may shorten the list during the loop. The test runs
        // every frame, so an affector that reaches an enemy with no health left is cleared as
        // well.
        const auto active = _affectors;
        for (const auto& affector : active)
            if (affector) RemoveAffector(affector.get());
    }
}

void Enemy::OnDisable() {
    if (Location* location = _location.get())
        std::erase_if(location->Enemies(), [this](const engine::Ref<Enemy>& e) { return e.get() == this; });
}

// --- knock-back and ragdoll ---------------------------------------------------------------------

void Enemy::AddPushTween(engine::Vector2Int direction, float force, IAttacker* attacker, float duration,
                         float delay) {
    if (RefusesAttacker(attacker)) return;
    const engine::Vector3 d(static_cast<float>(direction.x), static_cast<float>(direction.y), 0);
    // Force 2 with an influence factor of 0.5 moves the enemy by 1 unit along the direction.
    const engine::Vector3 shift = d * force * _impactInfluenceFactor;
    World* world = CurrentWorld();
    const auto domain = world ? world->GetVerticalDomain(Position().x + shift.x) : nullptr;
    // Never across a span's edge, such as a platform's: the push is dropped, not shortened.
    if (!domain || domain != _activeDomain) return;
    _tweener.Kill();
    _tweener = engine::TransformTweens::Move(transform(), Position() + shift, duration);
    if (delay > 0) _tweener.SetDelay(delay);
}

void Enemy::AddForce(engine::Vector2Int direction, float force, BoneType bone, IAttacker* attacker) {
    AddForce(engine::Vector3(static_cast<float>(direction.x), static_cast<float>(direction.y), 0), force,
             bone, attacker);
}

// Acts on one ragdoll bone and not on the root, and does not apply _impactInfluenceFactor as the
// push does. Without a ragdoll or that bone the force is dropped.
void Enemy::AddForce(engine::Vector3 direction, float force, BoneType bone, IAttacker* attacker) {
    if (RefusesAttacker(attacker)) return;
    ::Ragdoll* ragdoll = _ragdoll.get();
    if (Ragdoll::Bone* b = ragdoll ? ragdoll->GetBone(bone) : nullptr) b->AddForce(direction * force);
}

// The ragdoll is made active before the force is put on its body, and the AI is switched off so
// that it does not steer a lying enemy. TransitionToAnimation is the way back: it restores the AI,
// the health bar and the place in the queue.
void Enemy::TransitionToRagdoll(engine::Vector3 force) {
    ::Ragdoll* ragdoll = _ragdoll.get();
    if (ragdoll) {
        ragdoll->SetActiveRagdoll(true);
        ragdoll->Dissolve(1, 1, "Item").SetDelay(1);
    }
    class AI* ai = AI();
    if (ai) ai->SetEnabled(false);
    SetHealthBarActive(false);
    if (ragdoll)
        if (Ragdoll::Bone* body = ragdoll->GetBone(BoneType::Body)) body->AddForce(force);
    RemoveFromCharacterLayer();
    if (ai) ai->OnActiveRagdoll();
}

void Enemy::TransitionToAnimation(float time) {
    Invoke("TransitionToAnimation", time);
}

void Enemy::RejoinQueue() {
    engine::Vector3 facing = DirectionTo(Hero());
    // With no hero the old facing is kept, where AddToCharacterLayer would turn the enemy left.
    if (engine::Approximately(facing.x, 0)) facing = _direction;
    AddToCharacterLayer(facing, false);
}

void Enemy::TransitionToAnimation() {
    // The call may have been waiting on a timer, and the enemy may have died in the meantime.
    if (isDead) return;
    ::Ragdoll* ragdoll = _ragdoll.get();
    Ragdoll::Bone* pelvis = ragdoll ? ragdoll->GetBone(BoneType::Pelvis) : nullptr;
    // Read while the ragdoll is still active, as it tells where the body came to rest.
    const float x = pelvis && pelvis->Transform() ? pelvis->Position().x : Position().x;
    if (ragdoll) ragdoll->SetActiveRagdoll(false);
    class AI* ai = AI();
    if (ai) ai->SetEnabled(true);
    engine::Vector3 p = Position();
    // Only x is carried over from the body. The height comes from the span that RejoinQueue looks
    // up at this new x, so the move has to come before it.
    p.x = x;
    transform()->SetPosition(p);
    SetHealthBarActive(true);
    RejoinQueue();
    if (ai) ai->ResetState();
    if (ragdoll) ragdoll->Dissolve(0, 1, "Item");
    if (ai) ai->OnDeactiveRagdoll();
}

// --- tornado flight and fall ----------------------------------------------------------------------

void Enemy::Fly(AbilityTornado* tornado, engine::Vector3 center, float risingTime,
                FlyingBodyTrajectory data) {
    engine::Log::Info("I am " + gameObject()->name() + ", and i am flying!");
    tornadoAttacker = tornado;
    class AI* ai = AI();
    if (ai) {
        // Told while still enabled, so the AI can put away what belongs to its attack.
        ai->OnFly();
        ai->SetEnabled(false);
    }
    ::Ragdoll* ragdoll = _ragdoll.get();
    if (ragdoll) ragdoll->SetActiveRagdoll(true);
    rootBone = ragdoll ? ragdoll->GetBone(BoneType::Pelvis) : nullptr;
    // The flight routine sets the velocity itself, and gravity would pull against it.
    // FallAndDamage switches it on again for the drop.
    if (rootBone && rootBone->Rigidbody()) rootBone->Rigidbody()->SetUseGravity(false);
    lastPosition = rootBone ? rootBone->Position() : Position();
    RemoveFromCharacterLayer();
    // `data` is this flight's own copy: shrinking its radius leaves the tornado's orbit alone.
    FlyingRoutine = StartRoutine(FlyingBodyRoutine(center, risingTime, data));
}

void Enemy::ApplyTrajectory(const FlyingBodyTrajectory& data, engine::Vector3 center, engine::Vector3 rotate,
                            float delta, float risingDelta) {
    const float step = engine::Time::fixedDeltaTime();
    // The path continues from lastPosition and not from the bone, so a bone held back by a
    // collision does not bend it; the next velocity makes up for the lag.
    const engine::Vector3 next = data.GetTrajectory(lastPosition, center, delta, risingDelta);
    lastPosition = next;
    if (!_ragdoll || !rootBone || !rootBone->Transform()) return;
    // The speed that covers the gap in one physics step: 0.1 units at a step of 0.02 gives 5 units
    // per second.
    flyVelocity = (next - rootBone->Position()) / step;
    if (engine::Rigidbody* body = rootBone->Rigidbody()) body->SetVelocity(flyVelocity);
    rootBone->Transform()->Rotate(rotate * step, engine::Space::Self);
}

engine::Routine Enemy::FlyingBodyRoutine(engine::Vector3 center, float risingTime,
                                         FlyingBodyTrajectory data) {
    const float step = engine::Time::fixedDeltaTime();
    float timer = 0;
    data.radius *= 0.7f;
    const float spin = data.selfRotationSpeed;
    rotationVelocity = engine::Vector3(engine::Random::Range(-spin, spin), engine::Random::Range(-spin, spin),
                                       engine::Random::Range(-spin, spin));
    // During the rise the spin grows from nothing to full while the rise parts add up to about 1:
    // with a step of 0.02 and 2 seconds there are 100 parts of 0.01. A rising time of 0 skips the
    // loop and with it the division.
    while (timer < risingTime) {
        timer += step;
        ApplyTrajectory(data, center, rotationVelocity * std::min(timer / risingTime, 1.0f), step,
                        step / risingTime);
        co_await engine::Seconds(step);
    }
    // Circles on with no end of its own, until FallAndDamage stops the routine.
    while (engine::Application::isPlaying()) {
        ApplyTrajectory(data, center, rotationVelocity, step, step);
        if (_ragdoll && rootBone && rootBone->Rigidbody()) rootBone->Rigidbody()->SetVelocity(flyVelocity);
        co_await engine::Seconds(step);
    }
}

void Enemy::DropBody() {
    class AI* ai = AI();
    const float damage =
        ai ? ai->DamageModifier(AbilityTornado::damage, tornadoAttacker.get(), AttackType::NORMAL)
           : AbilityTornado::damage;
    // Works out beforehand whether the enemy will survive the fall: health 50 and damage 30 leave
    // 20, so it is brought down beside the hero. One that would die falls from wherever it is.
    StartRoutine(FallAndDamage(_health.CurrentValue() - damage > 0));
}

float Enemy::LandingHeight(float x) const {
    World* world = CurrentWorld();
    const auto domain = world ? world->GetVerticalDomain(x) : nullptr;
    // The pelvis counts as landed 0.6 above the span, so on a span of height 2 at 2.6. Where there
    // is no span, the ground is taken as 0.
    return (domain ? domain->height : 0) + 0.6f;
}

engine::Routine Enemy::FallAndDamage(bool dropOnX) {
    const float step = engine::Time::fixedDeltaTime();
    // Both waits are limited by kFallWaitLimit, so a body that gets stuck still reaches the damage
    // and the recovery below.
    float waited = 0;
    if (dropOnX) {
        // Until the body swings outwards (towards or away from the camera), so it lands beside the hero.
        while (std::abs(engine::Normalize(flyVelocity).z) < 0.1f && waited < kFallWaitLimit) {
            waited += step;
            co_await engine::FixedUpdate();
        }
        flyVelocity.z = 0;
    }
    // Stopped only now, because the wait above watches flyVelocity, which this routine keeps up to
    // date. Left running, it would overwrite the velocities set next.
    StopRoutine(FlyingRoutine);
    if (dropOnX) flyVelocity.y = 0.5f;
    flyVelocity.x *= 1.2f;

    if (_ragdoll && rootBone && rootBone->Transform()) {
        // The bodies below the pelvis get the same velocity, so that the limbs leave together with
        // it and do not drag it back.
        for (engine::Rigidbody* body :
             rootBone->Transform()->GetComponentsInChildren<engine::Rigidbody>(true))
            body->SetVelocity(flyVelocity);
        if (engine::Rigidbody* root = rootBone->Rigidbody()) {
            root->SetUseGravity(true);
            root->SetAngularVelocity(rotationVelocity);
        }
    }

    // A body coming down on a raised span stops above the plain street's 0.6: the span's height counts.
    waited = 0;
    while (_ragdoll && rootBone && rootBone->Transform() && waited < kFallWaitLimit) {
        const engine::Vector3 root = rootBone->Position();
        if (root.y <= LandingHeight(root.x)) break;
        engine::Rigidbody* body = rootBone->Rigidbody();
        // Pulls the body towards z = 0 by at most one step's length at a time: at rest at z = 1
        // with a step of 0.02 it moves by -0.02, and from 0.01 it arrives exactly.
        const float c = std::clamp((root + (body ? body->velocity() : engine::Vector3Zero)).z, -step, step);
        rootBone->Transform()->Translate(engine::Vector3(0, 0, -c), engine::Space::World);
        waited += step;
        co_await engine::FixedUpdate();
    }

    AddDamage(AbilityTornado::damage, tornadoAttacker.get(), AttackType::NORMAL, true, true);
    co_await engine::Seconds(3);

    // Asked after the wait, so a death from the landing or from another hit during those 3 seconds
    // skips the recovery.
    if (!isDead) {
        SetHealthBarActive(true);
        ::Ragdoll* ragdoll = _ragdoll.get();
        if (ragdoll) ragdoll->SetActiveRagdoll(false);
        if (class AI* ai = AI()) ai->OnDeactiveRagdoll();
        if (ragdoll) {
            // The callback runs later, when the ragdoll may already be destroyed. It holds a Ref
            // and tests it, where a raw pointer would dangle.
            engine::Ref<::Ragdoll> body = ragdoll;
            ragdoll->Dissolve(1, 1, "Item").SetDelay(1).OnComplete([body] {
                if (::Ragdoll* r = body.get()) r->Dissolve(0, 1, "Item");
            });
        }
        Ragdoll::Bone* pelvis = ragdoll ? ragdoll->GetBone(BoneType::Pelvis) : nullptr;
        engine::Vector3 p = Position();
        if (pelvis && pelvis->Transform()) p.x = pelvis->Position().x;
        transform()->SetPosition(p);
        RejoinQueue();
        if (class AI* ai = AI()) ai->ResetState();
    }
    if (class AI* ai = AI()) ai->SetEnabled(true);
}

// Reports the first fault found, so a template with several shows them one after another as they
// are mended. The last word belongs to the AI, which checks its own fields.
std::string Enemy::TemplateFault(const engine::GameObject& root) {
    const auto* enemy = root.GetComponent<Enemy>();
    if (!enemy) return "carries no Enemy";
    if (!enemy->_ragdoll) return "gives its Enemy no Ragdoll";
    if (!enemy->_animator) return "gives its Enemy no animator";
    const auto ais = root.GetComponents<class AI>();
    // AI() fetches a single component and keeps it, so a second AI on the object would get none of
    // the enemy's calls.
    if (ais.size() != 1) return "must carry exactly one AI beside its Enemy";
    return ais[0]->TemplateFault();
}

}  // namespace Orvik::RuntimeFlow
