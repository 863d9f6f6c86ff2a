#pragma once

#include "engine/core/component.h"

namespace Orvik::RuntimeFlow {

// The backdash tutorial of the first big fighter. So far its object, which the first such spawn
// makes once; the prompt itself joins with the tutorial's own work.
class FTUEBackdash : public engine::Behaviour {};

}  // namespace Orvik::RuntimeFlow
