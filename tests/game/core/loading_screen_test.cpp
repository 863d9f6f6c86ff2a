/*
 * Runs the loading screen from the first scene until the game scene is active and the picture has
 * faded. Most tests load the "Loading" scene, or start through Boot, and step frames while
 * watching log lines, the active scene and the static FadingEnd flag. The static isSettingsComplit
 * flag decides when loading may begin, so tests set it at the moment they need. Others put a bare
 * screen on an object with needLoading off, to look at dots, camera parallax and overlays without
 * a scene change. Which clock drives which wait, scaled or unscaled, is a recurring point.
 */
#include "game/core/loading_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/rect_transform.h"
#include "game/core/boot.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/flow/cutscene.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::SceneManager;
using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Loading::LoadingScreen;

class LoadingScreenTest : public GameFixture {
protected:
    // The tables are written before a test body starts anything, so the scenes read these
    // locations and levels.
    LoadingScreenTest() { WriteStandardData(); }

    // Asks for the active scene, which is stricter than being loaded: "Menu" is already there for
    // a while behind the loading screen.
    static bool MenuActive() { return SceneManager::GetActiveScene().name() == "Menu"; }
};

// The whole road from the first scene to the first fight, as the app starts it on a fresh save.
TEST_F(LoadingScreenTest, StartUpRoadFromTheFirstSceneToTheFirstFight) {
    // Delays the SDK's answer, so the screen really has to wait for the settings. It is set before
    // the aggregator is first asked for.
    platform::PublisherSdk::Instance().settings.reportDelay = 0.5;
    AnalyticsAggregator::Instance();
    Boot::Options options;
    options.memoryPrefs = true;
    options.seed = 7;
    ASSERT_TRUE(Boot::Start(options));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "") << "the first scene is the engine's unnamed one";
    // A start reads no enemy's template, nor the tables only a fight reads: each loads, and is
    // checked, at its first use.
    Orvik::Data::DB& db = *Orvik::Data::DB::Instance();
    for (const auto& record : db.enemies()->Items())
        EXPECT_FALSE(record.Template.IsLoaded()) << engine::EnumToString(record.id);
    EXPECT_FALSE(db.A_B_Groups[0].enemySkins.IsLoaded());

    // -1 means not seen yet. The checks below store a value at its first sighting and leave it
    // alone afterwards.
    double startSent = -1, menuActive = -1;
    float pictureAlpha = -1, overlayAlpha = -1;
    engine::Ref<LoadingScreen> screen;
    // StepUntil evaluates the condition before each frame, so this lambda also serves as a
    // per-frame recorder.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (startSent < 0 && LineOf("Loading_start") >= 0) startSent = engine::Time::unscaledTime();
            if (menuActive < 0 && MenuActive()) menuActive = engine::Time::unscaledTime();
            if (!screen) screen = engine::FindObjectOfType<LoadingScreen>();
            // The alphas have to be read while the screen exists, since it goes away with the
            // "Loading" scene. A sum of 0 means that no picture part is still visible.
            if (screen && LoadingScreen::FadingEnd && pictureAlpha < 0) {
                pictureAlpha = 0;
                for (auto& sprite : screen->sprites2) pictureAlpha += sprite->color().a;
                overlayAlpha = screen->GetFadingAlpha();
            }
            // The road ends when the game scene is active, the fade is over and the loading scene
            // is unloaded; 600 frames are the limit.
            return menuActive >= 0 && LoadingScreen::FadingEnd &&
                   !SceneManager::GetSceneByName("Loading").IsValid();
        },
        600));

    // The log lines come in order.
    std::vector<std::string> order = {"preload frame 0",
                                      "preload frame 5",
                                      "Loading: load menu",
                                      "Loading: duration - 3",
                                      "Loading: passedloading - 0",
                                      "AnalyticsAggregator: LogToBoth Loading_start",
                                      "Loading: load menu",
                                      "ShopManager: requested initialization",
                                      "AnalyticsAggregator: LogToBoth Loading_finish"};
    int at = 0;
    for (const auto& line : order) {
        // Each search starts after the previous find, so other lines may lie between but the order
        // must hold. That is why "Loading: load menu" can be listed twice: it has to appear once
        // before and once after the start event.
        const int found = LineOf(line, at);
        ASSERT_GE(found, 0) << line << " after line " << at;
        at = found + 1;
    }
    EXPECT_GE(menuActive - startSent, 3.0 - 1e-6) << "at least the loading duration, unscaled";
    EXPECT_EQ(pictureAlpha, 0) << "the picture faded out";
    EXPECT_EQ(overlayAlpha, 0);

    // Fog went first to "Loading" (active when the game state started), then to "Menu".
    const engine::Scene menu = SceneManager::GetSceneByName("Menu");
    EXPECT_TRUE(engine::RenderSettings::Of(menu).fog);
    // The first level script points to position 1 of the location list, which is LOCATION_1 with a
    // fogEnd of 30. Position 0 would give 40.
    EXPECT_FLOAT_EQ(engine::RenderSettings::Of(menu).fogEndDistance, 30);
    ASSERT_EQ(SceneManager::sceneCount(), 1) << "\"Loading\" is gone";
    EXPECT_EQ(SceneManager::GetSceneAt(0), menu);
    EXPECT_TRUE(Inventory::Instance()->loadedFromLoadingScene);
    EXPECT_TRUE(Orvik::Purchasing::ShopManager::Instance()->canBeInitialized);

    Runtime* runtime = Runtime::Instance();
    ASSERT_NE(runtime, nullptr);
    // A fresh save lands the hero straight in its first fight, without the lobby.
    ASSERT_TRUE(StepUntil([&] { return runtime->inputEnabled; }, 120));
    EXPECT_FALSE(runtime->CurrentLocation()->GetNode<Orvik::RuntimeFlow::Cutscene>()->IsWaitingStart());
}

