#include "engine/ui/ui_system.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/core/core.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera_bridge.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/component_kinds.h"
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

using detail::KindsOf;

// The active canvases with no canvas above them, in the order a walk down the loaded scenes meets
// them. Found from the canvases that exist rather than by that walk: a level's world holds
// thousands of objects and only the UI holds canvases.
std::vector<Ref<Canvas>> RootCanvases() {
    std::vector<Ref<Canvas>> out;
    if (!Application::Current()) return out;
    struct Found {
        std::vector<size_t> path;  // scene, root, then sibling indices down to the canvas
        Canvas* canvas;
    };
    std::vector<Found> found;
    std::unordered_map<const GameObject*, std::pair<size_t, size_t>> roots;
    for (Canvas* canvas : Canvas::All()) {
        GameObject* go = canvas->gameObject();
        if (!go || !canvas->IsAlive() || !go->activeInHierarchy() || canvas->parentCanvas()) continue;
        if (roots.empty()) {
            const auto& scenes = detail::Core::Get().scenes;
            for (size_t s = 0; s < scenes.size(); ++s)
                for (size_t r = 0; r < scenes[s]->roots.size(); ++r)
                    roots.emplace(scenes[s]->roots[r].get(), std::pair{s, r});
        }
        Found f{{}, canvas};
        const GameObject* top = go;
        for (; top->ParentObject(); top = top->ParentObject())
            f.path.push_back(static_cast<size_t>(top->transform()->GetSiblingIndex()));
        const auto root = roots.find(top);
        if (root == roots.end()) continue;  // a template's, not in a loaded scene
        f.path.push_back(root->second.second);
        f.path.push_back(root->second.first);
        std::reverse(f.path.begin(), f.path.end());
        found.push_back(std::move(f));
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.path < b.path; });
    out.reserve(found.size());
    for (const Found& f : found) out.emplace_back(f.canvas);
    return out;
}

void Fit(GameObject& go) {
    for (auto& c : go.components())
        if ((KindsOf(*c) & detail::kContentSizeFitter) && c->isActiveAndEnabled())
            static_cast<ContentSizeFitter*>(c.get())->Fit();
}

void FitPostOrder(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (size_t i = 0; i < go.ChildCount(); ++i) FitPostOrder(*go.Child(i));
    Fit(go);
}

void Arrange(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components())
        if ((KindsOf(*c) & detail::kLayoutGroup) && c->isActiveAndEnabled())
            static_cast<LayoutGroup*>(c.get())->SetLayout();
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        GameObject& child = *go.Child(i);
        // A child sized by its content keeps that size whatever the group above gave it.
        if (child.activeInHierarchy()) Fit(child);
        Arrange(child);
    }
}

// What a graphic inherits from the objects above it, gathered in one walk down the tree.
struct Inherited {
    Canvas* owner = nullptr;
    bool raycaster = false;
    CanvasGroup::Effect group;
    int clip = -1;  // innermost mask above, in the clip list
};

struct ClipNode {
    RectTransform* rect;
    int parent;
};

struct Entry {
    Graphic* graphic;
    Canvas* owner;
    Canvas* sorting;
    const Component* camera;
    bool raycaster;
    CanvasGroup::Effect group;
    int clip;
    bool visible;
};

struct Batch {
    int order;
    int renderClass;  // 0: camera and world canvases, 1: overlay, drawn last
    std::vector<Entry> entries;
};

struct Walker {
    std::vector<Batch> batches;
    std::vector<ClipNode> clips;
    const Component* camera = nullptr;

