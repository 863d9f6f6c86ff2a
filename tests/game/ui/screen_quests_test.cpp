/*
 * Checks which quests the quest screen queues for the player's level and the current composition,
 * when one line gives way to the next, and how a reward is paid. Quest tables are built as JSON
 * text and written before the screen or scene that uses them is set up, and progress goes in
 * through the shared Inventory. ScreenQuestsTest runs the screen and the Play widget under a small
 * manager, while QuestRewardTest loads the game scene, since paying a reward needs the running
 * game. Changing composition builds the queue, and stepping time moves it on. Results are read
 * from the widgets, the save, the log and the recorded preference calls.
 */
#include "game/ui/screen_quests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/results/over_ui_object.h"
#include "game/ui/widgets/play_widget.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::PlayWidget;
using Orvik::UI::ScreenQuests;
using Bubble = Orvik::Data::QuestData::Bubble;

class ScreenQuestsLockTest : public UIFixture {};

// The lock suppresses both ways of showing, yet Show still calls back, so a caller that waits for
// the screen is not left hanging. Clearing the lock does not replay the refused requests: the
// screen appears only after a new ShowInstant.
TEST_F(ScreenQuestsLockTest, ALockedScreenStaysHiddenButCallsBackAndShowsOnceTheLockClears) {
    engine::GameObject* go = MakeObject("Quests");
    go->AddComponent<engine::CanvasGroup>();
    auto* quests = go->AddComponent<ScreenQuests>();
    quests->screenType = ScreenType::QUESTS;
    quests->HideInstant();

    quests->lockForFTUE = true;
    int called = 0;
    quests->Show([&] { ++called; });
    quests->ShowInstant();
    StepSeconds(1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(quests->Shown());
    EXPECT_FALSE(go->activeSelf());

    quests->lockForFTUE = false;
    quests->ShowInstant();
    EXPECT_TRUE(quests->Shown());
}

// One quest record; its icon names it in the tests.
std::string Quest(const std::string& id, const std::string& placement, int level, const std::string& icon,
                  const std::string& rewardID = "", int coins = 0, int gems = 0) {
    // The arguments are pasted in without escaping, so they must not contain quotes or
    // backslashes. Each record uses the same bubble and description, which lets a test expect
    // SKEWED_2 and one fixed text whichever quest is on show.
    return R"({"itemId": ")" + id + R"(", "placement": ")" + placement + R"(", "level": )" +
           std::to_string(level) + R"(, "Icon": ")" + icon + R"(", "rewardID": ")" + rewardID +
           R"(", "coinReward": )" + std::to_string(coins) + R"(, "gemReward": )" + std::to_string(gems) +
           R"(, "bubble": "SKEWED_2", "Description": "QUEST_THE_1ST_MEETING_START"})";
}

// The 3 in timeBetweenIngameBubbles is the pause, in game seconds, that the in-level timing test
// counts on.
std::string Table(const std::vector<std::string>& quests) {
    std::string items;
    // The comma goes in front of each record but the first, so there is no trailing comma and an
    // empty list still gives valid JSON.
    for (const auto& quest : quests) items += (items.empty() ? "" : ",") + quest;
    return R"({"type": "TableQuests", "timeBetweenIngameBubbles": 3, "items": [)" + items + "]}";
}

Inventory& Save() {
    return *Inventory::Instance();
}

// The argument is the last completed level, and the quest screen works on the one after it:
// SetCompletion(4) makes it log current level 5. Value() is edited in place, so Save() has to
// follow.
void SetCompletion(int level) {
    Save().completion.Value().level = level;
    Save().completion.Save();
}

// The shipped quest screen and Play widget under a manager of their own.
class ScreenQuestsTest : public UIFixture {
protected:
    // An empty list leaves the quest table as it is instead of writing an empty one. Tests that
    // call Make() without quests therefore run on whatever table is already there. The Play widget
    // belongs to META_MAIN alone; the other three compositions hold just the quest screen.
    void Make(const std::vector<std::string>& quests = {}) {
        if (!quests.empty()) Write("tables/quests.json", Table(quests));
        this->quests = AddTemplate<ScreenQuests>("templates/ui/screen_quests");
        play = AddTemplate<PlayWidget>("templates/ui/play_widget");
        manager = MakeManager({{Composition::META_MAIN, {ScreenType::QUESTS, ScreenType::PLAY_WIDGET}},
                               {Composition::GAME_HUD_MAIN, {ScreenType::QUESTS}},
                               {Composition::GAME_ONLY_MONEY_COUNTER, {ScreenType::QUESTS}},
                               {Composition::META_SETTINGS, {ScreenType::QUESTS}}});
    }

