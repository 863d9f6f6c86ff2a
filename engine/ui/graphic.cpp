/*
 * Exposes a graphic's data fields and answers hit tests, using its own rectangle and those of the
 * masks above it. The transform and canvas are looked up on each call, not stored, so there is no
 * pointer to refresh when the object moves in the tree.
 */
#include "engine/ui/graphic.h"

#include "engine/assets/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

void Graphic::Reflect(Fields& f) {
    f("color", color_);
    f("raycastTarget", raycastTarget_);
    f.Method("SetColor", &Graphic::SetColor);
    f.Method("SetRaycastTarget", &Graphic::SetRaycastTarget);
}

void Graphic::Awake() {
    rectTransform();
}

RectTransform* Graphic::rectTransform() {
    return RectTransform::Of(*gameObject());
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(*gameObject());
}

bool Graphic::Raycast(Vector2 screenPoint, const Component* eventCamera) {
    if (!RectTransformUtility::RectangleContainsScreenPoint(*rectTransform(), screenPoint, eventCamera))
        return false;
    // Starts at the parent, so a mask on this same object does not clip its own graphic. The walk
    // goes on to the root, since one enabled mask that misses the point is enough to reject it.
    for (GameObject* go = gameObject()->ParentObject(); go; go = go->ParentObject()) {
        const auto* mask = go->GetComponent<Mask>();
        const auto* rectMask = go->GetComponent<RectMask2D>();
        const bool clips =
            (mask && mask->isActiveAndEnabled()) || (rectMask && rectMask->isActiveAndEnabled());
        if (!clips) continue;
        // A mask without a RectTransform has no rectangle to test and clips nothing.
        if (auto* rt = go->GetComponent<RectTransform>())
            if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera))
                return false;
    }
    return true;
}

}  // namespace engine
