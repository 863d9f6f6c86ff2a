/*
 * Runs a grenade that never flies: Init places it on its target point and starts Lifetime, which
 * times the warnings, the landing effect and the blast, then hands the object back to the pool.
 */
#include "game/enemies/grenade_thug_grenade.h"

#include "engine/audio/audio_manager.h"
#include "engine/math/quaternion.h"
#include "game/combat/fx_pool.h"

namespace Orvik::RuntimeFlow {

void GrenadeThugGrenade::Init(float damage, ITarget* owner, engine::Vector3 toPosition,
                              float explosionRadius) {
    // The level comes first, because the toss range needs its hero and the warning height its
    // street. The position must also be set before either is worked out.
    TakeLevel(owner);
    EnterPlay();
    transform()->SetPosition(toPosition);
    _explosionRadius = explosionRadius;
    _damage = damage;
    SetTossRange(explosionRadius);
    engine::AudioManager::PlaySound("grenade_launcher", 1);
    // Also back down to the street: a reused grenade may have warned over a platform before.
    if (engine::Transform* root = upNotificationRoot.get()) RaiseToSpan(*root);
    StartRoutine(Lifetime());
}

engine::Routine GrenadeThugGrenade::Lifetime() {
    ShowFirstWarning();
    co_await engine::Seconds(_firstNotificationTime);
    ShowSecondWarning();
    co_await engine::Seconds(_secondNotificationTime);
    // One lookup serves effect and blast, so both use the same span.
    const auto domain = DomainAt(transform()->position().x);
    const engine::Vector3 landing = LandingPoint(domain);
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::GrenadeThugLanding, landing,
                                        engine::QuaternionIdentity);
    co_await engine::Seconds(_fxDuration);
    Blast(landing, domain, true);
    ReturnToPool();
}

}  // namespace Orvik::RuntimeFlow
