/*
 * Runs a level's flow graph from the menu load into its lobby and checks which exit is taken,
 * when, and how hero, input, sound and camera stand at that moment. The fixture writes the graph
 * and level data up front; a test then sets the save, loads, steps until the lobby waits, calls
 * Play and reads the arrivals at the probes. The save has to be set before the load, because the
 * graph picks its branch from it while it launches. The level of the latest load is kept in
 * location, and the probes are read through it.
 */
#include "game/flow/cutscene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/date_time.h"
#include "engine/core/manual_clock.h"
#include "engine/core/time.h"
#include "engine/graph/port.h"
#include "game/combat/character.h"
#include "game/combat/damage_visualizer.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::FX::DamageVisualizer;
using Orvik::RuntimeFlow::Character;
using Orvik::RuntimeFlow::Cutscene;
using Orvik::UI::Composition;
using Orvik::UI::UIManager;
using FTUEState = Inventory::FTUEState;

// The level's road from the landing: the first session to "fight", later ones through the menu
// into the lobby of their kind; probes on every exit of the lobby.
const char* kLobbyGraph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "nodes": [{"id": "launch", "type": "LaunchLocation"},
              {"id": "spawn", "type": "SpawnCharacter", "character": "@templates/hero"},
              {"id": "ftue", "type": "FTUE"},
              {"id": "menu", "type": "GoToComposition", "composition": "META_MAIN"},
              {"id": "lobby", "type": "Cutscene"},
              {"id": "play", "type": "Play"},
              {"id": "fight", "type": "TestFlowProbe"},
              {"id": "out", "type": "TestFlowProbe"},
              {"id": "hardOut", "type": "TestFlowProbe"},
              {"id": "talentOut", "type": "TestFlowProbe"}],
    "connections": [{"from": "launch", "output": "Launch", "to": "spawn", "input": "In"},
                    {"from": "spawn", "output": "Out", "to": "ftue", "input": "In"},
                    {"from": "ftue", "output": "FTUE", "to": "fight", "input": "In"},
                    {"from": "ftue", "output": "Normal", "to": "menu", "input": "In"},
                    {"from": "menu", "output": "Out", "to": "lobby", "input": "BeginScene"},
                    {"from": "ftue", "output": "Hard", "to": "lobby", "input": "BeginHardScene"},
                    {"from": "play", "output": "Out", "to": "lobby", "input": "Start"},
                    {"from": "lobby", "output": "Out", "to": "out", "input": "In"},
                    {"from": "lobby", "output": "HardOut", "to": "hardOut", "input": "In"},
                    {"from": "lobby", "output": "TalentOut", "to": "talentOut", "input": "In"}]})";

// One street; level 0 is normal, level 1 hard.
class CutsceneTest : public LevelGraphFixture {
protected:
    // The files have to exist before LoadMenu runs, so they are written here and not in the tests.
    CutsceneTest() {
        Write("graphs/location.json", kLobbyGraph);
        // A controller with a single "Stand" state and no "Idle". The first test swaps it in to
        // see the lobby leave at once when there is no such clip to wait for.
        Write("animators/test_no_clips.json", R"({"type": "AnimatorController", "parameters": [
            {"name": "IsHard", "type": "Bool"}],
            "layers": [{"name": "Base Layer", "defaultState": "Stand",
                        "states": [{"name": "Stand", "motion": "Stand", "transitions": []}]}],
            "animationClips": [{"name": "Stand", "length": 1.0}]})");
        // Both levels share location 0 and so the same graph; the IsHard flag is what sends level
        // 1 through the "Hard" output.
        WriteData(
            R"([{"itemId": "LOCATION_1", "so": "@graphs/location", "world": "@templates/worlds/location_1",
                       "positionsCharacter": [6]}])",
            R"([{"type": "Normal", "levelIndex": 0, "location": 0},
                      {"type": "Normal", "levelIndex": 1, "location": 0, "IsHard": true}])");
        // NONE takes the launch past the first-session branch. The test of that branch overwrites
        // the value before it loads.
        Inventory::Instance()->ftueState.SetValue(FTUEState::NONE);
        // A player past level 0 without a group would be wiped by the analytics start.
        Inventory::Instance()->ABGroupSprint20.SetValue(0);
    }
    // Starts the level and steps until its lobby waits for Play.
    Cutscene* Lobby(int level = 0) {
        // The level is saved before the load that reads it. Each call loads the menu again and
        // replaces location, so take the hero, the runtime and the lobby anew after it.
        Inventory::Instance()->completion.Value().level = level;
        Inventory::Instance()->completion.Save();
        location = LoadMenu()->CurrentLocation();
        Cutscene* lobby = location->GetNode<Cutscene>();
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. If the
        // lobby is not waiting after 200 steps, the test goes on and fails in its own checks.
        EXPECT_TRUE(StepUntil([&] { return lobby->IsWaitingStart(); }, 200));
        return lobby;
    }
    // Looks the probe up in the current location, so a level must be loaded first, and a new load
    // starts with fresh lists.
    const std::vector<FlowProbe::Arrival>& Arrivals(const std::string& probe) {
        return Probe(*location, probe).arrivals;
    }

    Location* location = nullptr;
};

