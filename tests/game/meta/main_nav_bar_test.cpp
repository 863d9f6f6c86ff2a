/*
 * Runs the main menu's bottom bar from its real template against a save whose level, purchases and
 * test group each case sets. Progress goes into the save first, because the bar reads it when it
 * is shown. From there the tests follow the show callback, the buttons the bar counts and puts
 * into the UI manager's shared list, and the state of single buttons. The save and that list are
 * static, so what one step leaves there is seen by the next.
 */
#include "game/meta/main_nav_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/ui/canvas.h"
#include "game/save/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::Data::PurchaseKey;
using Orvik::UI::MainNavBar;
using Orvik::UI::MainNavBarBtn;
using State = MainNavBarBtn::State;

// A button that counts its taps and its shows.
class CountingBtn : public MainNavBarBtn {
public:
    void OnClick() override { ++clicks; }
    void OnShow() override { ++shows; }
    int clicks = 0;
    int shows = 0;
};

class MainNavBarTest : public UIFixture {
protected:
    // Sets both inputs of the show rule. The level is changed in place through Value() and then
    // saved by hand, while the purchase keys go through SetValue.
    static void SetProgress(int completed, std::vector<PurchaseKey> keys) {
        Inventory* inventory = Inventory::Instance();
        inventory->completion.Value().level = completed;
        inventory->completion.Save();
        inventory->purchaseKeys.SetValue(std::move(keys));
    }
    // A copy of the shipped bar, set up as the UI manager would.
    static MainNavBar* MakeBar() {
        auto* bar = engine::Instantiate(engine::Assets::Load<MainNavBar>("templates/ui/main_nav_bar"));
        bar->InitializeScreen();
        bar->HideInstant();
        return bar;
    }
};

TEST_F(MainNavBarTest, TheBarShowsFromTheUnlockLevelOrAfterAnyPurchaseButNoAds) {
    struct Case {
        int completed;
        std::vector<PurchaseKey> keys;
        bool shows;
    };
    // The first two rows sit on either side of the unlock level: 3 hides the bar, 4 shows it. The
    // last has level 0 but one key besides NO_ADS, which is enough.
    const Case cases[] = {
        {3, {}, false},
        {4, {}, true},
        {3, {PurchaseKey::STARTER_PACK}, true},
        {3, {PurchaseKey::NO_ADS}, false},
        {0, {PurchaseKey::NO_ADS, PurchaseKey::HERO2_BUNDLE}, true},
    };
    // One bar serves all the rows, so the rule has to be worked out again on each show and not
    // just at set-up.
    MainNavBar* bar = MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        SetProgress(c.completed, c.keys);
        bar->HideInstant();
        int called = 0;
        bar->Show([&] { ++called; });
        EXPECT_EQ(called, c.shows ? 0 : 1);  // a bar that stays hidden answers at once
        // By now the show has ended, so the callback has run exactly once whether the bar appeared
        // or not.
        StepSeconds(0.3);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(bar->Shown(), c.shows);
        EXPECT_EQ(bar->gameObject()->activeSelf(), c.shows);

        // ShowInstant has to keep to the same rule as the animated show.
        bar->HideInstant();
        bar->ShowInstant();
        EXPECT_EQ(bar->Shown(), c.shows);
    }
}

TEST_F(MainNavBarTest, TheShopSlotExistsOnlyInGroupOneAndTheLockSwitchesTheBarsButtonsOff) {
    SetProgress(4, {});
    for (int group : {2, -1, 1}) {
        SCOPED_TRACE(group);
        // The list is static and shared by all bars; emptied here, its size below counts this
        // bar's buttons alone.
        UIManager::mainMenuButtons.clear();
        Inventory::Instance()->ABGroupSprint20.SetValue(group);
        MainNavBar* bar = MakeBar();
        EXPECT_EQ(bar->GetButtonCount(), 0);  // hidden
        bar->ShowInstant();
        // The shop is the fifth column and exists only in group 1; groups 2 and -1 give four.
        const int columns = group == 1 ? 5 : 4;
        EXPECT_EQ(bar->GetButtonCount(), columns);
        EXPECT_EQ(UIManager::mainMenuButtons.size(), static_cast<size_t>(columns));
        EXPECT_EQ(bar->_shopBtn->gameObject()->activeSelf(), group == 1);
        // The skins button keeps index 2 with four columns as with five.
        EXPECT_EQ(bar->_skinsBtn->buttonIndex, 2);
        Destroy(bar->gameObject());
        Step();
    }
    // The loop ended on group 1, so this bar has a shop button to lock too.
    auto* bar = AddTemplate<MainNavBar>("templates/ui/main_nav_bar");
    MakeManager();
    UIManager::LockMainMenuButtons(nullptr);
    for (MainNavBarBtn* button : {bar->_superpowersBtn.get(), bar->_baseBtn.get(), bar->_shopBtn.get()}) {
        EXPECT_FALSE(button->_btn->enabled());
        EXPECT_FALSE(button->_btn->interactable());
    }
    UIManager::UnlockMainMenuButtons();
    EXPECT_TRUE(bar->_abilitiesBtn->_btn->enabled());
    EXPECT_TRUE(bar->_shopBtn->_btn->enabled());
}

