#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/utility/singleton.h"
#include "game/flow/ftue_type.h"

// The tutorial overlay through which every tutorial prompt is drawn, on a UI object of the game
// canvas: a tap finger over a screen point or an object, a blackout behind a highlighted element
// that is lifted above it, an endless bounce, and a tool tip with a beak. It decides nothing: the
// callers know which prompt is due. Shows fade in real time, so prompts appear while the game is
// slowed or stands still; the finger's and the tool tip's hides run in game time. The last request
// of an element wins.
class FTUEUtility : public Singleton<FTUEUtility> {
public:
    struct FTUEColor {
        FTUEType fTUEType = FTUEType::Default;
        engine::Color blackoutColor{0, 0, 0, 0.392f};
        void Reflect(engine::Fields& f) {
            f("fTUEType", fTUEType);
            f("blackoutColor", blackoutColor);
        }
    };

    void Reflect(engine::Fields& f) {
        f("_defaultColor", _defaultColor);
        f("_tapRoot", _tapRoot);
        f("_tapGroup", _tapGroup);
        f("_fingerRotation", _fingerRotation);
        f("_blackout", _blackout);
        f("_blackoutImage", _blackoutImage);
        f("_fTUEColors", _fTUEColors);
        f("_flipRightFingerRotation", _flipRightFingerRotation);
        f("_flipLeftFingerRotation", _flipLeftFingerRotation);
        f("_sortingOrder", _sortingOrder);
        f("_toolTipBeakRoot", _toolTipBeakRoot);
        f("_toolTipRoot", _toolTipRoot);
        f("_toolTipGroup", _toolTipGroup);
        f("_toolTipText", _toolTipText);
    }

    // Finds the canvas above and hides the finger, the blackout and the tool tip.
    void Setup() override;

    // True while the finger object is active.
    bool isTapActive() const;

    // The finger at a screen point (pixels) plus an offset in the overlay's local units.
    void ShowTap(engine::Vector2 screenPoint, engine::Vector2 offset);
    // The finger over an object's world position, seen through the canvas camera.
    void ShowTap(engine::Transform* target, engine::Vector2 offset);
    void ShowTap(engine::Transform* target);
    // The finger after `delay` real seconds, over where the object is then; a later request or
    // HideTap cancels one still waiting.
    void ShowTap(engine::Transform* target, float delay);
    void ShowTap(engine::Transform* target, engine::Vector2 offset, float delay);
    void FlipRightTap();
    void FlipLeftTap();
    void HideTap();

    // Dims the screen in the type's colour and lifts `target` above the blackout, still taking taps.
    void BeginHighlight(engine::GameObject* target, FTUEType type);
    // Fades the blackout out and puts `target` back; the finger's rotation returns to identity.
    void EndHighlight(engine::GameObject* target);
    // The element lifted above the blackout while the blackout is up, or null.
    engine::GameObject* Highlighted() const;
    // A scale punch of `punch` over `duration` after `delay`, over and over until EndBounce.
    void StartBounce(engine::GameObject* target, float punch, float duration, float delay);
    void EndBounce(engine::GameObject* target);

    // The tool tip at a screen point plus an offset; its pivot slides towards the edge it nears,
    // so the bubble stays on screen while the beak points at the spot.
    void ShowToolTip(const std::string& text, engine::Vector2 screenPoint, engine::Vector2 offset);
    void ShowToolTip(const std::string& text, engine::Transform* target, engine::Vector2 offset);
    void ShowToolTip(const std::string& text, engine::Transform* target);
    void HideToolTip();

    // The pivot x of a tool tip whose x lies at `ratio` of the overlay's width.
    static float ToolTipPivot(float ratio);

    engine::Color _defaultColor{0, 0, 0, 0.392f};
    engine::Ref<engine::Transform> _tapRoot;
    engine::Ref<engine::CanvasGroup> _tapGroup;
    // Given to the finger and the tool tip when shown; callers may write it before a prompt, and
    // EndHighlight resets it.
    engine::Quaternion _fingerRotation = engine::QuaternionIdentity;
    engine::Ref<engine::CanvasGroup> _blackout;
    engine::Ref<engine::Image> _blackoutImage;
    std::vector<FTUEColor> _fTUEColors;
    engine::Vector3 _flipRightFingerRotation{180, 180, 120};  // Euler degrees
    engine::Vector3 _flipLeftFingerRotation{0, 0, 0};         // Euler degrees
    int _sortingOrder = 2;                                    // of a highlighted element
    engine::Ref<engine::RectTransform> _toolTipBeakRoot;
    engine::Ref<engine::RectTransform> _toolTipRoot;
    engine::Ref<engine::CanvasGroup> _toolTipGroup;
    engine::Ref<engine::Text> _toolTipText;

private:
    engine::Routine DelayedTap(engine::Ref<engine::Transform> target, engine::Vector2 offset, float delay);
    const engine::Component* CanvasCamera() const;
    engine::Vector2 ScreenPointOf(const engine::Transform& target) const;
    // The screen point in the overlay's own rectangle (pivot at the origin).
    engine::Vector2 LocalPoint(engine::Vector2 screenPoint);

    engine::Tween _toolTipFadeTweener;
    engine::Tween _toolTipScaleTweener;
    engine::Tween _tapTweener;
    engine::Tween _blackoutTweener;
    engine::Tween _bounceTweener;
    // Set from the first bounce until EndBounce, also between two rounds of it.
    bool _bouncing = false;
    engine::Ref<engine::GameObject> _highlighted;
    engine::Ref<engine::Canvas> _canvas;
    engine::RoutineHandle _delayedTap;
};

// Compiled once, in ftue_utility.cpp, not again in every unit that asks for the service.
extern template class Singleton<FTUEUtility>;
