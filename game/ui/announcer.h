#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/announcer_info.h"

namespace Orvik::UI {

// The big word that flies across the screen at some combo steps, on a canvas of its own that is
// off while idle. A new fly cuts a running one short. Real time throughout.
class Announcer : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("text", text);
        f("rectTransform", rectTransform);
        f("moveTime", moveTime);
        f("moveEase", moveEase);
        f("scaleEase", scaleEase);
        f("showTime", showTime);
    }

    void Awake() override;

    // The upper-case translation of the info's key, in the info's colours.
    void Init(const AnnouncerInfo& info);
    // Scales in over moveTime, stays showTime, scales out over moveTime.
    void Fly();

    engine::Ref<engine::Text> text;
    engine::Ref<engine::RectTransform> rectTransform;
    float moveTime = 0.5f;
    engine::Ease moveEase = engine::Ease::OutBounce;
    engine::Ease scaleEase = engine::Ease::OutBounce;
    float showTime = 0.8f;
    engine::Sequence flySeq;
    engine::Vector2 startPos{0, 0};

private:
    engine::Ref<engine::Canvas> _canvas;
};

// A second announcer for damage bonuses; nothing in the game flies it yet.
class AnnouncerMoreDamage : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("texts", texts);
        f("scaleEase", scaleEase);
        f("moveTime", moveTime);
        f("showTime", showTime);
    }

    void Awake() override;

    void Init(const engine::VertexGradient& gradient);
    // The announcer's fly, its canvas untouched; the texts get their first colours back at the end.
    void Show();

    std::vector<engine::Ref<engine::Text>> texts;
    engine::Ease scaleEase = engine::Ease::OutBounce;
    float moveTime = 0.5f;
    float showTime = 0.8f;
    engine::VertexGradient startGradient;
    engine::Sequence flySeq;
};

}  // namespace Orvik::UI