TEST_F(LoadingScreenTest, FogGoesToTheLoadingSceneAtSessionStartAndToTheGameSceneOnceActive) {
    // Set before the scene loads, so the session starts without waiting for an answer.
    AnalyticsAggregator::isSettingsComplit = true;
    SceneManager::LoadScene("Loading");
    // Stops at the moment the runtime appears. At that point both scenes are loaded and "Loading"
    // is still the active one, which is what the fog checks below need.
    ASSERT_TRUE(StepUntil([] { return Runtime::Instance() != nullptr; }, 10));
    const engine::Scene loading = SceneManager::GetSceneByName("Loading");
    const engine::Scene menu = SceneManager::GetSceneByName("Menu");
    EXPECT_EQ(SceneManager::GetActiveScene(), loading);
    EXPECT_TRUE(engine::RenderSettings::Of(loading).fog);
    EXPECT_FALSE(engine::RenderSettings::Of(menu).fog);
    ASSERT_TRUE(StepUntil(MenuActive, 400));
    // The fog is applied after the scene becomes active, so it gets one more frame.
    Step();
    EXPECT_TRUE(engine::RenderSettings::Of(menu).fog);
}

TEST_F(LoadingScreenTest, SettingsAlreadyCompleteStartLoadingInTheScreensFirstStep) {
    AnalyticsAggregator::isSettingsComplit = true;
    SceneManager::LoadScene("Loading");
    Step();
    EXPECT_EQ(engine::Log::Count("Loading: load menu"), 1);
    // LineOf gives -1 for a missing text, and the count above proves the other line is there, so
    // this also fails when the start event was not logged at all.
    EXPECT_GE(LineOf("LogToBoth Loading_start"), LineOf("Loading: load menu"));
    Step();
    // Loaded but not necessarily active yet; the minimum loading time still has to pass.
    EXPECT_TRUE(SceneManager::GetSceneByName("Menu").IsValid());
}

