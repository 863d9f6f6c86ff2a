#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {
class Enemy;
}

// One jump path at one side of a raised platform, for the hero or for the enemies.
class Spot {
public:
    void Reflect(engine::Fields& f) {
        f("FlyPoints", FlyPoints);
        f("jumperSpot", jumperSpot);
    }

    // Relative to the platform's world position, from the ground end (point 0) to the top end
    // (the last point).
    std::vector<engine::Vector3> FlyPoints;
    // The spot's prop; an enemy jumping up fires its "Play".
    engine::Ref<engine::Animator> jumperSpot;
    // The spans under the path's left and right ends, found on first use.
    std::shared_ptr<World::VerticalDomain> fromDomain;
    std::shared_ptr<World::VerticalDomain> toDomain;
    // Who jumps along the path now, and who holds its ends.
    engine::Ref<Orvik::RuntimeFlow::Enemy> enemyFly;
    engine::Ref<Orvik::RuntimeFlow::Enemy> groundSpotEnemy;
    engine::Ref<Orvik::RuntimeFlow::Enemy> upperSpotEnemy;
};
