/*
 * Stateless helpers that put a null check before an engine call, so callers can pass the pointer
 * of an unset reference straight on; the coin helper reads its scaling from the database instead.
 */
#include "game/ui/result_screen_tools.h"

#include <cmath>
#include <utility>

#include "engine/tween/transform_tweens.h"
#include "game/data/db.h"

namespace Orvik::UI::ResultScreenTools {

engine::Graphic* GraphicOf(engine::Button* button) {
    return button ? button->targetGraphic().get() : nullptr;
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) return;
    engine::Color c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}

void SetInteractable(engine::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}

void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void SetScale(engine::Button* button, float scale) {
    if (button) button->transform()->SetLocalScale({scale, scale, scale});
}

void ShrinkButton(engine::Button* button, std::function<void()> then) {
    // Without a button `then` is never called, so a step that must happen cannot depend on it.
    if (!button) return;
    engine::Tween shrink = engine::TransformTweens::Scale(button->transform(), 0, 0.2f).SetUpdate(true);
    if (then) shrink.OnComplete(std::move(then));
}

int GamePlusScaled(int value, int gamePlus) {
    // Below 1 the database is not touched. Above that, a calculated 12.9 gives 12.
    if (gamePlus < 1) return value;
    return static_cast<int>(std::trunc(Orvik::Data::DB::Instance()->gamePlus()->winCoinsReward.CalculateValue(
        static_cast<float>(value), gamePlus)));
}

}  // namespace Orvik::UI::ResultScreenTools
