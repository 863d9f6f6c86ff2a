/*
 * Builds each tween from a getter, a setter, an end value and a duration, leaving the stepping to
 * Tweens. The lambdas hold the component as a raw pointer, so the last argument, which names it as
 * the tween's target, is what keeps them from outliving it. Writes go through the component's own
 * setters.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween UITweens::Fade(CanvasGroup* g, float alpha, float duration) {
    return Tweens::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration, g);
}

Tween UITweens::Fade(Graphic* g, float alpha, float duration) {
    // The getter and setter pass the whole colour, while the end value is the alpha alone. The
    // type is written engine::Color because plain Color in this class's scope names the tween
    // method.
    return Tweens::ToAlpha([g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); }, alpha,
                           duration, g);
}

Tween UITweens::Color(Graphic* g, const engine::Color& to, float duration) {
    return Tweens::To([g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); }, to, duration, g);
}

Tween UITweens::FillAmount(Image* image, float to, float duration) {
    return Tweens::To([image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); },
                      to, duration, image);
}

Tween UITweens::AnchorPos(RectTransform* r, Vector2 to, float duration) {
    return Tweens::To([r] { return r->anchoredPosition(); }, [r](Vector2 p) { r->SetAnchoredPosition(p); },
                      to, duration, r);
}

Tween UITweens::AnchorPosX(RectTransform* r, float to, float duration) {
    return Tweens::To([r] { return r->anchoredPosition().x; },
                      [r](float x) { r->SetAnchoredPosition(Vector2(x, r->anchoredPosition().y)); }, to,
                      duration, r);
}

Tween UITweens::AnchorPosY(RectTransform* r, float to, float duration) {
    return Tweens::To([r] { return r->anchoredPosition().y; },
                      [r](float y) { r->SetAnchoredPosition(Vector2(r->anchoredPosition().x, y)); }, to,
                      duration, r);
}

Tween UITweens::SizeDelta(RectTransform* r, Vector2 to, float duration) {
    return Tweens::To([r] { return r->sizeDelta(); }, [r](Vector2 s) { r->SetSizeDelta(s); }, to, duration,
                      r);
}

Tween UITweens::AnchorMax(RectTransform* r, Vector2 to, float duration) {
    return Tweens::To([r] { return r->anchorMax(); }, [r](Vector2 a) { r->SetAnchorMax(a); }, to, duration,
                      r);
}

Tween UITweens::AnchorMin(RectTransform* r, Vector2 to, float duration) {
    return Tweens::To([r] { return r->anchorMin(); }, [r](Vector2 a) { r->SetAnchorMin(a); }, to, duration,
                      r);
}

Tween UITweens::Spacing(HorizontalOrVerticalLayoutGroup* g, float to, float duration) {
    return Tweens::To([g] { return g->spacing(); }, [g](float s) { g->SetSpacing(s); }, to, duration, g);
}

Tween UITweens::PreferredSize(LayoutElement* e, Vector2 to, float duration) {
    // Width and height travel as one Vector2, so a single tween keeps them in step over the same
    // duration. Each step sets both, even if only one of them changes.
    return Tweens::To([e] { return Vector2(e->preferredWidth(), e->preferredHeight()); },
                      [e](Vector2 s) {
                          e->SetPreferredWidth(s.x);
                          e->SetPreferredHeight(s.y);
                      },
                      to, duration, e);
}

}  // namespace engine
