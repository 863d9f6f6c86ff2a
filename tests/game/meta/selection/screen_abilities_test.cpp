/*
 * Runs the abilities selection screen through layout, sorting, unlocking, previews, selection,
 * page dragging and its tutorial. Most tests prepare the save, take a laid-out screen from the
 * fixture, show it, and then tap a slot or invoke one of its buttons. Showing sorts the slots and
 * settles the selection, so slots are looked up by id or position after the show where order
 * matters. Outcomes are read from the save as well as from the widgets, because a pick must reach
 * both.
 */
#include "game/meta/selection/screen_abilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/scroll_rect.h"
#include "game/meta/selection/fake_scroll_item.h"
#include "game/meta/selection/screen_abilities_ability_scroll_item.h"
#include "game/meta/selection/screen_abilities_empty_ability.h"
#include "platform/ads/ad_sdk.h"
#include "tests/game/meta/selection/selection_fixture.h"

namespace selection_test {
namespace {

using Orvik::UI::FakeScrollItem;
using Orvik::UI::ScreenAbilitiesAbilityScrollItem;
using Orvik::UI::ScreenAbilitiesEmptyAbility;
using Slot = ScreenAbilitiesAbilityScrollItem;

class ScreenAbilitiesTest : public SelectionFixture {
protected:
    // Returns the ids in display order. The cast drops the none slot and the placeholders, so
    // entry 0 here is item 1 on the screen.
    static std::vector<AbilityID> Order(const ScreenAbilities& screen) {
        std::vector<AbilityID> ids;
        for (const auto& ref : screen.abilityItems)
            if (auto* slot = dynamic_cast<Slot*>(ref.get())) ids.push_back(slot->Id());
        return ids;
    }
    // Null counts as hidden, so a missing widget fails a check that expects it shown.
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(const engine::GameObject* o) { return o && o->activeSelf(); }
    // A missing label yields a text that no case expects, which turns it into a failed comparison
    // instead of a crash.
    static std::string TextOf(const engine::Ref<engine::Text>& text) {
        return text ? text->text() : "<none>";
    }
};

TEST_F(ScreenAbilitiesTest, PagesHoldSixSlotsWithTheNoneSlotFirstAndPlaceholdersAtTheEnd) {
    // This is a reference into the live table, which the cases below overwrite; the copy on the
    // next line keeps the shipped records for the end.
    auto& items = Data().abilities()->Items();
    const auto shipped = items;
    // Filtered by the screen's own rule, so the number of records put in the table equals the
    // number of ability slots expected.
    std::vector<Orvik::Data::AbilityData> listed;
    for (const auto& record : shipped)
        if (ScreenAbilities::Listed(record)) listed.push_back(record);
    ASSERT_GE(listed.size(), 6u);
    struct Case {
        size_t abilities;
        int pages;
        size_t placeholders;
    };
    // The none slot takes a place too. No abilities: 1 slot and 5 placeholders fill a page. Five:
    // 6 slots, nothing to pad. Six: 7 slots need two pages, so 12 - 7 = 5 placeholders.
    for (const Case c : {Case{0, 1, 5}, Case{5, 1, 0}, Case{6, 2, 5}}) {
        SCOPED_TRACE(c.abilities);
        items.assign(listed.begin(), listed.begin() + static_cast<long>(c.abilities));
        ScreenAbilities* screen = Abilities();
        EXPECT_EQ(screen->pagesCount, c.pages);
        EXPECT_EQ(screen->dots.size(), static_cast<size_t>(c.pages));
        ASSERT_EQ(screen->abilityItems.size(), static_cast<size_t>(c.pages * 6));
        EXPECT_NE(dynamic_cast<ScreenAbilitiesEmptyAbility*>(screen->abilityItems[0].get()), nullptr);
        EXPECT_EQ(SlotsOf<FakeScrollItem>(*screen).size(), c.placeholders);
        // Pages lie to the right of each other, so the content moves left by one page width for
        // each index.
        for (int p = 0; p < c.pages; ++p)
            EXPECT_FLOAT_EQ(screen->positionsX[static_cast<size_t>(p)],
                            -screen->preferredWidth * static_cast<float>(p));
    }
    // The table is shared data and not this test's own, so the shipped records go back in.
    items = shipped;
}

// Permission to lay out and the layout itself are separate: a hidden screen only remembers the
// permission and builds its slots at the next show, while a screen on view builds them at once.
TEST_F(ScreenAbilitiesTest, AnAllowedLayoutWaitsForTheFirstShowUnlessTheScreenIsOnView) {
    enum class Show { Animated, Instant, AlreadyOnView };
    for (Show how : {Show::Animated, Show::Instant, Show::AlreadyOnView}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Each pass needs a new screen, since one that has been laid out does not do it again.
        auto* screen = AddTemplate<ScreenAbilities>("templates/ui/screen_abilities");
        screen->InitializeScreen();
        screen->HideInstant();
        if (how == Show::AlreadyOnView) {
            // Shown before the canvas had a size: nothing to lay out yet, then at once.
            screen->Show();
            EXPECT_FALSE(screen->LaidOut());
            screen->AllowLayout();
            EXPECT_TRUE(screen->LaidOut());
            EXPECT_EQ(screen->abilities.size(), static_cast<size_t>(screen->abilitiesCount));
        } else {
            screen->AllowLayout();
            // Still hidden, so being allowed must not have produced any slots.
            EXPECT_FALSE(screen->LaidOut());
            EXPECT_TRUE(screen->abilityItems.empty());
            if (how == Show::Animated)
                screen->Show();
            else
                screen->ShowInstant();
            EXPECT_TRUE(screen->LaidOut());
            ASSERT_FALSE(screen->abilityItems.empty());
            if (how == Show::Animated) {
                // The show that made them placed and selected them as any later show does.
                EXPECT_NE(dynamic_cast<ScreenAbilitiesEmptyAbility*>(screen->abilityItems[0].get()), nullptr);
                EXPECT_TRUE(screen->noneSlot->Selected());
            }
        }
        // The second show must reuse these items. Building them again would change the count.
        const size_t made = screen->abilityItems.size();
        screen->Hide();
        // Gives the hide time to finish, so that the next call is a real show.
        StepSeconds(0.7);
        screen->Show();
        EXPECT_EQ(screen->abilityItems.size(), made) << "laid out once";
        engine::Destroy(screen->gameObject());
        // Gives the removal a step to take effect before the next pass adds its own screen.
        Step();
    }
}

TEST_F(ScreenAbilitiesTest, TheListLeavesOutBoostersSuperpowersAndTheAbilitiesTheGameGivesByItself) {
    ScreenAbilities* screen = Abilities();
    for (AbilityID left : {AbilityID::ABSORBING_SHIELD, AbilityID::SUPER_PUNCH, AbilityID::VIP_TORNADO,
                           AbilityID::COMBO_COUNTER, AbilityID::SHIELD_REVIVE, AbilityID::SHIELD_STEALTHY}) {
        const auto ids = Order(*screen);
        EXPECT_EQ(std::find(ids.begin(), ids.end(), left), ids.end()) << engine::EnumToString(left);
    }
    // The screen's stored count must follow the same filter as the slots it made.
    EXPECT_EQ(screen->abilities.size(), static_cast<size_t>(screen->abilitiesCount));
}

TEST_F(ScreenAbilitiesTest, AShowOrdersOwnedNewThenOwnedUsedThenLockedByLevelThenInApp) {
    // Added in the opposite order to the one expected: the unused DOT_FIRE has to come before the
    // used VAMPIRE, which shows that the sort and not the order of acquiring decides.
    Save().AbilityAdd(AbilityID::VAMPIRE);
    Save().AbilityAdd(AbilityID::DOT_FIRE);
    (void)Save().AbilityUsed(AbilityID::VAMPIRE);
    Save().AbilitySetUsed(AbilityID::VAMPIRE);
    ScreenAbilities* screen = Abilities();
    screen->Show();
    const auto ids = Order(*screen);
    ASSERT_GE(ids.size(), 4u);
    EXPECT_NE(dynamic_cast<ScreenAbilitiesEmptyAbility*>(screen->abilityItems[0].get()), nullptr);
    EXPECT_EQ(ids[0], AbilityID::DOT_FIRE);
    EXPECT_EQ(ids[1], AbilityID::VAMPIRE);
    EXPECT_EQ(ids[2], AbilityID::SHIELD);  // level 0 first among the locked
    int lastLevel = -1;
    bool inAppSeen = false;
    // Entries 0 and 1 are the owned ones; the locked part starts at 2. Starting lastLevel at -1
    // lets a record of level 0 pass.
    for (size_t i = 2; i < ids.size(); ++i) {
        const auto& record = Data().abilities()->GetItem(ids[i]);
        // Once an in-app record has been seen, no record unlocked by level may follow. The in-app
        // ones are not compared by level among themselves.
        if (record.inapp) {
            inAppSeen = true;
            continue;
        }
        EXPECT_FALSE(inAppSeen) << engine::EnumToString(ids[i]);
        EXPECT_GE(record.levelToUnlock, lastLevel) << engine::EnumToString(ids[i]);
        lastLevel = record.levelToUnlock;
    }
    EXPECT_TRUE(inAppSeen);
    // Placeholders close the list, unless the slots fill the last page exactly and there are none.
    EXPECT_TRUE(dynamic_cast<FakeScrollItem*>(screen->abilityItems.back().get()) ||
                !SlotsOf<FakeScrollItem>(*screen).size());
    // The slots really sit in their pages, six to a page.
    EXPECT_EQ(screen->abilityItems[6]->transform()->parent(), screen->pages[1]->transform());
}

TEST_F(ScreenAbilitiesTest, ASlotOffersTheOneWayItCanBeHad) {
    ScreenAbilities* screen = Abilities();
    Slot* slot = screen->abilities.front().get();
    // The first three numbers are the record's demands, the next three the player's progress and
    // purse; the flags after inapp and owned say which widgets must show.
    struct Case {
        const char* what;
        int ads, level, coins, completed, watched, purse;
        bool inapp, owned;
        bool icon, watch, reach, buy, buyEnabled;
        std::string watchText, reachText;
    };
    // Levels count from zero in the record and from one in the label: level 2 is met by 2
    // completed and reads "reach lvl 3". With 3 videos needed and 2 watched, the next one unlocks,
    // so the label reads GET. Coins ignore the level: a record of level 6 can be bought with none
    // completed.
    const Case cases[] = {
        {"first video", 3, 2, 500, 2, 0, 0, false, false, true, true, false, false, false, "0/3",
         "reach lvl 3"},
        {"second video", 3, 2, 500, 5, 1, 0, false, false, true, true, false, false, false, "1/3",
         "reach lvl 3"},
        {"last video", 3, 2, 500, 5, 2, 0, false, false, true, true, false, false, false, "GET",
         "reach lvl 3"},
        {"below the level", 3, 6, 500, 5, 0, 0, false, false, false, false, true, false, false, "0/3",
         "reach lvl 7"},
        {"coins, enough", 0, 6, 300, 0, 0, 300, false, false, false, false, false, true, true, "", ""},
        {"coins, short", 0, 0, 300, 9, 0, 299, false, false, true, false, false, true, false, "", ""},
        {"in-app", 0, 0, 0, 9, 0, 0, true, false, false, false, true, false, true, "", "shop"},
        {"in-app with videos", 2, 0, 0, 9, 0, 0, true, false, true, true, true, false, true, "0/2",
         "reach lvl 1"},
        // Owned: no way offered, though the hidden labels still read as before.
        {"owned", 3, 2, 500, 0, 0, 0, false, true, true, false, false, false, false, "0/3", "reach lvl 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One slot plays all the cases: its record is rewritten in place, and nothing shows until
        // Refresh reads it.
        slot->data.adsToUnlock = c.ads;
        slot->data.levelToUnlock = c.level;
        slot->data.coinsToUnlock = c.coins;
        slot->data.inapp = c.inapp;
        Save().abilities.SetValue(c.owned ? std::vector<AbilityID>{slot->Id()} : std::vector<AbilityID>{});
        Save().SetCompletion(c.completed, 0, 0);
        Save().Coins.SetValue(c.purse);
        for (auto& row : Save().abilitiesData.Value())
            if (row.itemID == slot->Id()) row.watchedADS = c.watched;
        // Refresh leaves a label alone when its way does not apply. Emptying both first keeps the
        // texts of the previous case out of this one, which is why the coin cases expect empty
        // strings.
        slot->_watchAdBtnText->SetText("");
        slot->_reachLvlBtnText->SetText("");
        slot->Refresh();
        EXPECT_EQ(Shown(slot->unlockedIcon.get()), c.icon);
        EXPECT_EQ(Shown(slot->_watchAdBtn.get()), c.watch);
        EXPECT_EQ(Shown(slot->_reachLvlBtn.get()), c.reach);
        EXPECT_EQ(Shown(slot->_buyBtn.get()), c.buy);
        // The enabled look follows the purse in every case, even under a hidden button: the in-app
        // rows ask 0 coins of an empty purse and expect it on.
        EXPECT_EQ(Shown(slot->_buyBtnEnabled.get()), c.buyEnabled);
        EXPECT_EQ(Shown(slot->_buyBtnDisabled.get()), !c.buyEnabled);
        EXPECT_EQ(TextOf(slot->_watchAdBtnText), c.watchText);
        EXPECT_EQ(TextOf(slot->_reachLvlBtnText), c.reachText);
        EXPECT_EQ(Shown(slot->notification.get()), c.owned);  // owned and never looked at
        // The price is compared only where the buy button is on view.
        if (c.buy) {
            EXPECT_EQ(TextOf(slot->_buyBtnEnabledText), std::to_string(c.coins));
        }
    }
}

TEST_F(ScreenAbilitiesTest, BuyingTakesTheCoinsAndPicksTheAbilityButNotWhenShort) {
    ScreenAbilities* screen = Abilities();
    screen->Show();
    Slot* shield = nullptr;
    for (const auto& ref : screen->abilities)
        if (ref->Id() == AbilityID::SHIELD) shield = ref.get();
    ASSERT_NE(shield, nullptr);
    // The purses of 299 and 600 below are chosen around this price, so the test stops if the data
    // changes.
    ASSERT_EQ(shield->data.coinsToUnlock, 300);
    Save().Coins.SetValue(299);
    // The listener is invoked directly, so the purse must be checked in the handler and not merely
    // by the look of the button.
    shield->_buyBtn->onClick.Invoke();
    EXPECT_FALSE(Save().AbilityUnlocked(AbilityID::SHIELD));
    EXPECT_EQ(Save().Coins.Value(), 299);

    Save().Coins.SetValue(600);
    shield->Refresh();
    shield->_buyBtn->onClick.Invoke();
    EXPECT_TRUE(Save().AbilityUnlocked(AbilityID::SHIELD));
    // 600 - 300: the price is taken once.
    EXPECT_EQ(Save().Coins.Value(), 300);
    EXPECT_EQ(Save().selectedAbility.Value(), AbilityID::SHIELD);
    // Buying also selects the ability and marks it used, so it does not stay flagged as new.
    EXPECT_TRUE(Save().AbilityUsed(AbilityID::SHIELD));
    // Only the completed purchase is counted; the refused attempt added nothing.
    EXPECT_EQ(Save().analytics.Value().spentAbilities, 300);
    EXPECT_FALSE(Shown(shield->_buyBtn.get()));
}

TEST_F(ScreenAbilitiesTest, VideosCountUpToTheUnlockAndAFailedOneLeavesTheButtonWorking) {
    ScreenAbilities* screen = Abilities();
    screen->Show();
    Slot* slot = nullptr;
    for (const auto& ref : screen->abilities)
        if (ref->Id() == AbilityID::FORCE_WAVE) slot = ref.get();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->data.adsToUnlock, 3);
    // Exactly the needed level: with one less, the slot would offer the level button and not the
    // video.
    Save().SetCompletion(slot->data.levelToUnlock, 0, 0);
    // No progress entry yet: the first video makes one.
    auto& rows = Save().abilitiesData.Value();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const auto& r) { return r.itemID == AbilityID::FORCE_WAVE; }),
               rows.end());
    // With no entry in the save the count must read as zero.
    slot->Refresh();
    EXPECT_EQ(slot->_watchAdBtnText->text(), "0/3");

    auto& sdk = platform::AdSdk::Instance();
    // The outcome is set before the tap, and the steps after it let the result arrive. A skipped
    // video must neither count nor unlock.
    sdk.settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Skipped;
    slot->_watchAdBtn->onClick.Invoke();
    slot->_watchAdBtn->onClick.Invoke();  // no second video while one is pending
    Step(5);
    EXPECT_EQ(slot->_watchAdBtnText->text(), "0/3");
    EXPECT_FALSE(Save().AbilityUnlocked(AbilityID::FORCE_WAVE));

    sdk.settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Watched;
    // The first watched video gives 1 of 3. After the second just one remains, and the label
    // changes to GET while the stored count is 2, as the loop below confirms.
    for (const char* expected : {"1/3", "GET"}) {
        slot->_watchAdBtn->onClick.Invoke();  // the failed video gave the listener back
        Step(5);
        EXPECT_EQ(slot->_watchAdBtnText->text(), expected);
    }
    for (const auto& row : Save().abilitiesData.Value()) {
        if (row.itemID == AbilityID::FORCE_WAVE) {
            EXPECT_EQ(row.watchedADS, 2);
        }
    }
    // The third video unlocks, and with that selects the ability and marks it used, just as buying
    // does.
    slot->_watchAdBtn->onClick.Invoke();
    Step(5);
    EXPECT_TRUE(Save().AbilityUnlocked(AbilityID::FORCE_WAVE));
    EXPECT_EQ(Save().selectedAbility.Value(), AbilityID::FORCE_WAVE);
    EXPECT_TRUE(Save().AbilityUsed(AbilityID::FORCE_WAVE));
    EXPECT_TRUE(slot->Selected());
}

