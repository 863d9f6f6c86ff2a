#include "engine/ui/ui_system.h"

#include <algorithm>
#include <limits>

#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera_bridge.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {

void FindRootCanvases(GameObject& go, std::vector<Ref<Canvas>>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.GetComponent<Canvas>()) {
        out.emplace_back(c);
        return;  // canvases below belong to this one's tree
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) FindRootCanvases(*go.Child(i), out);
}

std::vector<Ref<Canvas>> RootCanvases() {
    std::vector<Ref<Canvas>> out;
    if (!Application::Current()) return out;
    for (auto& scene : detail::Core::Get().scenes)
        for (auto& root : scene->roots) FindRootCanvases(*root, out);
    return out;
}

void FitPostOrder(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (size_t i = 0; i < go.ChildCount(); ++i) FitPostOrder(*go.Child(i));
    for (auto* f : go.GetComponents<ContentSizeFitter>())
        if (f->isActiveAndEnabled()) f->Fit();
}

void Arrange(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (auto* g : go.GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) g->SetLayout();
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        GameObject& child = *go.Child(i);
        // A child sized by its content keeps that size whatever the group above gave it.
        if (child.activeInHierarchy())
            for (auto* f : child.GetComponents<ContentSizeFitter>())
                if (f->isActiveAndEnabled()) f->Fit();
        Arrange(child);
    }
}

struct Entry {
    Graphic* graphic;
    Canvas* owner;
};

struct Batch {
    Canvas* sorting;
    int order;
    int renderClass;  // 0: camera and world canvases, 1: overlay, drawn last
    std::vector<Entry> entries;
};

void Walk(GameObject& go, Canvas* owner, size_t batch, bool start, int renderClass, std::vector<Batch>& batches) {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.GetComponent<Canvas>()) {
        // A disabled canvas hides its whole subtree.
        if (!c->isActiveAndEnabled()) return;
        owner = c;
        if (!start && c->overrideSorting()) {
            batches.push_back({c, c->sortingOrder(), renderClass, {}});
            batch = batches.size() - 1;
        }
    }
    for (auto* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) batches[batch].entries.push_back({g, owner});
    for (size_t i = 0; i < go.ChildCount(); ++i) Walk(*go.Child(i), owner, batch, false, renderClass, batches);
}

std::vector<Entry> DrawOrder() {
    std::vector<Batch> batches;
    for (auto& ref : RootCanvases()) {
        Canvas* root = ref.get();
        if (!root) continue;
        const int cls = root->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        batches.push_back({root, root->sortingOrder(), cls, {}});
        Walk(*root->gameObject(), root, batches.size() - 1, true, cls, batches);
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.renderClass != b.renderClass) return a.renderClass < b.renderClass;
        return a.order < b.order;
    });
    std::vector<Entry> out;
    for (auto& b : batches) out.insert(out.end(), b.entries.begin(), b.entries.end());
    return out;
}

bool HasRaycaster(const Canvas& canvas) {
    for (auto* r : canvas.gameObject()->GetComponents<GraphicRaycaster>())
        if (r->isActiveAndEnabled()) return true;
    return false;
}

bool Clips(const GameObject& go) {
    const auto* mask = go.GetComponent<Mask>();
    const auto* rectMask = go.GetComponent<RectMask2D>();
    return (mask && mask->isActiveAndEnabled()) || (rectMask && rectMask->isActiveAndEnabled());
}

Rect ScreenBounds(RectTransform& rt, const Component* camera) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3& c : rt.GetWorldCorners()) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace

void UISystem::LayoutSubtree(RectTransform& rect) {
    FitPostOrder(*rect.gameObject());
    Arrange(*rect.gameObject());
    rect.SyncTree();
}

void UISystem::UpdateLayout() {
    for (auto& ref : RootCanvases()) {
        Canvas* c = ref.get();
        if (!c) continue;
        c->UpdateRootPlacement();
        LayoutSubtree(*c->rectTransform());
    }
}

std::vector<UIDrawItem> UISystem::BuildDrawList() {
    UpdateLayout();
    const CanvasCameraBridge* bridge = CanvasCameraBridge::Current();
    std::vector<UIDrawItem> out;
    for (const Entry& e : DrawOrder()) {
        UIDrawItem item;
        item.graphic = e.graphic;
        item.canvas = e.owner;
        Canvas* sorting = e.owner->sortingCanvas();
        item.sortingCanvas = sorting;
        item.sortingOrder = sorting->sortingOrder();
        const Component* camera = e.owner->eventCamera();
        item.screenSpace = !(bridge && camera);
        item.corners = e.graphic->rectTransform()->GetWorldCorners();
        const auto group = CanvasGroup::Of(*e.graphic->gameObject());
        item.color = e.graphic->color();
        item.color.a *= e.graphic->rendererAlpha() * group.alpha;
        const auto* ownMask = e.graphic->GetComponent<Mask>();
        item.visible = !(ownMask && ownMask->isActiveAndEnabled() && !ownMask->showMaskGraphic());
        item.raycastable = e.graphic->raycastTarget() && group.blocksRaycasts && HasRaycaster(*e.owner);
        for (GameObject* go = e.graphic->gameObject()->ParentObject(); go; go = go->ParentObject()) {
            if (!Clips(*go)) continue;
            auto* rt = go->GetComponent<RectTransform>();
            if (!rt) continue;
            const Rect bounds = ScreenBounds(*rt, camera);
            item.clipRect = item.clipped ? item.clipRect.Intersection(bounds) : bounds;
            item.clipped = true;
        }
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    auto order = DrawOrder();
    for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i) {
        const Entry& e = order[static_cast<size_t>(i)];
        Graphic* g = e.graphic;
        if (!g->raycastTarget() || !HasRaycaster(*e.owner)) continue;
        if (!CanvasGroup::Of(*g->gameObject()).blocksRaycasts) continue;
        if (!g->Raycast(screenPoint, e.owner->eventCamera())) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.screenPosition = screenPoint;
        r.sortingOrder = e.owner->sortingCanvas()->sortingOrder();
        r.depth = i;
        out.push_back(std::move(r));
    }
    return out;
}

RaycastResult UISystem::RaycastTop(Vector2 screenPoint) {
    auto all = RaycastAll(screenPoint);
    return all.empty() ? RaycastResult{} : all.front();
}

}  // namespace engine
