#pragma once

#include "engine/core/component.h"

// Marks a particle system of the hero's body that draws a swing trail; the super punch finds the
// trails by it.
class ICrutchSwing : public engine::Behaviour {};