TEST_F(ScreenAbilitiesTest, APickedAbilitysPreviewRepeatsUntilAnotherSlotIsPicked) {
    Save().AbilityAdd(AbilityID::DOT_FIRE);
    Save().AbilityAdd(AbilityID::FORCE_WAVE);
    ScreenAbilities* screen = Abilities();
    screen->Show();
    Slot* fire = nullptr;
    Slot* wave = nullptr;
    for (const auto& ref : screen->abilities) {
        if (ref->Id() == AbilityID::DOT_FIRE) fire = ref.get();
        if (ref->Id() == AbilityID::FORCE_WAVE) wave = ref.get();
    }
    ASSERT_TRUE(fire && wave);
    fire->OnTap();
    EXPECT_EQ(Save().selectedAbility.Value(), AbilityID::DOT_FIRE);
    EXPECT_EQ(screen->SelectedId(), AbilityID::DOT_FIRE);
    EXPECT_EQ(screen->cachedId, AbilityID::DOT_FIRE);
    // A cycle is the playing time plus the pause before the next start.
    const float cycle = screen->particlesTime + screen->timeBetweenPlays;
    StepSeconds(cycle * 0.5);
    EXPECT_GT(screen->passedTime, 0);
    // 0.5 and 0.6 make 1.1 cycles in all. If the timer restarts it stands near 0.1 of a cycle; if
    // it ran on it would be past one.
    StepSeconds(cycle * 0.6);
    EXPECT_LT(screen->passedTime, cycle * 0.5f);  // started again

    // A record without an asset plays nothing, and says which.
    Orvik::Data::DB::Instance()->abilities()->GetItem(AbilityID::FORCE_WAVE).so = {};
    wave->OnTap();
    EXPECT_TRUE(engine::Log::Contains("ScreenAbilities: ability FORCE_WAVE has no asset"));
    // The previous preview's effects must be gone even though the new pick has nothing to play in
    // their place.
    EXPECT_TRUE(screen->fxItems.empty());
    const float passed = screen->passedTime;
    // Two whole cycles would move or restart a timer that was still running, so an unchanged value
    // means the loop has stopped.
    StepSeconds(cycle * 2);
    EXPECT_FLOAT_EQ(screen->passedTime, passed);  // the fire fists' loop is over
}

