/*
 * Drives the shipped talents screen, with its cards, price list, card layout and punching buttons,
 * through upgrades in a UI that the test steps by hand. The fixture puts the screen and the
 * navigation strip under one manager, enters the upgrades composition and lets it settle. A screen
 * test then writes levels or coins into the save, presses the upgrade button, and compares the
 * save, the widgets and the screen's stage number. The save is shared by test and screen, so tests
 * that write levels directly refresh the view or the cards before relying on them.
 */
#include "game/meta/screen_talents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/pointer_event_data.h"
#include "game/data/db.h"
#include "game/data/table_talents.h"
#include "game/flow/ftue_menu.h"
#include "game/meta/fade_puncher.h"
#include "game/meta/screen_navigation.h"
#include "game/meta/talent_list_item.h"
#include "game/meta/talents_layout.h"
#include "game/save/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::FadePuncher;
using Orvik::UI::ScreenNavigation;
using Orvik::UI::ScreenTalents;
using Orvik::UI::TalentListItem;
using Orvik::UI::TalentsLayout;
using TalentID = Orvik::Data::TalentData::ItemID;

// The shipped talents screen and strip in the upgrades composition, with the presentation's
// waits cut short.
class ScreenTalentsTest : public UIFixture {
protected:
    ScreenTalentsTest() {
        talents = AddTemplate<ScreenTalents>("templates/ui/screen_talents");
        strip = AddTemplate<ScreenNavigation>("templates/ui/screen_navigation");
        manager = MakeManager(
            {{Composition::META_UPGRADES, {ScreenType::META_NAVIGATION, ScreenType::META_UPGRADES_ROULETTE}},
             {Composition::META_MAIN, {}}});
        // Five waits of 0.05 s keep a full presentation within the 600 steps the tests allow
        // StepUntil. They are set before the composition is entered, so nothing the screen starts
        // there uses the longer values.
        talents->progressPunchTime = talents->progressFillTime = 0.05f;
        talents->timeout = talents->flyDuration = talents->onCompleteFlyFadeDuration = 0.05f;
        manager->GoToComposition(Composition::META_UPGRADES);
        // Lets the change of composition play out, so that a test body starts on a settled screen.
        StepSeconds(0.4);
    }
    static Inventory& Save() { return *Inventory::Instance(); }
    static const Orvik::Data::TableTalents& Table() { return *Orvik::Data::DB::Instance()->talents(); }
    // Replaces all three levels at once and writes them to storage, going round the screen.
    // Callers have to refresh the view or the cards themselves.
    static void SetLevels(int health, int damage, int speed) {
        Save().talents.Value() = {
            {TalentID::HEALTH, health}, {TalentID::DAMAGE, damage}, {TalentID::ATTACK_SPEED, speed}};
        Save().talents.Save();
    }
    // A null reference counts as off, so a missing widget fails an expectation of being on instead
    // of crashing. The check reads the object's own flag, not the state of its parents.
    static bool On(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool On(const engine::GameObject* o) { return o && o->activeSelf(); }
    bool Finish() {
        return StepUntil([&] { return talents->stage == 0 && !talents->AnimationInProgress(); }, 600);
    }

    ScreenTalents* talents = nullptr;
    ScreenNavigation* strip = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(ScreenTalentsTest, OnePriceByTheSumOfLevelsUntilTheMaximum) {
    // The case table below is built on this maximum; with another value its sums of 59 and 60
    // would no longer be the last purchase and the end state.
    ASSERT_EQ(Table().maxLevels, 60);
    ASSERT_EQ(talents->_items.size(), 3u);
    // Three levels and a purse go in; the expected maximum state and the expected live upgrade
    // button come out. When neither is expected, the inactive button must show instead.
    struct Case {
        int health, damage, speed;
        int coins;
        bool max, button;
    };
    // 20 + 20 + 19 = 59: the last price; 60: the maximum state.
    const Case cases[] = {
        {0, 0, 0, 100, false, true},
        {0, 0, 0, 99, false, false},
        {20, 20, 19, Table().cost[59], false, true},
        {20, 20, 19, 0, false, false},
        {20, 20, 20, 1000000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health + c.damage + c.speed);
        SetLevels(c.health, c.damage, c.speed);
        Save().Coins.SetValue(c.coins);
        talents->RefreshView(false);
        // The three looks exclude each other. At sum 59 without coins the inactive button shows;
        // at sum 60 a million coins bring back neither button.
        EXPECT_EQ(On(talents->buttonMaxLevel.get()), c.max);
        EXPECT_EQ(On(talents->talentsAtMaxLevelText.get()), c.max);
        EXPECT_EQ(On(talents->canPurchaseTalentsText.get()), !c.max);
        EXPECT_EQ(On(talents->_upgradeSkillButton.get()), c.button);
        EXPECT_EQ(On(talents->_inactiveButton.get()), !c.max && !c.button);
        // The price index is the sum of levels already bought: 0 gives the first price and 59 the
        // sixtieth. At sum 60 no price is compared, because a valid list need not have an entry
        // there.
        if (!c.max) {
            const int sum = c.health + c.damage + c.speed;
            EXPECT_EQ(talents->NextUpgradeCost(), Table().cost[static_cast<size_t>(sum)]);
            EXPECT_EQ(talents->_upgradeSkillCost->text(),
                      std::to_string(Table().cost[static_cast<size_t>(sum)]));
        }
    }
    // The save still holds the last case, 60 levels and a million coins, so the maximum alone
    // keeps the button off here.
    talents->RefreshView(true);
    EXPECT_FALSE(On(talents->_upgradeSkillButton.get())) << "at the maximum the button stays off";
    SetLevels(0, 0, 0);
    // 500 coins cover the first price of 100, so the button is off because of the flag passed to
    // RefreshView and not because of the purse.
    Save().Coins.SetValue(500);
    talents->RefreshView(true);
    EXPECT_FALSE(On(talents->_upgradeSkillButton.get())) << "during an upgrade the inactive look shows";
    EXPECT_TRUE(On(talents->_inactiveButton.get()));
}

// Works on a bare table without any UI. Fault answers with an empty string when the table is
// usable. With maxLevels 3 the indices 0 to 2 get read, so two prices are one short and three are
// enough; an empty list is accepted as a case of its own.
TEST(TableTalentsTest, ASharedPriceListShorterThanMaxLevelsIsRefused) {
    Orvik::Data::TableTalents table;
    table.maxLevels = 3;
    table.cost = {100, 200};
    EXPECT_EQ(table.Fault(nullptr), "cost has 2 entries, fewer than maxLevels 3");
    table.cost.push_back(300);
    EXPECT_EQ(table.Fault(nullptr), "");
    table.cost.clear();
    EXPECT_EQ(table.Fault(nullptr), "") << "no shared prices at all: nothing sold on the older screen";
}

TEST_F(ScreenTalentsTest, SevenCardsMakeARowOfFiveAndARowOfTwo) {
    auto* layout = MakeObject("layout")->AddComponent<TalentsLayout>();
    layout->spacing = 10;
    layout->verticalStep = 150;
    std::vector<engine::RectTransform*> cards;
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* go = MakeObject("card");
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({100, 120});
        layout->AddItem(*go->AddComponent<TalentListItem>());
        cards.push_back(rect);
    }
    layout->Layout();
    // Cards 100 wide with spacing 10 stand 110 apart, so the row of five starts at -2 * 110 =
    // -220. The row of two starts half a step further right, at -165, and sits one verticalStep
    // lower.
    const engine::Vector2 at[] = {{-220, 0}, {-110, 0},    {0, 0},     {110, 0},
                                  {220, 0},  {-165, -150}, {-55, -150}};
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(cards[k]->transform()->parent(), layout->transform());
        EXPECT_FLOAT_EQ(cards[k]->anchoredPosition().x, at[k].x) << k;
        EXPECT_FLOAT_EQ(cards[k]->anchoredPosition().y, at[k].y) << k;
    }
    layout->verticalStep = 100;
    // Layout is not called here: the step alone has to notice the new value and move the second
    // row from -150 to -100.
    Step();
    EXPECT_FLOAT_EQ(cards[6]->anchoredPosition().y, -100) << "a changed step lays out again";
}

