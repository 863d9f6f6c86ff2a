#include "game/meta/location_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_locations.h"
#include "game/meta/screen_location_list.h"
#include "game/save/energy_helper.h"
#include "game/save/inventory.h"
#include "game/ui/popup_no_energy.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::PopupNoEnergy;
using Orvik::UI::ScreenLocationList;
using Orvik::UI::Components::LocationList;
using Orvik::UI::Components::LocationListItem;
using C = Composition;
using T = ScreenType;

// The shipped location list over the shipped data: four locations, the carousel in the upper part of a
// 1080 x 1920 screen, cards 600 wide with 60 between them.
class LocationListTest : public UIFixture {
protected:
    void Build() {
        AddTemplate<PopupNoEnergy>("templates/ui/popup_no_energy");
        screen = AddTemplate<ScreenLocationList>("templates/ui/screen_location_list");
        manager = MakeManager({{C::META_MAIN, {T::META_LOCATION_LIST}}});
        manager->GoToComposition(C::META_MAIN);
        list = screen->itemRoot.get();
    }
    LocationListItem* Card(int i) const { return list->GetItem(i); }

    void Touch(engine::TouchPhase phase, float x) {
        engine::Input::QueueTouch(0, phase, {x, kRow});
        Step();
    }
    // A press, one move per frame by `step` pixels, and a release after `hold` frames without
    // movement.
    void Drag(float from, float step, int moves, int hold) {
        Touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= moves; ++i)
            Touch(engine::TouchPhase::Moved, from + step * static_cast<float>(i));
        Step(hold);
        Touch(engine::TouchPhase::Ended, from + step * static_cast<float>(moves));
    }

    static constexpr float kRow = 1460;  // the carousel's height on the screen, above the hero
    ScreenLocationList* screen = nullptr;
    UIManager* manager = nullptr;
    LocationList* list = nullptr;
};

TEST_F(LocationListTest, TheCarouselOpensOnTheLastCardWithItsNeighboursSmallerFadedAndTinted) {
    Build();
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(screen->selectedChild, 3);
    EXPECT_FLOAT_EQ(list->scroll, 3 * 660.0f);
    EXPECT_EQ(list->bounds, engine::Vector2(0, 3 * 660.0f));
    EXPECT_EQ(Card(3)->nameText->text(), "Bandits’ Vault");
    EXPECT_EQ(Card(3)->coinsForCompletion->text(), "40K");
    EXPECT_TRUE(Card(3)->Selected());
    EXPECT_TRUE(Card(3)->glow->activeSelf());
    EXPECT_FALSE(Card(2)->glow->activeSelf());
    EXPECT_EQ(Card(3)->transform()->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(Card(2)->transform()->localScale(), engine::Vector3(0.8f, 0.8f, 0.8f));
    EXPECT_FLOAT_EQ(Card(2)->fade->alpha(), 0.8f);
    EXPECT_EQ(Card(2)->stroke->color(), list->minColor);
    EXPECT_EQ(Card(3)->stroke->color(), engine::Color::white);

    // Half-way between two cards both are 330 from the middle: the earlier one is selected, and
    // each is blended by (330 - 50) / 400 along the rising curve.
    list->scroll = 990;
    list->Layout();
    EXPECT_EQ(screen->selectedChild, 1);
    EXPECT_TRUE(Card(1)->Selected());
    EXPECT_FALSE(Card(2)->Selected());
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Card(i)->transform()->localScale().x, 1 - 0.2f * 0.7f, 1e-5);
        EXPECT_NEAR(Card(i)->fade->alpha(), 1 - 0.2f * 0.7f, 1e-5);
        EXPECT_NEAR(Card(i)->stroke->color().r, 1 + (134.0f / 255 - 1) * 0.7f, 1e-5);
    }
    // Closer than fromTo.x counts as the middle.
    list->scroll = 660 + 40;
    list->Layout();
    EXPECT_EQ(Card(1)->transform()->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(list->children[1]->anchoredPosition().x, -40);
}

