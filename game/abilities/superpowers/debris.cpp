/*
 * Ends the street effect on a timer and switches off its stones and crack when called.
 */
#include "game/abilities/superpowers/debris.h"

#include "engine/core/object.h"

namespace Orvik::RuntimeFlow {

void Debris::Start() {
    if (lifetime > 0) engine::Destroy(gameObject(), lifetime);
}

void Debris::DeactivateStonesAndCrack() {
    if (stones) stones->SetActive(false);
    if (crack) crack->SetActive(false);
}

}  // namespace Orvik::RuntimeFlow
