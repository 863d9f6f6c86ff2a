/*
 * Gives the heart its sway, turned left or right at random, and its heal, whose percentage is
 * looked up by the saved level when the effect is applied.
 */
#include "game/combat/drop_heart.h"

#include "engine/math/random.h"
#include "game/combat/character.h"

namespace Orvik::RuntimeFlow {

using LabItem = Orvik::Data::LaboratoryItemData::ItemID;

void DropHeart::Reflect(engine::Fields& f) {
    DropObject::Reflect(f);
    f("heartLevel", heartLevel);
    ReflectReach(f);
    f("rotateRange", rotateRange);
    f("rotateTime", rotateTime);
    f("addedPosY", addedPosY);
    f("moveYTime", moveYTime);
    f("easeMove", easeMove);
    f("easeRot", easeRot);
    ReflectLooks(f);
}

float DropHeart::hpPercent() const {
    return ProgressionValue(LabItem::HEARTS, SavedLevel(LabItem::HEARTS));
}

// Landing calls this just before StartIdleSequence, which uses the angle: a drawn 15 becomes -15
// half the time.
void DropHeart::DrawSway() {
    generatedRotateAngle = engine::Random::Range(rotateRange.x, rotateRange.y);
    if (engine::Random::value() < 0.5f) generatedRotateAngle = -generatedRotateAngle;
}

void DropHeart::StartIdleSequence() {
    StartBobAndSway(addedPosY, moveYTime, easeMove, generatedRotateAngle, engine::Vector3Up, rotateTime,
                    easeRot);
}

// At 20 percent, a Health value of 150 heals 30.
void DropHeart::Apply(Character& hero) {
    hero.Heal(hero.Health().Value() * hpPercent() / 100, HealSource::HEART);
}

}  // namespace Orvik::RuntimeFlow
