/*
 * Plays a lost level through the defeat screen and checks what it shows, pays, reports and does to
 * game time. Open builds the lobby, sets the runtime's level, wave and kills, lets the test change
 * data, and only then switches the UI to the defeat composition. Settle waits for the counting
 * labels and the buttons, after which a test presses a button and steps until Left finds the
 * failure in the log or opened turns false. The last test needs none of this and loads broken
 * layouts directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/time.h"
#include "game/data/db.h"
#include "game/data/table_enemies.h"
#include "game/data/table_progression.h"
#include "game/enemies/enemy.h"
#include "game/flow/node_begin_wave.h"
#include "game/ui/hud/popup_pause.h"
#include "game/ui/screen_defeat_result.h"
#include "tests/game/ui/in_level_fixture.h"

namespace ui_test {
namespace {

using Orvik::Data::DB;
using Orvik::Data::TableLocations;
using Orvik::UI::ScreenDefeatResult;
using ShowOutcome = platform::AdSdkSettings::ShowOutcome;

// The lobby of a level, then its loss: the UI goes to the defeat composition.
class DefeatResultTest : public InLevelFixture {
protected:
    // beforeShow runs after the lobby is built and before the screen opens, so what it changes in
    // the tables or the location is in place when the screen reads it.
    ScreenDefeatResult* Open(int level, const std::function<void()>& beforeShow = {}) {
        Lobby(level);
        runtime->CurrentLevel = level;
        runtime->CurrentWave = 2;
        runtime->SetKilledEnemiesAtLevel(7);
        if (beforeShow) beforeShow();
        // Log lines before this can belong to earlier cases; Left must not find their failure
        // message.
        logFrom = static_cast<int>(engine::Log::Lines().size());
        manager->GoToComposition(Composition::GAME_DEFEAT_RESULT);
        screen = manager->GetScreen<ScreenDefeatResult>();
        // A Ref that turns false once the screen is destroyed. The raw pointer beside it would not
        // tell, and must not be used after that.
        opened = screen;
        // The menu's screens fade out first.
        if (!StepUntil([this] { return screen->showProcess || screen->Shown(); }, 120))
            ADD_FAILURE() << "the defeat screen did not show";
        return screen;
    }
    // The count-up and the buttons' entrance.
    void Settle() { StepSeconds(1.5); }
    static int Coins() { return Save().Coins.Value(); }
    bool Left() const { return LineOf("PublisherSdk: level failed", logFrom) >= 0; }

    ScreenDefeatResult* screen = nullptr;
    engine::Ref<ScreenDefeatResult> opened;
    int logFrom = 0;
};

enum class Press { NoThanks, Video, FailedVideoThenNoThanks, Free };

TEST_F(DefeatResultTest, TheRewardIsTheLastMatchingEntryPaidOnceByTheChosenButtonThenItLeaves) {
    using Bonus = TableLocations::DefeatBonus;
    // counted is the plain reward and paid is what reaches the save. With x3 they part: 5000 is
    // shown, 15000 is paid, and the extra 10000 is booked as coming from ads.
    struct Case {
        const char* name;
        std::vector<Bonus> rewards;
        int level;
        // At level 1, a value of 1 already offers the video, while 5 gives the free button
        // instead.
        int levelStartRV;
        Press press;
        int counted;  // on the coins counter
        int paid;     // to the saved coins
        int fromAds;  // analytics: coins from ads on a loss
    };
    // In the second case all three entries match level 12. The amount is 200 from {5, 200}, the
    // last in the list, and not 300 from the entry with the highest level.
    const Case cases[] = {
        {"the shipped default, no thanks", {{0, 5000}}, 1, 1, Press::NoThanks, 5000, 5000, 0},
        {"the last matching entry in list order",
         {{0, 100}, {10, 300}, {5, 200}},
         12,
         1,
         Press::NoThanks,
         200,
         200,
         0},
        {"no entry gives nothing", {}, 1, 1, Press::NoThanks, 0, 0, 0},
        {"x3 for a video", {{0, 5000}}, 1, 1, Press::Video, 5000, 15000, 10000},
        {"a failed video pays nothing and leaves the buttons",
         {{0, 5000}},
         1,
         1,
         Press::FailedVideoThenNoThanks,
         5000,
         5000,
         0},
        {"free x3 below the video level", {{0, 5000}}, 1, 5, Press::Free, 5000, 15000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save().Coins.SetValue(1000);
        Save().analytics.Value() = {};
        Save().analytics.Save();
        Ads().showOutcome =
            c.press == Press::FailedVideoThenNoThanks ? ShowOutcome::Skipped : ShowOutcome::Watched;
        Open(c.level, [&] {
            DB::Instance()->locations()->defeatRewards = c.rewards;
            DB::Instance()->sharedGameData()->levelStartRV = c.levelStartRV;
        });
        ASSERT_NE(screen, nullptr);
        const bool free = c.press == Press::Free;
        // Early enough that the free button, which enters after 1 s, still has scale 0. Settle
        // then brings the wait to 2 s.
        StepSeconds(0.5);
        EXPECT_EQ(screen->adsRoot->activeSelf(), !free);
        EXPECT_EQ(screen->noAdsRoot->activeSelf(), free);
        if (free) {
            EXPECT_FLOAT_EQ(screen->_take2xButtonNoAds->transform()->localScale().x, 0) << "not before 1 s";
        }
        Settle();
        EXPECT_FLOAT_EQ(screen->_coinsLabel->GetValue(), static_cast<float>(c.counted));
        EXPECT_FLOAT_EQ(screen->_enemyLabel->GetValue(), 7);
        switch (c.press) {
            case Press::NoThanks:
                screen->_noThanksButton->Press();
                break;
            case Press::Video:
                screen->_take2xButton->Press();
                break;
            case Press::FailedVideoThenNoThanks:
                screen->_take2xButton->Press();
                // Time for the skipped video to report back. It must pay nothing and give the
                // button back, after which no thanks pays the plain 5000.
                StepSeconds(2);
                EXPECT_EQ(Coins(), 1000);
                EXPECT_TRUE(screen->_take2xButton->interactable()) << "usable again";
                screen->_noThanksButton->Press();
                break;
            case Press::Free:
                screen->_take2xButtonNoAds->Press();
                break;
        }
        // A watched video pays when the ad is over, so the coins are awaited. The other buttons
        // pay inside Press, and the checks below follow without a step.
        if (c.press == Press::Video) {
            ASSERT_TRUE(StepUntil([] { return Coins() != 1000; }, 300));
        }
        EXPECT_EQ(Coins(), 1000 + c.paid);
        EXPECT_EQ(Save().analytics.Value().receivedAdLose, c.fromAds);
        EXPECT_EQ(Save().analytics.Value().receivedLevelsLose, c.counted);
        // Any other press now pays nothing more.
        screen->_noThanksButton->Press();
        EXPECT_EQ(Coins(), 1000 + c.paid);
        EXPECT_FALSE(Left()) << "not before fxDelay";
        ASSERT_TRUE(StepUntil([this] { return !opened; }, 120)) << "back to the menu";
        EXPECT_TRUE(Left());
    }
}

TEST_F(DefeatResultTest, UnderGamePlusTheCounterShowsTheAmountThatIsPaid) {
    const int count = static_cast<int>(DB::Instance()->progression()->levels.size());
    // The first pass after the table's end pays as the table says; the second pays more.
    const int level = 2 * count + 1;
    Save().Coins.SetValue(0);
    Open(level, [] { DB::Instance()->locations()->defeatRewards = {{0, 5000}}; });
    ASSERT_GE(runtime->GamePlus(), 1);
    const int scaled = static_cast<int>(
        std::trunc(DB::Instance()->gamePlus()->winCoinsReward.CalculateValue(5000.0f, runtime->GamePlus())));
    // With a factor of 1 the scaled and the plain amount would be equal, and the test could not
    // tell which one was shown.
    ASSERT_NE(scaled, 5000) << "the test needs a game-plus factor";
    Settle();
    EXPECT_FLOAT_EQ(screen->_coinsLabel->GetValue(), static_cast<float>(scaled));
    screen->_noThanksButton->Press();
    EXPECT_EQ(Coins(), scaled);
}

TEST_F(DefeatResultTest, ItStopsTheWorldOverOneAndAHalfSecondsTitlesByLevelTypeAndReportsTheWave) {
    using Type = Orvik::Data::LevelType;
    const struct {
        Type type;
        const char* title;
    } cases[] = {
        {Type::Normal, "LEVEL 4\nFAILED"},
        {Type::Ability, "LEVEL 4\nFAILED"},
        {Type::Bonus, "BONUS LEVEL\nFAILED"},
        {Type::Boss, "BOSS LEVEL 4\nFAILED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        amp.events.clear();
        // Levels and waves are stored from zero and shown from one: level 3 reads LEVEL 4, and the
        // wave 2 set in Open is reported as 3.
        Open(3, [&] { DB::Instance()->progression()->GetLevel(3).type = c.type; });
        EXPECT_EQ(screen->_titleLabel->text(), c.title);
        ASSERT_EQ(amp.Of("Wave_lose").size(), 1u);
        EXPECT_EQ(amp.Of("Wave_lose")[0].at("wave_number"), "3");
        // Even the level of type Boss sends none, since the report depends on the wave being a
        // boss fight.
        EXPECT_TRUE(amp.Of("Boss_fight_result").empty()) << "not a boss wave";
        // Half of 1.5 s, so the screen's own scale should be near 0.5. The 0.9 s below make it
        // 1.65 s, past the end, when the combined scale is 0.
        StepSeconds(0.75);
        const float half = TimeManager::Instance()->GetTimeScale("DefeatResult");
        EXPECT_GT(half, 0.4f);
        EXPECT_LT(half, 0.6f);
        StepSeconds(0.9);
        EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 0);
    }
}

TEST_F(DefeatResultTest, ALostBossFightNamesTheHealthOfTheFirstLiveEnemyOfTheBossesKind) {
    const int level = 11;
    const auto boss =
        Orvik::RuntimeFlow::NodeBeginWave::FirstBossKey(DB::Instance()->progression()->GetLevel(level));
    ASSERT_TRUE(boss.has_value());
    const auto other = *boss == Orvik::Data::EnemiesData::ItemID::Fighter
                           ? Orvik::Data::EnemiesData::ItemID::MiddleFighter
                           : Orvik::Data::EnemiesData::ItemID::Fighter;
    const struct {
        const char* name;
        bool withBoss;
        const char* hp;
    } cases[] = {{"a dead and a live one behind another kind", true, "321"}, {"none left", false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        amp.events.clear();
        Open(level, [&] {
            Orvik::RuntimeFlow::Location* location = Location();
            // ASSERT_NE needs a function that returns nothing, and a failure leaves just this
            // lambda, not the test.
            auto make = [&](Orvik::Data::EnemiesData::ItemID key, float hp, bool dead) {
                Orvik::RuntimeFlow::Enemy* enemy =
                    location->CreateEnemy(key, {20, 0, 1}, -1, nullptr, false, "test");
                ASSERT_NE(enemy, nullptr);
                enemy->Health().SetCurrentValue(hp);
                if (dead) enemy->SetIsDead(true);
            };
            // Each enemy has its own health, so a wrong pick shows: 100 means the kind was
            // ignored, 50 that the dead one was taken. With no boss left the report is 0.
            make(other, 100, false);
            if (c.withBoss) {
                make(*boss, 50, true);
                make(*boss, 321, false);
            }
            // The flag is static: it has to be set before the screen reports, and it is cleared
            // below so that it does not reach the next case.
            Orvik::RuntimeFlow::NodeBeginWave::IsBossFight = true;
        });
        ASSERT_EQ(amp.Of("Boss_fight_result").size(), 1u);
        const auto sent = amp.Of("Boss_fight_result")[0];
        EXPECT_EQ(sent.at("boss_name"), engine::EnumToString(*boss));
        EXPECT_EQ(sent.at("boss_result"), "lost");
        EXPECT_EQ(sent.at("boss_win_hp"), c.hp);
        Orvik::RuntimeFlow::NodeBeginWave::IsBossFight = false;
    }
}

TEST_F(DefeatResultTest, WithoutThePublishersAnswerItLeavesAfterFiveRealSecondsAndALateAnswerDoesNothing) {
    // The answer comes at 8 s, later than the 5 s the screen is willing to wait.
    platform::PublisherSdk::Instance().settings.levelAnswerDelay = 8;
    Open(1);
    Settle();
    screen->_noThanksButton->Press();
    ASSERT_TRUE(StepUntil([this] { return Left(); }, 120));
    // Unscaled time, because the defeat screen has brought game time to a stop by now.
    const double asked = engine::Time::unscaledTime();
    ASSERT_TRUE(StepUntil([this] { return !opened; }, 8 * 60));
    EXPECT_NEAR(engine::Time::unscaledTime() - asked, 5.0, 0.1);
    EXPECT_NE(LineOf("did not answer the level's failure in 5 s"), -1);
    Step(2);
    const engine::Ref<::Runtime> reloaded(::Runtime::Instance());
    // This ends about 9 s after the question, so the answer due at 8 s has come. A second reload
    // would destroy the runtime and turn the Ref false.
    StepSeconds(4);
    EXPECT_TRUE(reloaded) << "the late answer reloads nothing";
}

TEST_F(DefeatResultTest, ALossInTheFirstSessionEndsItAndResetsTheTimeScalesBeforeTheNotification) {
    Open(1);
    Settle();
    Save().ftueState.SetValue(Inventory::FTUEState::FIRST_SESSION);
    // A scale that the defeat screen did not set, to show that leaving clears more than the
    // screen's own entry. A name without an entry reads as 1.
    TimeManager::Instance()->SetTimeScale("slow", 0.5f);
    screen->_noThanksButton->Press();
    ASSERT_TRUE(StepUntil([this] { return Left(); }, 120));
    EXPECT_EQ(Save().ftueState.Value(), Inventory::FTUEState::NONE);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetTimeScale("slow"), 1) << "only standard is left";
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetTimeScale("DefeatResult"), 1);
}

// Broken layouts are refused when they load, naming the object.
TEST_F(DefeatResultTest, AScreenWithoutItsButtonGroupsOrAPauseRowWithoutItsItemFailsToLoad) {
    // The first layout leaves out noAdsRoot, the second points to a row that lacks the item
    // component, and the third gives no template. names is the text the error has to contain
    // besides the path.
    const struct {
        const char* path;
        const char* json;
        const char* names;
    } cases[] = {
        {"templates/test/defeat", R"({"type": "GameObject", "name": "Lost", "components": [
            {"type": "CanvasGroup"}, {"type": "ScreenDefeatResult", "adsRoot": "#Ads"}],
            "children": [{"name": "Ads"}]})",
         "noAdsRoot"},
        {"templates/test/pause", R"({"type": "GameObject", "name": "Paused", "components": [
            {"type": "CanvasGroup"}, {"type": "PopupPause", "_itemTemplate": "#List/Row:PausePopupAbilityItem"}],
            "children": [{"name": "List", "children": [{"name": "Row"}]}]})",
         "#List/Row"},
        {"templates/test/pause_empty", R"({"type": "GameObject", "name": "Paused", "components": [
            {"type": "CanvasGroup"}, {"type": "PopupPause"}]})",
         "\"Paused\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Write(std::string(c.path) + ".json", c.json);
        std::string error = "no error";
        try {
            engine::Assets::Load<engine::GameObject>(c.path);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ui_test