TEST_F(LocationListTest, AFlingMovesOneCardAtMostAndSettlesOnRealTime) {
    Build();
    engine::Time::SetTimeScale(0);  // the menu may stand still
    list->SelectChild(1);
    // 700 pixels to the left and then a fast flick: past card 3 by position and throw, but the
    // drag started on card 1.
    Drag(800, -100, 7, 0);
    EXPECT_FALSE(list->drag);
    EXPECT_FLOAT_EQ(list->tweener.Duration(), 0.5f);  // the longest throw
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(list->scroll, list->SlotOffset(2));
    EXPECT_EQ(screen->selectedChild, 2);

    Drag(300, 100, 7, 0);
    StepSeconds(0.5);
    EXPECT_EQ(screen->selectedChild, 1);
}

TEST_F(LocationListTest, AReleaseAfterFourStillFramesSettlesOnTheNearestCardInAQuarterSecond) {
    Build();
    list->SelectChild(1);
    engine::Log::Clear();
    // 200 pixels right (the scroll goes back 220) and held: the throw is 0, card 1 is nearest.
    Drag(500, -50, 4, 4);
    EXPECT_FLOAT_EQ(list->tweener.Duration(), 0.25f);
    for (const char* line : {"scroll: 0", "scroll: 660", "scroll: 1320", "scroll: 1980"})
        EXPECT_EQ(Count(line), 1) << line;
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(list->scroll, 660);

    // A frame of no length leaves the speed ring as it is.
    Touch(engine::TouchPhase::Began, 500);
    const int slot = list->dragSpeedIdx;
    app->SetFrameTime(0);
    Touch(engine::TouchPhase::Moved, 400);
    EXPECT_EQ(list->dragSpeedIdx, slot);
    for (float speed : list->dragSpeeds) EXPECT_TRUE(std::isfinite(speed));
    app->SetFrameTime(1.0 / 60);
    Touch(engine::TouchPhase::Ended, 400);
}

TEST_F(LocationListTest, PressesAndReleasesWaitForTheInputGateAndALostFingerEndsTheDrag) {
    Build();
    manager->inputAllowed = false;
    Drag(500, -100, 3, 0);
    EXPECT_FLOAT_EQ(list->scroll, list->SlotOffset(3));

    manager->inputAllowed = true;
    Touch(engine::TouchPhase::Began, 500);
    Touch(engine::TouchPhase::Moved, 700);
    EXPECT_TRUE(list->drag);
    manager->inputAllowed = false;  // the release goes unheard
    Touch(engine::TouchPhase::Ended, 700);
    Step();
    EXPECT_FALSE(list->drag);
    manager->inputAllowed = true;
    StepSeconds(0.5);
    EXPECT_EQ(screen->selectedChild, 2);
    Drag(500, 100, 3, 4);  // the carousel still takes presses
    StepSeconds(0.5);
    EXPECT_EQ(screen->selectedChild, 1);
}

