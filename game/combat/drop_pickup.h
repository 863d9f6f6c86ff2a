#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "game/combat/drop_object.h"
#include "game/core/utility/i_pool_object.h"
#include "game/data/laboratory_item_data.h"

namespace Orvik::RuntimeFlow {

class Character;

// What the heart, berserk and weapon pickups share. Once landed the pickup bobs and sways in
// place and waits timeToDestroy seconds of gameplay time for the hero to come within pickDistance
// along the street (x only); then it flies to the hero's body and takes effect
// flyToPlayerTime after the pick-up, whatever the distance. A pickup still in the air cannot be
// picked up. Each kind gives its idle animation, its conditions and its effect.
class DropPickup : public DropObject, public IPoolObject {
public:
    // Landing: it lies, its idle animation runs and its ground effect shows.
    void SetHitGround(bool value) override;
    // The base step, then the visual's own height, restored on the way back to the pool.
    void Awake() override;
    void Update() override;

    // The pickup's effect on the hero (one name for all three kinds), then back to the pool.
    void Heal();
    virtual void StartIdleSequence() = 0;
    void KillIdleSequence();

    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    void ReturnToPool() override;

    // Editor-set.
    float timeToDestroy = 5;  // seconds of gameplay time
    float pickDistance = 1;   // along x
    float flyToPlayerTime = 0;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::ParticleSystem> groundFX;
    engine::Ref<engine::ParticleSystem> triggerFX;
    engine::Ref<engine::GameObject> visual;  // bobs and sways; hidden from the pick-up on

    float passedDestroyTime = 0;
    bool ticking = false;  // lies and waits
    float startPosY = 0;
    float startLocalPosY = 0;
    engine::Quaternion startRot = engine::QuaternionIdentity;
    bool flyingToPlayer = false;
    float passedFlyTime = 0;
    engine::Vector3 startFlyPos{0, 0, 0};
    float calculatedFlyTime = 0;
    engine::Sequence idleSeq;

protected:
    // The fields every kind has, for its Reflect to list where its declaration order puts them.
    void ReflectReach(engine::Fields& f);
    void ReflectLooks(engine::Fields& f);

    // The visual's height the idle animation starts from (world for heart and berserk).
    virtual float VisualHeight() const;
    // The sway angle drawn at landing.
    virtual void DrawSway() {}
    // Vanishes at once whatever the timer (the weapon in the hero pose).
    virtual bool VanishesNow(Character& /*hero*/) const { return false; }
    // Can be picked up when within reach (the weapon needs the input on).
    virtual bool CanPickUp() const { return true; }
    virtual void Apply(Character& hero) = 0;

    // The heart's and berserk's idle loop on the visual: up by addedPosY and back, each over
    // moveYTime; meanwhile a sway of `angle` about `axis`, minus it, and back (rotateTime, twice
    // that, rotateTime).
    void StartBobAndSway(float addedPosY, float moveYTime, engine::Ease easeMove, float angle,
                         engine::Vector3 axis, float rotateTime, engine::Ease easeRot);

    // `value` of the item's progression entry at `index`; the last entry, with an error line
    // naming the item and level, when the table has none there.
    static float ProgressionValue(Orvik::Data::LaboratoryItemData::ItemID item, int index);
    // The saved hero-base level of the item.
    static int SavedLevel(Orvik::Data::LaboratoryItemData::ItemID item);
    // The hero of the running level, or null.
    static Character* Hero();

private:
    void ShowGroundFX(bool shown);

    engine::Ref<engine::GameObject> _template;
};

}  // namespace Orvik::RuntimeFlow
