#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// A main-menu offer button: its button locks and unlocks with the other menu buttons, every show
// lets ShowBtn decide whether the offer is on (root shows exactly then), and it hides only while
// its object is active.
class OfferButton : public Screen {
public:
    void Reflect(engine::Fields& f);

    // Registers btn with the menu's buttons and binds its tap to OnClick.
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    // Otherwise the callback at once.
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    virtual void ShowBtn() = 0;
    virtual void OnClick() = 0;
    bool Visible() const { return shown && root && root->activeSelf(); }

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::GameObject> root;  // the visible part

protected:
    // Switches root on and runs the countdown anew, while the object is active.
    void StartCountdown(engine::Routine countdown);
    void HideBtn();

    engine::RoutineHandle countdown_;
};

}  // namespace Orvik::UI
