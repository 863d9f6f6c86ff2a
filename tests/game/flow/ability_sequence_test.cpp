/*
 * Plays the ability machine's sequence from the arriving flow to the way out and checks what it
 * offers, saves and reports. Start() writes a one-level table, fills the save, loads the menu and
 * starts a graph with the sequence between a source and a probe. Firing the source runs the
 * sequence until the ability popup opens; the test then opens an item or not, taps the popup away
 * and waits for the probe. The analytics recorder and the data tables outlive a single case, so
 * Start() clears the one and adjusts the other each time.
 */
#include "game/flow/ability_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "game/combat/character.h"
#include "game/data/db.h"
#include "game/data/table_progression.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"
#include "game/services/analytics/analytics_adapter.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/results/popup_ability.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::Analytics::AnalyticsParameters;
using Orvik::Data::AbilityData;
using Orvik::Data::ContainerAbility;
using Orvik::RuntimeFlow::Character;
using Orvik::UI::Composition;
using Orvik::UI::PopupAbility;
using Orvik::UI::UIManager;
using ID = AbilityData::ItemID;

// Keeps the product-analytics events; static, so the aggregator never holds a dead one.
class EventRecorder : public Orvik::Analytics::AnalyticsAdapter {
public:
    bool Initialized() const override { return true; }
    void LogEventWithParameters(const std::string& name, const AnalyticsParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    void LogEventWithoutParameters(const std::string& name) override {
        events.emplace_back(name, AnalyticsParameters{});
    }
    // Looks only at the first event of that name, so a repeated event is not seen. The two
    // placeholders tell an event that was not sent from one sent without that key; neither equals
    // an expected value, so both fail the comparison.
    std::string Parameter(const std::string& event, const std::string& key) const {
        for (const auto& [name, parameters] : events)
            if (name == event) {
                const auto it = parameters.find(key);
                return it == parameters.end() ? "(none)" : it->second;
            }
        return "(no event)";
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

// One recorder serves all cases, and its events pile up until Start() clears them.
EventRecorder& Recorder() {
    static EventRecorder recorder;
    return recorder;
}

// The machine with short delays between a source and the probe "out".
const char* kGraph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "nodes": [{"id": "source", "type": "TestFlowSource"},
              {"id": "ability", "type": "AbilitySequence", "arcadeTemplate": "@templates/props/arcade",
               "arcadeOffset": [1.5, 0, 1.5], "speedWalk": 6, "delayArcadeLanding": 0.1,
               "delayAbilityScreen": 0.4, "delayAfterSelectAbility": 0.1, "delayReturn": 0.2},
              {"id": "out", "type": "TestFlowProbe"}],
    "connections": [{"from": "source", "output": "Out", "to": "ability", "input": "In"},
                    {"from": "ability", "output": "Out", "to": "out", "input": "In"}]})";

// One ability level offering VAMPIRE and SHIELD: coins of order 2 and a tokens entry of order 1.
class AbilitySequenceTest : public LevelGraphFixture {
protected:
    void Start(int completed, int primary, std::vector<ID> owned) {
        WriteData(R"([{"itemId": "LOCATION_1", "so": "@graphs/location"}])",
                  R"([{"type": "Ability", "levelIndex": 0, "location": 0,
                       "abilityContainer": {"ability": [3, 2], "primaryAbility": )" +
                      std::to_string(primary) + R"(,
                         "orderedRewards": [{"type": 1, "amount": 40, "tokens": false, "abilityID": 777, "order": 2},
                                            {"type": 0, "amount": 10, "tokens": true, "abilityID": 777, "order": 1}]}}])");
        // The save is filled before the menu loads, so the level is entered with this progress and
        // these abilities. Changing completion in place is not enough by itself: Save() has to
        // follow, while SetValue is given the whole list at once.
        Inventory& save = *Inventory::Instance();
        save.completion.Value().level = completed;
        save.completion.Save();
        save.abilities.SetValue(std::move(owned));
        runtime = LoadMenu();
        // There is a single level, so a completion of 2 plays the same level for the third time.
        runtime->CurrentLevel = completed;
        // The table loads once: each case sets its own primary choice.
        Orvik::Data::DB::Instance()->progression()->GetLevel(completed).abilityContainer->primaryAbility =
            primary;
        // The same name can be used in each case because the graph's text does not change between
        // them.
        location = StartGraph(*runtime, "machine", kGraph);
        ASSERT_NE(location, nullptr);
        hero =
            location->CreateCharacter(engine::Assets::Load<engine::GameObject>("templates/hero"), {0, 0, 1});
        Step();
        hero->Animator()->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
        Eye::Instance()->Track(hero->transform());
        auto& adapters = Orvik::Analytics::AnalyticsAggregator::Instance()->adapters;
        // Takes the place of any adapter under this key, so the events sent from here on end up in
        // the recorder.
        adapters[Orvik::Analytics::AnalyticsType::Amplitude] = &Recorder();
        // Parameter() answers with the first match, so an event left from the case before would
        // hide the new one. Clearing last also drops whatever the loading above sent.
        Recorder().events.clear();
    }
    PopupAbility& Popup() { return *UIManager::Instance()->GetScreen<PopupAbility>(); }
    FlowProbe& Out() { return Probe(*location, "out"); }

    Runtime* runtime = nullptr;
    Location* location = nullptr;
    Character* hero = nullptr;
};

