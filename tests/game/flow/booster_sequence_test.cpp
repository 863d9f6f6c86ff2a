/*
 * Plays the booster chest sequence: the hero walks to the box, the picker opens, and he walks back
 * before the flow goes on. Start() builds a one-level game, hard or not, with the box and the hero
 * beside it; Run() fires the source and Leave() closes the picker without a choice. The tests
 * compare positions and game times along the way to see when the box opens, when the picker comes
 * and when the probe is reached. A level that is not hard has no box, and there the sequence must
 * step aside.
 */
#include "game/flow/booster_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/vector.h"
#include "game/combat/character.h"
#include "game/flow/booster_box.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"
#include "game/ui/results/screen_booster.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::RuntimeFlow::Character;
using Orvik::UI::Composition;
using Orvik::UI::UIManager;

// A source leading into a booster sequence with these fields, whose "Out" reaches the probe.
std::string Graph(const std::string& fields) {
    return R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "source", "type": "TestFlowSource"},
                  {"id": "booster", "type": "BoosterSequence")" +
           fields + R"(}, {"id": "out", "type": "TestFlowProbe"}],
        "connections": [{"from": "source", "output": "Out", "to": "booster", "input": "In"},
                        {"from": "booster", "output": "Out", "to": "out", "input": "In"}]})";
}

// A hard level 0 with the shipped chest beside the hero, who stands at z 1 on the in-game
// controller, as the hard lobby leaves him.
class BoosterSequenceTest : public LevelGraphFixture {
protected:
    void Start(const std::string& fields, bool hard = true) {
        WriteData(R"([{"itemId": "LOCATION_1", "so": "@graphs/location"}])",
                  std::string(R"([{"type": "Normal", "levelIndex": 0, "location": 0, "IsHard": )") +
                      (hard ? "true" : "false") + "}]");
        Runtime* runtime = LoadMenu();
        // Assets load once: each start writes a graph of its own.
        location = StartGraph(*runtime, "booster_" + std::to_string(++graphs), Graph(fields));
        ASSERT_NE(location, nullptr);
        // Null on a level that is not hard, which is why the start position below falls back to x
        // 0.
        box = location->CreateBoosterBox();
        // Beside the box on the street plane, as the spawn point leaves him.
        start = engine::Vector3(box ? box->transform()->position().x - 2.5f : 0.0f, 0, 1);
        hero = location->CreateCharacter(engine::Assets::Load<engine::GameObject>("templates/hero"), start);
        Step();
        hero->Animator()->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
        Eye::Instance()->Track(hero->transform());
        Step();
    }
    void Run() { location->SendEvent<FlowSource>(); }
    FlowProbe& Out() { return Probe(*location, "out"); }
    static Composition Now() { return UIManager::Instance()->CurrentComposition(); }
    // Invokes the button's click event directly, so it does not depend on input being allowed.
    static void Leave() {
        UIManager::Instance()->GetScreen<Orvik::UI::ScreenBooster>()->NoThanks->onClick.Invoke();
    }
    // The share of the straight way from the start to the box's standing point that is still
    // ahead: 1 before the walk, 0 on arrival. It needs a box.
    float Left() const {
        const engine::Vector3 goal = box->CharacterPoint()->position();
        return engine::Distance(hero->transform()->position(), goal) / engine::Distance(start, goal);
    }

    Location* location = nullptr;
    Character* hero = nullptr;
    BoosterBox* box = nullptr;
    engine::Vector3 start{0, 0, 1};
    int graphs = 0;
};

TEST_F(BoosterSequenceTest, TheBoxOpensOnArrivalOrOnceTheShareOfTheWalkLeftIsReached) {
    // The setting is the share already walked, while Left() gives the share remaining: 0.25 opens
    // the box at 0.75 left, and 1 opens it at 0.
    for (const float percent : {1.0f, 0.25f}) {
        SCOPED_TRACE(percent);
        Start(R"(, "openboxPercent": )" + std::to_string(percent) + R"(, "speedWalk": 2)");
        ASSERT_NE(box, nullptr);
        Run();
        // Either sign counts as opening, the box's own flag or its glow, whichever comes first.
        ASSERT_TRUE(StepUntil([&] { return box->isPlays || box->glowParticle->isPlaying(); }, 300));
        if (percent == 1.0f)
            EXPECT_LT(Left(), 0.02f) << "on arrival";
        else
            EXPECT_NEAR(Left(), 0.75f, 0.03f) << "three quarters of the way left";
    }
}

