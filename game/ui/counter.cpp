#include "game/ui/counter.h"

#include <charconv>
#include <string>

#include "engine/core/transform.h"
#include "engine/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/flow/eye.h"

namespace Orvik::UI {

void Counter::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("order", order);
    f("icon", icon);
    f("text", text);
    f("counterT", counterT);
}

void Counter::SetValue(int v) {
    if (engine::Text* label = text.get()) label->SetText(std::to_string(v));
}

int Counter::Value() const {
    const engine::Text* label = text.get();
    if (!label) return 0;
    const std::string& shown = label->text();
    int value = 0;
    auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return error == std::errc() && end == shown.data() + shown.size() ? value : 0;
}

void Counter::Follow(PlayerPrefsData<int>& saved) {
    SetValue(saved.Value());
    followed_ = saved.OnChange.Subscribe([this](const int& v) { SetValue(v); });
}

engine::Vector3 Counter::WorldPointUnder(engine::Ref<engine::Canvas>& rootCanvas) {
    engine::Transform* rect = counterT ? counterT->transform() : transform();
    if (!rootCanvas)
        if (auto* canvas = GetComponentInParent<engine::Canvas>(true)) rootCanvas = canvas->rootCanvas();
    const engine::Component* uiCamera = rootCanvas ? rootCanvas->eventCamera() : nullptr;
    const engine::Vector2 screen =
        engine::RectTransformUtility::WorldToScreenPoint(uiCamera, rect->position());
    engine::Camera* camera = Eye::Instance()->Camera();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return rect->position();
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    float enter = 0;
    // Whether the ray meets the plane is not asked: the distance serves either way.
    engine::Plane(engine::Vector3Back, engine::Vector3Zero).Raycast(ray, enter);
    return ray.GetPoint(enter - 2);
}

}  // namespace Orvik::UI