TEST_F(MainNavBarTest, EveryShowRefreshesEveryButtonButAShopOutsideGroupOne) {
    SetProgress(4, {});
    Inventory::Instance()->ABGroupSprint20.SetValue(2);
    auto* bar = AddTemplate<MainNavBar>("templates/ui/main_nav_bar");
    std::vector<CountingBtn*> buttons;
    for (auto* ref :
         {&bar->_superpowersBtn, &bar->_abilitiesBtn, &bar->_skinsBtn, &bar->_baseBtn, &bar->_shopBtn}) {
        // The counting button sits on the same object as the template's button, and the bar's
        // reference is pointed at it, so the bar's calls land in the counters.
        auto* counting = (*ref)->gameObject()->AddComponent<CountingBtn>();
        *ref = counting;
        buttons.push_back(counting);
    }
    MakeManager({{Composition::META_MAIN, {ScreenType::WIDGET_MAIN_NAV_BAR}}});
    UIManager::Instance()->GoToComposition(Composition::META_MAIN);
    bar->HideInstant();
    bar->Show();
    // Two shows are counted: one from entering the composition, one from Show() after the instant
    // hide.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->shows, 2) << i;
    EXPECT_EQ(buttons[4]->shows, 0);  // no shop outside group 1
}

TEST_F(MainNavBarTest, TheClickHandlerIsAttachedOnceWhileUnlockedAndTheBadgeRisesOverTheTutorial) {
    SetProgress(4, {});
    auto* bar = MakeBar();
    bar->ShowInstant();
    // An added component has none of the template's references, so they are copied from the button
    // it stands in for. Its state is still None until the first SetState.
    auto* button = bar->_abilitiesBtn->gameObject()->AddComponent<CountingBtn>();
    button->_btn = bar->_abilitiesBtn->_btn;
    button->_lockedState = bar->_abilitiesBtn->_lockedState;
    button->_unlockedState = bar->_abilitiesBtn->_unlockedState;
    button->_notification = bar->_abilitiesBtn->_notification;
    button->_notificationSortingOrder = 11;
    EXPECT_EQ(button->state(), State::None);

    // Unlocking twice must not attach the handler twice: one press then gives one click, not two.
    button->SetState(State::Unlocked);
    button->SetState(State::Unlocked);
    button->_btn->Press();
    EXPECT_EQ(button->clicks, 1);
    EXPECT_FALSE(button->_lockedState->activeSelf());
    EXPECT_TRUE(button->_unlockedState->activeSelf());

    button->SetState(State::Locked);
    button->_btn->Press();
    EXPECT_EQ(button->clicks, 1);
    EXPECT_TRUE(button->_lockedState->activeSelf());
    // Locking took the handler off, so unlocking attaches it again, and the count goes from 1 to
    // 2.
    button->SetState(State::Unlocked);
    button->_btn->Press();
    EXPECT_EQ(button->clicks, 2);

    auto* badge = button->_notification->GetComponent<engine::Canvas>();
    button->ShowNotification(true);
    EXPECT_TRUE(button->_notification->activeSelf());
    // The badge is put one above the order passed in, 30 + 1 = 31, and returns to its own 11 when
    // the tutorial hides.
    button->OnFTUEShown(30);
    EXPECT_EQ(badge->sortingOrder(), 31);
    button->OnFTUEHidden();
    EXPECT_EQ(badge->sortingOrder(), 11);
}

}  // namespace
}  // namespace ui_test
