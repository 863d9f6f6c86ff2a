/*
 * Decides from the saved completion level whether the skins entry is visible, and opens the skins
 * composition on a click. Both ways of showing end in OnShow, which sets the root and the badge;
 * Hide sets the root again by a rule of its own.
 */
#include "game/meta/widget_skins_button.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/meta/fake_screen_skins.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/notification_mark.h"

namespace Orvik::UI {

void WidgetSkinsButton::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_root", _root);
    f("_btn", _btn);
    f("_notificationMark", _notificationMark);
}

void WidgetSkinsButton::InitializeScreen() {
    engine::Button* button = _btn.get();
    if (button) UIManager::mainMenuButtons.emplace_back(button);
    screenType = ScreenType::SCREEN_SKINS_BTN;
    if (!button) return;
    const engine::Ref<engine::Button> self(button);
    button->onClick.AddListener([self] {
        UIManager::LockMainMenuButtons(self.get());
        UIManager::Instance()->GoToComposition(Composition::META_SKINS);
    });
}

void WidgetSkinsButton::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    OnShow();
}

void WidgetSkinsButton::ShowInstant() {
    Screen::ShowInstant();
    OnShow();
}

void WidgetSkinsButton::OnShow() {
    std::vector<int> levels;
    for (const auto& skin : Orvik::Data::DB::Instance()->skins()->Items())
        levels.push_back(skin.levelToUnlock);
    // A skin with level -1 would make the minimum -1 and open the button from the start. Levels
    // -1, 5 and 12 leave 5 and 12, so it opens at 5. Only the first -1 is removed, so the table
    // may hold just one.
    if (auto first = std::find(levels.begin(), levels.end(), -1); first != levels.end()) levels.erase(first);
    const int level = Inventory::Instance()->completion.Value().level;
    // The empty check must stay first, as the minimum of an empty list cannot be dereferenced.
    const bool open = !levels.empty() && level >= *std::min_element(levels.begin(), levels.end());
    if (engine::GameObject* root = _root.get()) root->SetActive(open);
    if (NotificationMark* mark = _notificationMark.get()) {
        if (FakeScreenSkins::Notification())
            mark->Activate();
        else
            mark->Deactivate();
    }
}

void WidgetSkinsButton::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    // Reads the second table entry instead of the minimum. The two rules agree as long as the -1
    // skin comes first and the lowest level second.
    const auto& skins = Orvik::Data::DB::Instance()->skins()->Items();
    // A table of fewer than two skins names no level: the button stays hidden.
    const bool open =
        skins.size() >= 2 && Inventory::Instance()->completion.Value().level >= skins[1].levelToUnlock;
    if (engine::GameObject* root = _root.get()) root->SetActive(open);
}

}  // namespace Orvik::UI
