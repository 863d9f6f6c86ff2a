#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/enemies/launcher_projectile.h"

namespace Orvik::RuntimeFlow {

// The grenade: put at once where it will land, it warns, warns again, shows its landing and
// blasts. A blast after a passed wave still plays and hits, for nothing.
class GrenadeThugGrenade : public LauncherProjectile {
public:
    void Reflect(engine::Fields& f) {
        LauncherProjectile::Reflect(f);
        f("upNotificationRoot", upNotificationRoot);
    }

    // In play at toPosition: zone, range of explosionRadius each side, "grenade_launcher", the
    // warnings at the height of the span below, and the countdown started.
    void Init(float damage, ITarget* owner, engine::Vector3 toPosition, float explosionRadius);
    // Scaled seconds: the two warnings, the landing, the blast, back to the pool.
    engine::Routine Lifetime();

    engine::Ref<engine::Transform> upNotificationRoot;
};

}  // namespace Orvik::RuntimeFlow