// Presses alternate: the first starts a punch, the second ends the running one, the third starts
// again.
TEST_F(ScreenTalentsTest, ASecondPressOnAPuncherEndsItsPunchAndStartsNone) {
    auto* puncher = talents->_upgradeSkillButton->GetComponent<FadePuncher>();
    ASSERT_NE(puncher, nullptr);
    engine::Transform* fx = puncher->punching[0]->transform();
    engine::PointerEventData press;
    puncher->OnPointerDown(press);
    // A few steps take the scale away from one while the tween is still running, which the second
    // press needs in order to have something to end.
    Step(3);
    EXPECT_NE(fx->localScale(), engine::Vector3One) << "punching";
    puncher->OnPointerDown(press);
    // No step lies between the press and this check, so the press itself must restore the scale.
    EXPECT_EQ(fx->localScale(), engine::Vector3One) << "completed at once";
    EXPECT_FALSE(puncher->punchTweens[0].IsActive());
    Step(3);
    EXPECT_EQ(fx->localScale(), engine::Vector3One) << "and no new punch";
    puncher->OnPointerDown(press);
    Step(3);
    EXPECT_NE(fx->localScale(), engine::Vector3One) << "the next press punches again";
}

TEST_F(ScreenTalentsTest, TheUpgradePaysAndSavesTheLevelAtTheTapThenPresentsIt) {
    Save().Coins.SetValue(500);
    // Brings the button in line with the new purse before it is pressed.
    talents->RefreshView(false);
    talents->_upgradeSkillButton->Press();
    // Saved before any of the presentation: a kill now keeps the level and the price paid.
    EXPECT_EQ(Save().Coins.Value(), 400);
    EXPECT_EQ(Save().TalentGetSumLevel(), 1);
    EXPECT_EQ(Save().analytics.Value().spentTalents, 100);
    EXPECT_EQ(engine::Prefs::GetString("COINS"), R"({"m_Value":400})");
    // The pick is random, so the test reads which talent was chosen and requires the presented
    // card to be that one.
    const TalentID picked = talents->selectedTalent;
    EXPECT_EQ(talents->upgradedSkill->Type(), picked);
    EXPECT_EQ(talents->stage, 1);
    EXPECT_FALSE(manager->inputAllowed);
    EXPECT_TRUE(On(talents->skipAnimationButton.get()));
    talents->_upgradeSkillButton->Press();
    EXPECT_EQ(Save().Coins.Value(), 400) << "a second tap during the presentation buys nothing";

    // Records each change of stage once. The list begins with 1 because the press has already set
    // it, and ends with 0 because the value is pushed before the condition is tested.
    std::vector<int> stages;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (stages.empty() || stages.back() != talents->stage) stages.push_back(talents->stage);
            return talents->stage == 0;
        },
        600));
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(Count("Upgraded"), 1);
    EXPECT_EQ(Save().TalentGetSumLevel(), 1) << "the presentation raises nothing more";
    EXPECT_TRUE(manager->inputAllowed);
    EXPECT_FALSE(talents->AnimationInProgress());
    EXPECT_FALSE(On(talents->skipAnimationButton.get()));
    EXPECT_FALSE(On(talents->upgradedItem.get()));
    // The sum is now 1, so the next price is the second entry.
    EXPECT_EQ(talents->NextUpgradeCost(), Table().cost[1]);
}