TEST_F(LoadingScreenTest, SettingsThatNeverCompleteTimeOutAndLoadingGoesOn) {
    // A silent publisher SDK and an aggregator that waits for it longer than the screen does.
    platform::PublisherSdk::Instance().settings.outcome = platform::PublisherSdkSettings::Outcome::Silent;
    // The aggregator's own timeout must lie beyond the screen's 10 s, or it could complete the
    // settings first and the screen's timeout would go untested.
    AnalyticsAggregator::Instance()->sdkTimeout = 1000;
    SceneManager::LoadScene("Loading");
    // 9 s of frames, one second short of the timeout. The wait below allows up to 11 s in all.
    Step(60 * 9);
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").IsValid());
    EXPECT_EQ(engine::Log::Count("Loading: load menu"), 0);
    ASSERT_TRUE(StepUntil([] { return engine::Log::Count("Loading: load menu") > 0; }, 120));
    EXPECT_GE(engine::Time::unscaledTime(), 10.0);
    EXPECT_TRUE(engine::Log::Contains("Loading: analytics settings not complete after 10 s",
                                      engine::LogLevel::Warning));
    EXPECT_TRUE(engine::Log::Contains("LogToBoth Loading_start"));
    ASSERT_TRUE(StepUntil(MenuActive, 400));
    // The answer arrives after loading has gone on without it; the count stays at 1 because the
    // screen has stopped waiting.
    AnalyticsAggregator::isSettingsComplit = true;
    Step(10);
    EXPECT_EQ(engine::Log::Count("LogToBoth Loading_start"), 1) << "a late answer starts nothing again";
}

TEST_F(LoadingScreenTest, WithoutLoadingTheStartIsStillSentAndTheScreenOnlyAnimates) {
    AnalyticsAggregator::isSettingsComplit = true;
    auto* screen = MakeObject("screen")->AddComponent<LoadingScreen>();
    // Set before the first step, so the screen never begins to load a scene.
    screen->needLoading = false;
    screen->dotsText = MakeObject("dots")->AddComponent<engine::Text>();
    Step(300);
    EXPECT_TRUE(engine::Log::Contains("LogToBoth Loading_start"));
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").IsValid());
    EXPECT_EQ(engine::Log::Count("Loading: load menu"), 0);
    EXPECT_FALSE(LoadingScreen::FadingEnd);
    const std::string before = screen->dotsText->text();
    // A dot cycle takes 30 frames, so frame 300 ends the tenth with three dots. Frame 307 is early
    // in the eleventh and shows fewer, so the text must differ.
    Step(7);
    EXPECT_NE(screen->dotsText->text(), before) << "the dots keep going";
}

TEST_F(LoadingScreenTest, AStoppedEngineClockStallsTheSettingsPollButNotTheMinimumTime) {
    engine::Time::SetTimeScale(0);
    SceneManager::LoadScene("Loading");
    Step();
    // The settings complete while the clock stands still. The screen looks for them in the fixed
    // step, which does not run at a time scale of 0, so 60 frames pass without a reaction.
    AnalyticsAggregator::isSettingsComplit = true;
    Step(60);
    EXPECT_EQ(engine::Log::Count("Loading: load menu"), 0) << "no fixed step, no poll";
    engine::Time::SetTimeScale(1);
    // Once time runs again the poll needs a fixed step or two, hence the small limit of 3 frames.
    ASSERT_TRUE(StepUntil([] { return engine::Log::Count("Loading: load menu") > 0; }, 3));
    // The game scene holds the clock at 0 through the registry from now on.
    TimeManager::Instance()->SetTimeScale("PauseMenu", 0.0f);
    const double from = engine::Time::unscaledTime();
    ASSERT_TRUE(StepUntil(MenuActive, 400));
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    // The 3 s are counted in unscaled time and pass although the clock is held at 0. One frame is
    // taken off because from is read after the frame in which loading began.
    EXPECT_GE(engine::Time::unscaledTime() - from, 3.0 - 1.0 / 60 - 1e-6);
    // Two seconds of frames, but no game time passes in them, so the fade makes no progress.
    Step(120);
    EXPECT_FALSE(LoadingScreen::FadingEnd) << "the fade runs on game time";
}

