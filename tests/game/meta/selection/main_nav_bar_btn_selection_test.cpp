/*
 * Checks how the abilities and superpowers buttons of the main navigation bar lock, unlock, show a
 * badge and take part in the tutorial. A test prepares the save, calls MakeMenu to build the bar
 * and its screens under a manager, and then shows the bar, directly or through a composition. What
 * the buttons display is read after that show, so a later change to the save is followed by a hide
 * and another show.
 */
#include "game/meta/selection/main_nav_bar_btn_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/i18n/localisation.h"
#include "game/data/table_progression.h"
#include "game/meta/main_nav_bar.h"
#include "game/meta/selection/main_nav_bar_btn_abilities.h"
#include "game/meta/selection/main_nav_bar_btn_superpowers.h"
#include "game/ui/screen_quests.h"
#include "tests/game/meta/selection/selection_fixture.h"

namespace selection_test {
namespace {

using Orvik::Data::LevelType;
using Orvik::UI::MainNavBar;
using Orvik::UI::MainNavBarBtn;
using Orvik::UI::MainNavBarBtnAbilities;
using Orvik::UI::MainNavBarBtnSuperpowers;
using Orvik::UI::ScreenQuests;

class NavBarSelectionTest : public SelectionFixture {
protected:
    // The shipped bar at the unlock level, with the quests screen and both selection screens
    // under a manager that knows their compositions.
    MainNavBar* MakeMenu() {
        Save().SetCompletion(4, 0, 0);
        bar = AddTemplate<MainNavBar>("templates/ui/main_nav_bar");
        engine::GameObject* go = MakeObject("Quests");
        go->AddComponent<engine::CanvasGroup>();
        quests = go->AddComponent<ScreenQuests>();
        quests->screenType = ScreenType::QUESTS;
        // This screen is built by hand and not from a template, so it is entered in the list here,
        // before MakeManager is called.
        screens.push_back(quests);
        AddTemplate<ScreenAbilities>("templates/ui/screen_abilities");
        AddTemplate<ScreenSuperpowers>("templates/ui/screen_superpowers");
        MakeManager(
            {{Composition::META_MAIN, {ScreenType::WIDGET_MAIN_NAV_BAR, ScreenType::QUESTS}},
             {Composition::META_ABILITIES, {ScreenType::SCREEN_ABILITIES, ScreenType::WIDGET_MAIN_NAV_BAR}},
             {Composition::META_SUPERPOWERS,
              {ScreenType::SCREEN_SUPERPOWERS, ScreenType::WIDGET_MAIN_NAV_BAR}}});
        return bar;
    }
    // The label's text: the key's, with its line break and the level.
    static std::string Locked(int level) {
        std::string text = engine::Localisation::GetTranslation("menu_reach_lvl_button");
        // 9 and 7 are the lengths of the two markers. Both must be present in the translation: for
        // a missing one find returns npos and replace throws.
        text.replace(text.find("%NEWLINE%"), 9, "\n");
        return text.replace(text.find("%VALUE%"), 7, std::to_string(level));
    }