TEST_F(LocationListTest, ACardPlaysItsClipOnceItIsPreparedAndOnlyWhileItStaysInTheMiddle) {
    Build();
    // Card 3 leaves the middle before its clip is ready: it must not start later.
    list->SelectChild(2);
    int framesToPrepared = 0;
    while (!Card(2)->videoPlayer->isPrepared() && framesToPrepared < 120) {
        EXPECT_FALSE(Card(2)->videoPlayer->isPlaying());
        Step();
        ++framesToPrepared;
    }
    EXPECT_EQ(framesToPrepared, 30);  // 0.5 s of real time
    if (!Card(2)->videoPlayer->isPlaying()) Step();
    EXPECT_TRUE(Card(2)->videoPlayer->isPlaying());
    EXPECT_FALSE(Card(3)->videoPlayer->isPlaying());
    ASSERT_NE(Card(2)->renderTexture, nullptr);
    EXPECT_EQ(Card(2)->renderTexture->width(), 572);  // the video surface: the card less its frame
    EXPECT_EQ(Card(2)->renderTexture->depth(), 0);
    EXPECT_EQ(Card(2)->videoImage->texture().get(), Card(2)->renderTexture.get());
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Card(2)->image->color().a, 0);
    EXPECT_FLOAT_EQ(Card(2)->videoImage->color().a, 1);

    // Away and back before the pause has faded in: the clip goes on.
    list->SelectChild(3);
    Step(5);
    list->SelectChild(2);
    StepSeconds(0.3);
    EXPECT_TRUE(Card(2)->videoPlayer->isPlaying());
    EXPECT_FLOAT_EQ(Card(2)->videoImage->color().a, 1);

    list->SelectChild(3);
    Step();
    EXPECT_TRUE(Card(3)->videoPlayer->isPlaying());  // prepared long ago: at once
    EXPECT_TRUE(Card(2)->videoPlayer->isPlaying());  // until its surface has faded out
    StepSeconds(0.3);
    EXPECT_TRUE(Card(2)->videoPlayer->isPaused());
    EXPECT_FLOAT_EQ(Card(2)->image->color().a, 1);
}

TEST_F(LocationListTest, OneCardCannotBeDraggedAndNoCardLeavesAnEmptyCarousel) {
    WriteData(R"([{"itemId": "LOCATION_3", "title": "Chinatown", "so": "@graphs/location"}])",
              R"([{"type": "Normal", "location": 0}])");
    Build();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->bounds, engine::Vector2(0, 0));
    Drag(500, -200, 3, 0);
    EXPECT_FLOAT_EQ(list->scroll, 0);
    StepSeconds(0.5);
    EXPECT_EQ(screen->selectedChild, 0);

    // Without records the carousel stays empty: no slot to select, no press to settle.
    auto& records = Orvik::Data::DB::Instance()->locations()->Items();
    const auto kept = records;
    records.clear();
    auto* empty = engine::Instantiate(screen)->GetComponent<ScreenLocationList>();
    empty->InitializeScreen();
    EXPECT_EQ(empty->itemRoot->Count(), 0);
    EXPECT_EQ(empty->selectedChild, -1);
    EXPECT_FLOAT_EQ(empty->itemRoot->scroll, 0);
    records = kept;
}

TEST_F(LocationListTest, BrokenLayoutsAreRefusedNamingTheirFileAndField) {
    struct Case {
        const char* path;
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"templates/ui/location_list_item", R"("stroke": "#Stroke:Image")", R"("stroke": "#Frame:Image")",
         "assets/templates/ui/location_list_item.json: components[3].stroke"},
        {"templates/ui/screen_location_list", R"("spacing": 60)", R"("spacing": "wide")",
         "assets/templates/ui/screen_location_list.json: children[0].components[2].spacing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::ifstream in(root / (std::string(c.path) + ".json"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        std::string broken = text;
        Write(std::string(c.path) + ".json", broken.replace(at, std::string(c.from).size(), c.to));
        try {
            engine::Assets::Load<engine::GameObject>(c.path);
            FAIL() << "loaded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A file that failed is read again: the next case finds this one whole.
        Write(std::string(c.path) + ".json", text);
    }
}

// The Play button as the game scene holds it, over the game state of the saved level.
class LevelStartTest : public UIFixture {
protected:
    LevelStartTest() {
        // The first fight's tutorial would dim the screen around its prompts.
        Inventory::Instance()->ftueStages.Value().firstTutorial = true;
        Inventory::Instance()->ftueStages.Save();
        engine::SceneManager::LoadScene("Menu");
        // The level launches half a second of real time in and only then opens the UI's input.
        for (int frame = 0; frame < 60; ++frame) Step();
        runtime = Runtime::Instance();
        manager = UIManager::Instance();
        // The level's launch closes the UI's input and opens it again on its way to the lobby.
        StepUntil([this] { return manager->inputAllowed; }, 60);
        screen = manager->GetScreen<ScreenLocationList>();
        inventory = Inventory::Instance();
    }
    void TapPlay() {
        // Half the width, 22 % of the height from the bottom.
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, {540, 0.22f * 1920});
        Step();
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, {540, 0.22f * 1920});
        Step();
    }

    Runtime* runtime = nullptr;
    UIManager* manager = nullptr;
    ScreenLocationList* screen = nullptr;
    Inventory* inventory = nullptr;
};

