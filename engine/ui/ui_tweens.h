#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class HorizontalOrVerticalLayoutGroup;
class LayoutElement;

// Tween shortcuts for UI components; the component is each tween's target, so the tween dies
// with it. Start values are read when the tween starts.
class UITweens {
public:
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Color(Graphic* graphic, const engine::Color& to, float duration);
    static Tween FillAmount(Image* image, float to, float duration);
    static Tween AnchorPos(RectTransform* rect, Vector2 to, float duration);
    static Tween AnchorPosX(RectTransform* rect, float to, float duration);
    static Tween AnchorPosY(RectTransform* rect, float to, float duration);
    static Tween SizeDelta(RectTransform* rect, Vector2 to, float duration);
    static Tween AnchorMax(RectTransform* rect, Vector2 to, float duration);
    static Tween AnchorMin(RectTransform* rect, Vector2 to, float duration);
    // The layout re-flows at each pass while these run.
    static Tween Spacing(HorizontalOrVerticalLayoutGroup* group, float to, float duration);
    static Tween PreferredSize(LayoutElement* element, Vector2 to, float duration);
};

}  // namespace engine