    void Walk(GameObject& go, Inherited in, Canvas* sorting, size_t batch, bool start) {
        if (!go.activeInHierarchy()) return;
        Canvas* canvas = nullptr;
        bool raycaster = false, resetGroups = false, clips = false, hideOwnGraphic = false;
        RectTransform* rect = nullptr;
        CanvasGroup::Effect mine;
        for (auto& c : go.components()) {
            const uint32_t k = KindsOf(*c);
            if (!k) continue;
            if ((k & detail::kCanvas) && !canvas) canvas = static_cast<Canvas*>(c.get());
            if ((k & detail::kRectTransform) && !rect) rect = static_cast<RectTransform*>(c.get());
            if (!c->isActiveAndEnabled()) continue;
            if (k & detail::kGraphicRaycaster) raycaster = true;
            if (k & detail::kCanvasGroup) {
                auto* g = static_cast<CanvasGroup*>(c.get());
                mine.alpha *= g->alpha();
                mine.interactable = mine.interactable && g->interactable();
                mine.blocksRaycasts = mine.blocksRaycasts && g->blocksRaycasts();
                resetGroups = resetGroups || g->ignoreParentGroups();
            }
            if (k & (detail::kMask | detail::kRectMask2D)) clips = true;
            if ((k & detail::kMask) && !static_cast<Mask*>(c.get())->showMaskGraphic()) hideOwnGraphic = true;
        }
        if (canvas) {
            // A disabled canvas hides its whole subtree.
            if (!canvas->isActiveAndEnabled()) return;
            in.owner = canvas;
            in.raycaster = raycaster;
            if (!start && canvas->overrideSorting()) {
                batches.push_back({canvas->sortingOrder(), batches[batch].renderClass, {}});
                batch = batches.size() - 1;
                sorting = canvas;
            }
        }
        if (resetGroups) in.group = CanvasGroup::Effect{};
        in.group.alpha *= mine.alpha;
        in.group.interactable = in.group.interactable && mine.interactable;
        in.group.blocksRaycasts = in.group.blocksRaycasts && mine.blocksRaycasts;

        for (auto& c : go.components())
            if ((KindsOf(*c) & detail::kGraphic) && c->isActiveAndEnabled())
                batches[batch].entries.push_back({static_cast<Graphic*>(c.get()), in.owner, sorting, camera,
                                                  in.raycaster, in.group, in.clip, !hideOwnGraphic});
        // A mask clips what is below it, not its own graphic.
        if (clips && rect) PushClip(rect, in);
        for (size_t i = 0; i < go.ChildCount(); ++i) Walk(*go.Child(i), in, sorting, batch, false);
    }

    void PushClip(RectTransform* rect, Inherited& in) {
        clips.push_back({rect, in.clip});
        in.clip = static_cast<int>(clips.size()) - 1;
    }
};

// Every drawn graphic with what it inherits, bottom to top.
struct DrawOrder {
    std::vector<Entry> entries;
    std::vector<ClipNode> clips;
};

DrawOrder BuildOrder() {
    Walker w;
    for (auto& ref : RootCanvases()) {
        Canvas* root = ref.get();
        if (!root) continue;
        const int cls = root->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        w.batches.push_back({root->sortingOrder(), cls, {}});
        w.camera = root->eventCamera();
        w.Walk(*root->gameObject(), Inherited{}, root, w.batches.size() - 1, true);
    }
    std::stable_sort(w.batches.begin(), w.batches.end(), [](const Batch& a, const Batch& b) {
        if (a.renderClass != b.renderClass) return a.renderClass < b.renderClass;
        return a.order < b.order;
    });
    DrawOrder out;
    for (auto& b : w.batches) out.entries.insert(out.entries.end(), b.entries.begin(), b.entries.end());
    out.clips = std::move(w.clips);
    return out;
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
    const DrawOrder order = BuildOrder();
    std::vector<Rect> clipBounds(order.clips.size());
    std::vector<bool> clipKnown(order.clips.size(), false);
    std::vector<UIDrawItem> out;
    out.reserve(order.entries.size());
    for (const Entry& e : order.entries) {
        UIDrawItem item;
        item.graphic = e.graphic;
        item.canvas = e.owner;
        item.sortingCanvas = e.sorting;
        item.sortingOrder = e.sorting->sortingOrder();
        item.screenSpace = !(bridge && e.camera);
        item.corners = e.graphic->rectTransform()->GetWorldCorners();
        item.color = e.graphic->color();
        item.color.a *= e.graphic->rendererAlpha() * e.group.alpha;
        item.visible = e.visible;
        item.raycastable = e.graphic->raycastTarget() && e.group.blocksRaycasts && e.raycaster;
        for (int c = e.clip; c >= 0; c = order.clips[static_cast<size_t>(c)].parent) {
            const size_t i = static_cast<size_t>(c);
            if (!clipKnown[i]) {
                clipBounds[i] = ScreenBounds(*order.clips[i].rect, e.camera);
                clipKnown[i] = true;
            }
            item.clipRect = item.clipped ? item.clipRect.Intersection(clipBounds[i]) : clipBounds[i];
            item.clipped = true;
        }
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    const DrawOrder order = BuildOrder();
    for (int i = static_cast<int>(order.entries.size()) - 1; i >= 0; --i) {
        const Entry& e = order.entries[static_cast<size_t>(i)];
        Graphic* g = e.graphic;
        if (!g->raycastTarget() || !e.raycaster || !e.group.blocksRaycasts) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(*g->rectTransform(), screenPoint, e.camera))
            continue;
        bool clipped = false;
        for (int c = e.clip; c >= 0 && !clipped; c = order.clips[static_cast<size_t>(c)].parent)
            clipped = !RectTransformUtility::RectangleContainsScreenPoint(
                *order.clips[static_cast<size_t>(c)].rect, screenPoint, e.camera);
        if (clipped) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.screenPosition = screenPoint;
        r.sortingOrder = e.sorting->sortingOrder();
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
