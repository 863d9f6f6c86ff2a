/*
 * These tests press the settings gear, flip the music and sound switches and leave the panel
 * again, with a real UI manager moving between two compositions. A flipped switch is followed to
 * its outcomes: the saved audio status, the muted playlists or bus, and the click that is played.
 * The fixture starts in the main menu, so a test that needs the panel on screen calls Open()
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/prefs/prefs.h"
#include "game/meta/widget_settings_button.h"
#include "game/meta/widget_settings_screen.h"
#include "game/save/inventory.h"
#include "game/ui/audio_manager.h"
#include "game/ui/widgets/slide_toggle.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::WidgetSettingsButton;
using Orvik::UI::WidgetSettingsScreen;

// The shipped gear and panel under a manager that knows the main menu and the settings, with the
// audio manager applying the saved switches.
class SettingsTest : public UIFixture {
protected:
    SettingsTest() {
        // The bus is registered before the sound group that names it, and both exist before the
        // audio manager component is added.
        engine::AudioManager::AddBus("[SOUND]");
        // Two voices, so that only the screen's own check keeps a second click from playing.
        engine::AudioManager::AddSoundGroup({"click", "[SOUND]", 0.2f, 2, 1.0f});
        MakeObject("AudioManager")->AddComponent<AudioManager>();
        gear = AddTemplate<WidgetSettingsButton>("templates/ui/widget_settings_button");
        panel = AddTemplate<WidgetSettingsScreen>("templates/ui/widget_settings_screen");
        // Each composition lists one screen, so going to the settings swaps the gear's composition
        // for the panel's.
        manager = MakeManager({{Composition::META_MAIN, {ScreenType::WIDGET_SETTINGS_BTN}},
                               {Composition::META_SETTINGS, {ScreenType::WIDGET_SETTINGS_SCREEN}}});
        manager->GoToComposition(Composition::META_MAIN);
        Step();
    }
    // Goes through the gear's button as a player would, then gives the transition time to finish.
    void Open() {
        gear->btn->Press();
        StepSeconds(0.4);
    }
    // Runs a switch to its end.
    void Flip(SlideToggle& toggle) {
        // Switching() only starts the change, and the toggle reports it as running until its slide
        // is over. Reading the result sooner would catch it halfway, so the wait goes on until the
        // flag clears, within a limit of 60.
        toggle.Switching();
        ASSERT_TRUE(StepUntil([&] { return !toggle.switching; }, 60));
    }
    // Counts over the whole list of played sounds, so the number is a running total for the test
    // and not the clicks since the last call.
    static int Clicks() {
        int n = 0;
        for (const auto& name : engine::AudioManager::PlayedSounds()) n += name == "click";
        return n;
    }

    WidgetSettingsButton* gear = nullptr;
    WidgetSettingsScreen* panel = nullptr;
    UIManager* manager = nullptr;
};

// The switches show "on" while the save stores "muted", so a save without any choice must come out
// as two switches that are on.
TEST_F(SettingsTest, AFirstStartShowsBothSwitchesOnAndNoRestoreButton) {
    EXPECT_TRUE(panel->_musicToggle->isOn);
    EXPECT_TRUE(panel->_soundToggle->isOn);
    EXPECT_TRUE(panel->_musicControl->activeSelf());
    EXPECT_TRUE(panel->_soundControl->activeSelf());
    EXPECT_FALSE(panel->_restoreBtn->gameObject()->activeSelf());
}

TEST_F(SettingsTest, MusicOffIsSavedAndMutesOnlyTheMusic) {
    Open();
    ASSERT_EQ(manager->CurrentComposition(), Composition::META_SETTINGS);
    Flip(*panel->_musicToggle);
    EXPECT_FALSE(panel->_musicToggle->isOn);
    EXPECT_TRUE(panel->_soundToggle->isOn);
    // The stored text is compared whole, so a renamed or reordered field of the saved status fails
    // here, as it would no longer match what is in the preferences.
    EXPECT_EQ(engine::Prefs::GetString("audioStatus"),
              R"({"m_Value":{"isSoundMuted":false,"isMusicMuted":true}})");
    EXPECT_TRUE(engine::AudioManager::playlistsMuted());
    EXPECT_FALSE(engine::AudioManager::IsBusMuted("[SOUND]"));
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(SettingsTest, TwoQuickChangesClickOnceWhileTheFirstClickPlays) {
    Open();
    panel->_musicToggle->Switching();
    // No frame passes between the two calls, so the second change begins while the click of the
    // first is still playing. Both changes must be saved even though one of them is silent.
    panel->_soundToggle->Switching();
    ASSERT_TRUE(StepUntil([&] { return !panel->_soundToggle->switching; }, 60));
    EXPECT_TRUE(Inventory::Instance()->audioStatus.Value().isMusicMuted);
    EXPECT_TRUE(Inventory::Instance()->audioStatus.Value().isSoundMuted);
    EXPECT_EQ(Clicks(), 1);
    // Once the click has ended the next change clicks again.
    StepSeconds(0.3);
    Flip(*panel->_soundToggle);
    // The total is 2: one click for the pair above and one for this flip.
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(SettingsTest, TheGearLocksTheMenuUntilBackReturnsToTheMainMenu) {
    engine::Button& other = *MakeObject("other")->AddComponent<engine::Button>();
    // The menu's buttons are kept in a static list, and joining it is what makes this plain button
    // subject to the lock.
    UIManager::mainMenuButtons.emplace_back(&other);
    gear->btn->Press();
    StepSeconds(0.4);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_SETTINGS);
    EXPECT_FALSE(other.interactable());
    // The gear stays usable while the rest of the menu is locked.
    EXPECT_TRUE(gear->btn->interactable());
    panel->_backBtn->Press();
    StepSeconds(0.4);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_MAIN);
    EXPECT_TRUE(other.interactable());
}

TEST_F(SettingsTest, ThePrivacyButtonOpensTheBuildsAddressAndLogsIt) {
    Open();
    panel->_privacyBtn->Press();
    ASSERT_EQ(engine::Application::openedUrls.size(), 1u);
    // The address is compared with the panel's own field, so the test holds whichever address the
    // template carries.
    EXPECT_EQ(engine::Application::openedUrls[0], panel->privacyPolicyUrl);
    EXPECT_TRUE(engine::Log::Contains("Application: open URL " + panel->privacyPolicyUrl));
}

}  // namespace
}  // namespace ui_test
