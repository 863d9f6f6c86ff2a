#pragma once

#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Orvik::UI {

// Shows or hides a part's object: the object itself, or the object of a component. Nothing for a
// part that is unset or gone.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    T* p = part.get();
    if (!p) return;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        p->SetActive(shown);
    else
        p->gameObject()->SetActive(shown);
}

}  // namespace Orvik::UI
