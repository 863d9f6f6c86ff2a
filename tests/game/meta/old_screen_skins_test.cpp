/*
 * Drives the older skins screen from set-up through show, selection, purchase and hide, checking
 * both its cards and the save behind them. Set-up validates the data and marks skins as found;
 * pages and cards are built only on the first show, so card lookups need a shown screen. Cards
 * write to the skin statuses, the coins and the selected skin, and the tests read these back.
 * Presses go through the page scroller, which remembers whether the last one was a drag.
 */
#include "game/meta/old_screen_skins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/paged_slide_scroller.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/slide_scroller_button.h"
#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/meta/old_skin_screen_item.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "platform/ads/ad_sdk.h"
#include "tests/game/meta/selection/selection_fixture.h"

namespace ui_test {
namespace {

using Orvik::Data::SkinData;
using Orvik::UI::OldScreenSkins;
using Orvik::UI::OldSkinScreenItem;
using Rarity = Orvik::Data::SkinRarityData::Rarity;
using Skin = SkinData::ItemID;

// The shipped older skins screen over a set-up save, with the preview stage and videos that
// answer at once.
class OldScreenSkinsTest : public selection_test::SelectionFixture {
protected:
    // A reference to the live table, so changes made through it are what the next screen is built
    // from.
    static std::vector<SkinData>& Skins() { return Orvik::Data::DB::Instance()->skins()->Items(); }
    // The lookup's result is dereferenced unchecked, so the skin must have a status entry in the
    // save.
    static RuntimeSkinStatus& Status(Skin id) { return *Save().GetSkinStatus(id); }
    // The table grown (or cut) to `count` skins; added ones are common, at level 0, with a status.
    static void SkinCount(size_t count) {
        // Cutting removes table rows only; the statuses of the removed skins stay in the save.
        std::vector<SkinData>& skins = Skins();
        while (skins.size() > count) skins.pop_back();
        // Ids start again from 900 on each call, so growing the table twice in one test would
        // repeat them. A new row is a copy of the first, so the table must not be empty.
        for (int i = 0; skins.size() < count; ++i) {
            SkinData copy = skins[0];
            copy.itemId = static_cast<Skin>(900 + i);
            skins.push_back(copy);
            Save().skinsStatus.Value().emplace_back(copy.itemId);
        }
    }
    // The screen's template, not yet set up.
    OldScreenSkins* Make() {
        // Kept in the fixture's field even if the later set-up throws, so that a test can still
        // destroy it.
        screen =
            engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/old_screen_skins"))
                ->GetComponent<OldScreenSkins>();
        return screen;
    }
    // Set up but never shown, so there are no pages or cards yet.
    OldScreenSkins* Built() {
        Make()->InitializeScreen();
        screen->HideInstant();
        return screen;
    }
    OldScreenSkins* Shown() {
        Built()->Show();
        Step();
        return screen;
    }
    // Gives null when no card has this skin, which is also the case before the first show.
    OldSkinScreenItem* Card(Skin id) const {
        for (const auto& card : screen->_items)
            if (card->SkinId() == id) return card.get();
        return nullptr;
    }
    engine::PagedSlideScroller& Pages() const { return *screen->_itemsSpace; }
    // Accepts null, and looks at the object's own switch, not at whether its parents are active.
    static bool On(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

    OldScreenSkins* screen = nullptr;
};

TEST_F(OldScreenSkinsTest, PagesFollowTheSkinCountAndTheSurplusIsRemoved) {
    struct Case {
        size_t skins, before, after;
        int named;
    };
    // 17 skins need 3 pages: a scroller of 5 loses two; 16 fill 2 exactly, whatever it had.
    const Case cases[] = {{17, 5, 3, 3}, {16, 2, 2, 2}, {16, 0, 2, 2}, {14, 0, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skins);
        SkinCount(c.skins);
        Make();
        // Gives the scroller pages of its own before set-up, so that the screen has to reuse, add
        // or remove some.
        for (size_t i = 0; i < c.before; ++i) Pages().AddNewPage();
        // Earlier screens log the same message, so the count below must start from an empty log.
        engine::Log::Clear();
        screen->InitializeScreen();
        EXPECT_EQ(Pages().pageCount(), c.before) << "the pages wait for the first show";
        EXPECT_TRUE(screen->_items.empty());
        screen->Show();
        EXPECT_EQ(Pages().pageCount(), c.after);
        EXPECT_EQ(Pages().dotCount(), c.after);
        // The message names the final page count and comes once per build, even when no page is
        // surplus.
        EXPECT_EQ(Count("Remove page from " + std::to_string(c.named)), 1);
        EXPECT_EQ(screen->_items.size(), c.skins);
        // Eight to a page, in unlock-level order.
        EXPECT_EQ(screen->_items[7]->transform()->parent(), Pages().GetPage(0)->transform());
        EXPECT_EQ(screen->_items[8]->transform()->parent(), Pages().GetPage(1)->transform());
        engine::Destroy(screen->gameObject());
        Step();
    }
}

TEST_F(OldScreenSkinsTest, CardsGoByUnlockLevelWithWinScreenSkinsFirstAndNameTheirLevel) {
    // Level 3 is just enough for BLACK, while BOXER needs 5 and stays unfound.
    Save().SetCompletion(3, 0, 0);
    Built();
    EXPECT_TRUE(Status(Skin::BLACK).found) << "found at the set-up";
    EXPECT_TRUE(OldScreenSkins::_notification) << "BLACK is found and unseen";
    screen->Show();
    std::vector<Skin> order;
    for (const auto& card : screen->_items) order.push_back(card->SkinId());
    // Level 0: the standard skin and the three in-app ones in table order; then BLACK (3), BOXER
    // (5), PUNK (7, a win-screen skin) before METALHEAD (9) ...
    const std::vector<Skin> head{Skin::STANDARD, Skin::VIP_CYBER_BRAIN, Skin::VIP_WOLF, Skin::VIP_SHADOW,
                                 Skin::BLACK,    Skin::BOXER,           Skin::PUNK,     Skin::METALHEAD};
    // The first eight cards are exactly the first page.
    EXPECT_EQ(std::vector<Skin>(order.begin(), order.begin() + 8), head);
    EXPECT_EQ(Card(Skin::BOXER)->_rarityWidgets.at(Rarity::COMMON)._reachLevelText->text(), "REACH LVL 5");
    EXPECT_FALSE(Status(Skin::BOXER).found);
    EXPECT_FALSE(Status(Skin::VIP_WOLF).found) << "in-app skins are found only by their purchase";
    // The worn skin is the screen's selected card, with its ring.
    EXPECT_EQ(screen->_selectedItem.get(), Card(Skin::STANDARD));
    EXPECT_TRUE(screen->_vfxes.at(Rarity::COMMON)->activeSelf());
    // A found skin not owned cannot be selected.
    EXPECT_FALSE(Card(Skin::BLACK)->_selectBtn->interactable());
    // On a skin not yet found the select button is switched off altogether, not merely made
    // non-interactable as on BLACK.
    EXPECT_FALSE(On(Card(Skin::BOXER)->_selectBtn.get()));
}

TEST_F(OldScreenSkinsTest, BadDataIsRefusedAndASkinWithoutStatusIsSkipped) {
    Make();
    // Set-up needs an effect for each rarity the skins use; without the VIP one it throws, and the
    // message names the rarity.
    screen->_vfxes.erase(Rarity::VIP);
    try {
        screen->InitializeScreen();
        FAIL() << "a rarity without its effect";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("VIP"), std::string::npos) << e.what();
    }
    // The screen whose set-up failed still exists and has to go before the next one is made.
    engine::Destroy(screen->gameObject());
    Step();