TEST_F(CutsceneTest, TheLobbyWaitsForPlayThenHandsTheHeroToTheFightWithItsInputOpenedLast) {
    const struct {
        const char* controller;  // the lobby's, by its file
        double leave;            // game seconds from Play to "Out": half of "Idle"
    } cases[] = {{nullptr, 1.0}, {"animators/test_no_clips", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller ? c.controller : "the hero's own");
        Cutscene* lobby = Lobby();
        Character* hero = location->Character();
        Runtime* runtime = location->Runtime();
        // Swapped while the lobby already waits, so that only the way out after Play runs on the
        // other controller. A null entry keeps the one the hero came with.
        if (c.controller)
            hero->Animator()->SetRuntimeAnimatorController(
                engine::Assets::Load<engine::AnimatorController>(c.controller));
        EXPECT_TRUE(hero->IsGod());
        EXPECT_TRUE(UIManager::Instance()->inputAllowed);
        EXPECT_FALSE(DamageVisualizer::Instance()->gameObject()->activeSelf());
        // Half a second without Play: waiting alone does not end the lobby.
        Step(30);
        EXPECT_TRUE(lobby->IsWaitingStart());

        runtime->Play();
        // Game time, as the expected delay is in game seconds; the hard lobby below is measured in
        // unscaled time instead.
        const double played = engine::Time::time();
        // Input is checked before each step, so it has to stay closed in every frame up to the one
        // in which "Out" arrives. The limit of 3 seconds ends the loop if "Out" never comes.
        while (Arrivals("out").empty() && engine::Time::time() - played < 3) {
            EXPECT_FALSE(runtime->inputEnabled);
            Step();
        }
        // Fatal, because the next line reads the first arrival.
        ASSERT_EQ(Arrivals("out").size(), 1u);
        // Two frames of slack at 60 per second: an expected 1.0 passes from about 0.967 to 1.033.
        EXPECT_NEAR(Arrivals("out")[0].time - played, c.leave, 2.0 / 60);
        EXPECT_TRUE(runtime->inputEnabled);
        EXPECT_FALSE(runtime->IsMuteRuntimeSound());
        // Holds for both cases: whatever controller the lobby ran on, the hero leaves with its
        // in-game one.
        EXPECT_EQ(hero->Animator()->runtimeAnimatorController(), hero->characterIngameAnimator.get());
        EXPECT_FLOAT_EQ(hero->ForceMultiply(), 1);
        EXPECT_TRUE(hero->IsGod()) << "the first wave makes the hero mortal";
        EXPECT_TRUE(DamageVisualizer::Instance()->gameObject()->activeSelf());
        Step(30);
        EXPECT_EQ(Eye::Instance()->Proxy(), nullptr) << "the camera left the lobby";
    }
}

// StepUntil returns in the first frame that reports waiting, and Play follows with no step
// between, so the lobby gets no frame of plain waiting before it is told to end.
TEST_F(CutsceneTest, PlayInTheLobbysFirstFrameStillEndsIt) {
    Inventory::Instance()->completion.Value().level = 0;
    location = LoadMenu()->CurrentLocation();
    Cutscene* lobby = location->GetNode<Cutscene>();
    ASSERT_TRUE(StepUntil([&] { return lobby->IsWaitingStart(); }, 200));
    location->Runtime()->Play();
    EXPECT_TRUE(StepUntil([&] { return !Arrivals("out").empty(); }, 90));
}

