#pragma once

namespace Orvik::Data {

// Registers every type the data files name: the data root, the tables, the purchase objects, the
// wave commands, the ability assets built so far and the small components templates use. Call once before
// loading data; calling again does nothing.
void RegisterDataTypes();

}  // namespace Orvik::Data