TEST_F(LoadingScreenTest, DotsGrowFromNoneToTheCountOverEachCycleAndStartAgain) {
    auto* screen = MakeObject("screen")->AddComponent<LoadingScreen>();
    screen->needLoading = false;
    screen->dotsText = MakeObject("dots")->AddComponent<engine::Text>();
    AnalyticsAggregator::isSettingsComplit = true;
    std::vector<size_t> counts;
    // 62 frames cover two whole cycles and the start of a third. Entry i is the state after frame
    // i + 1, so counts[29] belongs to frame 30.
    for (int i = 0; i < 62; ++i) {
        Step();
        counts.push_back(screen->dotsText->text().size());
    }
    // 0.5 s cycles at 60 frames a second: frames 1-30 the first cycle, 31-60 the second.
    EXPECT_EQ(counts[29], 3u) << "the end of the first cycle";
    EXPECT_LE(counts[30], 1u) << "a new cycle starts from few dots";
    EXPECT_EQ(counts[59], 3u);
    // Within a cycle the count may stay or grow but not drop; the first drop is allowed at index
    // 30.
    for (size_t i = 1; i < 30; ++i) EXPECT_GE(counts[i], counts[i - 1]) << i;
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 3u);
}

// Adds a camera and a background to a screen that does not load, so device tilt is what moves
// things. The camera starts at y = 1, off the centre line, which lets a test tell an axis that was
// driven from one that was left alone.
class ParallaxTest : public LoadingScreenTest {
protected:
    ParallaxTest() {
        AnalyticsAggregator::isSettingsComplit = true;
        engine::Input::gyro().SetEnabled(true);
        auto* cameraObject = MakeObject("camera");
        cameraObject->transform()->SetPosition({0, 1, -10});
        back = MakeObject("back")->transform();
        back->SetPosition({0, 0, 5});
        screen = MakeObject("screen")->AddComponent<LoadingScreen>();
        screen->needLoading = false;
        screen->cam = cameraObject->AddComponent<engine::Camera>();
        screen->backTransform = back;
    }
    engine::Transform* Camera() { return screen->cam->transform(); }
    // One frame of a moving device with this attitude, then a still one.
    void Tilt(const engine::Quaternion& attitude) {
        engine::Input::QueueGyro(attitude, {0.1f, 0, 0});
        Step();
        engine::Input::QueueGyro(attitude, {0, 0, 0});
        // One second of still frames gives the camera time to arrive, so tests can compare its
        // position with the target itself.
        Step(60);
    }

    engine::Transform* back = nullptr;
    LoadingScreen* screen = nullptr;
};

TEST_F(ParallaxTest, CameraHeadsForTheAttitudeScaledByTheOtherAxisLowerBound) {
    screen->xConstraints = {-0.2f, 0.2f};
    screen->yConstraints = {-0.1f, 0.1f};
    Step();
    // In the scene's axes y is the attitude's -y: a scaled y of 0.05 (0.05 / 1.5 before scaling).
    Tilt(engine::Quaternion(1, 0, -0.05f / 1.5f, 0));
    // The device's y moves the camera along x: 10 * 0.05 / 0.2 = 2.5, with 0.2 from the x range's
    // lower bound.
    EXPECT_NEAR(Camera()->position().x, 10 * 0.05f / 0.2f, 1e-4);
    // The camera started at y = 1, so 0 shows that an attitude without an x part brings it back to
    // the centre.
    EXPECT_NEAR(Camera()->position().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(Camera()->position().z, -10);
    const engine::Vector3 forward = Camera()->rotation() * engine::Vector3(0, 0, 1);
    const engine::Vector3 toBack = glm::normalize(back->position() - Camera()->position());
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(forward, toBack), 1, 1e-4) << "the camera looks at the back";
}

TEST_F(ParallaxTest, AxesWithoutALowerBoundStayWhereTheyAre) {
    screen->xConstraints = {0, 0};
    screen->yConstraints = {-0.1f, 0.1f};
    Step();
    Tilt(engine::Quaternion(0.9f, 0.1f, -0.05f, 0));
    const engine::Vector3 p = Camera()->position();
    // A division by the zero bound would spread as NaN through the position, and from there into
    // the camera's rotation.
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_FLOAT_EQ(p.x, 0) << "x divides by the x range's lower bound, which is 0";
    EXPECT_NE(p.y, 1.0f) << "y still follows";
}

TEST_F(ParallaxTest, PicturePartsTurnAboutTheirVerticalAxisToFaceTheCamera) {
    auto* part = MakeObject("part")->transform();
    part->SetEulerAngles({10, 0, 5});
    screen->sprites.push_back(part->gameObject());
    // Seen from the part at the origin, the camera lies along +x, a yaw of 90. Less 180 that is
    // -90, which reads back as 270; the tilts of 10 and 5 must survive the turn.
    Camera()->SetPosition({10, 0, 0});
    Step(2);
    const engine::Vector3 e = part->eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.z, 5, 1e-3);
    EXPECT_NEAR(e.y, 270, 1e-3) << "the yaw towards the camera less 180";
}

TEST_F(LoadingScreenTest, FadingAlphaIsTheFirstOverlaysAndSetsEveryOneKeepingItsColour) {
    auto* screen = MakeObject("screen")->AddComponent<LoadingScreen>();
    // With no overlays in the list the alpha is 0 and not an error.
    EXPECT_EQ(screen->GetFadingAlpha(), 0);
    auto* a = MakeObject("a")->AddComponent<engine::Image>();
    auto* b = MakeObject("b")->AddComponent<engine::Image>();
    // Red, so an alpha change that also overwrote the colour would show.
    b->SetColor({1, 0, 0, 1});
    screen->FadingImages = {a, b};
    screen->SetFadingAlpha(0.25f);
    EXPECT_FLOAT_EQ(screen->GetFadingAlpha(), 0.25f);
    EXPECT_EQ(b->color(), engine::Color(1, 0, 0, 0.25f));
}

TEST_F(LoadingScreenTest, TheOverlayCoversTheScreenAndTheDotsLabelSpansItsWidthLowDown) {
    SceneManager::LoadScene("Loading");
    Step();
    engine::GameObject* canvas = nullptr;
    // The canvas is looked up by name among the root objects, so the scene file may list them in
    // another order.
    for (engine::GameObject* root : SceneManager::GetSceneByName("Loading").GetRootGameObjects())
        if (root->name() == "Canvas") canvas = root;
    ASSERT_NE(canvas, nullptr);
    const engine::Rect screen = canvas->GetComponent<engine::RectTransform>()->rect();
    const auto* overlay = canvas->transform()->Find("Overlay")->GetComponent<engine::RectTransform>();
    const auto* dots = canvas->transform()->Find("Dots")->GetComponent<engine::RectTransform>();
    // Compared with the canvas's own size, so the check holds at whatever resolution the tests
    // run.
    EXPECT_EQ(overlay->rect().width, screen.width);
    EXPECT_EQ(overlay->rect().height, screen.height);
    EXPECT_EQ(dots->rect().width, screen.width);
    EXPECT_LT(dots->transform()->position().y, canvas->transform()->position().y) << "below the middle";
}

TEST(LoadingScreenAxesTest, GyroAttitudeTurnsIntoTheScenesAxes) {
    // The parts are given as w, x, y, z: x keeps its sign and the other three change theirs. The
    // comparison is by component, so the fully negated quaternion would fail here although it is
    // the same rotation. The signs matter because the parallax works with single components.
    const engine::Quaternion q = LoadingScreen::GyroToSceneAxes(engine::Quaternion(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(q, engine::Quaternion(-0.1f, 0.2f, -0.3f, -0.4f));
}

}  // namespace