// The state is set before the load, so the FTUE node fires "FTUE" and the flow goes straight to
// "fight". Input and sound must be open here although no lobby ran to open them.
TEST_F(CutsceneTest, TheFirstSessionSkipsTheLobbyAndFightsAtOnce) {
    Inventory::Instance()->ftueState.SetValue(FTUEState::FIRST_SESSION);
    location = LoadMenu()->CurrentLocation();
    ASSERT_TRUE(StepUntil([&] { return !Arrivals("fight").empty(); }, 200));
    EXPECT_TRUE(UIManager::Instance()->inputAllowed);
    EXPECT_TRUE(location->Runtime()->inputEnabled);
    EXPECT_FALSE(location->Runtime()->IsMuteRuntimeSound());
    EXPECT_FALSE(location->GetNode<Cutscene>()->IsWaitingStart());
    // The menu node sits on the "Normal" branch only, so its composition must not have been
    // opened.
    EXPECT_NE(UIManager::Instance()->CurrentComposition(), Composition::META_MAIN);
    Step(30);
    EXPECT_EQ(Eye::Instance()->Proxy(), nullptr);
}

TEST_F(CutsceneTest, TheWeekendOfferOpensOnceARunAndOnlyInGroupOne) {
    // A Sunday noon: the offer runs from Friday morning.
    engine::Clock::Set(
        std::make_unique<engine::ManualClock>(engine::DateTime::ToUnixSeconds(2021, 3, 14, 12, 0, 0)));
    Inventory::Instance()->laboratoryStatus.Value()._laboratoryOpened = true;
    Inventory::Instance()->laboratoryStatus.Save();
    const struct {
        int group;
        Composition first, second;
    } cases[] = {{0, Composition::META_MAIN, Composition::META_MAIN},
                 {1, Composition::WEEKEND_OFFER, Composition::META_MAIN}};
    // Each group loads twice to tell the first lobby of the run from the second. Group 0 goes
    // first, which also shows that its two loads do not use up the offer: group 1 still gets it on
    // its first load.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Inventory::Instance()->ABGroupSprint20.SetValue(c.group);
        Lobby();
        EXPECT_EQ(UIManager::Instance()->CurrentComposition(), c.first);
        Lobby();
        EXPECT_EQ(UIManager::Instance()->CurrentComposition(), c.second) << "a scene load keeps the flag";
    }
}

TEST_F(CutsceneTest, ATalentUpgradeLeavesTheLobbyAndItsReturnWaitsForPlayAgain) {
    Cutscene* lobby = Lobby();
    Step(5);
    // The exit fires inside the call, so its arrival is checked with no step between. "Out" must
    // stay silent, or the fight would start behind the talent screen.
    lobby->TalentOut();
    ASSERT_EQ(Arrivals("talentOut").size(), 1u);
    Step(5);
    EXPECT_FALSE(lobby->IsWaitingStart());
    EXPECT_TRUE(Arrivals("out").empty());

    // Nothing in the graph is connected to "StartFromTalent", so the port is looked up by name and
    // called by hand with a flow of its own.
    engine::Flow flow;
    ASSERT_TRUE(static_cast<engine::FlowInput*>(lobby->FindInput("StartFromTalent"))->Call(flow));
    // A second and a half is enough for the lobby to come back to its wait; the Play below then
    // ends it through the normal exit.
    Step(90);
    EXPECT_TRUE(lobby->IsWaitingStart());
    EXPECT_TRUE(Arrivals("out").empty());
    location->Runtime()->Play();
    EXPECT_TRUE(StepUntil([&] { return !Arrivals("out").empty(); }, 90));
}

// Level 1 enters by "BeginHardScene" and must leave by "HardOut", with "Out" left silent.
TEST_F(CutsceneTest, APlayBeforeTheHardLobbyTurnsLeavesRightAfterItsWaitAndStopsTheTurn) {
    Cutscene* lobby = Lobby(1);
    Character* hero = location->Character();
    EXPECT_TRUE(hero->Animator()->GetBool("IsHard"));
    // Taken right before Play and in unscaled time, the scale in which waitFight is compared.
    const double begun = engine::Time::unscaledTime();
    location->Runtime()->Play();
    ASSERT_TRUE(StepUntil([&] { return !Arrivals("hardOut").empty(); }, 120));
    EXPECT_NEAR(Arrivals("hardOut")[0].unscaledTime - begun, lobby->waitFight, 2.0 / 60);
    EXPECT_FALSE(hero->Animator()->GetBool("IsHard"));
    EXPECT_TRUE(location->Runtime()->inputEnabled);
    EXPECT_TRUE(Arrivals("out").empty());
    Step(30);
    EXPECT_EQ(Eye::Instance()->Proxy(), nullptr) << "the camera left the lobby";
    // The angle is read half a second after the exit and again a second later. A turn still
    // running would carry it more than the 5 degrees allowed.
    const float turned = hero->transform()->eulerAngles().y;
    Step(60);
    EXPECT_NEAR(hero->transform()->eulerAngles().y, turned, 5) << "the turn was stopped, not played out";
}

}  // namespace