TEST_F(ScreenTalentsTest, ThePickFallsOnlyOnCardsThatCanStillGrow) {
    // Attack speed at its last level (20 levels and 10 more): only health and damage can grow.
    SetLevels(0, 0, 29);
    // The cards have to read the levels just written; otherwise attack speed could still look able
    // to grow and be picked.
    for (const auto& card : talents->_items) card->Refresh();
    std::vector<TalentID> picked;
    for (int seed = 1; seed <= 8; ++seed) {
        // Fixed seeds make the eight picks the same on every run, so the checks that health and
        // damage both turn up cannot fail by chance.
        engine::Random::InitState(seed);
        // Refilled on each turn so that the price never stops a press.
        Save().Coins.SetValue(1000000);
        talents->_upgradeSkillButton->Press();
        picked.push_back(talents->selectedTalent);
        // Ends the presentation at once; a press while it runs would buy nothing.
        talents->SkipAnimation();
    }
    EXPECT_EQ(std::count(picked.begin(), picked.end(), TalentID::ATTACK_SPEED), 0);
    EXPECT_GT(std::count(picked.begin(), picked.end(), TalentID::HEALTH), 0);
    EXPECT_GT(std::count(picked.begin(), picked.end(), TalentID::DAMAGE), 0);
    EXPECT_EQ(Save().TalentGetLevel(TalentID::ATTACK_SPEED), 29);
    // Eight presses bought exactly eight levels, and the sum of 37 stays well below the maximum of
    // 60, so that limit never came into play.
    EXPECT_EQ(Save().TalentGetSumLevel(), 29 + 8);
}

TEST_F(ScreenTalentsTest, SkipShowsTheEndStateAtOnceAndTheTutorialUnlocksTheTabs) {
    MakeObject("FTUEMenu")->AddComponent<FTUEMenu>();
    Save().Coins.SetValue(500);
    talents->_upgradeSkillButton->Press();
    // Gets the presentation under way, so that the skip has something to interrupt.
    Step(5);
    strip->Update();  // the input gate closes the tabs
    EXPECT_FALSE(strip->navigation[2]->interactable());
    talents->SkipAnimation();
    EXPECT_EQ(talents->stage, 0);
    EXPECT_EQ(Count("Upgraded"), 1);
    EXPECT_TRUE(manager->inputAllowed);
    EXPECT_FALSE(On(talents->fadeout.get()));
    EXPECT_FALSE(On(talents->barRoot.get()));
    // The strip is not updated between the skip and this check, so the tabs must be opened again
    // within SkipAnimation itself.
    EXPECT_TRUE(strip->navigation[2]->interactable());
    EXPECT_FALSE(strip->navigation[1]->interactable()) << "the selected tab stays closed";
    // Any tween or timer left behind by the skip would have time to change the stage or count a
    // second upgrade during these steps.
    Step(30);
    EXPECT_EQ(talents->stage, 0) << "nothing of the presentation runs on";
    EXPECT_EQ(Count("Upgraded"), 1);
}

}  // namespace
}  // namespace ui_test