TEST_F(ScreenAbilitiesTest, ASavedSelectionWithoutASlotShowsTheNoneSlotAndSavesNone) {
    ScreenAbilities* screen = Abilities();
    // Three ways to have no valid pick: nothing saved, a listed ability the player does not own,
    // and an owned one that has no slot.
    for (AbilityID saved : {AbilityID::NONE, AbilityID::VAMPIRE, AbilityID::ABSORBING_SHIELD}) {
        SCOPED_TRACE(engine::EnumToString(saved));
        screen->HideInstant();
        Save().abilities.SetValue({AbilityID::ABSORBING_SHIELD});  // a booster: owned, not listed
        Save().selectedAbility.SetValue(saved);
        // The title and the none slot are given wrong values on purpose, so that the show has to
        // write both and cannot pass on leftovers.
        screen->abilityTitle->SetText("old");
        screen->noneSlot->SetSelected(false);
        screen->Show();
        EXPECT_TRUE(screen->noneSlot->Selected());
        EXPECT_EQ(Save().selectedAbility.Value(), AbilityID::NONE);
        EXPECT_EQ(screen->abilityTitle->text(), "");
        EXPECT_EQ(screen->SelectedId(), AbilityID::NONE);
    }
}

TEST_F(ScreenAbilitiesTest, AHideReportsAChangeOnlyAfterAPickAndDropsTheSelectionAfterItsFade) {
    Save().AbilityAdd(AbilityID::DOT_FIRE);
    ScreenAbilities* screen = Abilities();
    screen->Show();
    StepSeconds(0.5);
    for (const auto& ref : screen->abilities)
        if (ref->Id() == AbilityID::DOT_FIRE) ref->OnTap();
    // Drops the lines logged so far, so that the report found below can only come from the hide.
    engine::Log::Clear();
    screen->Hide();
    EXPECT_TRUE(engine::Log::Contains("Selected:Content:Ability:DOT_FIRE"));
    // The selection must survive the start of the hide, since the slot is still visible while the
    // screen fades; the check after 0.4 s finds it gone.
    EXPECT_EQ(screen->SelectedId(), AbilityID::DOT_FIRE);
    StepSeconds(0.4);
    EXPECT_EQ(screen->SelectedId(), AbilityID::NONE);
    EXPECT_EQ(Save().selectedAbility.Value(), AbilityID::DOT_FIRE);  // only the look is dropped

    engine::Log::Clear();
    // The saved ability is selected again by this show, but nobody taps. A hide must not report
    // that as a change.
    screen->Show();
    StepSeconds(0.5);
    screen->Hide();
    EXPECT_FALSE(engine::Log::Contains("Selected:Content:Ability"));
}

