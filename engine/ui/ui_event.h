#pragma once

#include "engine/assets/data_event.h"

namespace engine {

// A UI control's event (a button's onClick, a toggle's onValueChanged): listeners from data, as
// the editor bound them, then those code adds, which stay until removed by id or all at once.
template <class... Args>
using UIEvent = DataEvent<Args...>;

}  // namespace engine
