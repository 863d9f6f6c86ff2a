#include <gtest/gtest.h>

#include "game/data/skin_data.h"
#include "game/meta/fake_screen_skins.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/meta/main_nav_bar.h"
#include "game/meta/new_screen_skins.h"
#include "game/meta/old_screen_skins.h"
#include "game/meta/selection/screen_abilities.h"
#include "game/meta/selection/screen_superpowers.h"
#include "game/meta/skins_tab.h"
#include "game/save/runtime_skin_status.h"
#include "game/services/purchasing/shop_screen.h"
#include "game/ui/widgets/tab_toggle.h"
#include "tests/game/meta/herobase/hero_base_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::FakeScreenSkins;
using Orvik::UI::NewScreenSkins;
using Skin = Orvik::Data::SkinData::ItemID;

using LobbyScreensTest = HeroBaseFixture;

// The screens behind the menu's buttons make their cards and slots when the player first opens
// them; what the lobby shows of them meanwhile comes from the save.
TEST_F(LobbyScreensTest, TheLobbyMakesNoContentOfScreensNotOpenedYetAndItsSkinsBadgeStillLights) {
    LoadMenu(5);
    // Level 3's skin was found by the set-up of the skins screen, and is unseen.
    EXPECT_TRUE(inventory->GetSkinStatus(Skin::BLACK)->found);
    EXPECT_FALSE(inventory->GetSkinStatus(Skin::BLACK)->seen);
    EXPECT_TRUE(FakeScreenSkins::Notification());
    auto* bar = manager->GetScreen<Orvik::UI::MainNavBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->_skinsBtn->_notification->activeSelf());

    NewScreenSkins* skins = manager->GetScreen<FakeScreenSkins>()->_newSkinsScreen.get();
    ASSERT_NE(skins, nullptr);
    EXPECT_TRUE(skins->_tabs.empty());
    EXPECT_TRUE(manager->GetScreen<Orvik::UI::OldScreenSkins>()->_items.empty());
    EXPECT_FALSE(manager->GetScreen<Orvik::UI::ScreenAbilities>()->LaidOut());
    EXPECT_FALSE(manager->GetScreen<Orvik::UI::ScreenSuperpowers>()->LaidOut());
    EXPECT_TRUE(manager->GetScreen<Orvik::UI::ShopScreen>()->_offers.empty());
    EXPECT_TRUE(manager->GetScreen<Orvik::UI::ScreenLaboratory>()->_unlockItems.empty());

    bar->_skinsBtn->_btn->Press();
    ASSERT_TRUE(StepUntil(
        [this] { return manager->CurrentComposition() == Composition::META_SKINS && !manager->transiting; },
        120));
    ASSERT_EQ(skins->_tabs.size(), 4u);
    size_t cards = 0;
    for (const auto& tab : skins->_tabs) cards += tab->_items.size();
    EXPECT_EQ(cards, inventory->skinsStatus.Value().size());
    EXPECT_TRUE(skins->Shown());
}

}  // namespace
}  // namespace ui_test