TEST_F(BoosterSequenceTest, ThePickerOpensAfterItsDelayArrivedOrNotAndTheWayOutWaitsForTheWalkBack) {
    struct Case {
        float speedWalk;
        float delayReturn;
        double outAfterAtLeast;  // game seconds from the leave
    };
    // At a speed of 0.1 the hero covers about 0.05 units in the 0.5 s before the picker, so he is
    // still on his way when it opens. At 4 he could cover 2 units in that time.
    const Case cases[] = {
        {0.1f, 4.0f, 0.6},  // still walking at the picker; out after half the 1.2 s idle clip
        {4.0f, 0.1f, 1.5},  // a slow walk back holds the way out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedWalk);
        Start(R"(, "speedWalk": )" + std::to_string(c.speedWalk) +
              R"(, "delayAbilityScreen": 0.5, "delayReturn": )" + std::to_string(c.delayReturn));
        const double begun = engine::Time::time();
        Run();
        // The counter layout and the input lock are in place before any frame has passed, so the
        // player cannot act during the walk.
        EXPECT_EQ(Now(), Composition::GAME_ONLY_MONEY_COUNTER);
        EXPECT_FALSE(location->Runtime()->inputEnabled);
        ASSERT_TRUE(StepUntil([&] { return Now() == Composition::BOOSTER_MENU; }, 120));
        // The delay counts from the arrival of the flow, not of the hero, so both walking speeds
        // give 0.5 s.
        EXPECT_NEAR(engine::Time::time() - begun, 0.5, 1.5 / 60);
        Step(10);
        // Noted while the picker is open, wherever the walk has brought him by then; the walk back
        // is judged against this point.
        const engine::Vector3 at = hero->transform()->position();
        Leave();
        const double left = engine::Time::time();
        EXPECT_TRUE(StepUntil([] { return Now() == Composition::GAME_ONLY_MONEY_COUNTER; }, 30));
        ASSERT_TRUE(StepUntil([&] { return !Out().arrivals.empty(); }, 600));
        // Only a lower bound, with one frame of slack, since the walk back may take longer.
        EXPECT_GE(Out().arrivals.front().time - left, c.outAfterAtLeast - 1.0 / 60);
        const engine::Vector3 end = hero->transform()->position();
        // He returns to the street plane at z 1 by moving in depth alone. His x and y stay as they
        // were at the picker, so he does not go back to his starting place.
        EXPECT_FLOAT_EQ(end.x, at.x);
        EXPECT_FLOAT_EQ(end.y, at.y);
        EXPECT_FLOAT_EQ(end.z, 1.0f);
        EXPECT_TRUE(location->Runtime()->inputEnabled);
        EXPECT_TRUE(UIManager::Instance()->inputAllowed);
        // The camera may be released after the flow has gone on, so it gets up to five more
        // seconds.
        EXPECT_TRUE(StepUntil([] { return Eye::Instance()->Proxy() == nullptr; }, 60 * 5))
            << "the return gives the camera back";
    }
}

TEST_F(BoosterSequenceTest, ALevelWithoutBoxLeadsOnAtOnceWithAnErrorNamingTheLevel) {
    Start("", false);
    ASSERT_EQ(box, nullptr);
    const int from = static_cast<int>(engine::Log::Lines().size());
    Run();
    // No frame is stepped after Run(), so the flow passed through within the same call. A sequence
    // that waited for a box here would block the level.
    EXPECT_EQ(Out().arrivals.size(), 1u);
    EXPECT_NE(LineOf("BoosterSequence: level 0 has no booster box", from), -1);
}

}  // namespace
