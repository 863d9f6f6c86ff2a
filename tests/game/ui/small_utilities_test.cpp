/*
 * Covers small UI helpers that have little to do with one another: safe-area fitting, line-break
 * markers in texts, the loading spinner, the saved mute switches and the tap counter. Several
 * tests build an object while it is inactive, set up its component and only then activate it,
 * because the component does its work on activation. The others drive the component directly and
 * read the effect from the object, the tween count or the engine's audio state.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "game/save/inventory.h"
#include "game/ui/audio_manager.h"
#include "game/ui/i_phone_x_ui_fixer.h"
#include "game/ui/loader_node.h"
#include "game/ui/tap_count.h"
#include "game/ui/text_replacer.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

class SmallUtilitiesTest : public UIFixture {};

// Anchors are the safe area as a fraction of the screen: on a height of 2000, the bottom edge at
// 100 gives 0.05 and the top edge at 100 + 1800 gives 0.95. The null entry ends the loop, so the
// third rectangle keeps its centred anchors of 0.5.
TEST_F(SmallUtilitiesTest, SafeAreaFittingStopsAtTheFirstMissingRectangle) {
    engine::UIScreen::SetSize(1000, 2000);
    engine::UIScreen::SetSafeArea({0, 100, 1000, 1800});
    engine::GameObject* root = MakeObject("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::RectTransform* first = engine::RectTransform::Create("First", root->transform());
    engine::RectTransform* third = engine::RectTransform::Create("Third", root->transform());
    engine::GameObject* holder = MakeObject("Fixer");
    // The holder stays inactive until the list is filled, so the fixer does not start on an empty
    // one.
    holder->SetActive(false);
    auto* fixer = holder->AddComponent<IPhoneXUIFixer>();
    fixer->_safeAreasTransform = {first, nullptr, third};
    holder->SetActive(true);
    Step();
    EXPECT_EQ(first->anchorMin(), engine::Vector2(0, 0.05f));
    EXPECT_EQ(first->anchorMax(), engine::Vector2(1, 0.95f));
    EXPECT_EQ(third->anchorMin(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(third->anchorMax(), engine::Vector2(0.5f, 0.5f));
}

TEST_F(SmallUtilitiesTest, LineBreakMarkersBecomeLineBreaksWhenTheTextIsEnabled) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Leave?%NEWLINE%Now", "Leave?\nNow"},
        {"No marker here", "No marker here"},
        {"%NEWLINE%%NEWLINE%", "\n\n"},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = MakeObject("Label");
        // The text has to be in place before activation, since that is when the markers are
        // replaced.
        go->SetActive(false);
        go->AddComponent<engine::Text>()->SetText(c.text);
        go->AddComponent<TextReplacer>();
        go->SetActive(true);
        EXPECT_EQ(go->GetComponent<engine::Text>()->text(), c.shown);
    }

    engine::GameObject* later = MakeObject("Later");
    later->SetActive(false);
    later->AddComponent<engine::Text>()->SetText("a%NEWLINE%b");
    auto* replacer = later->AddComponent<TextReplacer>();
    // With delay set, the replacement waits for duration: the marker is still there at 0.4 s and
    // gone at 0.55 s, on either side of the 0.5 s limit.
    replacer->delay = true;
    replacer->duration = 0.5f;
    later->SetActive(true);
    StepSeconds(0.4);
    EXPECT_EQ(later->GetComponent<engine::Text>()->text(), "a%NEWLINE%b");
    StepSeconds(0.15);
    EXPECT_EQ(later->GetComponent<engine::Text>()->text(), "a\nb");
}

TEST_F(SmallUtilitiesTest, TheSpinnerTurnsOnceHoweverOftenItIsShownAndAfreshAfterAHide) {
    engine::GameObject* go = MakeObject("Loader");
    go->AddComponent<engine::CanvasGroup>();
    auto* loader = go->AddComponent<Orvik::UI::LoaderNode>();
    loader->loaderImage = MakeObject("Image", go->transform());
    loader->InitializeScreen();
    EXPECT_EQ(loader->GetScreenType(), ScreenType::LOADER_NODE);
    // The count covers every active tween, so the checks compare with this starting value instead
    // of with fixed numbers.
    const int before = engine::Tweens::ActiveCount();
    loader->ShowInstant();
    // A repeated show must not add a second tween, which would turn the image twice as fast and
    // could outlive the hide.
    loader->ShowInstant();
    EXPECT_EQ(engine::Tweens::ActiveCount(), before + 1);
    // The spinner does not report itself as shown even while it turns, so Shown() cannot be used
    // to tell whether it is running.
    EXPECT_FALSE(loader->Shown());
    Step(30);  // half a turn, backwards
    // Half a turn backwards is -180 degrees, which reads back as 180; the tolerance of 1 absorbs
    // the error of stepping in frames.
    EXPECT_NEAR(loader->loaderImage->transform()->localEulerAngles().z, 180, 1);
    loader->HideInstant();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(engine::Tweens::ActiveCount(), before);
    loader->ShowInstant();
    EXPECT_EQ(engine::Tweens::ActiveCount(), before + 1);
}

TEST_F(SmallUtilitiesTest, TheSavedSwitchesMuteMusicAndSoundApartForAsLongAsTheAudioManagerLives) {
    // The sound switch acts on this bus by name, so the bus is added before the audio manager is
    // created.
    engine::AudioManager::AddBus("[SOUND]");
    Inventory* inventory = Inventory::Instance();
    engine::GameObject* go = MakeObject("Audio");
    go->AddComponent<AudioManager>();
    EXPECT_FALSE(engine::AudioManager::playlistsMuted());
    EXPECT_FALSE(engine::AudioManager::IsBusMuted("[SOUND]"));

    inventory->audioStatus.Value().isMusicMuted = true;
    // Save() passes the change on at once: the mute state is right without a step in between.
    inventory->audioStatus.Save();
    EXPECT_TRUE(engine::AudioManager::playlistsMuted());
    EXPECT_FALSE(engine::AudioManager::IsBusMuted("[SOUND]"));

    // The first value is the sound switch and the second the music switch, so {true, false} mutes
    // the bus and lets the playlists play.
    inventory->audioStatus.Value() = {true, false};
    inventory->audioStatus.Save();
    EXPECT_FALSE(engine::AudioManager::playlistsMuted());
    EXPECT_TRUE(engine::AudioManager::IsBusMuted("[SOUND]"));

    // Once the component is destroyed, saved changes no longer reach the engine. The new values
    // would flip both switches, so finding both unchanged proves that it stopped listening.
    engine::DestroyImmediate(go);
    inventory->audioStatus.Value() = {false, true};
    inventory->audioStatus.Save();
    EXPECT_TRUE(engine::AudioManager::IsBusMuted("[SOUND]"));
    EXPECT_FALSE(engine::AudioManager::playlistsMuted());
}

// Outside development builds the component switches off its own object, and with it the label. In
// development builds the label shows a count of 0 after one step without taps.
TEST_F(SmallUtilitiesTest, TheTapRateShowsOnlyInDevelopmentBuilds) {
    for (bool development : {false, true}) {
        engine::Application::isDevelopmentBuild = development;
        engine::GameObject* go = MakeObject("TapCount");
        auto* label = go->AddComponent<engine::Text>();
        go->AddComponent<TapCount>()->_label = label;
        Step();
        EXPECT_EQ(go->activeSelf(), development);
        if (development) {
            EXPECT_EQ(label->text(), "Tap Count 0");
        }
    }
}

}  // namespace
}  // namespace ui_test
