/*
 * Sets the length of a line telegraph and, on Start, slides it half that length along x, so length
 * and direction must be set before Start.
 */
#include "game/enemies/boss_shark_line_aim.h"

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

void BossSharkLineAim::SetLenght(float value) {
    _length = value;
    if (engine::TweenAnimation* line = bottomLine.get()) line->SetEndValue(engine::Vector3(1, value, 1));
}

void BossSharkLineAim::Start() {
    engine::Transform* t = transform();
    // Length 6 towards -x gives -3.
    const float ahead = (direction ? 1.0f : -1.0f) * _length * 0.5f;
    engine::TransformTweens::MoveX(t, t->position().x + ahead, 0.5f).SetEase(engine::Ease::OutQuad);
}
