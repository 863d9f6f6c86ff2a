#pragma once

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// A talent whose value nothing reads.
class TalentGlory : public Talent {};

}  // namespace Orvik::RuntimeFlow