    MainNavBar* bar = nullptr;
    ScreenQuests* quests = nullptr;
};

TEST_F(NavBarSelectionTest, ButtonsStayLockedNamingTheLevelAfterTheirFeaturesFirstLevel) {
    MakeMenu();
    bar->ShowInstant();
    auto* abilities = dynamic_cast<MainNavBarBtnAbilities*>(bar->_abilitiesBtn.get());
    auto* superpowers = dynamic_cast<MainNavBarBtnSuperpowers*>(bar->_superpowersBtn.get());
    ASSERT_TRUE(abilities && superpowers);
    // The same completion gives an unlocked button in the tests below, where an ability or
    // superpower is owned. Reaching the level is therefore not enough by itself.
    EXPECT_EQ(abilities->state(), MainNavBarBtn::State::Locked);
    EXPECT_EQ(superpowers->state(), MainNavBarBtn::State::Locked);
    const auto* levels = Data().progression();
    // The label names the level after the feature's first one: a first level numbered 4 would read
    // as 5.
    EXPECT_EQ(abilities->_lockedText->text(), Locked(levels->FirstLevelNumberOf(LevelType::Ability) + 1));
    EXPECT_EQ(superpowers->_lockedText->text(), Locked(levels->FirstLevelNumberOf(LevelType::Boss) + 1));
}

TEST_F(NavBarSelectionTest, AnUnusedAbilityBadgesTheButtonAndItsTapEndsTheStepAndOpensTheScreen) {
    // Owned but never used: this unlocks the button, gives it the badge and starts the tutorial
    // step.
    Save().AbilityAdd(AbilityID::DOT_FIRE);
    MakeMenu();
    UIManager* manager = UIManager::Instance();
    manager->GoToComposition(Composition::META_MAIN);
    StepSeconds(0.5);
    auto* button = dynamic_cast<MainNavBarBtnAbilities*>(bar->_abilitiesBtn.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->state(), MainNavBarBtn::State::Unlocked);
    EXPECT_TRUE(button->_notification->activeSelf());
    EXPECT_EQ(overlay->Highlighted(), button->gameObject());
    EXPECT_TRUE(overlay->isTapActive());
    // The composition includes the quests screen, yet the tutorial holds it back until the button
    // has been tapped.
    EXPECT_TRUE(quests->lockForFTUE);
    EXPECT_FALSE(quests->Shown());
    EXPECT_TRUE(engine::Log::Contains("Ftue_start"));

    // Invoking onClick goes round the pointer input, so the button's own handler has to respect
    // the closed gate.
    manager->inputAllowed = false;
    button->_btn->onClick.Invoke();
    EXPECT_FALSE(Save().ftueStages.Value().abilityButton);  // a tap the UI does not take
    manager->inputAllowed = true;
    button->_btn->onClick.Invoke();
    // The step is recorded at the tap itself, before any time passes; the abilities screen is
    // checked only after a second of steps.
    EXPECT_TRUE(Save().ftueStages.Value().abilityButton);
    EXPECT_FALSE(quests->lockForFTUE);
    EXPECT_EQ(overlay->Highlighted(), nullptr);
    StepSeconds(1);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_ABILITIES);
    EXPECT_TRUE(engine::Log::Contains("AnalyticsAggregator: LogToAmp Ability_menu_shown"));

    // Done once: the next show badges the button but leaves the tutorial alone.
    overlay->HideTap();
    StepSeconds(0.5);
    manager->GoToComposition(Composition::META_MAIN);
    StepSeconds(1);
    // Opening the screen did not count as using the ability, so the badge is still due on the
    // second visit.
    EXPECT_TRUE(button->_notification->activeSelf());
    EXPECT_EQ(overlay->Highlighted(), nullptr);
}

TEST_F(NavBarSelectionTest, OnceEverythingIsUsedTheBadgeFollowsTheNotifyList) {
    Save().superpowers.SetValue({SuperpowerID::TORNADO});
    (void)Save().SuperpowerUsed(SuperpowerID::TORNADO);
    Save().SuperpowerSetused(SuperpowerID::TORNADO);
    MakeMenu();
    auto* button = bar->_superpowersBtn.get();
    // The only owned superpower is already used, so the badge can come from the notify list alone:
    // empty gives none, one entry brings it.
    for (bool notify : {false, true}) {
        Save().notifySuperpower.SetValue(notify ? std::vector<SuperpowerID>{SuperpowerID::TORNADO}
                                                : std::vector<SuperpowerID>{});
        // The button is on view from the previous pass, so it is hidden and shown again to make it
        // read the changed list.
        bar->HideInstant();
        bar->ShowInstant();
        EXPECT_EQ(button->state(), MainNavBarBtn::State::Unlocked);
        EXPECT_EQ(button->_notification->activeSelf(), notify);
        // Neither pass may start the tutorial, even when the badge is lit.
        EXPECT_EQ(overlay->Highlighted(), nullptr);
    }
}

}  // namespace
}  // namespace selection_test