TEST_F(ScreenAbilitiesTest, DragsSnapToTheNearestPageAndLightItsDot) {
    ScreenAbilities* screen = Abilities();
    // The cases move between pages 0 and 1, so a single page would leave nothing to snap to.
    ASSERT_GE(screen->pagesCount, 2);
    const float width = screen->preferredWidth;
    ASSERT_GT(width, 0);
    engine::RectTransform* content = screen->pagesRoot.get();
    struct Case {
        float from, to;
        int index;
    };
    // The nudge is a quarter of a percent of the page: a drag to just short of half way stays.
    for (const Case c : {Case{0, -0.6f * width, 1}, Case{0, -0.4f * width, 0}, Case{-width, -0.7f * width, 1},
                         Case{-width, -0.3f * width, 0}}) {
        SCOPED_TRACE(c.to);
        // The order matters: the content rests at its start before BeginDrag and is moved before
        // Drag, which gives the drag a direction.
        content->SetAnchoredPosition({c.from, 0});
        screen->BeginDrag();
        content->SetAnchoredPosition({c.to, 0});
        screen->Drag();
        screen->EndDrag();
        // The page is decided in EndDrag, before the content has moved there. From page 1,
        // stopping at -0.7 of a width is a move of 0.3 and stays; stopping at -0.3 is a move of
        // 0.7 and reaches page 0.
        EXPECT_EQ(screen->index, c.index);
        // Exactly one dot may carry the selected colour, so the others are checked as well.
        for (size_t d = 0; d < screen->dots.size(); ++d)
            EXPECT_EQ(screen->dots[d]->image->color(), static_cast<int>(d) == c.index
                                                           ? screen->dots[d]->selectedColor
                                                           : screen->dots[d]->deselectedColor);
        // A little more than the snap time, so the content has come to rest on the page.
        StepSeconds(screen->snapTime + 0.1);
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, -width * static_cast<float>(c.index));
    }
    // Half way exactly goes with the drag.
    content->SetAnchoredPosition({0, 0});
    screen->BeginDrag();
    // At exactly half a width the nudge decides: -0.5 becomes about -0.5025 in the direction of
    // the drag, which is nearer to page 1.
    content->SetAnchoredPosition({-0.5f * width, 0});
    screen->Drag();
    screen->EndDrag();
    EXPECT_EQ(screen->index, 1);
}

