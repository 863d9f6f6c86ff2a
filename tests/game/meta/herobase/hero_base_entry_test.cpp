/*
 * Walks the way from the navigation bar into the hero base: the bar's button, the locks screen
 * with its keys, and the room that opens behind it. The first fixture loads the whole menu scene
 * and drives it by button presses, waiting for compositions to change; the second builds only the
 * bar and the tutorial overlay and calls the button's methods itself. Progress lives in the
 * inventory's saved values, which the tests set up before a load and read back afterwards. Log
 * lines are counted to prove that one-time events happen once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/data/db.h"
#include "game/flow/eye.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/herobase/main_nav_bar_btn_hero_base.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/meta/herobase/screen_locked_room.h"
#include "game/meta/main_nav_bar.h"
#include "tests/game/meta/herobase/hero_base_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::LockItem;
using Orvik::UI::MainNavBar;
using Orvik::UI::MainNavBarBtnHeroBase;
using Orvik::UI::ScreenLaboratory;
using Orvik::UI::ScreenLockedRoom;
using State = Orvik::UI::MainNavBarBtn::State;

// Adds the presses and lookups for the bar's button and the locks screen. They go through the
// manager, which LoadMenu sets, so LoadMenu has to run first.
class HeroBaseEntryTest : public HeroBaseFixture {
protected:
    MainNavBarBtnHeroBase* BaseButton() {
        // The bar holds the button by a more general type; the cast gives null if another kind of
        // button sits there, which the first test asserts against.
        return dynamic_cast<MainNavBarBtnHeroBase*>(manager->GetScreen<MainNavBar>()->_baseBtn.get());
    }
    ScreenLockedRoom* Locks() { return manager->GetScreen<ScreenLockedRoom>(); }
    // The bar's tap, then the covering transition into the locks screen.
    void EnterLocks() {
        BaseButton()->_btn->Press();
        ASSERT_TRUE(
            StepUntil([this] { return manager->CurrentComposition() == Composition::LABORATORY_LOCK; }, 120));
        // The composition already changes during the transition, so some more time passes before a
        // lock is tapped.
        StepSeconds(0.6);
    }
    // The highlight is recognised by the Canvas component that it puts on the lock; a lock that is
    // not highlighted has none.
    static bool Highlighted(const LockItem* lock) { return lock->GetComponent<engine::Canvas>() != nullptr; }
    static void Tap(LockItem* lock) { lock->btn->Press(); }
};

TEST_F(HeroBaseEntryTest, ANewSaveIsLedLockToLockAndTheBaseOpensOnceWithItsUI) {
    LoadMenu();
    MainNavBarBtnHeroBase* button = BaseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->state(), State::Unlocked);
    EXPECT_TRUE(button->_notification->activeSelf());  // never entered
    FTUEUtility* ftue = FTUEUtility::Instance();
    ASSERT_TRUE(ftue->isTapActive());
    // The finger over column 3 of 5: 3.5 / 5 of the camera's width, at the bottom edge.
    const float width = static_cast<float>(Eye::Instance()->Camera()->pixelWidth());
    // The expected finger position is computed in the overlay's own space: a camera 1000 pixels
    // wide gives the screen point x = 700, which is converted with the root canvas's event camera.
    // The button's _ftueFingerPosition is then added as an offset, so only that field should move
    // when the finger needs adjusting.
    engine::Vector2 expected{0, 0};
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *engine::RectTransform::Of(*ftue->gameObject()), {width * 3.5f / 5, 0},
        engine::Canvas::Of(*ftue->gameObject())->rootCanvas()->eventCamera(), expected);
    EXPECT_NEAR(ftue->_tapRoot->localPosition().x, expected.x + button->_ftueFingerPosition.x, 0.01f);

    EnterLocks();
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAF af_base_entered"), 1);
    EXPECT_TRUE(inventory->ftueStages.Value().laboratoryButton);
    ScreenLockedRoom* locks = Locks();
    ASSERT_EQ(locks->items.size(), 3u);
    EXPECT_EQ(inventory->Keys.Value(), 3);
    // During the guided first visit neither leaving nor opening everything at once is offered; the
    // keys have to be spent lock by lock.
    EXPECT_FALSE(locks->backBtn->gameObject()->activeSelf());
    EXPECT_FALSE(locks->openAllLocksBtn->gameObject()->activeSelf());
    EXPECT_TRUE(laboratory->_shown);
    EXPECT_TRUE(Highlighted(locks->items[0].get()));

    // Each tap spends one key and moves the highlight on: after lock 0 there are 2 keys and lock 1
    // is lit, after lock 1 one key and lock 2, after lock 2 none. The last pass has no next lock
    // to look at.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Tap(locks->items[i].get());
        Step();
        EXPECT_EQ(inventory->Keys.Value(), 2 - i);
        EXPECT_FALSE(Highlighted(locks->items[i].get()));
        if (i < 2) {
            EXPECT_TRUE(Highlighted(locks->items[i + 1].get()));
        }
    }
    Tap(locks->items[0].get());  // an opened lock takes nothing
    const auto& status = inventory->laboratoryStatus.Value();
    EXPECT_EQ(status._openedLocks, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(status._laboratoryOpened);
    EXPECT_TRUE(inventory->ftueStages.Value().laboratoryKeys);
    // The value in memory could be right without having been saved, so the stored text is searched
    // as well.
    EXPECT_NE(engine::Prefs::GetString(inventory->ftueStages.Key()).find("\"laboratoryKeys\":true"),
              std::string::npos);
    // One line for three opened locks and a repeated tap: the event belongs to the opening of the
    // base, not to a single lock.
    EXPECT_EQ(Count("LogToAmp Base_room_unlock"), 1);

    // 0.3 s, then the first UI: 1.2 s, the shell's dissolve, 1 s.
    EXPECT_TRUE(
        StepUntil([this] { return manager->CurrentComposition() == Composition::META_LABORATORY; }, 60 * 4));
    // Whatever the day: a weekend offer never seen would be shown on the way out.
    inventory->weekendOfferStatus.Value().seenAtLeastOnce = true;
    manager->GetScreen<ScreenLaboratory>()->_backBtn->Press();
    EXPECT_TRUE(
        StepUntil([this] { return manager->CurrentComposition() == Composition::META_MAIN; }, 60 * 2));
    EXPECT_FALSE(laboratory->_shown);
    EXPECT_EQ(Eye::Instance()->Camera()->fieldOfView(), 60);
    StepSeconds(0.5);
    EXPECT_FALSE(BaseButton()->_notification->activeSelf());  // entered, no tokens

    // From now on the bar leads straight into the base.
    BaseButton()->_btn->Press();
    EXPECT_TRUE(
        StepUntil([this] { return manager->CurrentComposition() == Composition::META_LABORATORY; }, 60));
}

TEST_F(HeroBaseEntryTest, TheLocksKeepKeysAndOpenedLocksAcrossRestartsAndOpenAllOpensTheBaseOnce) {
    struct Case {
        int group;
        int keys;
        bool firstOpened;
        bool keysReceived;
    };
    // A first visit with more keys than the locks need; a visit after a restart with one lock open
    // and the keys given before.
    for (const Case c : {Case{1, 5, false, false}, Case{0, 2, true, true}}) {
        SCOPED_TRACE(c.group);
        // Everything up to LoadMenu is written to the present save object, because loading the
        // scene replaces it and the new one reads only what was stored.
        Inventory::Instance()->Keys.SetValue(c.keys);
        auto& status = Inventory::Instance()->laboratoryStatus.Value();
        status._openedLocks = {c.firstOpened, false, false};
        status._laboratoryOpened = false;
        status._keysReceived = c.keysReceived;
        Inventory::Instance()->laboratoryStatus.Save();
        Inventory::Instance()->ftueStages.Value().laboratoryButton = true;
        LoadMenu();
        inventory->ftueStages.Value().laboratoryKeys = true;
        // LoadMenu sets the group to 1 itself, so the case's group can only be set after it.
        inventory->ABGroupSprint20.SetValue(c.group);
        // Both cases run in one test, so the unlock line is compared with the count before this
        // visit instead of with 1.
        const int unlocks = Count("LogToAmp Base_room_unlock");
        EnterLocks();
        ScreenLockedRoom* locks = Locks();
        // Locks opened earlier get no item. In the restart case two items remain, and the first of
        // them carries index 1, so a position in items is not the index of a lock.
        ASSERT_EQ(locks->items.size(), c.firstOpened ? 2u : 3u);
        EXPECT_EQ(locks->items[0]->index, c.firstOpened ? 1 : 0);
        // The first visit keeps 5, as max(5, 3) is 5; the restart keeps its 2, because the keys
        // were handed out before and are not topped up to 3 again.
        const int keys = c.keysReceived ? c.keys : std::max(c.keys, 3);  // the top-up only raises
        EXPECT_EQ(inventory->Keys.Value(), keys);
        ASSERT_TRUE(locks->openAllLocksBtn->gameObject()->activeSelf());
        EXPECT_TRUE(locks->backBtn->gameObject()->activeSelf());

        // Either message shows that the weekly offer's scheduling was reached, so the two are
        // added up and only the increase is judged.
        const int notices = Count("~~~ will schedule weekly offer") + Count("~~~ cancel scheduling");
        locks->openAllLocksBtn->Press();
        // Leaving is blocked while the locks open one after another.
        EXPECT_FALSE(locks->backBtn->interactable());
        StepSeconds(2);
        // One key goes for each lock that was still closed: 5 - 3 leaves 2 in the first case, 2 -
        // 2 leaves 0 in the second.
        EXPECT_EQ(inventory->Keys.Value(), keys - static_cast<int>(locks->items.size()));
        EXPECT_EQ(inventory->laboratoryStatus.Value()._openedLocks, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(Count("LogToAmp Base_room_unlock"), unlocks + 1);
        const int scheduled =
            Count("~~~ will schedule weekly offer") + Count("~~~ cancel scheduling") - notices;
        if (c.group == 1)
            EXPECT_GT(scheduled, 0);
        else
            EXPECT_EQ(scheduled, 0);
        EXPECT_TRUE(
            StepUntil([this] { return manager->CurrentComposition() == Composition::META_LABORATORY; }, 240));
    }
}

TEST_F(HeroBaseEntryTest, ALockTappedWithoutAKeyOnlyShakes) {
    inventory = Inventory::Instance();
    // Marking the keys as received keeps the first visit's top-up to 3 from happening, so the
    // screen opens with no key at all.
    inventory->laboratoryStatus.Value()._keysReceived = true;
    inventory->laboratoryStatus.Save();
    inventory->ftueStages.Value().laboratoryButton = true;
    LoadMenu();
    EnterLocks();
    LockItem* lock = Locks()->items[0].get();
    Tap(lock);
    EXPECT_FALSE(lock->opened);
    EXPECT_TRUE(lock->punchTween.IsActive());
    EXPECT_EQ(inventory->Keys.Value(), 0);
    EXPECT_FALSE(inventory->laboratoryStatus.Value()._openedLocks[0]);
}

// The bar's button alone, on the shipped bar.
class MainNavBarBtnHeroBaseTest : public UIFixture {
protected:
    // Builds the overlay before the bar and initializes the bar before its button is read. The
    // tutorial step is marked as done, so that only the test that clears the mark sees the finger.
    MainNavBarBtnHeroBaseTest() {
        inventory = Inventory::Instance();
        inventory->ftueStages.Value().laboratoryButton = true;
        engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/ftue_overlay"));
        auto* bar = engine::Instantiate(engine::Assets::Load<MainNavBar>("templates/ui/main_nav_bar"));
        bar->InitializeScreen();
        button = dynamic_cast<MainNavBarBtnHeroBase*>(bar->_baseBtn.get());
    }
    void SetLevel(ItemID item, int level) { inventory->laboratoryStatus.Value().GetItem(item).level = level; }
    bool Badge() const { return button->_notification->activeSelf(); }

    Inventory* inventory = nullptr;
    MainNavBarBtnHeroBase* button = nullptr;
};

TEST_F(MainNavBarBtnHeroBaseTest,
       TheBadgeShowsUntilTheBaseIsEnteredOrWhileTokensWouldUpgradeAnItemButBerserk) {
    ASSERT_NE(button, nullptr);
    // Level 4 is one short: the button unlocks at 5 below, and its text names that to the player
    // as level 6.
    inventory->completion.Value().level = 4;
    button->OnShow();
    EXPECT_EQ(button->state(), State::Locked);
    EXPECT_EQ(button->_lockedText->text(), "REACH\nLVL 6");
    EXPECT_FALSE(Badge());

    inventory->completion.Value().level = 5;
    struct Case {
        const char* what;
        bool entered;
        int tokens;
        int heartsLevel;
        int heartsInvested;
        bool badge;
    };
    // The first step of hearts takes 5 tokens, and what was already invested counts: 4 + 0 shows
    // no badge, 4 + 1 does. At level 4 hearts has nothing left to buy, so even 50 tokens leave
    // only berserk, which does not light the badge.
    const Case cases[] = {
        {"never entered, no tokens", false, 0, 0, 0, true},
        {"entered, no tokens", true, 0, 0, 0, false},
        {"a token short of hearts", true, 4, 0, 0, false},
        {"enough with what was invested", true, 4, 0, 1, true},
        {"hearts at its last level, only berserk could", true, 50, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::SetInt(Laboratory::kFirstTimeKey, c.entered ? 1 : 0);
        inventory->Tokens.SetValue(c.tokens);
        SetLevel(ItemID::HEARTS, c.heartsLevel);
        inventory->laboratoryStatus.Value().GetItem(ItemID::HEARTS)._tokensInvested = c.heartsInvested;
        // TOSSABLES and WEAPONS out of reach: at their last levels.
        SetLevel(ItemID::TOSSABLES, 3);
        SetLevel(ItemID::WEAPONS, 3);
        button->OnShow();
        EXPECT_EQ(button->state(), State::Unlocked);
        EXPECT_EQ(Badge(), c.badge);
    }
}

TEST_F(MainNavBarBtnHeroBaseTest, TheTutorialStepWaitsForAnotherFingerAndRunsOncePerSave) {
    inventory->completion.Value().level = 5;
    inventory->ftueStages.Value().laboratoryButton = false;
    FTUEUtility* ftue = FTUEUtility::Instance();
    ASSERT_NE(ftue->_tapRoot.get(), nullptr);
    // Puts up a finger that belongs to something else; its position is the proof that OnShow did
    // not take it over.
    ftue->ShowTap(engine::Vector2{10, 10}, engine::Vector2{0, 0});
    const engine::Vector3 other = ftue->_tapRoot->localPosition();
    button->OnShow();
    EXPECT_EQ(ftue->_tapRoot->localPosition(), other);
    EXPECT_EQ(button->GetComponent<engine::Canvas>(), nullptr);  // not highlighted

    ftue->HideTap();
    StepSeconds(0.5);
    button->OnShow();
    EXPECT_TRUE(ftue->isTapActive());
    EXPECT_NE(button->GetComponent<engine::Canvas>(), nullptr);
    // The click, not the showing of the finger, marks the step as done, so the last OnShow must
    // leave the overlay alone.
    button->OnClick();
    EXPECT_TRUE(inventory->ftueStages.Value().laboratoryButton);
    StepSeconds(0.5);
    EXPECT_FALSE(ftue->isTapActive());
    button->OnShow();
    EXPECT_FALSE(ftue->isTapActive());
}

}  // namespace
}  // namespace ui_test
