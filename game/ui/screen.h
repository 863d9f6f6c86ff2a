#pragma once

#include <functional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/screen_type.h"

namespace Orvik::UI {

// Everything of the 2D interface that the UI manager shows and hides: full screens, widgets,
// counters and popups. A screen is shown and hidden in one of three modes:
//   fade (neither flag): its canvas group's alpha fades, and its object is activated around it;
//   canvas (useCanvasInstead): its own canvas is enabled or disabled, at once;
//   object (useObjectInstead, which wins): its object is activated or deactivated, at once.
// A screen without the group or canvas its mode needs logs an error naming it and falls back to
// object mode. Fades run on unscaled time, so screens animate while the game is paused.
//
// Show and Hide call their callback once the change has ended; the UI manager counts these
// callbacks to end a composition switch. A Show asked while a show runs (or a Hide while a hide
// runs) starts nothing and has its callback called when the running one ends. A Hide asked while
// a show runs waits for the show to end, then hides (and the other way round).
class Screen : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    void Reflect(engine::Fields& f);

    // The screen's identity: screenType unless a subclass answers a constant. (Not named after the
    // enumeration, which every subclass would then have to spell with its namespace.)
    virtual ScreenType GetScreenType() const { return screenType; }
    // One-time set-up, called by the UI manager at its start, before the first HideInstant.
    virtual void InitializeScreen() {}
    virtual void Show(Action onComplete = {});
    virtual void ShowInstant();
    // The screen was visible in the old composition and stays in the new one.
    virtual void ShowRe() {}
    virtual void Hide(Action onComplete = {});
    virtual void HideInstant();
    // Once a switch to a composition holding this screen has ended (and, when switching from
    // NONE, before the instant show).
    virtual void OnCompositionChanged() {}

    bool Shown() const { return shown; }
    // A hide is under way (shown still reads true until it ends).
    virtual bool Hiding() const { return hideProcess; }
    // Runs the action once the running hide has ended, or at once when none runs.
    void AfterHide(Action action);

    // Looked up on the screen's own object on first use and kept; null when it has none.
    engine::CanvasGroup* CanvasGroup();
    engine::Canvas* Canvas();

    ScreenType screenType = ScreenType::NONE;
    bool shown = false;
    float appearSeconds = 0.3f;
    engine::Ease appearEase = engine::Ease::OutExpo;
    float hideSeconds = 0.3f;
    engine::Ease hideEase = engine::Ease::InExpo;
    bool useCanvasInstead = false;
    bool useObjectInstead = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Canvas> canvas;
    bool showProcess = false;
    bool hideProcess = false;

protected:
    enum class Mode { Fade, Canvas, Object };
    // The mode the flags and the screen's components allow, settled on first use.
    Mode DisplayMode();

    // Callbacks of the running show (the caller's and those of shows asked meanwhile), and what
    // waits for the show to end; the same for the hide. Subclasses with animations of their own
    // keep the same lists so that waiting works across kinds.
    std::vector<Action> showDone_;
    std::vector<Action> afterShow_;
    std::vector<Action> hideDone_;
    std::vector<Action> afterHide_;
    // Calls and empties a list; each call in the failure guard, so one throwing callback cannot
    // leave the screen stuck in its animation.
    void RunAll(std::vector<Action>& actions);

private:
    void EndShow();
    void EndHide(bool deactivate);

    bool modeChecked_ = false;
    bool groupLooked_ = false;
    bool canvasLooked_ = false;
};

}  // namespace Orvik::UI
