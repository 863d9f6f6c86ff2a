#pragma once

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/ftue_utility.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The hero's tap screen: a press on the left or the right half becomes that side's direction,
// is announced on OnAction and handed to the hero, which ignores it while input is off or the
// hero is dead. The tutorial may demand one side; the other side's presses are then swallowed.
// The super-punch button beside the panels launches the selected superpower.
class ScreenControls : public Screen, public engine::IPointerDownHandler {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    // Every press on the screen, tested against the left and then the right panel: a press inside
    // both acts twice.
    void OnPointerDown(engine::PointerEventData& eventData) override;

    // The single entry of a direction press (panels, keyboard).
    void DirectionChange(engine::Vector2Int direction);
    // Launches the selected superpower: empties the meter (outside the test range), gives the hero
    // the superpower and reports the press. A superpower that cannot be resolved launches nothing
    // and keeps the meter, with an error naming it. False when nothing was launched.
    bool DoSuperPunch();

    // The tutorial demands side `wanted`; a second demand while one stands throws.
    void HighlightDirection(engine::Vector2Int wanted, bool needUIHighlight, FTUEType fTUEType);
    // Removes that side's tutorial visuals; the demand stays until its press.
    void DisableHighlight(engine::Vector2Int wanted);
    void DisableButtons();
    // Only the panel's object changes: a press inside its rectangle still counts.
    void EnableLeftButton(bool enable);
    void EnableRightButton(bool enable);

    engine::Ref<engine::ParticleSystem> left;
    engine::Ref<engine::ParticleSystem> right;
    engine::Ref<engine::RectTransform> darkLeft;
    engine::Ref<engine::RectTransform> darkRight;
    engine::Ref<engine::RectTransform> leftPanel;
    engine::Ref<engine::RectTransform> rightPanel;
    engine::Vector2Int wantedDirection{0, 0};
    engine::Vector2Int lastDirection{0, 0};
    // Releases the tutorial's "FTUE" time scale after its demanded press.
    engine::Tween timeTween;
    engine::Ref<engine::Canvas> _canvas;

    // Every direction press, before anything else, whether or not it reaches the hero.
    static engine::Event<engine::Vector2Int> OnAction;

    // Seconds of unscaled time over which "FTUE" returns to 1.
    static constexpr float kReleaseTime = 0.5f;

private:
    void PressPanel(engine::RectTransform* panel, engine::Vector2 position);
    const engine::Component* CanvasCamera() const;
};

}  // namespace Orvik::UI
