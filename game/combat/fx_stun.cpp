/*
 * Resets the world rotation each frame, cancelling what the parents pass down.
 */
#include "game/combat/fx_stun.h"

#include "engine/core/transform.h"

namespace Orvik::FX {

void FXStun::LateUpdate() {
    transform()->SetRotation(engine::QuaternionIdentity);
}

}  // namespace Orvik::FX
