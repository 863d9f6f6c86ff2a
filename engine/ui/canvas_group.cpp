/*
 * Registers a group's settings and combines the groups that affect an object by walking from it up
 * through its parents.
 */
#include "engine/ui/canvas_group.h"

#include "engine/assets/fields.h"

namespace engine {

void CanvasGroup::Reflect(Fields& f) {
    f("alpha", alpha_);
    f("interactable", interactable_);
    f("blocksRaycasts", blocksRaycasts_);
    f("ignoreParentGroups", ignoreParentGroups_);
    f.Method("SetAlpha", &CanvasGroup::SetAlpha);
    f.Method("SetInteractable", &CanvasGroup::SetInteractable);
    f.Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

CanvasGroup::Effect CanvasGroup::Of(const GameObject& object) {
    Effect e;
    for (const GameObject* go = &object; go; go = go->ParentObject()) {
        bool stop = false;
        for (auto* g : go->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            // The accessor clamps, which matters because Reflect exposes the raw field; two groups
            // at 0.5 combine to 0.25.
            e.alpha *= g->alpha();
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        // Tested after the object's groups are all combined, so ignoreParentGroups cuts off the
        // objects above but not other groups beside it.
        if (stop) break;
    }
    return e;
}

}  // namespace engine
