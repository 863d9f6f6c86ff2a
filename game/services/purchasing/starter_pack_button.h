#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's starter-pack button. On every show it decides whether the offer is on: from
// the level gate on, until the pack is bought, a first window from its first appearance, then,
// after a later login, a last-chance window, then off for good. It writes the saved window ends
// and reports each change of the offer's status. A tap opens the bundle offer.
class StarterPackButton : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_OFFER_BTN; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    // Only when the object is active; otherwise the callback at once.
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // The offer decision; root shows exactly while the offer is on.
    void ShowBtn();
    void OnClick();
    bool Visible() const { return root && root->activeSelf() && shown; }

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> counter;     // not written: the look's own
    engine::Ref<engine::GameObject> root;  // the visible part

private:
    void HideBtn();
    void StartCountdown();
    engine::Routine Countdown();

    engine::RoutineHandle countdown_;
};

}  // namespace Orvik::UI
