#include "engine/ui/ui_system.h"

#include <algorithm>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/component_index.h"
#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera_bridge.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/component_kinds.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_screen.h"

namespace engine {

namespace {

using detail::KindsOf;

// Root canvases on objects active in the hierarchy, from the application's list of canvases
// (searching the components for a handful of canvases each frame was most of a frame's UI time),
// in the scenes' order (load order, hierarchy order), which costs a look at every root of the
// scenes. The layout takes the list as it is: no two of these trees share an element.
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> out;
    if (!Application::Current()) return out;
    auto* list = detail::CanvasList::Find();
    if (!list) return out;
    const std::vector<Canvas*>& roots = list->Roots();
    std::vector<Component*> found(roots.begin(), roots.end());
    detail::ComponentIndex::KeepInSceneOrder(found, true, false);
    for (Component* c : found) out.push_back(static_cast<Canvas*>(c));
    return out;
}

void Fit(GameObject& go) {
    for (auto& c : go.components())
        if ((KindsOf(*c) & detail::kContentSizeFitter) && c->isActiveAndEnabled())
            static_cast<ContentSizeFitter*>(c.get())->Fit();
}

void SetLayouts(GameObject& go) {
    for (auto& c : go.components())
        if ((KindsOf(*c) & detail::kLayoutGroup) && c->isActiveAndEnabled())
            static_cast<LayoutGroup*>(c.get())->SetLayout();
}

constexpr uint32_t kSizers = detail::kContentSizeFitter | detail::kLayoutGroup;

// An object active in the hierarchy, in walk order, with the sizers enabled on it; `end` is the
// index past its subtree.
struct SizedNode {
    GameObject* go;
    uint32_t kinds;
    size_t end;
};

void CollectActive(GameObject& go, std::vector<SizedNode>& out) {
    if (!go.activeInHierarchy()) return;
    uint32_t kinds = 0;
    for (auto& c : go.components()) {
        const uint32_t k = KindsOf(*c) & kSizers;
        if (k && c->isActiveAndEnabled()) kinds |= k;
    }
    const size_t at = out.size();
    out.push_back({&go, kinds, 0});
    for (size_t i = 0; i < go.ChildCount(); ++i) CollectActive(*go.Child(i), out);
    out[at].end = out.size();
}

// Fitters from the bottom up, then from the top down each object's groups, a child sized by its
// content fitted again once the group above has placed it (it keeps that size whatever the group
// gave it). The tree is looked at once; sizing changes sizes, never what is active.
void FitAndArrange(GameObject& top, std::vector<SizedNode>& nodes) {
    nodes.clear();
    CollectActive(top, nodes);
    std::vector<size_t> open;
    for (size_t i = 0; i < nodes.size(); ++i) {
        while (!open.empty() && nodes[open.back()].end <= i) {
            Fit(*nodes[open.back()].go);
            open.pop_back();
        }
        if (nodes[i].kinds & detail::kContentSizeFitter) open.push_back(i);
    }
    for (; !open.empty(); open.pop_back()) Fit(*nodes[open.back()].go);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0 && (nodes[i].kinds & detail::kContentSizeFitter)) Fit(*nodes[i].go);
        if (nodes[i].kinds & detail::kLayoutGroup) SetLayouts(*nodes[i].go);
    }
}

// Objects holding an enabled fitter or group, active in the hierarchy: most frames of a level
// have none, and then the canvases' trees need no look for them.
std::vector<const GameObject*> SizedObjects() {
    // The exact types that are fitters or groups, each worked out once from one of its
    // components; a type whose components are all gone is asked about again later.
    static std::vector<size_t> sizerTypes, undecided;
    static size_t typesSeen = 0;
    for (const size_t count = detail::ComponentIndex::TypeCount(); typesSeen < count; ++typesSeen)
        undecided.push_back(typesSeen);
    std::erase_if(undecided, [](size_t i) {
        const auto& list = detail::ComponentIndex::OfType(i);
        if (list.empty()) return false;
        if (KindsOf(*list.front()) & kSizers) sizerTypes.push_back(i);
        return true;
    });
    std::vector<const GameObject*> out;
    for (size_t i : sizerTypes)
        for (Component* c : detail::ComponentIndex::OfType(i))
            if (c->IsAlive() && c->isActiveAndEnabled() && c->gameObject()) out.push_back(c->gameObject());
    return out;
}

bool HoldsAny(const GameObject& top, const std::vector<const GameObject*>& objects) {
    for (const GameObject* go : objects)
        for (const GameObject* p = go; p; p = p->ParentObject())
            if (p == &top) return true;
    return false;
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
    int depth;  // in the batch while walking, then in the whole draw order
};

struct Batch {
    int order;
    int renderClass;  // 0: camera and world canvases, 1: overlay, drawn last
    std::vector<Entry> entries;
    int drawn = 0;  // entries, with those a raycast walk leaves out
};

struct Walker {
    std::vector<Batch> batches;
    std::vector<ClipNode> clips;
    const Component* camera = nullptr;
    // Only the graphics a ray can hit: a pointer event looks for nothing else.
    bool raycastOnly = false;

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

