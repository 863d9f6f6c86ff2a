#pragma once

#include "engine/core/event.h"

namespace engine {

// A UI control's event (a button's onClick, a toggle's onValueChanged): listeners added by code
// stay until removed by id or all at once.
template <class... Args>
class UIEvent : public Event<Args...> {
public:
    void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine
