/*
 * Makes the UI known to the two registries that data goes through: component types by name, and
 * tween factories by animation kind. A factory receives the animation's settings and a target
 * known only as an Object, finds the target's real type by dynamic_cast, and passes the matching
 * end value and the duration to a UITweens shortcut. A target of the wrong type gives an empty
 * Tween.
 */
#include "engine/ui/ui_types.h"

#include <utility>

#include "engine/assets/types.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/paged_slide_scroller.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slide_scroller_button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

namespace {

using Kind = TweenAnimation::AnimationType;

// Drops z, since the rect transform properties tweened here have two axes: (30, 40, 5) becomes
// (30, 40).
Vector2 XY(const Vector3& v) {
    return {v.x, v.y};
}

// Factories live for the process, like the types: added once however often this runs.
void AddTweenKinds() {
    static bool added = false;
    // exchange returns the old value while setting the flag: the first call gets false and goes
    // on, later ones get true and leave.
    if (std::exchange(added, true)) return;
    // One kind serves two unrelated targets, so the cast that succeeds picks the overload: a
    // canvas group fades its own alpha, a graphic the alpha of its colour. The return type is
    // spelled out because the empty braces at the end give the compiler nothing to deduce it from.
    TweenAnimation::AddFactory(Kind::Fade, [](const TweenAnimation& a, Object& target) -> Tween {
        if (auto* group = dynamic_cast<CanvasGroup*>(&target))
            return UITweens::Fade(group, a.endValueFloat, a.duration);
        if (auto* graphic = dynamic_cast<Graphic*>(&target))
            return UITweens::Fade(graphic, a.endValueFloat, a.duration);
        return {};
    });
    TweenAnimation::AddFactory(Kind::Color, [](const TweenAnimation& a, Object& target) -> Tween {
        // The cast accepts derived classes, so an image or a text passes as a Graphic.
        auto* graphic = dynamic_cast<Graphic*>(&target);
        return graphic ? UITweens::Color(graphic, a.endValueColor, a.duration) : Tween();
    });
    TweenAnimation::AddFactory(Kind::FillAmount, [](const TweenAnimation& a, Object& target) -> Tween {
        auto* image = dynamic_cast<Image*>(&target);
        return image ? UITweens::FillAmount(image, a.endValueFloat, a.duration) : Tween();
    });
    // The end value comes from the animation's three-component field, as it does for SizeDelta
    // below.
    TweenAnimation::AddFactory(Kind::AnchoredPosition, [](const TweenAnimation& a, Object& target) -> Tween {
        auto* rect = dynamic_cast<RectTransform*>(&target);
        return rect ? UITweens::AnchorPos(rect, XY(a.endValueV3), a.duration) : Tween();
    });
    TweenAnimation::AddFactory(Kind::SizeDelta, [](const TweenAnimation& a, Object& target) -> Tween {
        auto* rect = dynamic_cast<RectTransform*>(&target);
        return rect ? UITweens::SizeDelta(rect, XY(a.endValueV3), a.duration) : Tween();
    });
}

}  // namespace

// The string is the name a type is looked up by, so renaming a C++ class need not change it, while
// changing the string breaks data that uses the old one. A new UI component needs its own line
// here, and its header included above.
void RegisterUITypes() {
    Types::Register<RectTransform>("RectTransform");
    Types::Register<Canvas>("Canvas");
    Types::Register<CanvasScaler>("CanvasScaler");
    Types::Register<GraphicRaycaster>("GraphicRaycaster");
    Types::Register<CanvasGroup>("CanvasGroup");
    Types::Register<Graphic>("Graphic");
    Types::Register<Image>("Image");
    Types::Register<RawImage>("RawImage");
    Types::Register<Text>("Text");
    Types::Register<Selectable>("Selectable");
    Types::Register<Button>("Button");
    Types::Register<Toggle>("Toggle");
    Types::Register<ToggleGroup>("ToggleGroup");
    Types::Register<Slider>("Slider");
    Types::Register<ScrollRect>("ScrollRect");
    Types::Register<Scrollbar>("Scrollbar");
    Types::Register<Mask>("Mask");
    Types::Register<RectMask2D>("RectMask2D");
    Types::Register<LayoutGroup>("LayoutGroup");
    Types::Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup");
    Types::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Types::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    Types::Register<GridLayoutGroup>("GridLayoutGroup");
    Types::Register<LayoutElement>("LayoutElement");
    Types::Register<ContentSizeFitter>("ContentSizeFitter");
    Types::Register<PagedSlideScroller>("PagedSlideScroller");
    Types::Register<SlideScrollerButton>("SlideScrollerButton");
    // Has its own run-once guard, while the registrations above run again at each call.
    AddTweenKinds();
}

}  // namespace engine
