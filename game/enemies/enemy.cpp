#include "game/enemies/enemy.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/runtime.h"
#include "game/enemies/ai.h"
#include "game/flow/location.h"
#include "game/flow/node_spawn_group_enemy.h"

namespace Orvik::RuntimeFlow {

AI* Enemy::AI() {
    if (!_ai) _ai = GetComponent<class AI>();
    return _ai.get();
}

void Enemy::DoFactorDeltaTime(float target, float duration) {
    _factorDeltaTimeTweener.Kill();
    _factorDeltaTimeTweener =
        engine::Tweens::To([this] { return FactorDeltaTime; },
                           [this](float value) { FactorDeltaTime = value; }, target, duration, this);
}

engine::Vector3 Enemy::Position() const {
    return transform()->position();
}

float Enemy::DistanceTo(ITarget* target) const {
    if (!target || !target->gameObject()) {
        engine::Log::Error(engine::Format("Enemy - {0}: no target to measure to", gameObject()->name()));
        return 1000;
    }
    return engine::Distance(Position(), target->Position()) - target->Radius() - _radius;
}

float Enemy::DistanceTo(engine::Transform* target) const {
    if (!target) {
        engine::Log::Error(engine::Format("Enemy - {0}: no target to measure to", gameObject()->name()));
        return 1000;
    }
    return engine::Distance(Position(), target->position()) - _radius;
}

bool Enemy::SignedDirection(int direction, engine::Transform* transform) const {
    if (!transform) return false;
    return direction < 0 ? Position().x < transform->position().x : Position().x > transform->position().x;
}

bool Enemy::IsLastInWave() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime && runtime->CurrentEnemies == 1;
}

void Enemy::SetIsFirstMeeting(bool value) {
    engine::Prefs::SetInt(engine::Format("IS_FIRST_MEETING_{0}", _key), value ? 1 : 0);
}

void Enemy::AddDamage(float damage, IAttacker*, AttackType, bool, bool) {
    if (isDead) return;
    _health.SetCurrentValue(_health.CurrentValue() - std::min(damage, _health.CurrentValue()));
    if (_health.IsEmpty()) isDead = true;
}

void Enemy::Setup(Location* location, Orvik::Data::EnemiesData::ItemID key, int layer,
                  NodeSpawnGroupEnemy* modificator) {
    _parametrs = {&_health,           &_speed, &_damage, &_speedAttack, &_delayAttack,
                  &_firstDelayAttack, &_armor, &_scale};
    _key = key;
    if (modificator) modificator->Modify(*this);
    _layer = layer;
    _location = location;
    _health.SetToMaximum();
}

}  // namespace Orvik::RuntimeFlow
