/*
 * Implements the berserk pickup's own part of the shared pickup behaviour: a random sway angle,
 * the idle motion that uses it, and the effect on the hero.
 */
#include "game/combat/drop_berserk.h"

#include "engine/math/random.h"
#include "game/combat/character.h"

namespace Orvik::RuntimeFlow {

void DropBerserk::Reflect(engine::Fields& f) {
    DropObject::Reflect(f);
    f("berserkLevel", berserkLevel);
    ReflectReach(f);
    f("rotateRange", rotateRange);
    f("rotateTime", rotateTime);
    f("addedPosY", addedPosY);
    f("moveYTime", moveYTime);
    f("easeMove", easeMove);
    ReflectLooks(f);
}

void DropBerserk::DrawSway() {
    // StartIdleSequence reads this stored angle, so it has to be drawn before the idle motion
    // starts.
    generatedRotateAngle = engine::Random::Range(rotateRange.x, rotateRange.y);
}

void DropBerserk::StartIdleSequence() {
    StartBobAndSway(addedPosY, moveYTime, easeMove, generatedRotateAngle, engine::Vector3Forward, rotateTime,
                    engine::Ease::InOutSine);
}

// The cast drops any fraction: a progression value of 3.9 gives 3 hits.
void DropBerserk::Apply(Character& hero) {
    hero.AddBerserk(
        static_cast<int>(ProgressionValue(Orvik::Data::LaboratoryItemData::ItemID::BERSERK, berserkLevel)));
}

}  // namespace Orvik::RuntimeFlow
