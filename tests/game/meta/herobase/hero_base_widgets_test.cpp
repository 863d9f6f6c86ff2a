/*
 * Tests the laboratory's rewards bar, level progress bar and item description popup by building
 * them from their templates and reading their inner fields. The first test hides an item in the
 * data table before it adds the two bars, then feeds them levels. The second picks an item and its
 * saved level, shows the popup, and steps frames through preparing, playing, hiding and showing
 * again. Data therefore flows from table and save into the widgets, and has to be in place before
 * they read it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/db.h"
#include "game/meta/herobase/laboratory_reward_item.h"
#include "game/meta/herobase/widget_laboratory_item_description_popup.h"
#include "game/meta/herobase/widget_laboratory_level_progress_bar.h"
#include "game/meta/herobase/widget_laboratory_rewards_bar.h"
#include "game/save/inventory.h"
#include "platform/video/video_player.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using ItemID = Orvik::Data::LaboratoryItemData::ItemID;
using Orvik::UI::WidgetLaboratoryItemDescriptionPopup;
using Orvik::UI::WidgetLaboratoryLevelProgressBar;
using Orvik::UI::WidgetLaboratoryRewardsBar;

class HeroBaseWidgetsTest : public UIFixture {};

TEST_F(HeroBaseWidgetsTest, AHiddenItemHasNoRewardEntryAndNoShareOfTheMaximumLevel) {
    // Set before the bars are added, so both are built with the flag on. One of the four items
    // drops out, which leaves three entries.
    Orvik::Data::DB::Instance()->laboratory()->GetItem(ItemID::WEAPONS).hide = true;
    auto* rewards = AddTemplate<WidgetLaboratoryRewardsBar>("templates/ui/widget_laboratory_rewards_bar");
    auto* level =
        AddTemplate<WidgetLaboratoryLevelProgressBar>("templates/ui/widget_laboratory_level_progress_bar");
    MakeManager();
    ASSERT_EQ(rewards->_roomRewards.size(), 3u);
    EXPECT_EQ(rewards->GetItem(ItemID::WEAPONS), nullptr);

    // HEARTS and BERSERK have 5 levels, TOSSABLES 4: 11 levels above 0.
    level->SetLevel(7);
    EXPECT_EQ(level->_levelNum->text(), "7");
    EXPECT_NEAR(level->_progress->GetProgress(), 7.0f / 11, 1e-5f);

    struct Case {
        ItemID item;
        int level;
        const char* shown;
    };
    // Levels count from 0, so an item with n levels tops out at n - 1 and shows MAX there. That is
    // why level 3 reads "3" for HEARTS, whose top is 4, but "MAX" for TOSSABLES, whose top is 3.
    for (const Case c :
         {Case{ItemID::HEARTS, 0, "0"}, Case{ItemID::HEARTS, 3, "3"}, Case{ItemID::HEARTS, 4, "MAX"},
          Case{ItemID::TOSSABLES, 3, "MAX"}, Case{ItemID::TOSSABLES, 2, "2"}}) {
        SCOPED_TRACE(c.shown);
        // A case may only name a visible item: GetItem gives null for a hidden one, and the entry
        // is used without a check.
        Orvik::UI::LaboratoryRewardItem* entry = rewards->GetItem(c.item);
        entry->SetLevel(c.level);
        EXPECT_EQ(entry->_itemLevel->text(), c.shown);
        EXPECT_EQ(entry->_hiddenState->activeSelf(), c.level == 0);
        EXPECT_EQ(entry->_unlockedState->activeSelf(), c.level != 0);
    }
}

TEST_F(HeroBaseWidgetsTest, TheDescriptionStartsItsVideoOnceItIsPreparedAndPausesItOnHide) {
    auto* popup = AddTemplate<WidgetLaboratoryItemDescriptionPopup>(
        "templates/ui/widget_laboratory_item_description_popup");
    UIManager* manager = MakeManager();
    // Level and item must both be set before ShowPopup, because the texts come from them: 8 hits
    // at level 2 and 11 at the next.
    Inventory::Instance()->laboratoryStatus.Value().GetItem(ItemID::BERSERK).level = 2;
    popup->_itemId = ItemID::BERSERK;
    manager->ShowPopup<WidgetLaboratoryItemDescriptionPopup>();

    platform::VideoPlayer* player = popup->videoPlayer.get();
    EXPECT_EQ(player->clip(), "Laboratory/berserk_demo");
    EXPECT_FALSE(player->isPlaying());
    // The clip is not prepared yet, so the wish to play is only remembered here. It is cleared
    // once playback really starts.
    EXPECT_TRUE(popup->requestedPlay);
    ASSERT_NE(popup->renderTexture, nullptr);
    EXPECT_EQ(popup->renderTexture->width(), 800);
    EXPECT_EQ(popup->renderTexture->height(), 450);
    EXPECT_EQ(player->targetTexture(), popup->renderTexture.get());
    EXPECT_EQ(popup->videoImage->texture().get(), popup->renderTexture.get());
    EXPECT_EQ(popup->videoImage->color().a, 0);
    EXPECT_EQ(popup->_captionText->text(), "BERSERK");
    EXPECT_EQ(popup->_descriptionText->text(), "A berserk can lasts 8 hits.");
    EXPECT_EQ(popup->_nextLevelDescriptionText->text(), "Next level: it lasts 11 hits.");

    ASSERT_TRUE(StepUntil([&] { return player->isPrepared(); }, 120));
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 2));
    EXPECT_FALSE(popup->requestedPlay);
    // Long enough for the video surface to fade in from alpha 0 to 1; the same wait after Back
    // covers the fade out.
    StepSeconds(0.35);
    EXPECT_EQ(popup->videoImage->color().a, 1);

    popup->Back();
    EXPECT_FALSE(manager->PopupPresent(ScreenType::WIDGET_LABORATORY_ITEM_DESCRIPTION_POPUP));
    EXPECT_FALSE(player->isPlaying());
    StepSeconds(0.35);
    EXPECT_EQ(popup->videoImage->color().a, 0);

    // Shown again: the clip is prepared already and plays at once, in the same texture.
    engine::RenderTexture* texture = popup->renderTexture.get();
    StepSeconds(0.5);
    manager->ShowPopup<WidgetLaboratoryItemDescriptionPopup>();
    EXPECT_TRUE(player->isPlaying());
    // The pointer is only compared: a second show must reuse the texture rather than allocate
    // another.
    EXPECT_EQ(popup->renderTexture.get(), texture);
}

}  // namespace
}  // namespace ui_test
