/*
 * Presses the play widget's button inside the loaded Menu scene and follows the effect through the
 * widget's state, the input gate, the inventory's energy and the runtime's level flag. The fixture
 * loads the scene, waits for the gate to open, creates the widget from its template and fills the
 * energy. One test takes the quest reward path, which pays and falls back to PLAY; the other takes
 * the play path, first without energy and then with it.
 */
#include "game/ui/widgets/play_widget.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/scene_manager.h"
#include "game/core/runtime.h"
#include "game/meta/screen_location_list.h"
#include "game/save/energy_helper.h"
#include "game/save/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::PlayWidget;
using State = PlayWidget::PlayWidgetState;

// The shipped widget in the game scene's lobby, beside the location list whose energy check it
// goes through.
class ButtonPlayWidgetTest : public UIFixture {
protected:
    ButtonPlayWidgetTest() {
        // The playlist is registered before the scene loads, so that starting a level can switch
        // to it; the play test checks for it by name.
        engine::AudioManager::AddPlaylist({"game", {"game_theme"}});
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        // The singletons are fetched after the scene has loaded and run for 60 frames, and the
        // gate is waited on through the manager found here.
        runtime = Runtime::Instance();
        manager = UIManager::Instance();
        // A press with the gate closed is ignored, so the tests must not begin before it opens.
        StepUntil([this] { return manager->inputAllowed; }, 60);
        widget = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/play_widget"))
                     ->GetComponent<PlayWidget>();
        widget->InitializeScreen();
        widget->ShowInstant();
        inventory = Inventory::Instance();
        // A known starting amount with its last use stamped as now: the tests compare against 20
        // to tell whether energy was spent.
        inventory->Energy.SetValue(20);
        inventory->lastEnergyUse.SetValue(EnergyHelper::UnixTimeSeconds());
    }

    std::string Label() const { return widget->_playText->text(); }

    Runtime* runtime = nullptr;
    UIManager* manager = nullptr;
    PlayWidget* widget = nullptr;
    Inventory* inventory = nullptr;
};

TEST_F(ButtonPlayWidgetTest, AQuestRewardPressPaysAndLeavesAPlayButtonWithoutStartingTheLevel) {
    // Checked in the test body because GoogleTest's fatal assertions cannot be used in a
    // constructor; the pointer is dereferenced below.
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(Label(), "PLAY");
    int paid = 0;
    widget->SwitchToQuestReward([&] { ++paid; });
    EXPECT_EQ(Label(), "GET REWARD");

    // A press while the gate is closed does nothing at all.
    manager->inputAllowed = false;
    widget->_playButton->Press();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(widget->state, State::QUEST_REWARD);
    manager->inputAllowed = true;

    // The same press with the gate open pays once and turns the widget back to PLAY. It must not
    // run on into the play path, hence the checks that no level started and that energy is still
    // 20.
    widget->_playButton->Press();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(widget->state, State::PLAY);
    EXPECT_EQ(Label(), "PLAY");
    EXPECT_FALSE(runtime->hasLevelStarted);
    EXPECT_EQ(inventory->Energy.Value(), 20);
    EXPECT_TRUE(widget->_playButton->interactable());
}

TEST_F(ButtonPlayWidgetTest, PlayGoesThroughTheEnergyCheckThenLocksTheMenuAndStartsTheLevel) {
    ASSERT_NE(runtime, nullptr);
    inventory->Energy.SetValue(0);
    widget->_playButton->Press();
    EXPECT_EQ(Count("showing popup: POPUP_NO_ENERGY"), 1);
    EXPECT_FALSE(runtime->hasLevelStarted);
    EXPECT_TRUE(widget->_playButton->interactable());
    // Takes the popup away, so that the second press differs from the first in its energy.
    manager->HidePopupInstant(ScreenType::POPUP_NO_ENERGY);

    inventory->Energy.SetValue(20);
    widget->_playButton->Press();
    EXPECT_TRUE(runtime->hasLevelStarted);
    // Checks that something was spent without fixing the price, which may change.
    EXPECT_LT(inventory->Energy.Value(), 20);
    EXPECT_FALSE(widget->_playButton->interactable());
    EXPECT_EQ(engine::AudioManager::currentPlaylist(), "game");
    // The other main-menu buttons are locked; the Play button is the one left out.
    for (const auto& ref : UIManager::mainMenuButtons) {
        // An entry may hold no button, so it is tested before use; the object's name in the
        // message tells which button stayed unlocked.
        engine::Button* button = ref.get();
        if (button && button != widget->_playButton.get()) {
            EXPECT_FALSE(button->interactable()) << button->gameObject()->name();
        }
    }

    // Showing it again gives the button back.
    widget->ShowInstant();
    EXPECT_TRUE(widget->_playButton->interactable());
}

}  // namespace
}  // namespace ui_test