TEST_F(ScreenAbilitiesTest, TheTutorialLeadsFromTheFirstAbilityToTheBackButton) {
    Save().AbilityAdd(AbilityID::DOT_FIRE);
    ScreenAbilities* screen = Abilities();
    screen->Show();
    // Item 0 is the none slot, so the first ability, here the owned and unused one, is item 1.
    auto* first = dynamic_cast<Slot*>(screen->abilityItems[1].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id(), AbilityID::DOT_FIRE);
    // While the tutorial points at a slot the list must not scroll, or the target could move from
    // under the highlight.
    EXPECT_FALSE(screen->abilitiesScroll->enabled());
    EXPECT_FALSE(screen->abilitiesScroll->horizontal());
    StepSeconds(0.4);
    EXPECT_EQ(overlay->Highlighted(), first->gameObject());
    EXPECT_TRUE(overlay->isTapActive());

    // One tap does both jobs: it picks the ability and ends this tutorial step, which releases the
    // scroll area.
    first->OnTap();
    EXPECT_TRUE(Save().ftueStages.Value().abilityScreenSelect);
    EXPECT_TRUE(screen->abilitiesScroll->enabled());
    EXPECT_TRUE(screen->abilitiesScroll->horizontal());
    EXPECT_EQ(overlay->Highlighted(), nullptr);
    // The highlight goes at the tap, but the pointer on the back button is checked after the
    // closing delay has passed.
    StepSeconds(screen->ftueTapCloseDelay + 0.1);
    EXPECT_TRUE(overlay->isTapActive());  // now on the back button

    screen->backBtn->onClick.Invoke();
    EXPECT_TRUE(Save().ftueStages.Value().abilityScreenExit);
    // The stored text is checked too, because a flag set in memory alone would be lost on a
    // restart and the tutorial would run again.
    EXPECT_NE(Save().ftueStages.StoredText().find("\"abilityScreenExit\":true"), std::string::npos);
    StepSeconds(0.5);
    EXPECT_FALSE(overlay->isTapActive());

    // Once done, a show leaves the scroll area alone.
    screen->HideInstant();
    // The steps recorded in the save keep this show from starting the tutorial and locking the
    // list again.
    screen->Show();
    EXPECT_TRUE(screen->abilitiesScroll->enabled());
}

}  // namespace
}  // namespace selection_test
