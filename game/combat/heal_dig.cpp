/*
 * Drives a pooled heal number from a single clock. Setup zeroes the clock and records where the
 * label stands, Evaluate poses offset, alpha and scale from it before moving it on, and Ended
 * compares it with the lifetime, after which ReturnToPool detaches the object.
 */
#include "game/combat/heal_dig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/ui/rect_transform.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"

namespace Orvik::FX {

namespace {

float GameDeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

float Between(const engine::Vector2& fromTo, float t) {
    return fromTo.x + (fromTo.y - fromTo.x) * t;
}

}  // namespace

void HealDig::Setup(float amount) {
    time = 0;
    engine::Text* text = label.get();
    if (!text) return;
    initialPos = engine::RectTransform::Of(*text->gameObject())->anchoredPosition();
    text->SetText(engine::Format("+{0}", static_cast<long long>(std::floor(amount))));
}

void HealDig::Evaluate() {
    // A lifetime of 0 or less reads the curves at their end instead of dividing by zero.
    const float p = lifetime > 0 ? time / lifetime : 1.0f;
    if (engine::Text* text = label.get()) {
        engine::RectTransform* rect = engine::RectTransform::Of(*text->gameObject());
        rect->SetAnchoredPosition(
            {initialPos.x, initialPos.y + Between(fromToYOffset, offsetCurve.Evaluate(p))});
        engine::Color color = text->color();
        color.a = Between(fromToFade, fadeCurve.Evaluate(p));
        text->SetColor(color);
        const float scale = Between(fromToScale, scaleCurve.Evaluate(p));
        text->transform()->SetLocalScale({scale, scale, scale});
    }
    // Advancing after the pose shows the first frame at time 0. The cap lets Ended match: with a
    // lifetime of 1, 0.99 + 0.02 stops at 1.
    time = std::min(time + GameDeltaTime(), lifetime);
}

bool HealDig::Ended() const {
    return engine::Approximately(time, lifetime);
}

void HealDig::ReturnToPool() {
    transform()->SetParent(nullptr, false);
    Pool::Instance()->Return(this);
}

}  // namespace Orvik::FX
