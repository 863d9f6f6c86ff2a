#pragma once

namespace Orvik::Data {

// The second part of RegisterDataTypes: the purchase objects, the wave commands, the ability
// assets and the small components that templates use, in that order. RegisterDataTypes calls it.
void RegisterDataKindTypes();

}  // namespace Orvik::Data
