/*
 * Carries a thrown fire bottle from launch to burst. Launch records the start and the path length
 * and puts up the warning circle and the hero's toss-forbidden range; Update then moves the bottle
 * along a sine arc until the distance covered exceeds that length. Burst sets the hero on fire if
 * he is close enough, takes both marks down and schedules the object's destruction. isLaunch and
 * isDamaged confine the flight to the time between those two calls.
 */
#include "game/enemies/molotov_punk_molotov.h"

#include <cmath>
#include <numbers>

#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "game/combat/affector_fire.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/enemies/radius_aim.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

namespace {

float GameDeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

}  // namespace

void MolotovPunkMolotov::Launch() {
    if (!hero)
        if (Runtime* runtime = Runtime::Instance())
            if (Location* location = runtime->CurrentLocation()) hero = location->Character();
    startPosition = transform()->position();
    distance = engine::Distance(startPosition, targetPosition);
    transform()->LookAt(targetPosition);
    isLaunch = true;
    if (engine::GameObject* visual = visualRoot.get()) visual->SetActive(true);
    // The visible landing may sit one radius to either side; burst, telegraph and fire do not move.
    randomTargetPosition =
        targetPosition +
        engine::Vector3(static_cast<float>(engine::Random::Range(-1, 2)) * radiusDamage, 0, 0);
    if (RadiusAim* aim = waring.get()) {
        currentWarning = engine::Instantiate(aim, targetPosition, engine::QuaternionIdentity);
        currentWarning->SetRadius(radiusDamage);
    }
    // Registered under the bottle's own game object, the key Burst uses to lift the range again.
    if (Character* h = hero.get())
        h->SetTossForbidden(*gameObject(), targetPosition.x - radiusDamage, targetPosition.x + radiusDamage);
}

void MolotovPunkMolotov::Update() {
    if (!isLaunch || isDamaged) return;
    const float dt = GameDeltaTime();
    // A path of length 0 counts as finished, which avoids dividing by zero. On a path of 6, 3
    // covered gives 0.5, where the sine is 1 and the bottle is maxHeightFly above the straight
    // line.
    normalizeFly = distance > 0 ? engine::Clamp01(currentDistance / distance) : 1.0f;
    transform()->SetPosition(
        engine::Lerp(startPosition, randomTargetPosition, normalizeFly) +
        engine::Vector3(0, maxHeightFly * std::sin(std::numbers::pi_v<float> * normalizeFly), 0));
    currentDistance += speedFly * dt;
    if (engine::Transform* spin = root.get())
        spin->Rotate(axisRotate * speedRotate * dt, engine::Space::Self);
    // The length was measured to targetPosition, so a sideways shift of the visible landing does
    // not change the flight time.
    if (currentDistance > distance) Burst();
}

void MolotovPunkMolotov::Burst() {
    Orvik::FX::FXPool::Instance()->Play(fxExplosion, targetPosition, engine::QuaternionIdentity);
    if (RadiusAim* aim = currentWarning.get()) engine::Destroy(aim->gameObject());
    Character* h = hero.get();
    // Measured to the hero's edge: with radiusDamage 1 and a hero radius of 0.4, a centre 1.3 away
    // gives 0.9 and burns.
    if (h && radiusDamage > engine::Distance(h->Position(), targetPosition) - h->Radius()) {
        // A hero who burns already gets this bottle's fire values on the fire he has.
        if (auto* fire = h->AddAffector<AffectorFire>(affector.get())) {
            fire->SetDamage(damageAffector);
            fire->SetDuration(durationAffector);
            fire->SetDelay(delayAffector);
        }
    }
    // Lifted for a hero who escaped the fire too, since the range went up at launch whatever the
    // outcome.
    if (h) h->RemoveTossForbidden(*gameObject());
    isDamaged = true;
    engine::AudioManager::PlaySound("molotov", 1);
    if (engine::GameObject* visual = visualRoot.get()) visual->SetActive(false);
    engine::Destroy(gameObject(), 1);
}

}  // namespace Orvik::RuntimeFlow
