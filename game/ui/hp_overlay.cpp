#include "game/ui/hp_overlay.h"

#include <utility>

#include "engine/assets/field_context.h"
#include "engine/core/format.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/flow/eye.h"

namespace Orvik::UI {

void HPOverlay::Container::Reflect(engine::Fields& f) {
    f("_key", _key);
    f("_prefab", _prefab);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx, at = ctx->Path()] {
            if (!_prefab) ctx->FailAt(at, engine::Format("the container of {0} has no template", _key));
            if (!_prefab->GetComponent<IWorldUI>())
                ctx->FailAt(at, engine::Format("the template of {0} carries no bar or counter", _key));
        });
}

engine::Canvas* HPOverlay::RootCanvas() {
    if (!rootCanvas_)
        if (engine::Canvas* own = engine::Canvas::Of(*gameObject())) rootCanvas_ = own->rootCanvas();
    return rootCanvas_.get();
}

namespace {

// The overlay whose elements are being stepped, placed once for all of them (elements move
// themselves, never the overlay), and its rectangle.
struct Stepping {
    const HPOverlay* overlay = nullptr;
    engine::RectTransform* rect = nullptr;
} stepping;

}  // namespace

bool HPOverlay::LocalPoint(engine::Camera* camera, engine::Vector3 world, engine::Vector2& local) {
    if (!camera) return false;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    engine::Canvas* root = RootCanvas();
    const engine::Component* eye = root ? root->eventCamera() : nullptr;
    if (stepping.overlay == this)
        return engine::RectTransformUtility::ScreenPointToLocalPointInSyncedRectangle(
            *stepping.rect, {screen.x, screen.y}, eye, local);
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *engine::RectTransform::Of(*gameObject()), {screen.x, screen.y}, eye, local);
}

void HPOverlay::LateUpdate() {
    RootCanvas();
    engine::Camera* camera = Eye::Instance()->Camera();
    engine::RectTransform* rect = engine::RectTransform::Of(*gameObject());
    if (rect) rect->Sync();
    // Cleared however the walk ends: a throwing element must not leave later calls unsynced.
    struct Scope {
        explicit Scope(Stepping now) : before(std::exchange(stepping, now)) {}
        ~Scope() { stepping = before; }
        Stepping before;
    } scope({rect ? this : nullptr, rect});
    // A copy: an element's step may add or remove elements.
    const std::vector<engine::Ref<IWorldUI>> elements = _elements;
    for (const auto& ref : elements)
        if (IWorldUI* element = ref.get()) element->Process(camera, *this);
}

}  // namespace Orvik::UI