TEST_F(LevelStartTest, PlaySpendsTheEnergyOfOneGameOnceAndStartsTheSavedLevel) {
    ASSERT_NE(runtime, nullptr);
    ASSERT_NE(screen, nullptr);
    manager->GoToComposition(C::META_MAIN);
    // A first session's fight shows the controls; they fade out before the list takes taps.
    StepUntil([this] { return !manager->transiting; }, 60);
    Step();
    inventory->Energy.SetValue(5);
    // Just used, or the lobby's energy counter would grant the point this fresh save is owed.
    inventory->lastEnergyUse.SetValue(EnergyHelper::UnixTimeSeconds());
    TapPlay();
    EXPECT_EQ(Count("attempt to play on location[3] : BONUS_LOCATION_0"), 1);
    EXPECT_EQ(inventory->Energy.Value(), 0);
    EXPECT_EQ(engine::Prefs::GetString("ENERGY"), R"({"m_Value":0})");
    EXPECT_TRUE(engine::Prefs::HasKey("is_continue"));
    EXPECT_EQ(engine::Prefs::GetInt("is_continue", -1), 0);
    EXPECT_TRUE(runtime->hasLevelStarted);

    // A second tap while the menu fades out: no second spend, no second start, no popup.
    inventory->Energy.SetValue(10);
    TapPlay();
    EXPECT_EQ(Count("attempt to play on location["), 1);
    EXPECT_EQ(inventory->Energy.Value(), 10);
    EXPECT_EQ(manager->CurrentPopupsCount(), 0);
}

TEST_F(LevelStartTest, TooLittleEnergyOpensThePopupAndChangesNothing) {
    inventory->Energy.SetValue(4);
    screen->Play();
    EXPECT_EQ(Count("showing popup: POPUP_NO_ENERGY"), 1);
    EXPECT_TRUE(manager->PopupPresent(T::POPUP_NO_ENERGY));
    EXPECT_EQ(inventory->Energy.Value(), 4);
    EXPECT_FALSE(engine::Prefs::HasKey("is_continue"));
    EXPECT_FALSE(runtime->hasLevelStarted);
    StepSeconds(0.5);
    manager->GetScreen<PopupNoEnergy>()->close->Press();  // whatever it answers, it closes
    EXPECT_FALSE(manager->PopupPresent(T::POPUP_NO_ENERGY));
    StepSeconds(0.5);
    EXPECT_FALSE(manager->GetScreen<PopupNoEnergy>()->Shown());

    manager->inputAllowed = false;
    inventory->Energy.SetValue(20);
    screen->Play();
    EXPECT_EQ(inventory->Energy.Value(), 20);
    EXPECT_FALSE(runtime->hasLevelStarted);
}

TEST_F(LevelStartTest, WithoutLocationRecordsPlayStillStartsTheSavedLevel) {
    auto& records = Orvik::Data::DB::Instance()->locations()->Items();
    const auto kept = records;
    records.clear();
    auto* empty = engine::Instantiate(screen)->GetComponent<ScreenLocationList>();
    empty->InitializeScreen();
    EXPECT_EQ(empty->selectedChild, -1);
    empty->Play();
    EXPECT_EQ(Count("attempt to play on location[-1] : none"), 1);
    EXPECT_EQ(inventory->Energy.Value(), 15);
    EXPECT_TRUE(runtime->hasLevelStarted);
    records = kept;
}

}  // namespace
}  // namespace ui_test
