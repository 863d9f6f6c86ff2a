#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

class SlideToggle;

namespace Orvik::UI {

// The settings panel: music and sound switches over the saved audio status (the audio manager
// applies it), the privacy page, and back to the main menu. The restore button is wired but stays
// hidden.
class WidgetSettingsScreen : public Screen {
public:
    void Reflect(engine::Fields& f);

    // The switches show the saved status as of this call: nothing else changes it while the menu
    // lives.
    void InitializeScreen() override;

    void GoToPrivacyPolicyUrl();
    // "click", unless one still plays.
    void PlayClickSound();

    engine::Ref<engine::Button> _restoreBtn;
    engine::Ref<engine::Button> _privacyBtn;
    engine::Ref<engine::Button> _backBtn;
    engine::Ref<engine::GameObject> _musicControl;
    engine::Ref<engine::GameObject> _soundControl;
    engine::Ref<SlideToggle> _musicToggle;
    engine::Ref<SlideToggle> _soundToggle;
    // A setting of the build.
    std::string privacyPolicyUrl = "https://privacy.sidestrike-games.example/policy";

private:
    engine::Subscription musicChanged_;
    engine::Subscription soundChanged_;
};

}  // namespace Orvik::UI
