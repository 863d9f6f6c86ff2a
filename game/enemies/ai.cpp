#include "game/enemies/ai.h"

#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

Enemy* AI::Enemy() {
    if (!_enemy) _enemy = GetComponent<class Enemy>();
    return _enemy.get();
}

void AI::ResetState() {
    _timer = 0;
    _state = State::FindTarget;
    if (class Enemy* enemy = Enemy())
        if (engine::Animator* animator = enemy->Animator()) animator->CrossFade("State", 0.2f);
    _target = nullptr;
}

void AI::OnAddAffector(Affector* /*affector*/) {}

}  // namespace Orvik::RuntimeFlow
