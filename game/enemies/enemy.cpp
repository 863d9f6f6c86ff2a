#include "game/enemies/enemy.h"

#include "engine/tween/tweens.h"
#include "game/enemies/ai.h"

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

}  // namespace Orvik::RuntimeFlow
