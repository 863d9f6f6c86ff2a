/*
 * Drives the hero-base button of the navigation bar. OnShow picks the locked or unlocked look from
 * the completed levels, sets the badge and, when the tutorial step is still due, starts it.
 * StartTutorialStep holds the quests screen back until OnClick releases it and saves the step as
 * done. OnClick then locks the menu buttons and starts the transition, whose callback chooses
 * between the locks screen and the base.
 */
#include "game/meta/herobase/main_nav_bar_btn_hero_base.h"

#include <string>

#include "engine/core/format.h"
#include "engine/i18n/localisation.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/prefs.h"
#include "game/data/db.h"
#include "game/flow/eye.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/herobase/laboratory.h"
#include "game/meta/main_nav_bar.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/screen_quests.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

using ItemID = Orvik::Data::LaboratoryItemData::ItemID;

// Replaces every occurrence in place. The search resumes after the inserted text, so a replacement
// that contains the pattern is not matched again. The pattern must not be empty, as it would match
// at each position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void MainNavBarBtnHeroBase::Reflect(engine::Fields& f) {
    MainNavBarBtn::Reflect(f);
    f("_ftueFingerRotation", _ftueFingerRotation);
}

void MainNavBarBtnHeroBase::SetState(State state) {
    MainNavBarBtn::SetState(state);
    if (state != State::Locked) return;
    engine::Text* label = _lockedText.get();
    if (!label) return;
    std::string text = engine::Localisation::GetTranslation("menu_reach_lvl_button");
    ReplaceAll(text, "%NEWLINE%", "\n");
    // The threshold counts completed levels, so the label names the one after: with levelToUnlock
    // 4 it reads 5.
    ReplaceAll(text, "%VALUE%", std::to_string(Orvik::Data::DB::Instance()->laboratory()->levelToUnlock + 1));
    label->SetText(text);
}

bool MainNavBarBtnHeroBase::AnyItemUpgradable() {
    Inventory* inventory = Inventory::Instance();
    const int tokens = inventory->Tokens.Value();
    if (tokens < 1) return false;
    auto* table = Orvik::Data::DB::Instance()->laboratory();
    for (const auto& item : inventory->laboratoryStatus.Value()._itemStatuses) {
        if (item._itemId == ItemID::BERSERK) continue;
        const auto& progression = table->GetItem(item._itemId).progression;
        // Skips items at their last level and also keeps the index below in range: with 4 entries,
        // level 3 is the last and is skipped.
        if (item.level >= static_cast<int>(progression.size()) - 1) continue;
        // Tokens already invested count towards the price: with a price of 5 and 3 invested, 2
        // tokens at hand are enough and 1 is not. Each item is tested against the whole balance,
        // so true means at least one upgrade is affordable, not all of them.
        if (item._tokensInvested + tokens >= progression[item.level].tokensToUnlock) return true;
    }
    return false;
}

void MainNavBarBtnHeroBase::OnShow() {
    Inventory* inventory = Inventory::Instance();
    if (inventory->completion.Value().level < Orvik::Data::DB::Instance()->laboratory()->levelToUnlock) {
        SetState(State::Locked);
        ShowNotification(false);
        return;
    }
    SetState(State::Unlocked);
    const bool neverEntered = engine::Prefs::GetInt(Laboratory::kFirstTimeKey, 0) == 0;
    ShowNotification(neverEntered || AnyItemUpgradable());
    // Waits while another tutorial's finger is on screen; the step stays due and is tried again at
    // the next OnShow.
    if (!inventory->ftueStages.Value().laboratoryButton && !FTUEUtility::Instance()->isTapActive())
        StartTutorialStep();
}

void MainNavBarBtnHeroBase::StartTutorialStep() {
    UIManager* manager = UIManager::Instance();
    if (auto* quests = manager->GetScreen<ScreenQuests>()) {
        quests->HideInstant();
        quests->lockForFTUE = true;
    }
    FTUEUtility* ftue = FTUEUtility::Instance();
    ftue->_fingerRotation = engine::Euler(_ftueFingerRotation);
    ftue->BeginHighlight(gameObject(), FTUEType::Default);
    auto* bar = manager->GetScreen<MainNavBar>();
    const int columns = bar ? bar->GetButtonCount() : 0;
    engine::Camera* camera = Eye::Instance()->Camera();
    const float width = camera ? static_cast<float>(camera->pixelWidth()) : 0;
    // The middle of this button's column in screen pixels: a width of 1000, 5 columns and index 3
    // give 200 * 3.5 = 700. Without a bar or a camera it is 0.
    const float x = columns > 0 ? width / columns * (buttonIndex + 0.5f) : 0;
    ftue->ShowTap(engine::Vector2{x, 0}, _ftueFingerPosition);
}

void MainNavBarBtnHeroBase::OnClick() {
    UIManager* manager = UIManager::Instance();
    if (!manager->inputAllowed) return;
    Inventory* inventory = Inventory::Instance();
    // The first accepted tap ends the tutorial step, and the saved flag keeps OnShow from starting
    // it again.
    if (!inventory->ftueStages.Value().laboratoryButton) {
        if (auto* quests = manager->GetScreen<ScreenQuests>()) quests->lockForFTUE = false;
        FTUEUtility* ftue = FTUEUtility::Instance();
        ftue->EndHighlight(gameObject());
        ftue->HideTap();
        inventory->ftueStages.Value().laboratoryButton = true;
        inventory->ftueStages.Save();
    }
    // The menu stays locked for the whole visit; ScreenLaboratory::Back unlocks it on the way out.
    UIManager::LockMainMenuButtons(_btn.get());
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAF("af_base_entered");
    manager->TransitionToHeroBase([] {
        // Read when the transition calls back, not at the tap, so the choice follows the save at
        // that moment.
        if (!Inventory::Instance()->laboratoryStatus.Value()._laboratoryOpened) {
            UIManager::Instance()->GoToComposition(Composition::LABORATORY_LOCK);
            return;
        }
        Laboratory* laboratory = Laboratory::Instance();
        laboratory->Show();
        laboratory->ShowUI();
    });
}

}  // namespace Orvik::UI
