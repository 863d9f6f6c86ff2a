#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/ref.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

// Sends events to objects, as the event system does and as game code may (to pass a press and a
// click on to another button). A handler counts when its component is active and enabled; each
// call runs in the failure guard.
//
//   engine::ExecuteEvents::Execute(button, data, engine::ExecuteEvents::pointerClickHandler);
class ExecuteEvents {
public:
    static constexpr auto pointerDownHandler = &IPointerDownHandler::OnPointerDown;
    static constexpr auto pointerUpHandler = &IPointerUpHandler::OnPointerUp;
    static constexpr auto pointerEnterHandler = &IPointerEnterHandler::OnPointerEnter;
    static constexpr auto pointerExitHandler = &IPointerExitHandler::OnPointerExit;
    static constexpr auto pointerClickHandler = &IPointerClickHandler::OnPointerClick;
    static constexpr auto initializePotentialDrag =
        &IInitializePotentialDragHandler::OnInitializePotentialDrag;
    static constexpr auto beginDragHandler = &IBeginDragHandler::OnBeginDrag;
    static constexpr auto dragHandler = &IDragHandler::OnDrag;
    static constexpr auto endDragHandler = &IEndDragHandler::OnEndDrag;
    static constexpr auto scrollHandler = &IScrollHandler::OnScroll;

    // True when the object has an enabled handler of the kind.
    template <class H>
    static bool CanHandle(const GameObject* target) {
        if (!target || !target->activeInHierarchy()) return false;
        for (auto& c : target->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // Calls every enabled handler of the kind on the object; true when there was one.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data, void (H::*handler)(PointerEventData&)) {
        if (!target || !target->activeInHierarchy()) return false;
        std::vector<Ref<Component>> found;
        for (auto& c : target->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) found.emplace_back(c.get());
        for (auto& ref : found) {
            Component* c = ref.get();
            // A handler before it may have disabled or removed it.
            if (!c || !c->isActiveAndEnabled()) continue;
            GuardLazy(*c, [&] { (dynamic_cast<H*>(c)->*handler)(data); });
        }
        return !found.empty();
    }

    // The object itself or its nearest ancestor with an enabled handler of the kind, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* go = start; go; go = go->ParentObject())
            if (CanHandle<H>(go)) return go;
        return nullptr;
    }

    // Sends to GetEventHandler's object; returns it (null when nothing handles the kind).
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                        void (H::*handler)(PointerEventData&)) {
        GameObject* go = GetEventHandler<H>(start);
        if (go) Execute(go, data, handler);
        return go;
    }
};

}  // namespace engine
