#include "game/abilities/ability_tornado.h"

#include "engine/core/statics.h"

namespace Orvik::RuntimeFlow {

float AbilityTornado::damage = 0;

namespace {
const engine::StaticReset resetDamage{[] { AbilityTornado::damage = 0; }};
}  // namespace

}  // namespace Orvik::RuntimeFlow
