#include "engine/ui/canvas_group.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Of(const GameObject& object) {
    Effect e;
    for (const GameObject* go = &object; go; go = go->ParentObject()) {
        bool stop = false;
        for (auto* g : go->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace engine
