#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/ui/hud/pause_popup_ability_item.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// The pause: while it is open the "PauseMenu" time scale runs down to 0, the level graph is
// paused, the controls are hidden and the hero's abilities are listed in the abilities table's
// order. Home asks to leave the level (PopupReallyExit) and goes to the menu; resume goes on
// through the countdown. It never answers a result.
class PopupPause : public Popup<bool> {
public:
    // The owner of the time-scale request the pause and the countdown share.
    static constexpr const char* kTimeOwner = "PauseMenu";

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::POPUP_PAUSE; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;

    // The buttons' handlers; each acts only while the popup is open.
    void Home();
    void Resume();

    engine::Ref<engine::Button> home;
    engine::Ref<engine::Button> resume;
    // Hidden at set-up; its copies go under its parent, one per ability.
    engine::Ref<PausePopupAbilityItem> _itemTemplate;
    std::vector<engine::Ref<engine::GameObject>> _createdItems;
    engine::Tween _timeTweener;

private:
    void FillAbilities();
    void LeaveToMenu();
};

}  // namespace Orvik::UI
