#pragma once

#include "engine/core/component.h"

// The booster chest of hard levels, placed beside the hero's spawn point when a hard level is
// built. Opening, the glow and the dissolve join with the booster sequence.
class BoosterBox : public engine::Behaviour {};
