/*
 * Runs talent upgrades through the whole menu, from the tap on a card to the save, the effects,
 * the bar and the cut-scene. Open writes the save, loads the menu, waits for the lobby and picks
 * up the widget and its first card, so a test calls it first and passes the group to play in. The
 * tests then press card buttons and step the game, reading the results from the save, the widget
 * and the live scene objects. Group 1 is tested for its effects in the lobby and group 0 for the
 * trip to another cut-scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/find.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/flow/cutscene.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/talent_list_item.h"
#include "game/meta/talent_widget.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::RuntimeFlow::Cutscene;
using Orvik::UI::TalentListItem;
using Orvik::UI::TalentWidget;
using Orvik::UI::UIManager;
using ItemID = Orvik::Data::TalentData::ItemID;

// The shipped menu of a player who has just finished level 7, with 500 coins, the base button's
// tutorial step behind them and the talents' still to come.
class TalentUpgradeMenuTest : public LevelGraphFixture {
protected:
    // The save is filled before LoadMenu, so that the menu comes up over the finished state. The
    // function returns void since the ASSERT macros need that.
    void Open(int group) {
        Inventory& save = *Inventory::Instance();
        save.ftueState.SetValue(Inventory::FTUEState::NONE);
        save.ABGroupSprint20.SetValue(group);
        save.OfferNoAds.SetValue(true);
        save.SetCompletion(7, 0, 0);
        save.Coins.SetValue(500);
        save.ftueStages.Value().laboratoryButton = true;
        save.ftueStages.Save();
        for (auto& status : save.locationAnnouncers.Value()) status.shown = true;
        save.locationAnnouncers.Save();
        location = LoadMenu()->CurrentLocation();
        lobby = location->GetNode<Cutscene>();
        ASSERT_TRUE(StepUntil([&] { return lobby->IsWaitingStart(); }, 300));
        widget = UIManager::Instance()->GetScreen<TalentWidget>();
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->Shown());
        health = widget->Items()[0].get();
        ASSERT_EQ(health->Type(), ItemID::HEALTH);
    }
    // Effects of that pool type now playing.
    static int Playing(const std::string& name) {
        int n = 0;
        for (auto* item : engine::FindObjectsOfType<Orvik::FX::FXItem>())
            if (item->gameObject()->name().find(name) != std::string::npos) ++n;
        return n;
    }
    static bool Shows(const std::string& text) {
        for (auto* label : engine::FindObjectsOfType<engine::Text>())
            if (label->text() == text) return true;
        return false;
    }

    Location* location = nullptr;
    Cutscene* lobby = nullptr;
    TalentWidget* widget = nullptr;
    TalentListItem* health = nullptr;
};

TEST_F(TalentUpgradeMenuTest, ACoinUpgradeShowsItsGainOnTheHeroAndFillsTheBar) {
    Open(1);
    EXPECT_EQ(FTUEUtility::Instance()->Highlighted(), health->gameObject());
    EXPECT_EQ(health->priceText->text(), "100");
    // Marks the end of the log before the tap, so the analytics line found later can't be an older
    // one.
    const int from = static_cast<int>(engine::Log::Lines().size());
    health->btn->onClick.Invoke();
    Inventory& save = *Inventory::Instance();
    EXPECT_EQ(save.Coins.Value(), 400);
    EXPECT_EQ(save.TalentGetLevel(ItemID::HEALTH), 1);
    EXPECT_TRUE(save.ftueStages.Value().talentsUpgrade);
    EXPECT_NE(LineOf("AnalyticsAggregator: LogToAmp Talent_upgrade", from), -1);
    EXPECT_EQ(Playing("UpgradeHP"), 1);
    EXPECT_TRUE(Shows("+10 HP"));
    EXPECT_TRUE(widget->BarAnim.IsRunning());
    // The bar starts at 1, so 1.1 means it grows by a tenth for this first level.
    EXPECT_FLOAT_EQ(widget->barMax, 1.1f);
    EXPECT_TRUE(location->Character()->Animator()->GetBool("StrongPose"));

    // Halfway, a second upgrade of the same talent starts the running bar over.
    Step(45);
    // The bar must have moved off 1 first, or the check for its restart below would prove nothing.
    EXPECT_GT(widget->barValue, 1);
    health->btn->onClick.Invoke();
    EXPECT_EQ(save.TalentGetLevel(ItemID::HEALTH), 2);
    EXPECT_EQ(widget->barValue, 1);
    EXPECT_EQ(widget->delay, 0);

    ASSERT_TRUE(StepUntil([&] { return !widget->BarAnim.IsRunning(); }, 300));
    EXPECT_FLOAT_EQ(widget->barValue, widget->barMax);
    // The pose and the bar's fade-out may end a little after the bar stops.
    Step(20);
    EXPECT_FALSE(location->Character()->Animator()->GetBool("StrongPose"));
    EXPECT_FLOAT_EQ(widget->barCGroup->alpha(), 0);
}

TEST_F(TalentUpgradeMenuTest, InGroupZeroTheLobbyLeavesForTheTalentCutsceneWhichRaisesThePillar) {
    Open(0);
    health->btn->onClick.Invoke();
    // The level is saved on the tap itself, while the flag stays up until the cut-scene is over.
    EXPECT_TRUE(widget->talentUpgradeInProgress);
    EXPECT_EQ(Inventory::Instance()->TalentGetLevel(ItemID::HEALTH), 1);
    EXPECT_EQ(Playing("TalentsPillar"), 0) << "the cut-scene raises it after its wait";
    ASSERT_TRUE(StepUntil([&] { return Playing("TalentsPillar") == 1; }, 60));
    // A second upgrade while the cut-scene runs asks for a pillar, too soon after the first.
    widget->Items()[1]->btn->onClick.Invoke();
    // The level still counts: just the extra pillar is dropped, so one remains playing.
    EXPECT_EQ(Inventory::Instance()->TalentGetLevel(ItemID::DAMAGE), 1);
    EXPECT_EQ(Playing("TalentsPillar"), 1);
    ASSERT_TRUE(StepUntil([&] { return !widget->talentUpgradeInProgress; }, 120));
    EXPECT_TRUE(StepUntil([&] { return lobby->IsWaitingStart(); }, 120)) << "back in the lobby";
}

}  // namespace
