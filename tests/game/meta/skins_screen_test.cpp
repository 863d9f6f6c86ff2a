/*
 * These tests cover the skins screen from its set-up to its cards, tabs, dragging, purchases and
 * badges, and the two menu buttons that lead to it. A test usually edits skin records and save
 * statuses first, then calls Build() for a screen that is set up but hidden, or Shown() for one
 * that is also on display. Setting up finds skins and raises the badge, while cards and tabs come
 * into being at the first show. From then on the tests call card, tab and scroller methods
 * directly and compare the widgets with the save. The save holds the lasting state (found,
 * unlocked, selected, seen), and the cards are a view of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/toggle.h"
#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/fake_screen_skins.h"
#include "game/meta/main_nav_bar.h"
#include "game/meta/main_nav_bar_btn_skins.h"
#include "game/meta/new_screen_skins.h"
#include "game/meta/new_skin_screen_item.h"
#include "game/meta/new_skin_scrolling_man.h"
#include "game/meta/skins_tab.h"
#include "game/meta/widget_skins_button.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/widgets/notification_mark.h"
#include "game/ui/widgets/tab_toggle.h"
#include "platform/ads/ad_sdk.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/meta/selection/selection_fixture.h"

namespace ui_test {
namespace {

using Orvik::Data::SkinData;
using Orvik::UI::AbilitiesPreviewScene;
using Orvik::UI::FakeScreenSkins;
using Orvik::UI::NewScreenSkins;
using Orvik::UI::NewSkinScreenItem;
using Orvik::UI::NewSkinScrollingMan;
using Orvik::UI::SkinsTab;
using Rarity = Orvik::Data::SkinRarityData::Rarity;
using Skin = SkinData::ItemID;

// The shipped screen over a set-up save, with the preview stage and the ad and analytics services
// answering at once.
class SkinsScreenTest : public selection_test::SelectionFixture {
protected:
    static std::vector<SkinData>& Skins() { return Orvik::Data::DB::Instance()->skins()->Items(); }
    // Returns a reference into the live table, so changing a price or a level here changes what
    // the next screen is built from. An unknown id throws, which fails the test at once.
    static SkinData& Record(Skin id) {
        for (SkinData& skin : Skins())
            if (skin.itemId == id) return skin;
        throw engine::Exception("no such skin");
    }
    // The skin must have an entry in the save, since the result is dereferenced directly.
    static RuntimeSkinStatus& Status(Skin id) { return *Save().GetSkinStatus(id); }

    // A fresh screen built on the save as it stands, as the UI manager sets it up.
    NewScreenSkins* Build() {
        // Set-up goes through the FakeScreenSkins child, which is searched for among inactive
        // objects too. No cards exist when this returns, so Card() finds nothing until the screen
        // is shown.
        screen = AddTemplate<NewScreenSkins>("templates/ui/screen_skins");
        screen->GetComponentInChildren<FakeScreenSkins>(true)->InitializeScreen();
        screen->GetComponentInChildren<FakeScreenSkins>(true)->HideInstant();
        scroller = screen->GetComponent<NewSkinScrollingMan>();
        return screen;
    }
    // Save and table changes that should shape the cards have to be made before this call.
    NewScreenSkins* Shown() {
        Build()->Show();
        Step();
        return screen;
    }
    SkinsTab& Tab(size_t t) const { return *screen->_tabs[t]; }
    // Searches every tab and gives null for a skin without a card, which is also the answer before
    // the first show.
    NewSkinScreenItem* Card(Skin id) const {
        for (const auto& tab : screen->_tabs)
            for (const auto& card : tab->_items)
                if (card->SkinId() == id) return card.get();
        return nullptr;
    }
    // Reads the tab's own list. The order in the grid is the sibling index of the transforms and
    // has to be checked separately.
    static std::vector<Skin> Order(const SkinsTab& tab) {
        std::vector<Skin> ids;
        for (const auto& card : tab._items) ids.push_back(card->SkinId());
        return ids;
    }
    // A missing widget counts as off, so EXPECT_FALSE(On(...)) also passes where the card has no
    // such widget.
    static bool On(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool On(const engine::GameObject* o) { return o && o->activeSelf(); }
    static bool Badge(const NewSkinScreenItem& card) { return On(card._notification.get()); }

    NewScreenSkins* screen = nullptr;
    NewSkinScrollingMan* scroller = nullptr;
};

TEST_F(SkinsScreenTest, TabsFollowTheRarityValuesAndCardsPutFoundThenUnlockedThenLevelFirst) {
    // Four completed levels are enough for a skin with unlock level 3 and too few for one with
    // level 5.
    Save().SetCompletion(4, 0, 0);
    Shown();
    ASSERT_EQ(screen->_tabs.size(), 4u);
    const Rarity order[] = {Rarity::COMMON, Rarity::RARE, Rarity::EPIC, Rarity::VIP};
    for (size_t t = 0; t < 4; ++t) EXPECT_EQ(Tab(t)._rarity.rarity, order[t]);
    // The two found skins lead, and the others follow by rising unlock level.
    EXPECT_EQ(Order(Tab(0)), (std::vector<Skin>{Skin::STANDARD, Skin::BLACK, Skin::BOXER, Skin::PUNK,
                                                Skin::METALHEAD, Skin::FIREFIGHTER, Skin::PIRATE}));
    // Found by level: BLACK (3) now, BOXER (5) not yet; in-app skins never by level.
    EXPECT_TRUE(Status(Skin::BLACK).found);
    EXPECT_FALSE(Status(Skin::BOXER).found);
    EXPECT_FALSE(Status(Skin::VIP_WOLF).found);
    // The label shows the unlock level plus one: level 5 in the record reads as 6 on the card.
    EXPECT_EQ(Card(Skin::BOXER)->_rarityWidgets.at(Rarity::COMMON)._reachLevelText->text(), "REACH LVL 6");
    EXPECT_TRUE(On(Card(Skin::BOXER)->HiddenStateCard()));
    EXPECT_FALSE(On(Card(Skin::BOXER)->_foundState.get()));
    // The standard skin is previewed, with the grey ring.
    EXPECT_EQ(screen->_selectedItem.get(), Card(Skin::STANDARD));
    EXPECT_TRUE(On(screen->_vfxes.at(Rarity::COMMON).get()));
    EXPECT_FALSE(On(screen->_vfxes.at(Rarity::VIP).get()));
    EXPECT_TRUE(screen->_tabToggles[0]->_toggle->isOn());
    EXPECT_TRUE(engine::Log::Contains("LogToAmp Skin_menu_shown"));
}

// The keys are tried in order and the first difference decides: found, unlocked, lower level, then
// the win-screen flag. A negative result puts x first. In "unlocked first" x wins with level 9
// against 1, because the level is not reached once the unlocked flags differ.
TEST_F(SkinsScreenTest, TheComparisonOrdersFoundUnlockedLevelThenWinScreenSkins) {
    struct Case {
        const char* what;
        bool xFound, xUnlocked;
        int xLevel;
        bool xShow;
        bool yFound, yUnlocked;
        int yLevel;
        bool yShow;
        int expected;
    };
    const Case cases[] = {
        {"found first", true, false, 9, false, false, false, 1, false, -1},
        {"not found last", false, false, 1, false, true, false, 9, false, 1},
        {"unlocked first", true, true, 9, false, true, false, 1, false, -1},
        {"locked last", true, false, 1, false, true, true, 9, false, 1},
        {"lower level first", true, false, 2, false, true, false, 3, false, -1},
        {"higher level last", true, false, 3, false, true, false, 2, false, 1},
        {"win-screen skin first", false, false, 4, true, false, false, 4, false, -1},
        {"both win-screen skins", false, false, 4, true, false, false, 4, true, -1},
        {"the other's win-screen skin", false, false, 4, false, false, false, 4, true, 1},
        {"equal", true, true, 4, false, true, true, 4, false, 0},
    };
    // The two records are copies, so levels and flags set on them leave the table alone. Found and
    // unlocked are not part of the record, and the comparison looks them up in the save by skin
    // id.
    SkinData x = Record(Skin::BLACK), y = Record(Skin::PUNK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Status(Skin::BLACK).found = c.xFound;
        Status(Skin::BLACK).unlocked = c.xUnlocked;
        Status(Skin::PUNK).found = c.yFound;
        Status(Skin::PUNK).unlocked = c.yUnlocked;
        x.levelToUnlock = c.xLevel;
        x.showAfterLevelCompletion = c.xShow;
        y.levelToUnlock = c.yLevel;
        y.showAfterLevelCompletion = c.yShow;
        EXPECT_EQ(SkinsTab::ComparisonSkinData(x, y), c.expected);
    }
    std::erase_if(Save().skinsStatus.Value(),
                  [](const RuntimeSkinStatus& s) { return s.skinId == Skin::PUNK; });
    EXPECT_EQ(SkinsTab::ComparisonSkinData(x, y), 0) << "a skin without status";
}

// Sorting belongs to each show and not just to the first one, since a skin can be found while the
// screen is hidden.
TEST_F(SkinsScreenTest, EachShowBringsNewlyFoundSkinsForwardInTheListAndTheGrid) {
    Save().SetCompletion(0, 0, 0);
    Shown();
    EXPECT_FALSE(Status(Skin::PIRATE).found);
    screen->Hide();
    StepSeconds(0.4);
    // A purchase finds the last skin of the tab.
    Status(Skin::PIRATE).found = true;
    screen->Show();
    // Read without stepping a frame, so the new order must be in place when Show() returns. PIRATE
    // passes the skins with lower levels because being found outranks the level.
    const auto order = Order(Tab(0));
    EXPECT_EQ(order[0], Skin::STANDARD);
    EXPECT_EQ(order[1], Skin::PIRATE);
    // The list and the grid are ordered separately, and a list sorted without moving the
    // transforms would pass the checks above but fail here.
    EXPECT_EQ(Card(Skin::PIRATE)->transform()->GetSiblingIndex(),
              Card(Skin::STANDARD)->transform()->GetSiblingIndex() + 1);
}

// Three cards make a row, so ten cards fill rows 0 to 3 and the topmost row can be 1 at most. Card
// 5 gives 5 / 3 = 1, while card 6 would give row 2 and is held at 1. Without a selected card the
// row is 0.
TEST_F(SkinsScreenTest, FindRowStopsTwoRowsShortOfTheLastForTenCards) {
    Shown();
    SkinsTab& tab = Tab(0);
    std::vector<engine::Ref<NewSkinScreenItem>> made;
    for (int i = 0; i < 10; ++i) {
        auto* card = engine::GameObject::Create("card")->AddComponent<NewSkinScreenItem>();
        // Distinct ids keep the ten cards apart from one another.
        card->_data.itemId = static_cast<Skin>(1000 + i);
        made.emplace_back(card);
    }
    tab._items = made;
    const struct { int selected, row; } cases[] = {{-1, 0}, {0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 1}, {9, 1}};
    for (const auto& c : cases) {
        screen->_selectedItem = c.selected < 0 ? nullptr : made[static_cast<size_t>(c.selected)].get();
        EXPECT_EQ(screen->FindRow(tab), c.row) << c.selected;
    }
}

// The distance is measured as a share of the tab width: 0.05 falls back to the same tab, 0.3 goes
// one tab on and 0.7 goes two.
TEST_F(SkinsScreenTest, ASidewaysReleaseSnapsBackMovesOnOrSkipsByHowFarItWent) {
    Shown();
    const float w = scroller->TabWidth();
    ASSERT_GT(w, 0);
    struct Case {
        float share;
        int tab;
    };
    for (const Case c : {Case{0.05f, 0}, Case{0.3f, 1}, Case{0.7f, 2}}) {
        SCOPED_TRACE(c.share);
        // Each case starts from the first tab again, as the case before has left the strip
        // elsewhere.
        scroller->SnapInstantHorizontal(0);
        // This small first movement fixes the horizontal axis and the direction. The strip is then
        // placed by hand, so the share does not depend on how drag distances add up.
        scroller->Drag({-1, 0});
        scroller->horizontal->SetAnchoredPosition({-c.share * w, 0});
        scroller->Drag({-2, 0});
        scroller->EndDrag();
        // The toggle changes at the release itself, before the snap has run, whereas the position
        // is checked after the snap time.
        EXPECT_TRUE(screen->_tabToggles[static_cast<size_t>(c.tab)]->_toggle->isOn());
        StepSeconds(scroller->snapHorizontalTime + 0.1);
        EXPECT_FALSE(scroller->Snapping());
        // A tab rests at the whole-number position below its width multiple, negated because the
        // strip moves left to reveal later tabs.
        EXPECT_FLOAT_EQ(scroller->horizontal->anchoredPosition().x,
                        -std::floor(w * static_cast<float>(c.tab)));
    }
    // Back to the right from tab 2: the previous one.
    scroller->Drag({3, 0});
    // The last case left the strip on tab 2, at -2w. Moving it to -1.7w is a share of 0.3 to the
    // right, which is one tab back.
    scroller->horizontal->SetAnchoredPosition({-2 * w + 0.3f * w, 0});
    scroller->EndDrag();
    EXPECT_TRUE(screen->_tabToggles[1]->_toggle->isOn());
}

// Rows come in threes and two of them fit in view, so the last row to rest on is the row count
// minus two. Seven cards give 3 - 2 = 1 and six give 2 - 2 = 0.
TEST_F(SkinsScreenTest, RowsSnapByHowFarTheyWentAndATabOfSixCardsNeverScrolls) {
    Save().SetCompletion(4, 0, 0);
    Shown();
    const float h = scroller->verticalSnapHeight;
    engine::RectTransform* rows = scroller->vertical[0].get();
    ASSERT_EQ(Tab(0)._items.size(), 7u);
    EXPECT_FLOAT_EQ(rows->rect().height, 3 * h);
    // Seven cards, three rows: the first row of two left to rest on, up to row 1.
    scroller->Drag({0, 5});
    // A pull of 0.3 of a row is enough to move on, so the release ends at exactly one row height.
    rows->SetAnchoredPosition({0, 0.3f * h});
    scroller->Drag({0, 5});
    scroller->EndDrag();
    StepSeconds(scroller->snapVerticalTime + 0.1);
    EXPECT_FLOAT_EQ(rows->anchoredPosition().y, h);

    // Six cards: two rows, and any release comes back to the first.
    Tab(0)._items.resize(6);
    // The tab works out its rows when it is enabled, so the call is repeated after the list was
    // shortened.
    Tab(0).OnEnable();
    // Even 0.9 of a row comes back, because the limit of row 0 outweighs the distance.
    for (float y : {0.3f * h, 0.9f * h}) {
        scroller->Drag({0, 5});
        rows->SetAnchoredPosition({0, y});
        scroller->EndDrag();
        StepSeconds(scroller->snapVerticalTime + 0.1);
        EXPECT_FLOAT_EQ(rows->anchoredPosition().y, 0);
    }
}

// The larger absolute component picks the axis and its sign picks the direction. A movement of
// zero counts as vertical and upward.
TEST_F(SkinsScreenTest, TheFirstMovementChoosesTheAxisAndDragsWaitWhileASnapRuns) {
    Shown();
    const struct {
        engine::Vector2 move, direction;
    } cases[] = {
        {{5, 2}, {1, 0}}, {{-5, 2}, {-1, 0}}, {{2, 5}, {0, 1}}, {{2, -5}, {0, -1}}, {{0, 0}, {0, 1}}};
    for (const auto& c : cases) {
        scroller->Drag(c.move);
        EXPECT_EQ(scroller->direction, c.direction) << c.move.x << "," << c.move.y;
        if (c.direction.y != 0) {
            // A vertical drag also records which tab's rows it moves, here those of the first tab.
            EXPECT_EQ(scroller->dragVerticalTab, 0);
        }
        // A zero direction means that no drag is under way, so clearing it lets the next movement
        // choose again.
        scroller->direction = {0, 0};
    }
    // Later movements keep the axis, their sign the direction.
    scroller->Drag({5, 1});
    // The vertical part is far larger here, yet the drag stays horizontal because its axis was
    // fixed by the movement before.
    scroller->Drag({1, -9});
    EXPECT_EQ(scroller->direction, engine::Vector2(1, 0));
    scroller->direction = {0, 0};

    // No frame is stepped after this call, so the snap is still running for the checks that
    // follow.
    scroller->SnapHorizontal(1);
    const float at = scroller->horizontal->anchoredPosition().x;
    scroller->Drag({-40, 0});
    EXPECT_EQ(scroller->direction, engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(scroller->horizontal->anchoredPosition().x, at);
    // An end while the snap runs keeps the axis chosen before it.
    scroller->direction = {-1, 0};
    // Had this end been handled in full, the direction would have been cleared.
    scroller->EndDrag();
    EXPECT_EQ(scroller->direction, engine::Vector2(-1, 0));
}

TEST_F(SkinsScreenTest, ADragMovesTheStripAsFarAsTheFingerAtAnyCanvasScale) {
    // The resolution is set before the screen is shown, so the layout already uses the smaller
    // scale.
    engine::Screen::SetResolution(540, 960);
    Shown();
    scroller->SnapInstantHorizontal(0);
    engine::PointerEventData data;
    data.delta = {-50, 0};  // screen pixels: 100 canvas units at a scale of one half
    scroller->OnDrag(data);
    // Pointer movement arrives in screen pixels and the strip moves in canvas units, so the delta
    // is divided by the scale: -50 / 0.5 = -100.
    EXPECT_FLOAT_EQ(scroller->horizontal->anchoredPosition().x, -100);
    // The resolution is static state, so it is put back for the tests that run afterwards.
    engine::Screen::SetResolution(1080, 1920);
}

TEST_F(SkinsScreenTest, VideosCountAcrossVisitsThenUnlockAndEquip) {
    auto& sdk = platform::AdSdk::Instance();
    sdk.settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Watched;
    // Three videos let the test pass through the counting button, the claim button and the unlock
    // in turn.
    Record(Skin::BLACK).adsToUnlock = 3;
    Save().SetCompletion(4, 0, 0);
    Shown();
    NewSkinScreenItem* card = Card(Skin::BLACK);
    EXPECT_TRUE(On(card->_watchAdBtn.get()));
    EXPECT_EQ(card->_watchAdBtnText->text(), "0/3");
    card->ClaimByRewardedVideo();
    // The result of a video comes back over some frames, so the card is read after stepping.
    Step(5);
    EXPECT_EQ(card->_watchAdBtnText->text(), "1/3");
    card->ClaimByRewardedVideo();
    Step(5);
    // With 2 of 3 watched, one video is left and the counter gives way to the claim button. The
    // skin itself stays locked until that last video.
    EXPECT_FALSE(On(card->_watchAdBtn.get()));
    EXPECT_TRUE(On(card->_claimBtn.get()));
    EXPECT_EQ(Count("LogToAmp Skin_menu_unlock"), 2);
    EXPECT_EQ(Status(Skin::BLACK).adsWatched, 2);
    EXPECT_FALSE(Status(Skin::BLACK).unlocked);
    card->ClaimByRewardedVideo();
    Step(5);
    EXPECT_TRUE(Status(Skin::BLACK).unlocked);
    // The last video unlocks and also equips: the save selects the skin and the stage puts it on
    // without a further tap.
    EXPECT_TRUE(Status(Skin::BLACK).selected);
    EXPECT_EQ(Save().selectedSkin.Value(), Skin::BLACK);
    EXPECT_EQ(stage->shownSkin, Skin::BLACK);
    EXPECT_TRUE(On(card->_selectBtn.get()));
    EXPECT_FALSE(On(card->_skinLockedImg.get()));
    // A video is logged whether or not it completes the unlock, hence three entries for one skin.
    EXPECT_EQ(Count("LogToAmp Skin_menu_unlock"), 3);
}

// A price of one video starts directly at the claim button, since there is no progress to count. A
// price of zero videos leads to the coin button, even when the coin price is zero as well.
TEST_F(SkinsScreenTest, OneVideoShowsGetAtOnceAndAFreeSkinUnlocksThroughItsPriceOfZero) {
    auto& sdk = platform::AdSdk::Instance();
    sdk.settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Watched;
    Record(Skin::BLACK).adsToUnlock = 1;
    Record(Skin::PUNK).adsToUnlock = 0;
    Record(Skin::PUNK).coinsToUnlock = 0;
    Save().SetCompletion(8, 0, 0);
    Save().Coins.SetValue(0);
    Shown();
    NewSkinScreenItem* black = Card(Skin::BLACK);
    EXPECT_TRUE(On(black->_claimBtn.get()));
    EXPECT_EQ(black->_claimBtnText->text(), "GET");
    EXPECT_TRUE(On(black->_claimBtnVideoIcon.get()));
    EXPECT_EQ(black->_claimButtonGroupRoot->padding().right, 20);
    black->ClaimByRewardedVideo();
    Step(5);
    EXPECT_TRUE(Status(Skin::BLACK).unlocked);

    NewSkinScreenItem* punk = Card(Skin::PUNK);
    EXPECT_TRUE(On(punk->_buyBtn.get()));
    EXPECT_EQ(punk->_buyBtnEnabledText->text(), "0");
    // No coins are enough for a price of 0, so the button has to be enabled with an empty purse.
    EXPECT_TRUE(On(punk->_buyBtnEnabled.get()));
    // Remembered so that the purchase can be shown to add nothing to the spending total.
    const int spent = Save().analytics.Value().allSpent;
    punk->Buy();
    EXPECT_TRUE(Status(Skin::PUNK).unlocked);
    EXPECT_EQ(Save().selectedSkin.Value(), Skin::PUNK);
    EXPECT_EQ(Save().analytics.Value().allSpent, spent);
    EXPECT_EQ(Save().Coins.Value(), 0);
}

TEST_F(SkinsScreenTest, ThePriceGreysWhileShownWhenCoinsFallShortAndABuyThenDoesNothing) {
    Save().SetCompletion(9, 0, 0);
    Save().Coins.SetValue(2500);
    Shown();
    NewSkinScreenItem* card = Card(Skin::METALHEAD);
    ASSERT_EQ(card->_data.coinsToUnlock, 2000);
    EXPECT_TRUE(On(card->_buyBtnEnabled.get()));
    EXPECT_FALSE(On(card->_buyBtnDisabled.get()));
    // The card follows the coin value while it is shown, so the button greys without another show.
    // The amount is one coin below the price of 2000.
    Save().Coins.SetValue(1999);
    EXPECT_FALSE(On(card->_buyBtnEnabled.get()));
    EXPECT_TRUE(On(card->_buyBtnDisabled.get()));
    // Buy() is called directly, past the greyed button, so it has to check the coins itself.
    card->Buy();
    EXPECT_FALSE(Status(Skin::METALHEAD).unlocked);
    EXPECT_EQ(Save().Coins.Value(), 1999);
    // Once hidden the card no longer follows the coins.
    screen->Hide();
    Save().Coins.SetValue(2500);
    // The coins would suffice again, but a hidden card keeps its last look until the next show.
    EXPECT_FALSE(On(card->_buyBtnEnabled.get()));
    // Exactly the price must be enough, which leaves 0 coins and not a refusal.
    Save().Coins.SetValue(2000);
    screen->Show();
    card->Buy();
    EXPECT_TRUE(Status(Skin::METALHEAD).unlocked);
    EXPECT_EQ(Save().Coins.Value(), 0);
    EXPECT_EQ(Save().analytics.Value().spentSkins, 2000);
}

// Two states are kept apart: the skin being looked at, which the stage and the selected card
// follow, and the skin being worn, which the save and the report follow.
TEST_F(SkinsScreenTest, PreviewingALockedSkinKeepsTheWornOneAndTheReportNamesTheWornOne) {
    // Both flags are set by hand, so BLACK can be worn without paying for it in this test.
    Status(Skin::BLACK).found = Status(Skin::BLACK).unlocked = true;
    Save().SetCompletion(9, 0, 0);
    Shown();
    Card(Skin::BLACK)->Select();
    Card(Skin::BLACK)->Preview();
    EXPECT_EQ(Save().selectedSkin.Value(), Skin::BLACK);
    Card(Skin::PUNK)->Preview();
    EXPECT_EQ(stage->shownSkin, Skin::PUNK);
    EXPECT_EQ(screen->_selectedItem.get(), Card(Skin::PUNK));
    EXPECT_FALSE(Status(Skin::BLACK).previewing);
    // The frame marks the worn skin and therefore stays on BLACK while PUNK is on the stage.
    EXPECT_TRUE(On(Card(Skin::BLACK)->_rarityWidgets.at(Rarity::COMMON)._frame.get()));
    EXPECT_EQ(Save().selectedSkin.Value(), Skin::BLACK);
    EXPECT_TRUE(Status(Skin::BLACK).selected);
    screen->Hide();
    // The report is written on hiding, when the last previewed skin is still PUNK, so it has to
    // take its name from the save.
    EXPECT_TRUE(engine::Log::Contains("Selected:Content:Skin:BLACK"));
    EXPECT_FALSE(engine::Log::Contains("Selected:Content:Skin:PUNK"));
    // The stage wears the worn skin again for the next screen that shows it.
    EXPECT_EQ(stage->shownSkin, Skin::BLACK);
}

// There are two ways to become seen. Leaving a tab marks its cards whether found or not, and
// hiding the screen marks cards of other tabs if they are found.
TEST_F(SkinsScreenTest, LeavingATabMarksEveryCardOfItSeenAndHidingMarksFoundOnes) {
    Save().SetCompletion(4, 0, 0);
    Status(Skin::BLACK).seen = false;
    Build();
    // The badge flag is static and already set by the set-up, before any card exists, so the menu
    // can show it without opening the screen.
    EXPECT_TRUE(NewScreenSkins::_notification);
    EXPECT_TRUE(FakeScreenSkins::Notification());
    // A VIP skin previewed: the show starts on the fourth tab with COMMON's cards unseen.
    Status(Skin::VIP_WOLF).found = Status(Skin::VIP_WOLF).unlocked = true;
    Save().SetSelectedSkin(Skin::VIP_WOLF);
    screen->Show();
    EXPECT_TRUE(screen->_tabToggles[3]->_toggle->isOn());
    // The start position is reached without stepping a frame: the strip opens on the fourth tab
    // instead of sliding there.
    EXPECT_FLOAT_EQ(scroller->horizontal->anchoredPosition().x, -std::floor(3 * scroller->TabWidth()));
    EXPECT_TRUE(Badge(*Card(Skin::BLACK)));
    EXPECT_TRUE(screen->_tabToggles[0]->_notification->gameObject()->activeSelf());
    // The first tab has to be entered before it can be left. Switching on to the second tab is
    // what marks its cards.
    screen->_tabToggles[0]->_toggle->SetIsOn(true);
    screen->_tabToggles[1]->_toggle->SetIsOn(true);
    for (const auto& card : Tab(0)._items) {
        EXPECT_TRUE(card->Status()->seen) << engine::EnumToString(card->SkinId());
        EXPECT_FALSE(Badge(*card));
    }
    EXPECT_FALSE(screen->_tabToggles[0]->_notification->gameObject()->activeSelf());
    EXPECT_EQ(screen->_lastTabShowing, 1);
    // Hiding marks the found cards of the other tabs, and only those.
    EXPECT_FALSE(Status(Skin::NINJA).seen);
    Status(Skin::LUMBERJACK).found = true;
    screen->Hide();
    EXPECT_TRUE(Status(Skin::LUMBERJACK).seen);
    // NINJA is still not found, so its badge is kept for the day it is.
    EXPECT_FALSE(Status(Skin::NINJA).seen);
    EXPECT_FALSE(NewScreenSkins::_notification);
}

// The tab index has to come from the position in the list of tabs, not from the rarity's value.
// With RARE removed, EPIC moves from the third place to the second, and using its value would open
// the wrong tab.
TEST_F(SkinsScreenTest, TheStartTabIsThePreviewedRaritysPlaceAmongTheTabs) {
    auto& rarities = Orvik::Data::DB::Instance()->skins()->_skinRarities;
    const auto shipped = rarities;
    rarities.erase(Rarity::RARE);
    std::erase_if(Skins(), [](const SkinData& s) { return s.rarity == Rarity::RARE; });
    Status(Skin::KUNG_FU_FIGHTER).found = Status(Skin::KUNG_FU_FIGHTER).unlocked = true;
    Save().SetSelectedSkin(Skin::KUNG_FU_FIGHTER);
    Shown();
    ASSERT_EQ(screen->_tabs.size(), 3u);
    EXPECT_TRUE(screen->_tabToggles[1]->_toggle->isOn()) << "EPIC is the second tab here";
    EXPECT_FLOAT_EQ(scroller->horizontal->anchoredPosition().x, -std::floor(scroller->TabWidth()));
    rarities = shipped;
}

TEST_F(SkinsScreenTest, ARarityWithoutAnEffectIsRefusedAndASkinWithoutStatusIsSkipped) {
    // The entry is removed before the set-up, which then warns and goes on. The other skins must
    // still get their cards.
    std::erase_if(Save().skinsStatus.Value(),
                  [](const RuntimeSkinStatus& s) { return s.skinId == Skin::PUNK; });
    Build();
    EXPECT_TRUE(engine::Log::Contains("Too early to get status", engine::LogLevel::Warning));
    screen->Show();
    EXPECT_EQ(Card(Skin::PUNK), nullptr);
    EXPECT_NE(Card(Skin::BLACK), nullptr);

    auto* broken = AddTemplate<NewScreenSkins>("templates/ui/screen_skins");
    // The effect is removed before initialising, since that is when each skin's rarity is checked
    // against the effects.
    broken->_vfxes.erase(Rarity::EPIC);
    // The exception is caught by hand because its text matters: it has to name both the skin and
    // the rarity.
    try {
        broken->InitializeScreen();
        FAIL() << "built";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("skin KUNG_FU_FIGHTER has the rarity EPIC"), std::string::npos)
            << e.what();
    }
    // The refusal leaves nothing half built, and the screen is switched off.
    EXPECT_TRUE(broken->_tabs.empty());
    EXPECT_FALSE(broken->gameObject()->activeSelf());
    bool called = false;
    // A refused screen stays hidden but still runs the callback, so a caller waiting for the show
    // to end can carry on.
    broken->Show([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(broken->gameObject()->activeSelf());
}

TEST_F(SkinsScreenTest, APurchasedSkinsCardTakesTheOwnedLookAloneAlsoWhenGrantedBeforeTheFirstShow) {
    // The two passes put the grant after and before the first show. In the second no card exists
    // yet at the time of the grant, so the screen has to remember it until the cards are made.
    for (bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst);
        Build();
        if (shownFirst) {
            screen->Show();
            EXPECT_TRUE(On(Card(Skin::VIP_WOLF)->HiddenStateCard()));
        }
        screen->UpdateInAppSkinItem(Skin::VIP_WOLF);
        if (!shownFirst) screen->Show();
        NewSkinScreenItem* card = Card(Skin::VIP_WOLF);
        EXPECT_TRUE(On(card->_foundState.get()));
        EXPECT_TRUE(On(card->_skinUnlockedImg.get()));
        EXPECT_FALSE(On(card->_skinLockedImg.get()));
        EXPECT_FALSE(On(card->_selectBtn.get()));
        // The call changes the look of the card and leaves the status alone.
        EXPECT_FALSE(Status(Skin::VIP_WOLF).found) << "the purchase keeps the save";
        // Each pass works on its own screen, so the old one is destroyed and given a frame to go.
        engine::Destroy(screen->gameObject());
        Step();
    }
}

TEST_F(SkinsScreenTest, TheSetUpFindsSkinsAndRaisesTheBadgeButMakesTheCardsAtTheFirstShowOnly) {
    Save().SetCompletion(4, 0, 0);
    Status(Skin::BLACK).seen = false;
    Build();
    EXPECT_TRUE(screen->_tabs.empty());
    EXPECT_TRUE(screen->_tabToggles.empty());
    EXPECT_TRUE(Status(Skin::BLACK).found);
    EXPECT_TRUE(FakeScreenSkins::Notification());
    // The stored preference equals the text of the current value, so the find was written out and
    // not just held in memory.
    EXPECT_EQ(engine::Prefs::GetString(Save().skinsStatus.Key(), ""), Save().skinsStatus.StoredText())
        << "the find is saved";

    // Found by a purchase between the set-up and the first show: the card shows what the save
    // says now, and the show's sort brings it forward.
    Status(Skin::PIRATE).found = true;
    screen->Show();
    ASSERT_EQ(screen->_tabs.size(), 4u);
    size_t cards = 0;
    for (const auto& tab : screen->_tabs) cards += tab->_items.size();
    // There is exactly one card for each skin in the table, across the four tabs.
    EXPECT_EQ(cards, Skins().size());
    EXPECT_TRUE(On(Card(Skin::PIRATE)->_foundState.get()));
    // STANDARD and BLACK are found as well and have lower levels, so PIRATE comes third.
    EXPECT_EQ(Order(Tab(0))[2], Skin::PIRATE);
    screen->Hide();
    StepSeconds(0.4);
    screen->Show();
    cards = 0;
    for (const auto& tab : screen->_tabs) cards += tab->_items.size();
    EXPECT_EQ(screen->_tabs.size(), 4u);
    EXPECT_EQ(cards, Skins().size()) << "a second show makes nothing";
}

// Either condition opens the button on its own: enough completed levels, or a second found skin
// beside the standard one.
TEST_F(SkinsScreenTest, TheBarButtonOpensAtTheFirstSkinLevelOrOnceTwoSkinsAreFound) {
    using State = Orvik::UI::MainNavBarBtn::State;
    auto* bar = AddTemplate<Orvik::UI::MainNavBar>("templates/ui/main_nav_bar");
    bar->InitializeScreen();
    auto* button = dynamic_cast<Orvik::UI::MainNavBarBtnSkins*>(bar->_skinsBtn.get());
    ASSERT_NE(button, nullptr);
    // The button has no state until its first OnShow(), which works it out from the save.
    EXPECT_EQ(button->state(), State::None);
    ASSERT_EQ(Orvik::Data::TableSkins::GetFirstSkinUnlockLevel(), 3);
    Save().SetCompletion(2, 0, 0);
    button->OnShow();
    EXPECT_EQ(button->state(), State::Locked);
    // As on the cards, the label shows the level plus one: 3 in the table reads as 4.
    EXPECT_EQ(button->_lockedText->text(), "REACH\nLVL 4");
    // A bundle's skin beside the standard one, not looked at yet.
    Status(Skin::VIP_WOLF).found = true;
    button->OnShow();
    // Still at 2 completed levels, so it is the count of found skins that opens the button here.
    EXPECT_EQ(button->state(), State::Unlocked);
    EXPECT_TRUE(On(button->_notification.get()));
    Status(Skin::VIP_WOLF).seen = true;
    button->OnShow();
    EXPECT_FALSE(On(button->_notification.get()));
    // With the second skin taken away again, the third completed level has to open the button by
    // itself.
    Status(Skin::VIP_WOLF).found = false;
    Save().SetCompletion(3, 0, 0);
    button->OnShow();
    EXPECT_EQ(button->state(), State::Unlocked);
}

// Showing and hiding use different levels. The widget shows once the lowest level, after one -1 is
// left out, has been completed. Hide() leaves it visible if the level of the table's second skin
// has been completed: with 0, 5, 2 and 4 completed, 0 is reached and it shows, but 5 is not and it
// goes.
TEST_F(SkinsScreenTest, TheOlderButtonShowsFromTheLowestLevelButOneMinusOneAndHidesByTheSecondSkin) {
    auto* widget = AddTemplate<Orvik::UI::WidgetSkinsButton>("templates/ui/widget_skins_button");
    widget->InitializeScreen();
    EXPECT_EQ(widget->GetScreenType(), ScreenType::SCREEN_SKINS_BTN);
    auto& skins = Skins();
    // Three skins are kept so that a case can set every level the widget looks at.
    skins.resize(3);
    struct Case {
        int levels[3];
        int completed;
        bool shown, afterHide;
    };
    const Case cases[] = {
        {{-1, 3, 7}, 2, false, false},
        {{-1, 3, 7}, 3, true, true},
        {{-1, 3, -1}, 0, true, false},  // only the first -1 leaves
        {{0, 5, 2}, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        for (size_t i = 0; i < 3; ++i) skins[i].levelToUnlock = c.levels[i];
        Save().SetCompletion(c.completed, 0, 0);
        widget->ShowInstant();
        EXPECT_EQ(On(widget->_root.get()), c.shown);
        widget->Hide();
        EXPECT_EQ(On(widget->_root.get()), c.afterHide);
        // Hide() gets time to finish before the next case shows the widget again.
        StepSeconds(0.4);
    }
    // The mark reads the screen's static flag at the moment of showing, so the widget is shown
    // again after each change.
    NewScreenSkins::_notification = true;
    widget->ShowInstant();
    EXPECT_TRUE(On(widget->_notificationMark.get()));
    NewScreenSkins::_notification = false;
    widget->ShowInstant();
    EXPECT_FALSE(On(widget->_notificationMark.get()));
}

}  // namespace
}  // namespace ui_test