// The cases cover a first pass left unopened, a later pass with all abilities owned, and one where
// the primary ability is still to get.
TEST_F(AbilitySequenceTest, TheBestRewardAndTheCycleScaledListReachThePopupAndItsOutcomeIsReported) {
    struct Case {
        const char* name;
        int completed;  // one level: the cycle too
        int primary;
        std::vector<ID> owned;
        bool open;
        ID best;
        int tokens;
        int money;  // the list's coin entry
        int abilityEntry;
        const char* bestName;
        const char* result;
    };
    // On the first pass the list keeps its 40 coins and 10 tokens. On the third pass both are
    // multiplied by 1.2, giving 48 and 12, while RewardTokens stays at 10. With SHIELD still to
    // get, the coins become 48 but the second entry stays 10, and the best reward is the ability
    // with no tokens beside it.
    const Case cases[] = {
        {"all owned, first pass, none opened",
         0,
         0,
         {ID::VAMPIRE, ID::SHIELD},
         false,
         ID::NONE,
         10,
         40,
         10,
         "gems",
         "ignored"},
        {"all owned, third pass",
         2,
         0,
         {ID::VAMPIRE, ID::SHIELD},
         true,
         ID::NONE,
         10,
         48,
         12,
         "gems",
         "pick_up_free"},
        {"primary still to get, third pass", 2, 1, {}, true, ID::SHIELD, 0, 48, 10, "SHIELD", "pick_up_free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.completed, c.primary, c.owned);
        // The log keeps the lines of earlier cases, so the search further down starts at this
        // mark.
        const int from = static_cast<int>(engine::Log::Lines().size());
        // The first part of the sequence runs inside this call: the hero is invulnerable and the
        // arcade flag is set before any frame is stepped.
        location->SendEvent<FlowSource>();
        EXPECT_TRUE(runtime->isArcadeStart);
        EXPECT_TRUE(hero->IsGod());
        ASSERT_TRUE(StepUntil(
            [&] { return UIManager::Instance()->CurrentComposition() == Composition::GAME_CHOOSE_ABILITIES; },
            60 * 8));
        PopupAbility& popup = Popup();
        EXPECT_EQ(popup.RewardAbility, c.best);
        EXPECT_EQ(popup.RewardTokens, c.tokens);
        ASSERT_EQ(popup.OrderedRewards.size(), 2u);
        // The popup keeps the order of the level data, coins first, although the coins carry order
        // 2 and the tokens order 1.
        EXPECT_EQ(popup.OrderedRewards[0].amount, c.money);
        EXPECT_EQ(popup.OrderedRewards[1].amount, c.abilityEntry);
        // This is the shared table entry, which stays loaded between the cases. If the scaling
        // wrote into it, 48 would remain there and the next third pass would start from 48 instead
        // of 40.
        const auto& own = runtime->LevelData()->abilityContainer->orderedRewards;
        EXPECT_EQ(own[0].amount, 40) << "the level data is never changed";
        EXPECT_EQ(own[1].amount, 10);

        // The popup is open before it takes input, so the click has to wait for this.
        ASSERT_TRUE(StepUntil([&] { return UIManager::Instance()->inputAllowed; }, 60 * 5));
        if (c.open) {
            // The pick moves the saved completion on at once, from 2 to 3 here, and does not wait
            // for the popup to close.
            popup._abilityItems.at(0)->OnClick();
            EXPECT_EQ(Inventory::Instance()->completion.Value().level, c.completed + 1)
                << "the free pick books";
        }
        Step(2);
        // This tap closes the popup in the unopened case too; there the outcome is reported as
        // "ignored".
        popup.OnTap();
        ASSERT_TRUE(StepUntil([&] { return !Out().arrivals.empty(); }, 60 * 10));
        EXPECT_FALSE(runtime->isArcadeStart);
        EXPECT_EQ(Recorder().Parameter("Reward_content_ability", "content_name"), c.bestName);
        EXPECT_EQ(Recorder().Parameter("Reward_content_ability", "result"), c.result);
        EXPECT_EQ(Recorder().Parameter("Ability_machine_screen_close", "best_reward"), c.bestName);
        // Holds in both directions: the unlock line must be there when an ability was the best
        // reward and must be absent when it was tokens.
        EXPECT_EQ(LineOf("LogToBoth Unlocked_content_ability", from) != -1, c.best != ID::NONE);
        if (c.best != ID::NONE) {
            // The save began without abilities in this case, so SHIELD can only have come from the
            // pick.
            const auto& owned = Inventory::Instance()->abilities.Value();
            EXPECT_NE(std::find(owned.begin(), owned.end(), c.best), owned.end());
        }
    }
}

TEST_F(AbilitySequenceTest, APrimaryPastTheListCountsAsNoneWithAWarning) {
    // With VAMPIRE owned, SHIELD is the only ability left to offer, so the result is certain even
    // though the primary choice is ignored.
    Start(0, 5, {ID::VAMPIRE});
    const int from = static_cast<int>(engine::Log::Lines().size());
    location->SendEvent<FlowSource>();
    ASSERT_TRUE(StepUntil(
        [&] { return UIManager::Instance()->CurrentComposition() == Composition::GAME_CHOOSE_ABILITIES; },
        60 * 8));
    EXPECT_EQ(Popup().RewardAbility, ID::SHIELD) << "the one still to get";
    // The warning gives both the number named and the length of the list, 5 of 2.
    EXPECT_NE(LineOf("AbilitySequence: level 0 names primary ability 5 of 2", from), -1);
}

}  // namespace
