/*
 * Works out the look of a menu button from what the player owns, and leads a first-time player to
 * it. OnShow picks the locked or unlocked state, then the badge, then may start the tutorial;
 * OnClick ends that tutorial before it changes the composition. Both share one saved stage flag,
 * reached through Stage: while it is false the highlight may start, and the first accepted tap
 * sets it.
 */
#include "game/meta/selection/main_nav_bar_btn_selection.h"

#include <string>

#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/i18n/localisation.h"
#include "engine/math/quaternion.h"
#include "engine/render/screen.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/main_nav_bar.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/screen_quests.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void MainNavBarBtnSelection::OnShow() {
    if (!OwnsAny()) {
        SetState(State::Locked);
        return;
    }
    SetState(State::Unlocked);
    if (!HasUnused()) {
        ShowNotification(NotifyAny());
        return;
    }
    ShowNotification(true);
    Inventory& inventory = *Inventory::Instance();
    FTUEUtility* overlay = FTUEUtility::Instance();
    if (Stage(inventory.ftueStages.Value()) || overlay->isTapActive()) return;
    if (ScreenQuests* quests = UIManager::Instance()->GetScreen<ScreenQuests>()) {
        quests->HideInstant();
        quests->lockForFTUE = true;
    }
    overlay->_fingerRotation = engine::Euler(_ftueFingerRotation);
    overlay->BeginHighlight(gameObject(), FTUEType::Default);
    // The finger goes to the middle of this button's column: with 5 buttons on a 1000 wide screen
    // a column is 200, so buttonIndex 2 gives 200 * 2.5 = 500. Without a bar x is 0.
    const MainNavBar* bar = GetComponentInParent<MainNavBar>();
    const int columns = bar ? bar->GetButtonCount() : 0;
    const float column =
        columns > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(columns) : 0;
    overlay->ShowTap(engine::Vector2(column * (static_cast<float>(buttonIndex) + 0.5f), 0),
                     _ftueFingerPosition);
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendFTUEStartEvent(Kind());
}

void MainNavBarBtnSelection::SetState(State state) {
    // The base runs first, so the locked state is set even when the label is absent or the level
    // lookup throws.
    MainNavBarBtn::SetState(state);
    if (state != State::Locked) return;
    engine::Text* label = _lockedText.get();
    if (!label) return;
    // A level table without the feature's level names none; the button stays locked all the same.
    int level = 0;
    try {
        level = UnlockLevel() + 1;
    } catch (const engine::Exception& e) {
        engine::Log::Error(TypeName() + ": " + e.what());
        return;
    }
    std::string text = engine::Localisation::GetTranslation("menu_reach_lvl_button");
    label->SetText(Replaced(Replaced(text, "%NEWLINE%", "\n"), "%VALUE%", std::to_string(level)));
}

void MainNavBarBtnSelection::OnClick() {
    UIManager* manager = UIManager::Instance();
    if (!manager->inputAllowed) return;
    Inventory& inventory = *Inventory::Instance();
    // A reference into the inventory's own record: setting it below changes that record, and Save
    // then stores it.
    bool& stage = Stage(inventory.ftueStages.Value());
    if (!stage) {
        if (ScreenQuests* quests = manager->GetScreen<ScreenQuests>()) quests->lockForFTUE = false;
        FTUEUtility* overlay = FTUEUtility::Instance();
        overlay->EndHighlight(gameObject());
        overlay->HideTap();
        stage = true;
        inventory.ftueStages.Save();
    }
    UIManager::LockMainMenuButtons(_btn.get());
    manager->GoToComposition(Target());
}

}  // namespace Orvik::UI