        for (auto& c : go.components()) {
            if (!(KindsOf(*c) & detail::kGraphic) || !c->isActiveAndEnabled()) continue;
            auto* g = static_cast<Graphic*>(c.get());
            Batch& b = batches[batch];
            const int depth = b.drawn++;
            if (raycastOnly && !(g->raycastTarget() && in.raycaster && in.group.blocksRaycasts)) continue;
            b.entries.push_back(
                {g, in.owner, sorting, camera, in.raycaster, in.group, in.clip, !hideOwnGraphic, depth});
        }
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

DrawOrder BuildOrder(bool raycastOnly = false) {
    Walker w;
    w.raycastOnly = raycastOnly;
    for (Canvas* root : RootCanvases()) {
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
    int drawn = 0;
    for (auto& b : w.batches) {
        for (Entry& e : b.entries) e.depth += drawn;
        drawn += b.drawn;
        out.entries.insert(out.entries.end(), b.entries.begin(), b.entries.end());
    }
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
    std::vector<SizedNode> nodes;
    FitAndArrange(*rect.gameObject(), nodes);
    rect.SyncTree();
}

void UISystem::UpdateLayout() {
    if (!Application::Current()) return;
    auto* list = detail::CanvasList::Find();
    if (!list) return;
    // The marks of moved elements tell where to look when the elements are the ones the last pass
    // placed: no object put under a parent and no RectTransform made or removed since.
    const uint64_t pass = ++list->passes;
    const uint64_t attached = detail::Core::Get().attached, rects = RectTransform::madeOrRemoved();
    const bool sameElements = attached == list->attachedSeen && rects == list->rectsSeen;
    list->attachedSeen = attached;
    list->rectsSeen = rects;

    const std::vector<const GameObject*> sized = SizedObjects();
    const Vector2 screen = UIScreen::size();
    std::vector<SizedNode> nodes;
    // Sizing and placing make and remove nothing: the canvases stay alive during the pass.
    const std::vector<Canvas*> roots = list->Roots();
    // A screen-space overlay canvas that the last pass found in place, with nothing of it moved
    // since, is in place: the placement's reads and compares are most of a pass of a still HUD.
    auto place = [&](Canvas& c) {
        if (c.renderMode_ != RenderMode::ScreenSpaceOverlay || c.listSlot_ < 0) {
            c.PlaceAsRoot(screen);
            return;
        }
        detail::CanvasList::Placement& last = list->PlacementAt(c.listSlot_);
        const float scale = c.OwnScaleFactor(screen);
        RectTransform* rt = c.rectTransform();
        const Vector2 size = screen / scale;
        const bool rectInPlace = rt->pivot() == Vector2(0.5f, 0.5f) && rt->anchorMin() == Vector2(0, 0) &&
                                 rt->anchorMax() == Vector2(0, 0) && rt->sizeDelta() == size &&
                                 !rt->parentRect();
        Transform* t = c.transform();
        if (rectInPlace && last.pose != 0 && last.pose == t->poseVersion() && last.width == screen.x &&
            last.height == screen.y && last.scale == scale)
            return;
        const uint32_t before = t->ReadPoseVersion();
        c.PlaceAsRoot(screen);
        const uint32_t after = t->ReadPoseVersion();
        // Kept only when this placement changed nothing, so that a skip stands for exactly that.
        last = {screen.x, screen.y, scale, rectInPlace && after == before ? after : 0u};
    };
    for (Canvas* c : roots) {
        // The layout's own sync of the tree, after the fitters and groups, places what is below.
        place(*c);
        RectTransform* rect = c->rectTransform();
        if (HoldsAny(*c->gameObject(), sized)) FitAndArrange(*c->gameObject(), nodes);
        // A tree the last pass left out (a canvas woken, activated or newly a root) is looked at
        // whole: what was put in it meanwhile was never placed, so no mark tells of it.
        const bool byMarks = sameElements && c->laidOutPass_ + 1 == pass;
        c->laidOutPass_ = pass;
        rect->SyncMoved(byMarks);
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

namespace {

// Top first; with `topOnly`, the top one alone.
std::vector<RaycastResult> Raycast(const DrawOrder& order, Vector2 screenPoint, bool topOnly) {
    std::vector<RaycastResult> out;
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
        r.depth = e.depth;
        out.push_back(std::move(r));
        if (topOnly) break;
    }
    return out;
}

}  // namespace

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screenPoint) {
    return Raycast(BuildOrder(true), screenPoint, false);
}

RaycastResult UISystem::RaycastTop(Vector2 screenPoint) {
    auto top = Raycast(BuildOrder(true), screenPoint, true);
    return top.empty() ? RaycastResult{} : top.front();
}

std::vector<RaycastResult> UISystem::RaycastTopEach(const std::vector<Vector2>& screenPoints) {
    std::vector<RaycastResult> out;
    if (screenPoints.empty()) return out;
    const DrawOrder order = BuildOrder(true);
    for (const Vector2& p : screenPoints) {
        auto top = Raycast(order, p, true);
        out.push_back(top.empty() ? RaycastResult{} : top.front());
    }
    return out;
}

}  // namespace engine
