/*
 * Places root canvases on the screen and answers questions about the canvas tree by walking up the
 * parent objects. Awake enters the canvas in the CanvasList, and OnDestroy or the destructor takes
 * it out. PlaceAsRoot derives the rectangle from the screen size and scale factor, then poses the
 * transform in pixels or where the camera bridge puts it. Parent canvases are looked up afresh on
 * each call, so the answers follow re-parenting.
 */
#include "engine/ui/canvas.h"

#include "engine/assets/fields.h"
#include "engine/ui/canvas_camera_bridge.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/component_kinds.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"

namespace engine {

Canvas::Canvas() {
    receivesFrameCallbacks_ = false;
}

void Canvas::Reflect(Fields& f) {
    f("renderMode", renderMode_);
    f("overrideSorting", overrideSorting_);
    f("sortingOrder", sortingOrder_);
    f("worldCamera", worldCamera_);
    f("planeDistance", planeDistance_);
}

Canvas::~Canvas() {
    // Find, unlike Get, does not throw when there is no application left. After OnDestroy the slot
    // is already -1, so a second Remove erases nothing.
    if (auto* list = detail::CanvasList::Find()) list->Remove(listSlot_);
}

void Canvas::Awake() {
    detail::CanvasList::Get().Add(*this, listSlot_);
    // Called for its side effect: a world-space or nested canvas needs its RectTransform too, and
    // UpdateRootPlacement returns early for those.
    rectTransform();
    // Code that wakes with the canvas reads the screen-sized rectangle, not a default one.
    UpdateRootPlacement();
}

void Canvas::OnDestroy() {
    if (auto* list = detail::CanvasList::Find()) list->Remove(listSlot_);
}

Component* Canvas::eventCamera() const {
    Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera_.get();
}

Canvas* Canvas::parentCanvas() const {
    // The walk begins at the parent object, so a second canvas on the same object does not count
    // as a parent.
    for (GameObject* go = gameObject()->ParentObject(); go; go = go->ParentObject())
        if (auto* c = detail::FindKind<Canvas>(*go, detail::kCanvas)) return c;
    return nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return c;
}

Canvas* Canvas::sortingCanvas() {
    Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no parent; a root therefore ends up with
    // itself whatever its flag says.
    while (!c->overrideSorting_) {
        Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c;
}

float Canvas::scaleFactor() {
    return rootCanvas()->OwnScaleFactor(UIScreen::size());
}

float Canvas::OwnScaleFactor(Vector2 screen) const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    auto* scaler = detail::FindKind<CanvasScaler>(*gameObject(), detail::kCanvasScaler);
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ComputeScale(screen);
}

Rect Canvas::pixelRect() {
    return Rect(Vector2(0, 0), UIScreen::size());
}

bool Canvas::isDrawn() const {
    for (const Canvas* c = this; c; c = c->parentCanvas())
        if (!c->isActiveAndEnabled()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() {
    // The cached reference is looked up again whenever it comes back null.
    if (RectTransform* r = rect_.get()) return r;
    RectTransform* r = RectTransform::Of(*gameObject());
    rect_ = r;
    return r;
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* go = &object; go; go = go->ParentObject())
        if (auto* c = detail::FindKind<Canvas>(*go, detail::kCanvas)) return c;
    return nullptr;
}

void Canvas::UpdateRootPlacement(bool syncTree) {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    PlaceAsRoot(UIScreen::size());
    if (syncTree) rectTransform()->SyncTree();
}

void Canvas::PlaceAsRoot(Vector2 screen) {
    if (renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    const float scale = OwnScaleFactor(screen);
    // With both anchors on one point, sizeDelta is the whole size: a 1920x1080 screen at scale 1.5
    // gives 1280x720 units. The centred pivot is why the position below is half the screen.
    const Vector2 pivot(0.5f, 0.5f), anchor(0, 0), size = screen / scale;
    // Each setter first adopts a foreign write of the position, which the layout's own sync
    // does as well; with no rectangle above, the adopted position is exactly the one written.
    if (rt->pivot() != pivot || rt->anchorMin() != anchor || rt->anchorMax() != anchor ||
        rt->sizeDelta() != size || rt->parentRect()) {
        rt->SetPivot(pivot);
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
    }

    Vector3 position(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
    Quaternion rotation(1, 0, 0, 0);
    float worldScale = scale;
    // Without a bridge or a camera, or when PlaceCanvas returns false, the pixel placement above
    // stands; p, q and s are read only on success.
    if (renderMode_ == RenderMode::ScreenSpaceCamera) {
        const CanvasCameraBridge* bridge = CanvasCameraBridge::Current();
        Component* camera = worldCamera_.get();
        Vector3 p;
        Quaternion q;
        float s;
        if (bridge && camera && bridge->PlaceCanvas(*camera, planeDistance_, scale, p, q, s)) {
            position = p;
            rotation = q;
            worldScale = s;
        }
    }
    Transform* t = transform();
    if (t->position() != position) t->SetPosition(position);
    if (t->rotation() != rotation) t->SetRotation(rotation);
    // Cancels the parent's scale so that the canvas reaches worldScale in the world: 1.5 under a
    // parent scaled by 2 needs a local 0.75. An axis where the parent is zero keeps the undivided
    // value instead of becoming infinite.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1, 1, 1);
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    const Vector3 local(divide(worldScale, parentScale.x), divide(worldScale, parentScale.y),
                        divide(worldScale, parentScale.z));
    if (t->localScale() != local) t->SetLocalScale(local);
}

}  // namespace engine
