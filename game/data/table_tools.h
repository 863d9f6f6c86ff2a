#pragma once

namespace Orvik::Data {

// Holds nothing.
class TableTools {};

}  // namespace Orvik::Data
