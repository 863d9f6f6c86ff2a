#pragma once

#include <string>

#include "engine/core/find.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/character.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/time_manager.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/save/inventory.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

// A behaviour whose state the test sets; it does nothing on its own.
class TutorialPartnerAI : public Orvik::RuntimeFlow::AI {};

// The level's road from the launch through the landing to the tutorial node, with probes on its
// three exits; the street of location 1, the hero landing at 6.
class TutorialFixture : public LevelGraphFixture {
protected:
    using Enemy = Orvik::RuntimeFlow::Enemy;
    using State = Orvik::RuntimeFlow::AI::State;
    using FTUEState = Inventory::FTUEState;
    using V = engine::Vector2Int;

    TutorialFixture() {
        engine::Types::Register<TutorialPartnerAI, Orvik::RuntimeFlow::AI>("TutorialPartnerAI");
        Write("graphs/location.json", R"({"type": "FlowGraph", "graph": {"type": "Location"},
            "nodes": [{"id": "launch", "type": "LaunchLocation"},
                      {"id": "spawn", "type": "SpawnCharacter", "character": "@templates/hero"},
                      {"id": "ftue", "type": "FTUE"},
                      {"id": "fight", "type": "TestFlowProbe"}, {"id": "normal", "type": "TestFlowProbe"},
                      {"id": "hard", "type": "TestFlowProbe"}],
            "connections": [{"from": "launch", "output": "Launch", "to": "spawn", "input": "In"},
                            {"from": "spawn", "output": "Out", "to": "ftue", "input": "In"},
                            {"from": "ftue", "output": "FTUE", "to": "fight", "input": "In"},
                            {"from": "ftue", "output": "Normal", "to": "normal", "input": "In"},
                            {"from": "ftue", "output": "Hard", "to": "hard", "input": "In"}]})");
        WriteData(
            R"([{"itemId": "LOCATION_1", "so": "@graphs/location", "world": "@templates/worlds/location_1",
                       "positionsCharacter": [6]}])",
            R"([{"type": "Normal", "levelIndex": 0, "location": 0},
                      {"type": "Normal", "levelIndex": 1, "location": 0},
                      {"type": "Normal", "levelIndex": 2, "location": 0}])");
        // A player past level 0 without a group would be wiped by the analytics start.
        Inventory::Instance()->ABGroupSprint20.SetValue(0);
    }

    // Starts the level on that save and steps until the tutorial node has led on.
    void Start(int completed, FTUEState state, bool firstTutorial = false) {
        Inventory& inventory = *Inventory::Instance();
        inventory.ftueState.SetValue(state);
        inventory.completion.Value().level = completed;
        inventory.completion.Save();
        inventory.ftueStages.Value().firstTutorial = firstTutorial;
        inventory.ftueStages.Save();
        location = LoadMenu()->CurrentLocation();
        ASSERT_NE(location, nullptr);
        ASSERT_TRUE(StepUntil([this] { return Left(); }, 900));
        hero = location->Character();
        ASSERT_NE(hero, nullptr);
        controls = Orvik::UI::UIManager::Instance()->GetScreen<Orvik::UI::ScreenControls>();
        ASSERT_NE(controls, nullptr);
    }
    bool Left() const {
        for (const char* exit : {"fight", "normal", "hard"})
            if (!Probe(*location, exit).arrivals.empty()) return true;
        return false;
    }

    // An enemy `dx` from the hero, listed and set up on the level (so in the hero's side queue), in
    // `state`,
    // with a behaviour of type TAI that the test drives (a kind's own loop is switched off).
    template <class TAI = TutorialPartnerAI>
    Enemy* MakeFoe(float dx, State state = State::Move) {
        engine::GameObject* object = MakeObject("Foe");
        object->SetActive(false);
        object->transform()->SetPosition({hero->transform()->position().x + dx, 0, 1});
        Enemy* enemy = object->AddComponent<Enemy>();
        auto* ai = object->AddComponent<TAI>();
        ai->SetEnabled(false);
        engine::GameObject* body = MakeObject("Body", object->transform());
        engine::GameObject* pelvis = MakeObject("Pelvis", body->transform());
        auto* ragdoll = body->AddComponent<::Ragdoll>();
        Ragdoll::Bone bone;
        bone._key = BoneType::Pelvis;
        bone._transform = pelvis->transform();
        bone._rigidbody = pelvis->AddComponent<engine::Rigidbody>();
        ragdoll->_bones.push_back(bone);
        ragdoll->_rigidbodys.push_back(bone._rigidbody);
        enemy->_ragdoll = ragdoll;
        enemy->_health.Change(100);
        object->SetActive(true);
        enemy->Setup(location, Orvik::Data::EnemiesData::ItemID::Fighter, 0, nullptr);
        location->Enemies().push_back(enemy);  // as the level's spawn lists it
        ai->_state = state;
        return enemy;
    }
    static void SetState(Enemy* enemy, State state) { enemy->AI()->_state = state; }
    static float Request() { return TimeManager::Instance()->GetTimeScale("FTUE"); }
    static bool Shown(const engine::Ref<engine::RectTransform>& panel) {
        return panel && panel->gameObject()->activeSelf();
    }
    // Seconds of real time, frame by frame.
    void StepReal(double seconds) {
        const double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end - 1e-9) Step();
    }

    Location* location = nullptr;
    Orvik::RuntimeFlow::Character* hero = nullptr;
    Orvik::UI::ScreenControls* controls = nullptr;
};
