#pragma once

#include "engine/core/component.h"

namespace Orvik::RuntimeFlow {

// The actor on every enemy object. So far only its dead flag, which the level's waits read; the
// stats, damage intake, side queue and clock join with the enemy's own work.
class Enemy : public engine::Behaviour {
public:
    bool IsDead() const { return isDead; }
    void SetIsDead(bool dead) { isDead = dead; }

    bool isDead = false;
};

}  // namespace Orvik::RuntimeFlow
