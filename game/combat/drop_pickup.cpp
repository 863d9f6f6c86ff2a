/*
 * Carries a pickup from its landing to its return to the pool. The base flight ends in
 * SetHitGround, which records the visual's pose, starts the idle loop and sets ticking. Update
 * then either lets the timer run out or, with the hero in reach, swaps ticking for flyingToPlayer,
 * and that flight ends in Heal, which passes the hero to the derived class's Apply. Both ways out
 * go through ReturnToPool, which restores the visual, collider and ground effect for the next
 * launch.
 */
#include "game/combat/drop_pickup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/data/db.h"
#include "game/data/table_laboratory.h"
#include "game/save/inventory.h"

namespace Orvik::RuntimeFlow {

void DropPickup::ReflectReach(engine::Fields& f) {
    f("timeToDestroy", timeToDestroy);
    f("pickDistance", pickDistance);
}

void DropPickup::ReflectLooks(engine::Fields& f) {
    f("flyToPlayerTime", flyToPlayerTime);
    f("boxCollider", boxCollider);
    f("groundFX", groundFX);
    f("triggerFX", triggerFX);
    f("visual", visual);
}

float DropPickup::ProgressionValue(Orvik::Data::LaboratoryItemData::ItemID item, int index) {
    auto& progression = Orvik::Data::DB::Instance()->laboratory()->GetItem(item).progression;
    // Checked first because the fallback below reads back(), which an empty list does not have.
    if (progression.empty()) {
        engine::Log::Error(engine::Format("Drop: the laboratory table has no levels of {0}", item));
        return 0;
    }
    // With 5 entries, index 7 logs level 4 as the one used and returns entry 4.
    if (index < 0 || index >= static_cast<int>(progression.size())) {
        engine::Log::Error(
            engine::Format("Drop: the laboratory table has no level {1} of {0}; its level {2} is used", item,
                           index, progression.size() - 1));
        return progression.back().value;
    }
    return progression[index].value;
}

int DropPickup::SavedLevel(Orvik::Data::LaboratoryItemData::ItemID item) {
    return Inventory::Instance()->laboratoryStatus.Value().GetItem(item)._level();
}

Character* DropPickup::Hero() {
    Location* location = nullptr;
    if (Runtime* runtime = Runtime::Instance()) location = runtime->CurrentLocation();
    if (!location) location = Drop::Instance()->location.get();
    return location ? location->Character() : nullptr;
}

void DropPickup::Awake() {
    DropObject::Awake();
    // Taken before the idle loop moves the visual. Only the height is remembered; ReturnToPool
    // sets local x, z and rotation to zero.
    if (engine::GameObject* look = visual.get()) startLocalPosY = look->transform()->localPosition().y;
}

void DropPickup::ShowGroundFX(bool shown) {
    // An effect on the pickup's own object goes with the pickup, never switches it off.
    if (engine::ParticleSystem* fx = groundFX.get(); fx && fx->gameObject() != gameObject())
        fx->gameObject()->SetActive(shown);
}

float DropPickup::VisualHeight() const {
    return visual->transform()->position().y;
}

void DropPickup::SetHitGround(bool value) {
    // A repeated landing report is ignored, so the idle loop is not started twice.
    if (value == hitGround) return;
    hitGround = value;
    if (!value) return;
    ticking = true;
    if (engine::GameObject* look = visual.get()) {
        startPosY = VisualHeight();
        startRot = look->transform()->rotation();
    }
    // The pose above and this angle have to be set before StartIdleSequence, which may build its
    // tweens from them.
    DrawSway();
    if (engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
    if (engine::ParticleSystem* fx = groundFX.get()) {
        // The pick-up and ReturnToPool leave an effect on its own object switched off, so it is
        // switched on before Play.
        ShowGroundFX(true);
        fx->Play(true);
    }
    if (visual) StartIdleSequence();
}

void DropPickup::Update() {
    // Run first, so a landing in this frame already counts as ticking below.
    DropObject::Update();
    const float dt = DeltaTime();
    Character* hero = Hero();
    if (ticking) {
        // Tested before the reach, so a pickup whose time is up goes without effect even with the
        // hero beside it.
        if (passedDestroyTime >= timeToDestroy || (hero && VanishesNow(*hero))) {
            ticking = false;
            ReturnToPool();
            return;
        }
        if (hero) {
            const float d = std::abs(hero->transform()->position().x - transform()->position().x);
            if (d <= pickDistance && CanPickUp()) {
                flyingToPlayer = true;
                ticking = false;
                passedFlyTime = 0;
                startFlyPos = transform()->position();
                // The flight time grows with the distance: with pickDistance 2 and flyToPlayerTime
                // 0.5, a hero 1 away is reached in 0.25 seconds, and the pickup rides along for
                // the other 0.25 until Heal. A pickDistance of 0 gives 0, which the flight treats
                // as already arrived.
                calculatedFlyTime = pickDistance > 0 ? d * flyToPlayerTime / pickDistance : 0;
                if (engine::ParticleSystem* fx = triggerFX.get()) fx->Play(true);
                if (engine::GameObject* look = visual.get()) look->SetActive(false);
                ShowGroundFX(false);
                KillIdleSequence();
                return;
            }
        }
        passedDestroyTime += dt;
    }
    if (flyingToPlayer) {
        // A hero lost in mid-flight also ends in Heal, which then skips Apply but still returns
        // the object.
        if (passedFlyTime >= flyToPlayerTime || !hero) {
            flyingToPlayer = false;
            Heal();
            return;
        }
        // Read anew each frame, so the pickup follows a moving hero. The hero's own position
        // serves when there is no ragdoll or body bone.
        engine::Vector3 body = hero->transform()->position();
        if (::Ragdoll* ragdoll = hero->Ragdoll())
            if (auto* bone = ragdoll->GetBone(BoneType::Body); bone && bone->_transform)
                body = bone->_transform->position();
        // Reached in calculatedFlyTime; from then on it rides on the body.
        const float f = calculatedFlyTime > 0 ? std::min(passedFlyTime / calculatedFlyTime, 1.0f) : 1.0f;
        transform()->SetPosition(engine::Lerp(startFlyPos, body, f));
        passedFlyTime += dt;
    }
}

void DropPickup::Heal() {
    engine::Transform* t = transform();
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::HeartClaim, t->position(), t->rotation());
    if (engine::ParticleSystem* fx = triggerFX.get()) fx->Stop(true);
    KillIdleSequence();
    if (Character* hero = Hero()) Apply(*hero);
    ReturnToPool();
}

// The heights and rotations are absolute, based on the pose recorded at landing. With moveYTime 1
// and rotateTime 0.5 the visual rises until 1 and sinks until 2, while the sway peaks at 0.5,
// swings to the other side by 1.5 and is home at 2. The middle swing takes twice as long because
// it covers twice the angle. Both parts end where they began, so the restart shows no jump.
void DropPickup::StartBobAndSway(float addedPosY, float moveYTime, engine::Ease easeMove, float angle,
                                 engine::Vector3 axis, float rotateTime, engine::Ease easeRot) {
    using engine::TransformTweens;
    engine::Transform* look = visual->transform();
    idleSeq = engine::Tweens::Sequence(look);
    idleSeq.Insert(0, TransformTweens::MoveY(look, startPosY + addedPosY, moveYTime).SetEase(easeMove))
        .Insert(moveYTime, TransformTweens::MoveY(look, startPosY, moveYTime).SetEase(easeMove))
        .Insert(0,
                TransformTweens::RotateQuaternion(look, startRot * engine::AngleAxis(angle, axis), rotateTime)
                    .SetEase(easeRot))
        .Insert(rotateTime, TransformTweens::RotateQuaternion(
                                look, startRot * engine::AngleAxis(-angle, axis), 2 * rotateTime)
                                .SetEase(easeRot))
        .Insert(3 * rotateTime,
                TransformTweens::RotateQuaternion(look, startRot, rotateTime).SetEase(easeRot))
        .SetLoops(-1, engine::LoopType::Restart);
}

void DropPickup::KillIdleSequence() {
    idleSeq.Kill();
    idleSeq = {};
}

void DropPickup::ReturnToPool() {
    passedDestroyTime = 0;
    // Stopped before the pose is reset, or its tweens could write over the restored values.
    KillIdleSequence();
    if (engine::GameObject* look = visual.get()) {
        look->transform()->SetLocalPosition({0, startLocalPosY, 0});
        look->transform()->SetLocalRotation(engine::QuaternionIdentity);
        look->SetActive(true);
    }
    // Its next launch must not show the ground effect in the air.
    ShowGroundFX(false);
    // Without this the next landing would count as unchanged and be ignored.
    SetHitGround(false);
    if (engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(true);
    Pool::Instance()->Return(this);
}

}  // namespace Orvik::RuntimeFlow
