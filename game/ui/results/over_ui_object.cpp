/*
 * Flies a pooled coin or token from a world point to a destination and credits its value on
 * landing. Init places the object, switches it off and waits a random delay; Fly then starts the
 * move, scale and rotation tweens. The end of the scale tween is the landing: the object goes back
 * to the pool and Credit pays out. The coin and token classes differ only in their template and in
 * what they credit.
 */
#include "game/ui/results/over_ui_object.h"

#include <vector>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/core/utility/waiters.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

void OverUIObject::Reflect(engine::Fields& f) {
    f("fxTokenSpawnOffset", fxTokenSpawnOffset);
    f("fxTokensMoveDuration", fxTokensMoveDuration);
    f("fxTokenSpawnSpread", fxTokenSpawnSpread);
    f("fxTokenEndScale", fxTokenEndScale);
    f("fxTokenOscillationXSpread", fxTokenOscillationXSpread);
    f("fxTokenCenterPathPointOffset", fxTokenCenterPathPointOffset);
    f("fxTokenMaxRotateAngle", fxTokenMaxRotateAngle);
    f("fxTokenRotatePeriodX", fxTokenRotatePeriodX);
    f("fxTokenRotatePeriodY", fxTokenRotatePeriodY);
    f("fxTokenRotatePeriodZ", fxTokenRotatePeriodZ);
    f("fxTokenRotateXEase", fxTokenRotateXEase);
    f("fxTokenRotateYEase", fxTokenRotateYEase);
    f("fxTokenRotateZEase", fxTokenRotateZEase);
    f("fxTokenMoveEase", fxTokenMoveEase);
}

void OverUIObject::Init(engine::Vector3 startWorldPos, engine::Vector3 destinationWorldPos,
                        float spawnTimeOffset, int value) {
    itemValue = value;
    destination_ = destinationWorldPos;
    // A random point in a flat disc: with a spread of 0.5, objects start up to 0.5 units apart
    // from the common start, in x and y only.
    const engine::Vector2 scatter = engine::Random::insideUnitCircle() * fxTokenSpawnSpread;
    engine::Transform* t = transform();
    t->SetPosition(startWorldPos + engine::Vector3{scatter.x, scatter.y, 0} + fxTokenSpawnOffset);
    t->SetRotation(engine::Euler(0, static_cast<float>(engine::Random::Range(0, 360)), 0));
    // Hidden until its turn. The runtime carries the wait, not this switched-off object, and
    // without a runtime the flight starts at once.
    gameObject()->SetActive(false);
    const float delay = engine::Random::Range(0.0f, spawnTimeOffset);
    engine::Ref<OverUIObject> self(this);
    if (Runtime* runtime = Runtime::Instance())
        Waiters::Wait(*runtime, delay, [self] {
            if (self) self->Fly();
        });
    else
        Fly();
}

void OverUIObject::Fly() {
    gameObject()->SetActive(true);
    engine::Transform* t = transform();
    const engine::Vector3 from = t->position();
    const float sideways = engine::Random::Range(fxTokenOscillationXSpread, -fxTokenOscillationXSpread);
    // The path bends through this point. From (0, 0, 0) to (4, 2, 0), with 1 sideways and an
    // offset of (0, 3, 0), it is (3, 4, 0).
    const engine::Vector3 middle =
        (from + destination_) * 0.5f + engine::Vector3{sideways, 0, 0} + fxTokenCenterPathPointOffset;
    pathTween = engine::TransformTweens::Path(t, std::vector<engine::Vector3>{middle, destination_},
                                              fxTokensMoveDuration, engine::PathType::CatmullRom,
                                              engine::PathMode::Full3D, 10)
                    .SetEase(fxTokenMoveEase);
    engine::Ref<OverUIObject> self(this);
    // Takes as long as the path, so its end marks the arrival. Changing one duration alone would
    // credit the value too early or too late.
    scaleTween = engine::TransformTweens::Scale(t, fxTokenEndScale, fxTokensMoveDuration).OnComplete([self] {
        if (!self) return;
        // The value is copied and cleared before the return, because the pool may hand the object
        // out again; Credit then works from the copy.
        const int value = self->itemValue;
        self->itemValue = 0;
        self->ReturnToPool();
        self->Credit(value);
    });
    const float rx = engine::Random::Range(0.0f, fxTokenMaxRotateAngle.x);
    const float ry = engine::Random::Range(0.0f, fxTokenMaxRotateAngle.y);
    const float rz = engine::Random::Range(0.0f, fxTokenMaxRotateAngle.z);
    // A full turn ends where it began, so restarting it shows no jump. The three tweens below rock
    // back and forth by random angles, and being blendable they add to the turn instead of
    // overwriting it.
    blendRotAroundTween =
        engine::TransformTweens::BlendableRotateBy(t, {0, 360, 0}, fxTokenRotatePeriodY, engine::Space::Self)
            .SetEase(fxTokenRotateYEase)
            .SetLoops(-1, engine::LoopType::Restart);
    blendRotXTween = engine::TransformTweens::BlendableRotateBy(t, {rx, 0, 0}, fxTokenRotatePeriodX)
                         .SetEase(fxTokenRotateXEase)
                         .SetLoops(-1, engine::LoopType::Yoyo);
    blendRotYTween = engine::TransformTweens::BlendableRotateBy(t, {0, ry, 0}, fxTokenRotatePeriodY)
                         .SetEase(fxTokenRotateYEase)
                         .SetLoops(-1, engine::LoopType::Yoyo);
    blendRotZTween = engine::TransformTweens::BlendableRotateBy(t, {0, 0, rz}, fxTokenRotatePeriodZ)
                         .SetEase(fxTokenRotateZEase)
                         .SetLoops(-1, engine::LoopType::Yoyo);
}

void OverUIObject::ReturnToPool() {
    for (engine::Tween* tween :
         {&pathTween, &scaleTween, &blendRotAroundTween, &blendRotXTween, &blendRotYTween, &blendRotZTween}) {
        // The rotation tweens loop forever, so they must be stopped here or they would keep
        // turning a pooled object.
        tween->Kill();
        *tween = {};
    }
    transform()->SetRotation(engine::QuaternionIdentity);
    // Init sets position and rotation but not scale; without this reset the next flight would
    // start at fxTokenEndScale.
    transform()->SetLocalScale(engine::Vector3One);
    Pool::Instance()->Return(this);
}

// The template is kept in the runtime, so there is none without one, and SetTemplate then stores
// nothing.
engine::GameObject* CoinOverUIObject::Template() const {
    Runtime* runtime = Runtime::Instance();
    return runtime ? runtime->_coinPfb.get() : nullptr;
}

void CoinOverUIObject::SetTemplate(engine::GameObject* objectTemplate) {
    if (Runtime* runtime = Runtime::Instance()) runtime->_coinPfb = objectTemplate;
}

// Runs after the object has returned to the pool, so it relies on the amount passed in and not on
// itemValue.
void CoinOverUIObject::Credit(int amount) {
    Inventory::Instance()->LandCoins(amount);
}

// Works like the coin's template, but with the runtime's separate token slot.
engine::GameObject* TokenOverUIObject::Template() const {
    Runtime* runtime = Runtime::Instance();
    return runtime ? runtime->_tokenPfb.get() : nullptr;
}

void TokenOverUIObject::SetTemplate(engine::GameObject* objectTemplate) {
    if (Runtime* runtime = Runtime::Instance()) runtime->_tokenPfb = objectTemplate;
}

void TokenOverUIObject::Credit(int amount) {
    Inventory::Instance()->LandTokens(amount);
}

}  // namespace Orvik::UI