    // The icons of the quest on show and of those queued behind it.
    std::vector<std::string> Shown() const {
        std::vector<std::string> icons;
        // An inactive root means that no line is on show, so the result is empty whatever the
        // queue still holds.
        if (!quests->root->activeSelf()) return icons;
        // The quest on show is no longer in ShowOrder(), so its icon is read from the face and put
        // in front of the waiting ones.
        icons.push_back(quests->face->sprite());
        for (const auto& quest : quests->ShowOrder()) icons.push_back(quest.Icon);
        return icons;
    }
    // The lookup uses at(), so asking for a shape that has been erased from the map throws instead
    // of reading as off.
    bool BubbleOn(Bubble shape) const { return quests->bubbles.at(shape)->gameObject()->activeSelf(); }

    // These pointers stay null until Make() has run, so each test calls it first.
    ScreenQuests* quests = nullptr;
    PlayWidget* play = nullptr;
    UIManager* manager = nullptr;
};

// With level 4 completed the current level is 5, so "old" at level 4 drops out. "taken" drops out
// because its reward id is already in the save, and "custom" matches none of the compositions
// visited. META_MAIN takes both QUEST_BEGINS and REWARD, GAME_HUD_MAIN takes INGAME, and
// GAME_ONLY_MONEY_COUNTER takes LEVEL_COMPLETE.
TEST_F(ScreenQuestsTest, EachCompositionQueuesTheNextLevelsQuestsOfItsMomentInTableOrder) {
    Make({Quest("THE_1ST_MEETING_START", "QUEST_BEGINS", 5, "begins"),
          Quest("FTUE_RIGHT_TAP", "INGAME", 5, "ingame1"),
          Quest("THE_1ST_MEETING_REWARD", "REWARD", 5, "taken", "taken_reward", 10),
          Quest("FALLING_STAR_REWARD", "REWARD", 5, "reward", "open_reward", 10),
          Quest("KING_OF_THIEVES_BEFORE_START", "LEVEL_COMPLETE", 5, "complete"),
          Quest("HEROS_LIFE_START", "CUSTOM", 5, "custom"),
          Quest("FIND_NEW_ABILITY_START", "QUEST_BEGINS", 4, "old"),
          Quest("FTUE_LEFT_TAP", "INGAME", 5, "ingame2")});
    SetCompletion(4);
    Save().questRewards.Value() = {"taken_reward"};
    Save().questRewards.Save();

    struct Case {
        Composition composition;
        const char* name;
        std::vector<std::string> shown;
    };
    // META_MAIN comes up again at the end to prove that the queue is rebuilt on each visit and
    // that showing a quest does not use it up.
    const std::vector<Case> cases = {
        {Composition::META_MAIN, "META_MAIN", {"begins", "reward"}},
        {Composition::GAME_HUD_MAIN, "GAME_HUD_MAIN", {"ingame1", "ingame2"}},
        {Composition::GAME_ONLY_MONEY_COUNTER, "GAME_ONLY_MONEY_COUNTER", {"complete"}},
        {Composition::META_SETTINGS, "META_SETTINGS", {}},
        {Composition::META_MAIN, "META_MAIN", {"begins", "reward"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log for each case makes the count of exactly one below mean one queue build
        // per composition change.
        engine::Log::Clear();
        manager->GoToComposition(c.composition);
        StepSeconds(1);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Count("quests: current level: 5 on composition " + std::string(c.name) +
                        "; will show: " + std::to_string(c.shown.size())),
                  1);
    }
    // An opening line stays; the reward behind it waits for the next build.
    StepSeconds(5);
    // Six seconds have passed by now, longer than the 3.75 s an in-level line would take at normal
    // speed (0.45 + 3 + 0.3), and the queue has not moved.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"begins", "reward"}));
    EXPECT_TRUE(BubbleOn(Bubble::SKEWED_2));
    EXPECT_EQ(quests->bubbleTexts.at(Bubble::SKEWED_2)->text(),
              "Thugs own these streets.\nShow them who is boss!");
}

// The bubbles grow and shrink on real time; the pause between two in-level lines is game time.
TEST_F(ScreenQuestsTest, InLevelLinesFollowOneAnotherOnGameTimeAndTheLastStays) {
    Make({Quest("FTUE_RIGHT_TAP", "INGAME", 1, "one"), Quest("FTUE_LEFT_TAP", "INGAME", 1, "two"),
          Quest("FTUE_BACKDASH", "INGAME", 1, "three")});
    manager->GoToComposition(Composition::GAME_HUD_MAIN);
    engine::Time::SetTimeScale(0.5f);
    // 0.45 s of growth, 3 s of game time (6 s real), 0.3 s of shrinking.
    StepSeconds(6.5);
    EXPECT_EQ(quests->face->sprite(), "one");
    StepSeconds(0.5);
    EXPECT_EQ(quests->face->sprite(), "two");
    StepSeconds(5.9);
    EXPECT_EQ(quests->face->sprite(), "two");
    StepSeconds(1);
    EXPECT_EQ(quests->face->sprite(), "three");
    // Ten more seconds are longer than a full cycle, so a last line that timed out or wrapped
    // round to the first would show up here.
    StepSeconds(10);
    EXPECT_EQ(quests->face->sprite(), "three");
    EXPECT_TRUE(BubbleOn(Bubble::SKEWED_2));
    EXPECT_FLOAT_EQ(quests->bubbles.at(Bubble::SKEWED_2)->transform()->localScale().x, 1);
    // Running out of queued lines is a normal end and must not log a queue error.
    EXPECT_EQ(Count("SHIFTQUEUE"), 0);
    const auto at = quests->root->transform()->position();
    const auto placement = quests->ingamePlacement->transform()->position();
    EXPECT_FLOAT_EQ(at.x, placement.x);
    EXPECT_FLOAT_EQ(at.y, placement.y);
    // The time scale is global, so it is put back before the test ends.
    engine::Time::SetTimeScale(1);
}

// Group 0 turns the queue off but not the screen: Shown() is true while the bubble root stays
// inactive. ShowSpecific works the other way round, showing the screen in group 0 and doing
// nothing in group 1.
TEST_F(ScreenQuestsTest, GroupZeroShowsTheScreenWithoutBubblesAndOnlyThereShowSpecificShows) {
    Make();
    Orvik::Data::DB::Instance()->Group = 0;
    manager->GoToComposition(Composition::META_MAIN);
    StepSeconds(1);
    EXPECT_TRUE(quests->Shown());
    EXPECT_FALSE(quests->root->activeSelf());
    manager->GoToComposition(Composition::GAME_HUD_MAIN);
    StepSeconds(1);
    EXPECT_EQ(Count("quests: current level"), 0) << "no queue is built";
    EXPECT_FALSE(quests->root->activeSelf());

    for (const int group : {0, 1}) {
        SCOPED_TRACE(group);
        Orvik::Data::DB::Instance()->Group = group;
        // Hiding first makes Shown() below tell only what ShowSpecific did, not what an earlier
        // step left behind.
        quests->HideInstant();
        quests->ShowSpecific(Orvik::Data::QuestData::ItemID::FTUE_BACKDASH);
        StepSeconds(1);
        EXPECT_EQ(quests->Shown(), group == 0);
    }
}

TEST_F(ScreenQuestsTest, ASecondHideJoinsTheRunningOneAndIsCalledBackWhenItEnds) {
    Make();
    manager->GoToComposition(Composition::META_MAIN);
    StepSeconds(1);
    ASSERT_TRUE(quests->root->activeSelf());
    int first = 0, second = 0;
    quests->Hide([&] { ++first; });
    quests->Hide([&] { ++second; });
    // The second request must not call back at once just because a hide is already running; its
    // caller may rely on the screen being gone.
    EXPECT_EQ(second, 0);
    StepSeconds(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(quests->Shown());
    EXPECT_FALSE(quests->root->activeSelf());
}

// The screen checks the table against its bubble images during InitializeScreen, so the shape is
// removed first and the set-up run again. Two quests in the table use SKEWED_1.
TEST_F(ScreenQuestsTest, AShapeTheScreenLacksIsReportedAtSetUpAndItsLineIsSkipped) {
    Make();
    quests->bubbles.erase(Bubble::SKEWED_1);
    engine::Log::Clear();
    quests->InitializeScreen();
    EXPECT_EQ(Count("ScreenQuests: quest BANDITS_VAULT_REWARD speaks in bubble SKEWED_1, which has no image"),
              1);
    EXPECT_EQ(Count("ScreenQuests: quest KING_OF_THIEVES_REWARD speaks in bubble SKEWED_1"), 1);
    // The shorter prefix matches any quest report, so a total of two proves that no quest with an
    // existing shape was reported.
    EXPECT_EQ(Count("ScreenQuests: quest"), 2);
}

// The level-end widget and the game state are checked before the reward is marked taken.
TEST_F(ScreenQuestsTest, ARewardThatCannotBePaidIsNotMarkedTaken) {
    Make({Quest("THE_1ST_MEETING_REWARD", "REWARD", 1, "reward", "the_1st_meeting_reward", 500)});
    manager->GoToComposition(Composition::META_MAIN);
    StepSeconds(1);
    EXPECT_EQ(play->_playText->text(), "GET REWARD");
    EXPECT_EQ(quests->rewardText->text(), "+500");
    EXPECT_TRUE(quests->rewardRoot->activeSelf());
    play->_playButton->Press();
    EXPECT_EQ(Count("SHIFTQUEUE: GAMEOVERUSWIDGET IS NULL."), 1);
    EXPECT_EQ(Count("SHIFTQUEUE: RUNTIME INSTANCE IS NULL."), 1);
    EXPECT_TRUE(Save().questRewards.Value().empty());
    EXPECT_EQ(Save().Coins.Value(), 0);
}

// The game scene's lobby, where a reward is collected through the Play widget.
class QuestRewardTest : public UIFixture {
protected:
    // The table and the save must be ready before Load(), because the queue is built when the main
    // menu opens. Completing level 1 makes level 2 current, the level of both quests. The starting
    // 1000 coins and 5 tokens let the test tell a payment that adds from one that overwrites.
    QuestRewardTest() {
        Write(
            "tables/quests.json",
            Table({Quest("THE_1ST_MEETING_REWARD", "REWARD", 2, "reward", "the_1st_meeting_reward", 120, 70),
                   Quest("FIND_NEW_ABILITY_START", "QUEST_BEGINS", 2, "begins")}));
        Orvik::Analytics::AnalyticsAggregator::Instance();
        StepUntil([] { return Orvik::Analytics::AnalyticsAggregator::isSettingsComplit; }, 20);
        Save().ftueState.SetValue(Inventory::FTUEState::NONE);
        SetCompletion(1);
        Save().Coins.SetValue(1000);
        Save().Tokens.SetValue(5);
        Load();
    }

    // Loads the scene and waits for the main menu, and also serves as the reload in the middle of
    // a test. Failures throw instead of using ASSERT, which would only return from this function
    // and let the constructor and the test carry on with null pointers.
    void Load() {
        // The queue messages counted after a load must come from that load alone.
        engine::Log::Clear();
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        runtime = Runtime::Instance();
        manager = UIManager::Instance();
        if (!runtime || !manager) throw std::runtime_error("the game scene did not load");
        // The lobby opens the main menu once the hero has landed.
        if (!StepUntil([this] { return manager->CurrentComposition() == Composition::META_MAIN; }, 900))
            throw std::runtime_error("the main menu did not open");
        play = manager->GetScreen<PlayWidget>();
        quests = manager->GetScreen<ScreenQuests>();
        if (!play || !quests) throw std::runtime_error("the main menu has no Play widget or quest screen");
    }

    template <class T>
    std::vector<int> Values() {
        // Gathers the amount carried by each flying piece of type T under the runtime, so a test
        // can check how a reward was split up.
        std::vector<int> values;
        for (T* flying : runtime->GetComponentsInChildren<T>(true)) values.push_back(flying->itemValue);
        return values;
    }

    Runtime* runtime = nullptr;
    UIManager* manager = nullptr;
    PlayWidget* play = nullptr;
    ScreenQuests* quests = nullptr;
};

TEST_F(QuestRewardTest, ACollectedRewardFliesCommittedWithItsIdAndIsNotQueuedAfterAReload) {
    EXPECT_GE(Count("quests: current level: 2 on composition META_MAIN; will show: 2"), 1);
    ASSERT_EQ(play->_playText->text(), "GET REWARD");
    auto* store = dynamic_cast<engine::MemoryPrefsStore*>(engine::Prefs::Store());
    ASSERT_NE(store, nullptr);
    // Dropping the calls made while loading makes the record start at the button press.
    store->ClearCalls();

    play->_playButton->Press();
    // The same button starts a level when it reads PLAY, so this makes sure that the press only
    // collected the reward.
    EXPECT_FALSE(runtime->hasLevelStarted);
    EXPECT_EQ(Save().questRewards.Value(), std::vector<std::string>{"the_1st_meeting_reward"});
    // A reward is split into 50 pieces of equal whole value, and one piece also carries the
    // remainder. For 120 coins that is 49 * 2 + 22 = 120, and for 70 tokens 49 * 1 + 21 = 70, so
    // rounding loses nothing.
    std::vector<int> coins = Values<Orvik::UI::CoinOverUIObject>();
    ASSERT_EQ(coins.size(), 50u);
    EXPECT_EQ(std::count(coins.begin(), coins.end(), 2), 49);
    EXPECT_EQ(std::count(coins.begin(), coins.end(), 22), 1);
    std::vector<int> tokens = Values<Orvik::UI::TokenOverUIObject>();
    ASSERT_EQ(tokens.size(), 50u);
    EXPECT_EQ(std::count(tokens.begin(), tokens.end(), 1), 49);
    EXPECT_EQ(std::count(tokens.begin(), tokens.end(), 21), 1);

    // The id and both escrows are written inside one outermost batch.
    using Op = engine::PrefsCall::Op;
    int depth = 0, batch = 0;
    std::map<std::string, int> batchOf;
    for (const auto& call : store->Calls()) {
        // Only a begin at depth 0 opens a new batch number; nested ones just raise the depth and
        // count as part of the outer batch.
        if (call.op == Op::BeginBatch && depth++ == 0) ++batch;
        if (call.op == Op::CommitBatch) --depth;
        // Writes outside a batch are ignored and the first batched write of a key decides its
        // number. A key that was never written in a batch reads as 0 below, which cannot equal a
        // real batch number, since those start at 1.
        if (call.op == Op::Set && depth > 0 && !batchOf.count(call.key)) batchOf[call.key] = batch;
    }
    ASSERT_TRUE(batchOf.count("questRewards"));
    EXPECT_EQ(batchOf["COINS_IN_FLIGHT"], batchOf["questRewards"]);
    EXPECT_EQ(batchOf["TOKENS_IN_FLIGHT"], batchOf["questRewards"]);
    // The whole reward is held in the in-flight amounts until the pieces land, so it is on record
    // in the save while they are still flying.
    EXPECT_EQ(Save().CoinsInFlight.Value(), 120);
    EXPECT_EQ(Save().TokensInFlight.Value(), 70);

    // The next line follows once the reward's bubble has shrunk; the coins land meanwhile.
    StepSeconds(2.5);
    EXPECT_EQ(quests->face->sprite(), "begins");
    EXPECT_EQ(play->_playText->text(), "PLAY");
    // 1000 + 120 coins and 5 + 70 tokens: the reward is added once, and the coin escrow is emptied
    // as the pieces land.
    EXPECT_EQ(Save().Coins.Value(), 1120);
    EXPECT_EQ(Save().Tokens.Value(), 75);
    EXPECT_EQ(Save().CoinsInFlight.Value(), 0);

    // The second load reads the saved reward id, so only the opening line is left and the queue
    // shrinks from two to one.
    Load();
    EXPECT_GE(Count("quests: current level: 2 on composition META_MAIN; will show: 1"), 1);
    EXPECT_EQ(Count("will show: 2"), 0);
    EXPECT_EQ(play->_playText->text(), "PLAY");
}

}  // namespace
}  // namespace ui_test
