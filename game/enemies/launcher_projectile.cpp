/*
 * Holds the steps that launched projectiles share between leaving the pool and returning to it.
 * TakeLevel has to run before the others, since the range, span and blast helpers read the hero
 * and street it stores, and the marker must stand in its place before its x is used. ReturnToPool
 * undoes what EnterPlay registered, while the toss range opened by SetTossRange is lifted in
 * Blast.
 */
#include "game/enemies/launcher_projectile.h"

#include <cmath>

#include "engine/audio/audio_manager.h"
#include "engine/core/find.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/enemies/enemy.h"
#include "game/enemies/red_area_controller.h"
#include "game/enemies/warning_circle_tracker.h"
#include "game/flow/location.h"
#include "game/ui/widget_wave.h"

namespace Orvik::RuntimeFlow {

void LauncherProjectile::Reflect(engine::Fields& f) {
    f("_firstNotificationTime", _firstNotificationTime);
    f("_firstNotification", _firstNotification);
    f("_secondNotificationTime", _secondNotificationTime);
    f("_secondNotification", _secondNotification);
    f("_fxDuration", _fxDuration);
}

void LauncherProjectile::TakeLevel(ITarget* owner) {
    _owner = owner;
    Location* location = nullptr;
    if (auto* enemy = dynamic_cast<Enemy*>(owner)) location = enemy->GetLocation();
    // An owner that is no Enemy, or one without a location, falls back to the running location.
    // Without that too, hero and world stay null and the helpers below skip the hero or use height
    // 0.
    if (!location)
        if (Runtime* runtime = Runtime::Instance()) location = runtime->CurrentLocation();
    hero = location ? location->Character() : nullptr;
    world = location ? location->World() : nullptr;
}

void LauncherProjectile::EnterPlay() {
    // The tracker stays on the pooled object, so later uses find it here and add no second one.
    if (!tracker_) {
        tracker_ = GetComponent<WarningCircleTracker>();
        if (!tracker_) tracker_ = gameObject()->AddComponent<WarningCircleTracker>();
    }
    RedAreaController::Instance()->Areas.Add(tracker_.get());
    // Replacing the subscription drops the last one: a reused marker listens once.
    wavePassed_ = Orvik::UI::WidgetWave::OnWavePassed.Subscribe([this] { OnWawePassed(); });
}

void LauncherProjectile::SetTossRange(float halfWidth) {
    const float x = transform()->position().x;
    // The object itself is the key under which Blast removes the range. A half width of 2 at x 10
    // forbids 8 to 12.
    if (Character* h = hero.get()) h->SetTossForbidden(*gameObject(), x - halfWidth, x + halfWidth);
}

void LauncherProjectile::ShowFirstWarning() {
    for (auto& item : _firstNotification)
        if (item) item->SetActive(true);
    // A reused marker may still show its second warning from the previous round.
    for (auto& item : _secondNotification)
        if (item) item->SetActive(false);
}

void LauncherProjectile::ShowSecondWarning() {
    for (auto& item : _secondNotification)
        if (item) item->SetActive(true);
}

std::shared_ptr<::World::VerticalDomain> LauncherProjectile::DomainAt(float x) const {
    ::World* street = world.get();
    return street ? street->GetVerticalDomain(x) : nullptr;
}

engine::Vector3 LauncherProjectile::LandingPoint(
    const std::shared_ptr<::World::VerticalDomain>& domain) const {
    const engine::Vector3 p = transform()->position();
    return {p.x, domain ? domain->height : 0.0f, p.z};
}

void LauncherProjectile::RaiseToSpan(engine::Transform& root) const {
    engine::Vector3 p = root.position();
    const auto domain = DomainAt(p.x);
    // Ground counts as height 0 whatever its span says; only a raised span lifts the root, so a
    // platform at 3 gives 3. The x is the root's own, not the marker's.
    p.y = domain && !domain->IsGround ? domain->height : 0.0f;
    root.SetPosition(p);
}

void LauncherProjectile::Blast(engine::Vector3 landing,
                               const std::shared_ptr<::World::VerticalDomain>& domain,
                               bool hitWithoutDamage) {
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::GrenadeThugExplosion, landing,
                                        engine::QuaternionIdentity);
    Character* h = hero.get();
    // Lifted before the early returns below, so a blast that misses still frees the hero to throw.
    if (h) h->RemoveTossForbidden(*gameObject());
    engine::AudioManager::PlaySound("launcher_explosion", 1);
    if (!h || !domain) return;
    const float x = transform()->position().x;
    // Only the distance along x counts, and the edge is outside: with radius 2 at x 10, a hero at
    // 11.9 is hit and one at 12 is not.
    if (!(_explosionRadius > std::abs(h->Position().x - x))) return;
    if (!hitWithoutDamage && !(_damage > 0)) return;
    // Compares span objects, not heights, so two spans of equal height still differ.
    if (DomainAt(h->Position().x) != domain) return;
    h->AddDamage(_damage, this, AttackType::NORMAL, true, true);
}

void LauncherProjectile::ReturnToPool() {
    if (WarningCircleTracker* tracker = tracker_.get())
        if (auto* controller = engine::FindObjectOfType<RedAreaController>())
            controller->Areas.Remove(tracker);
    StopAllRoutines();
    wavePassed_.Reset();
    // Last, because the pool may give the object out again once it is back.
    Pool::Instance()->Return(this);
}

}  // namespace Orvik::RuntimeFlow