    // The table row stays and only the status goes, so set-up warns and the show makes one card
    // fewer than there are skins.
    std::erase_if(Save().skinsStatus.Value(),
                  [](const RuntimeSkinStatus& s) { return s.skinId == Skin::PIRATE; });
    Built();
    EXPECT_TRUE(engine::Log::Contains("Too early to get status", engine::LogLevel::Warning));
    screen->Show();
    EXPECT_EQ(Card(Skin::PIRATE), nullptr);
    EXPECT_EQ(screen->_items.size(), Skins().size() - 1);
}

TEST_F(OldScreenSkinsTest, AnOwnedSkinIsWornAtOnceAndReportedWhenTheScreenHides) {
    // Owned means both flags here, and they are set before set-up so that the card is built as
    // selectable.
    Status(Skin::BLACK).found = Status(Skin::BLACK).unlocked = true;
    Shown();
    OldSkinScreenItem* black = Card(Skin::BLACK);
    black->Select();
    // Selecting moves everything together: the saved skin, both status flags, the screen's
    // selected card, the frames and the preview stage.
    EXPECT_EQ(Save().selectedSkin.Value(), Skin::BLACK);
    EXPECT_TRUE(Status(Skin::BLACK).selected);
    EXPECT_FALSE(Status(Skin::STANDARD).selected);
    EXPECT_EQ(screen->_selectedItem.get(), black);
    EXPECT_FALSE(On(Card(Skin::STANDARD)->_selectedFrame.get()));
    EXPECT_TRUE(On(black->_selectedFrame.get()));
    EXPECT_EQ(stage->shownSkin, Skin::BLACK);
    // The selection is reported on hiding, so the log is checked only after this call.
    screen->Hide();
    EXPECT_TRUE(engine::Log::Contains("Selected:Content:Skin:BLACK"));
    EXPECT_FALSE(OldScreenSkins::_notification);
}

TEST_F(OldScreenSkinsTest, ATapEndingAPageDragNeitherClaimsBuysNorSelects) {
    // A video, once started, would count as watched, so adsWatched staying at 0 below shows that
    // none was started.
    platform::AdSdk::Instance().settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Watched;
    // Level 9 finds METALHEAD (9) and BLACK (3), and BOXER is owned, so buying, claiming and
    // selecting would each work but for the drag.
    Save().SetCompletion(9, 0, 0);
    Save().Coins.SetValue(5000);
    Status(Skin::BOXER).unlocked = true;
    Shown();
    engine::PointerEventData drag;
    // The card gets the whole press and passes the drag on to the scroller. The assertion leaves
    // only this lambda when it fails, not the test.
    const auto afterDrag = [&](OldSkinScreenItem* card) {
        card->OnPointerDown(drag);
        card->OnBeginDrag(drag);
        card->OnEndDrag(drag);
        ASSERT_TRUE(Pages().lastPressWasDrag());
    };
    afterDrag(Card(Skin::METALHEAD));
    Card(Skin::METALHEAD)->Buy();
    afterDrag(Card(Skin::BLACK));
    Card(Skin::BLACK)->ClaimByRewardedVideo();
    afterDrag(Card(Skin::BOXER));
    Card(Skin::BOXER)->Select();
    // Checked some steps later, so that a late video reward would show up as well.
    Step(5);
    EXPECT_EQ(Save().Coins.Value(), 5000);
    EXPECT_FALSE(Status(Skin::METALHEAD).unlocked);
    EXPECT_FALSE(Status(Skin::BLACK).unlocked);
    EXPECT_EQ(Status(Skin::BLACK).adsWatched, 0);
    EXPECT_EQ(Save().selectedSkin.Value(), Skin::STANDARD);

    // A press that stays a tap buys, and wears what it bought.
    auto* buy = dynamic_cast<engine::SlideScrollerButton*>(Card(Skin::METALHEAD)->_buyBtn.get());
    ASSERT_NE(buy, nullptr);
    // A new press on the button clears the scroller's drag mark, so the same Buy() that was
    // ignored above now goes through.
    buy->OnPointerDown(drag);
    EXPECT_FALSE(Pages().lastPressWasDrag());
    Card(Skin::METALHEAD)->Buy();
    // The price is 2000: 5000 - 2000 = 3000. The skin is worn without a separate Select().
    EXPECT_EQ(Save().Coins.Value(), 3000);
    EXPECT_TRUE(Status(Skin::METALHEAD).unlocked);
    EXPECT_EQ(Save().selectedSkin.Value(), Skin::METALHEAD);
    EXPECT_TRUE(Card(Skin::METALHEAD)->_selectBtn->interactable());
}

TEST_F(OldScreenSkinsTest, ASwipeSnapsToTheNextPageAndLightsItsDot) {
    Shown();
    // The swipes below count on page 1 being the last.
    ASSERT_EQ(Pages().pageCount(), 2u);
    const float w = Pages().PageWidth();
    ASSERT_GT(w, 0);
    engine::RectTransform& content = *Pages().content;
    // Drags the content to x and lets go, then waits a little past the snap. The content moves
    // left as pages advance, so page 1 rests at -w.
    const auto release = [&](float x) {
        engine::PointerEventData data;
        Pages().OnBeginDrag(data);
        content.SetAnchoredPosition({x, 0});
        Pages().OnEndDrag(data);
        StepSeconds(Pages().snapDuration + 0.05);
    };
    release(-0.1f * w);
    EXPECT_EQ(Pages().currentPage(), 0) << "too short a swipe snaps back";
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0);
    // Three tenths of a page are enough to turn it, though page 0 is still the nearer one; the
    // choice goes by the distance from the current page.
    release(-0.3f * w);
    EXPECT_EQ(Pages().currentPage(), 1);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -w);
    EXPECT_EQ(Pages().GetDot(1)->GetComponent<engine::Image>()->color(), Pages().dotSelectedColor);
    EXPECT_EQ(Pages().GetDot(0)->GetComponent<engine::Image>()->color(), Pages().dotColor);
    // Half a page beyond the last one, which rests at -w, so it snaps back.
    release(-1.5f * w);
    EXPECT_EQ(Pages().currentPage(), 1) << "no page past the last";
    // From -w this is 0.4 of a page backwards, enough to return to page 0 although page 1 is
    // nearer.
    release(-0.6f * w);
    EXPECT_EQ(Pages().currentPage(), 0);
}

}  // namespace
}  // namespace ui_test
