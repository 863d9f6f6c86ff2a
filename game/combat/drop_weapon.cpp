/*
 * Gives a dropped weapon its idle motion and answers the pickup base's questions: whether to
 * vanish, whether it may be taken, and what the hero then gets. The motion works in the visual's
 * local space, from the startPosY and startRot already set when StartIdleSequence runs.
 */
#include "game/combat/drop_weapon.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

void DropWeapon::Reflect(engine::Fields& f) {
    DropObject::Reflect(f);
    f("weaponLevel", weaponLevel);
    ReflectReach(f);
    f("animTime", animTime);
    f("yOffset", yOffset);
    ReflectLooks(f);
}

float DropWeapon::VisualHeight() const {
    return visual->transform()->localPosition().y;
}

// With animTime 1.5 one loop lasts 3 seconds: up and half round by 1.5, down and round the rest by
// 3. The turn is split because a quaternion holds an orientation, not a count of turns; the second
// leg, 180 to 359.5, stays under half a turn.
void DropWeapon::StartIdleSequence() {
    using engine::TransformTweens;
    engine::Transform* look = visual->transform();
    idleSeq = engine::Tweens::Sequence(look);
    // 359.5, not 360: a full turn would be no turn at all.
    idleSeq
        .Insert(
            0,
            TransformTweens::LocalMoveY(look, startPosY + yOffset, animTime).SetEase(engine::Ease::InOutSine))
        .Insert(animTime,
                TransformTweens::LocalMoveY(look, startPosY, animTime).SetEase(engine::Ease::InOutSine))
        .Insert(0, TransformTweens::RotateQuaternion(
                       look, startRot * engine::AngleAxis(180, engine::Vector3Up), animTime)
                       .SetEase(engine::Ease::Linear))
        .Insert(animTime, TransformTweens::RotateQuaternion(
                              look, startRot * engine::AngleAxis(359.5f, engine::Vector3Up), animTime)
                              .SetEase(engine::Ease::Linear))
        .SetLoops(-1, engine::LoopType::Restart);
}

// Without a runtime the animator alone decides; without either, the weapon stays.
bool DropWeapon::VanishesNow(Character& hero) const {
    if (Runtime* runtime = Runtime::Instance(); runtime && runtime->isArcadeStart) return true;
    engine::Animator* animator = hero.Animator();
    return animator && animator->GetBool("HeroPose");
}

bool DropWeapon::CanPickUp() const {
    Runtime* runtime = Runtime::Instance();
    return !runtime || runtime->inputEnabled;
}

void DropWeapon::Apply(Character& hero) {
    // A negative level takes entry 0, and the cast drops any fraction.
    hero.AddWeapon(static_cast<int>(
        ProgressionValue(Orvik::Data::LaboratoryItemData::ItemID::WEAPONS, std::max(0, weaponLevel))));
}

}  // namespace Orvik::RuntimeFlow
