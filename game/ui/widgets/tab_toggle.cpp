/*
 * Connects a tab to the toggle on its own object and passes that toggle's changes on through
 * OnActivateTab. Init does the wiring; the other methods only forward the value or change the
 * badge and title.
 */
#include "game/ui/widgets/tab_toggle.h"

#include "engine/core/game_object.h"
#include "engine/i18n/localisation.h"

namespace Orvik::UI {

void TabToggle::Init(const std::string& title, engine::ToggleGroup* toggleGroup) {
    engine::Toggle* toggle = GetComponent<engine::Toggle>();
    _toggle = toggle;
    // Without a toggle the tab still gets its title and hidden badge, but no change reaches it.
    if (toggle) {
        // A second Init must not answer each change twice.
        if (listener_) toggle->onValueChanged.RemoveListener(listener_);
        const engine::Ref<TabToggle> self(this);
        // The returned handle is kept for removal; 0 means none was added yet.
        listener_ = toggle->onValueChanged.AddListener([self](bool value) {
            if (TabToggle* tab = self.get()) tab->ActivateTab(value);
        });
        toggle->SetGroup(toggleGroup);
        toggle->SetIsOn(false);
    }
    ShowNotification(false);
    if (engine::Text* text = _titleText.get()) text->SetText(engine::Localisation::GetTranslation(title));
}

void TabToggle::ActivateTab(bool value) {
    OnActivateTab.Invoke(value);
}

void TabToggle::ShowNotification(bool value) {
    if (engine::Image* badge = _notification.get()) badge->gameObject()->SetActive(value);
}

void TabToggle::SetColor(engine::Color color) {
    if (engine::Text* text = _titleText.get()) text->SetColor(color);
}

}  // namespace Orvik::UI
