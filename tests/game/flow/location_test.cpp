/*
 * Checks how a level's location is launched: which street is built, which enemy templates are
 * loaded, where the hero and the booster box are placed, and how deaths and faulty graph files are
 * handled. The fixture writes its own worlds, locations and levels first; a test then saves a
 * completion and loads the scene, whose Runtime picks the level and starts the location's graph.
 * Saved data must therefore be set before LoadMenu, and a pointer taken from the earlier scene
 * must be fetched again after it. Probe nodes record the flows a graph sends, while the log shows
 * warnings and steps with no other visible result.
 */
#include "game/flow/location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/prefs.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_enemies.h"
#include "game/data/table_locations.h"
#include "game/flow/booster_box.h"
#include "game/flow/character_death.h"
#include "game/flow/eye.h"
#include "game/flow/spawn_character.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "game/tools/screen_polygon_control.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::Data::DB;
using Orvik::Data::LocationData;
using Orvik::RuntimeFlow::Character;
using Orvik::RuntimeFlow::CharacterDeath;
using Orvik::RuntimeFlow::SpawnCharacter;
using ItemID = LocationData::ItemID;

// The launch wired to a probe, with a screen space of depth 3.
const char* kLaunchGraph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "nodes": [{"id": "launch", "type": "LaunchLocation", "screenSpace": {"depth": 3}},
              {"id": "launched", "type": "TestFlowProbe"}],
    "connections": [{"from": "launch", "output": "Launch", "to": "launched", "input": "In"}]})";

// Three streets of their own; levels: a hard normal level at list position 1 (Street), a bonus
// level whose own position is 0 (Docks) but whose container says Vault, a normal level at 0.
class LocationTest : public LevelGraphFixture {
protected:
    // The files are written before a test loads the scene, so the first launch already finds the
    // test's worlds and graph. LOCATION_2 is listed ahead of LOCATION_1 on purpose for the checks:
    // a level's "location" is a list position, so 1 means LOCATION_1, and mixing up position and
    // id would build the wrong street.
    LocationTest() {
        for (const char* name : {"docks", "street", "vault"})
            Write(std::string("templates/worlds/test_") + name + ".json",
                  std::string(R"({"type": "GameObject", "name": ")") + name +
                      R"(", "components": [{"type": "World"}]})");
        Write("graphs/location.json", kLaunchGraph);
        WriteData(R"([
            {"itemId": "LOCATION_2", "so": "@graphs/location", "world": "@templates/worlds/test_docks",
             "positionsCharacter": [8, 16, 30]},
            {"itemId": "LOCATION_1", "so": "@graphs/location", "world": "@templates/worlds/test_street",
             "positionsCharacter": [5, 10, 20, 40]},
            {"itemId": "BONUS_LOCATION_0", "so": "@graphs/location", "world": "@templates/worlds/test_vault",
             "positionsCharacter": [12]}])",
                  R"([
            {"type": "Normal", "levelIndex": 0, "location": 1, "IsHard": true},
            {"type": "Bonus", "levelIndex": 1, "location": 0, "bonusContainer": {"location": "BONUS_LOCATION_0"}},
            {"type": "Normal", "levelIndex": 2, "location": 0}])");
    }
    // Call this before LoadMenu, since the level is picked while the scene loads. With the
    // fixture's data, a completion of n picks the level at index n.
    static void SetCompletion(int level) {
        Inventory::Instance()->completion.Value().level = level;
        Inventory::Instance()->completion.Save();
    }
    // A Runtime of the test range on a fresh object, started at once.
    Runtime* StartPolygon() {
        // The old Runtime is destroyed immediately and not at the end of the frame, so that the
        // new one can be Runtime::Instance() straight away.
        if (Runtime* old = Runtime::Instance()) engine::DestroyImmediate(old->gameObject());
        Runtime* runtime = MakeObject("polygon")->AddComponent<Runtime>();
        runtime->isPolygon = true;
        EXPECT_EQ(Runtime::Instance(), runtime);
        return runtime;
    }
};

TEST_F(LocationTest, LaunchFiresHalfASecondOfRealTimeAfterTheStartAlsoAtTimeScaleZero) {
    // The second round stops game time, so a launch delay counted in game time would not end
    // there.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        TimeManager::Instance()->SetTimeScale("test", scale);
        Runtime* runtime = LoadMenu();
        const double start = engine::Time::unscaledTime(), gameStart = engine::Time::time();
        FlowProbe& launched = Probe(*runtime->CurrentLocation(), "launched");
        // Sixty frames are about a second, twice the delay. The bounds below allow the launch from
        // 0.5 s up to less than one frame later, about 0.517 s.
        ASSERT_TRUE(StepUntil([&] { return !launched.arrivals.empty(); }, 60));
        const FlowProbe::Arrival& arrival = launched.arrivals.front();
        EXPECT_GE(arrival.unscaledTime - start, 0.5 - 1e-6);
        EXPECT_LT(arrival.unscaledTime - start, 0.5 + 1.0 / 60);
        if (scale == 0.0f) {
            // The flow arrived at the game time read before the wait, so the half second passed in
            // real time alone.
            EXPECT_EQ(arrival.time, gameStart) << "game time stood still";
        }
        EXPECT_FALSE(arrival.hasHero) << "a new, empty flow";
        // Another second of frames shows that the launch fires once and does not repeat.
        Step(60);
        EXPECT_EQ(launched.arrivals.size(), 1u);
    }
}

TEST_F(LocationTest, TheLaunchBuildsTheLevelTheGameStatePickedBonusLevelsInTheirContainersStreet) {
    // Completion 1 is the telling case: the level's own position 0 would give LOCATION_2 and the
    // docks, but its bonus container names the vault. The other two levels use their list
    // positions, 1 for the street and 0 for the docks.
    const struct {
        int completion;
        ItemID location;
        const char* street;
        bool bonus, hard;
    } cases[] = {
        {0, ItemID::LOCATION_1, "street", false, true},
        {1, ItemID::BONUS_LOCATION_0, "vault", true, false},  // not the script's own position 0
        {2, ItemID::LOCATION_2, "docks", false, false},
    };
    const auto& enemies = DB::Instance()->enemies()->Items();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completion);
        SetCompletion(c.completion);
        // Cleared before each load, so the spawn point message found below belongs to this launch
        // and not to the one before.
        engine::Log::Clear();
        Runtime* runtime = LoadMenu();
        Location* location = runtime->CurrentLocation();
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(runtime->currentLocationID, c.location);
        ASSERT_NE(location->World(), nullptr);
        // An instance carries the template's name with "(Clone)" added, so the name shows both
        // which template was used and that a copy of it stands in the scene.
        EXPECT_EQ(location->World()->gameObject()->name(), std::string(c.street) + "(Clone)");
        EXPECT_EQ(location->World()->transform()->parent(), runtime->transform());
        EXPECT_EQ(location->isBonus, c.bonus);
        EXPECT_EQ(location->isHard, c.hard);
        EXPECT_EQ(location->boosterBox.get() != nullptr, c.hard) << "a booster box on hard levels only";
        // The depth of 3 comes from the launch node's screenSpace in kLaunchGraph.
        EXPECT_FLOAT_EQ(location->Space().depth, 3);
        EXPECT_TRUE(engine::Log::Contains("set next spawn point"));

        // One template per enemy kind, in table order, on layer 0.
        ASSERT_EQ(location->EnemyContainers().size(), enemies.size());
        for (size_t i = 0; i < enemies.size(); ++i) {
            EXPECT_EQ(location->EnemyContainers()[i].key, enemies[i].id);
            EXPECT_EQ(location->EnemyContainers()[i].Template.get(), enemies[i].Template.get());
            EXPECT_EQ(location->EnemyContainers()[i].layer, 0);
        }
    }
}

// Containers exist for all the enemy kinds, but their templates are loaded at launch only for
// kinds named by the level's waves or by the graph. The test names one kind in each place and
// checks the loaded state of every container.
TEST_F(LocationTest, TheLaunchLoadsTheTemplatesOfTheKindsTheLevelSpawnsAndTheOthersAtTheirFirstSpawn) {
    using Kind = Orvik::Data::EnemiesData::ItemID;
    // Archers in a wave, a big fighter in the hard lobby; the ninja's template is broken.
    Write("graphs/location.json", R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "launch", "type": "LaunchLocation"},
                  {"id": "lobby", "type": "HardLevelCutscene", "enemies": [{"key": "BigFighter"}]}]})");
    WriteData(
        R"([{"itemId": "LOCATION_1", "so": "@graphs/location", "world": "@templates/worlds/test_street"}])",
        R"([{"type": "Normal", "levelIndex": 0, "location": 0, "waves": [{"enemiesOnLevel": 2,
                  "commands": [{"type": "NodeSpawnGroupEnemy", "enemies": [{"key": "Archer"}, {"key": "Archer"}],
                                "directions": [0, 1], "offsets": [3, 3]}]}]}])");
    // A template with an unknown component cannot be loaded, so a launch that loaded every kind in
    // advance would run into it. The level names no ninja, which is why the launch still succeeds.
    Write("templates/enemies/ninja.json",
          R"({"type": "GameObject", "name": "Ninja", "components": [{"type": "NoSuchComponent"}]})");
    SetCompletion(0);
    Location* location = LoadMenu()->CurrentLocation();
    ASSERT_NE(location, nullptr);
    ASSERT_EQ(location->EnemyContainers().size(), DB::Instance()->enemies()->Items().size());
    // Checked before anything is spawned, because the first spawn of a kind loads its template and
    // would change the answer.
    for (const auto& container : location->EnemyContainers())
        EXPECT_EQ(container.Template.IsLoaded(),
                  container.key == Kind::Archer || container.key == Kind::BigFighter)
            << engine::EnumToString(container.key);

    // A kind the level does not name still spawns; a broken one fails there as its load does.
    EXPECT_NE(location->CreateEnemy(Kind::Gangster, {0, 0, 1}, -1, nullptr, false, ""), nullptr);
    // Both texts start as "no error", so they would also be equal if neither call threw. The
    // search for the file's path below rules that out.
    std::string spawnError = "no error", loadError = "no error";
    try {
        location->CreateEnemy(Kind::Ninja, {0, 0, 1}, -1, nullptr, false, "");
    } catch (const engine::Exception& e) {
        spawnError = e.what();
    }
    // Loads the same template directly to get the message to compare with: the spawn must pass the
    // load's error on unchanged.
    try {
        engine::Assets::Load<engine::GameObject>("templates/enemies/ninja");
    } catch (const engine::Exception& e) {
        loadError = e.what();
    }
    EXPECT_NE(spawnError.find("templates/enemies/ninja.json"), std::string::npos) << spawnError;
    EXPECT_EQ(spawnError, loadError);
}

TEST_F(LocationTest, WithoutTheGameStatesPickTheLaunchPicksTheSameStreetItself) {
    // Completion 1 takes its street from the bonus container and completion 2 from the level's own
    // position, so both ways of choosing are compared.
    for (int completion : {1, 2}) {
        SCOPED_TRACE(completion);
        SetCompletion(completion);
        Runtime* runtime = LoadMenu();
        // The name is copied before Reload, because the world it is read from is replaced there.
        const std::string street = runtime->CurrentLocation()->World()->gameObject()->name();
        // Without locationData the launch has to work out the street from the level by itself, and
        // must arrive at the same one.
        runtime->locationData = nullptr;
        runtime->Reload();
        EXPECT_EQ(runtime->CurrentLocation()->World()->gameObject()->name(), street);
    }
}

TEST_F(LocationTest, ABonusLevelWithoutAContainerPlaysInItsOwnLocationWithAWarning) {
    // The bonus level names no container, so its own position 0 decides: the first entry,
    // LOCATION_2 with the docks, and not the vault.
    WriteData(R"([{"itemId": "LOCATION_2", "so": "@graphs/location", "world": "@templates/worlds/test_docks"},
                  {"itemId": "BONUS_LOCATION_0", "so": "@graphs/location", "world": "@templates/worlds/test_vault"}])",
              R"([{"type": "Bonus", "levelIndex": 0, "location": 0}])");
    Runtime* runtime = LoadMenu();
    ASSERT_NE(runtime->CurrentLocation(), nullptr);
    EXPECT_EQ(runtime->CurrentLocation()->World()->gameObject()->name(), "docks(Clone)");
    EXPECT_TRUE(runtime->CurrentLocation()->isBonus);

    // Launched without the game state's pick, the launch finds the same street and says why.
    engine::Log::Clear();
    // The log was cleared just before, so the warning must come from the launch's own choice of
    // street.
    runtime->locationData = nullptr;
    runtime->Reload();
    EXPECT_EQ(runtime->CurrentLocation()->World()->gameObject()->name(), "docks(Clone)");
    EXPECT_TRUE(engine::Log::Contains("LaunchLocation: bonus level 0 has no bonus container",
                                      engine::LogLevel::Warning));
}

TEST_F(LocationTest, TheTestRangeBuildsTheChosenLocationWithoutBoosterBoxOrLevelFlags) {
    // A saved id picks its location. With nothing saved the range uses LOCATION_1 silently; a text
    // that is no id, such as DOWNTOWN, leads to the same location but with a warning.
    const struct {
        const char* saved;  // null: nothing saved
        ItemID location;
        const char* street;
        bool warned;
    } cases[] = {
        {"LOCATION_2", ItemID::LOCATION_2, "docks", false},
        {nullptr, ItemID::LOCATION_1, "street", false},
        {"DOWNTOWN", ItemID::LOCATION_1, "street", true},
    };
    // The completion points to a hard level, which would have a booster box in the normal game.
    // The missing box and flags below show that the test range does not take them from the saved
    // level.
    SetCompletion(0);  // a hard level
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "nothing saved");
        const char* key = Orvik::Polygon::ScreenPolygonControl::kLocationKey;
        if (c.saved) {
            engine::Prefs::SetString(key, c.saved);
        } else {
            // The key has to be removed, or the value saved by the case before would still be read
            // here.
            engine::Prefs::DeleteKey(key);
        }
        engine::Log::Clear();
        Runtime* runtime = StartPolygon();
        Location* location = runtime->CurrentLocation();
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(runtime->currentLocationID, c.location);
        EXPECT_EQ(location->World()->gameObject()->name(), std::string(c.street) + "(Clone)");
        EXPECT_EQ(location->boosterBox.get(), nullptr);
        EXPECT_FALSE(location->isHard);
        EXPECT_FALSE(location->isBonus);
        // Enemies are still available on the test range, although no level is played.
        EXPECT_FALSE(location->EnemyContainers().empty());
        EXPECT_FLOAT_EQ(location->Space().depth, 3);
        EXPECT_TRUE(engine::Log::Contains(engine::EnumToString(c.location)));
        EXPECT_EQ(engine::Log::Contains("POLYGON_LOCATION \"DOWNTOWN\" names no location",
                                        engine::LogLevel::Warning),
                  c.warned);
    }
}

TEST_F(LocationTest, TheBoosterBoxStandsBesideTheSpawnPointOnHardLevelsOnly) {
    SetCompletion(0);  // hard
    Runtime* runtime = LoadMenu();
    Location* location = runtime->CurrentLocation();
    auto& shared = *DB::Instance()->sharedGameData();
    // Changed after the scene has loaded, so the box checked below must be made by the explicit
    // call, which reads these values when it runs.
    shared.boosterOffset = {1, 0.5f, 2};
    shared.boosterAngle = 30;
    BoosterBox* box = location->CreateBoosterBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(location->boosterBox.get(), box);
    EXPECT_EQ(box->transform()->parent(), runtime->transform());
    const engine::Vector3 at = box->transform()->position();
    // The offset's x counts from the next spawn point, while y and z are used as they are: with a
    // spawn point of 5 the box would stand at (6, 0.5, 2).
    EXPECT_FLOAT_EQ(at.x, SpawnCharacter::nextSpawnPoint() + 1);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    EXPECT_FLOAT_EQ(at.z, 2);
    EXPECT_NEAR(engine::EulerAngles(box->transform()->rotation()).y, 30, 1e-3);

    // Without a chest in the shared data: nothing made, an error naming the field.
    shared.boosterBox = nullptr;
    // A failed call returns null and leaves boosterBox pointing at the box made before.
    EXPECT_EQ(location->CreateBoosterBox(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("SharedGameData.boosterBox", engine::LogLevel::Error));
    EXPECT_EQ(location->boosterBox.get(), box);

    // On a level that is not hard: nothing, and the box field unchanged.
    SetCompletion(2);
    // The old location went with the reloaded scene, so the pointer is taken again. Completion 2
    // is a normal level that is not hard.
    location = LoadMenu()->CurrentLocation();
    EXPECT_EQ(location->boosterBox.get(), nullptr);
    engine::Log::Clear();
    EXPECT_EQ(location->CreateBoosterBox(), nullptr);
    // The silence tells this case from the missing chest above: a level that is not hard is an
    // ordinary reason to make no box, not an error.
    EXPECT_FALSE(engine::Log::Contains("SharedGameData.boosterBox", engine::LogLevel::Error));
}

TEST_F(LocationTest, SpawnPointsWalkThroughTheLocationsPositionsByTheSavedPoint) {
    Runtime* runtime = LoadMenu();
    // A reference into the live table, so positions assigned in the loop are seen by the next call
    // without loading the scene again.
    auto& record = DB::Instance()->locations()->GetItem(ItemID::LOCATION_1);
    // Chooses the record whose positions are walked, so it must name the same location as the
    // record changed below.
    runtime->currentLocationID = ItemID::LOCATION_1;
    PlayerPrefsData<int>& point = Inventory::Instance()->Point;
    // The saved point is reduced to the number of positions, that position is used, and the index
    // plus one is saved. With four positions, 6 becomes index 2, which spawns at 20 and saves 3;
    // index 3 spawns at 40 and saves 4, which the next call wraps to 0.
    const struct {
        std::vector<float> positions;
        int point;
        float spawn;
        int pointAfter;
    } cases[] = {
        {{5, 10, 20, 40}, 6, 20, 3},
        {{5, 10, 20, 40}, 3, 40, 4},
        {{5, 10, 20, 40}, -1, 40, 4},  // wrapped, never negative
        {{7}, 6, 7, 6},                // one position: Point left alone
        {{}, 2, 0, 2},                 // none: a data error, spawning at 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.positions.size() << " positions, Point " << c.point);
        record.positionsCharacter = c.positions;
        point.SetValue(c.point);
        engine::Log::Clear();
        // The call returns the chosen position and also keeps it, so the getter must give the same
        // value afterwards.
        EXPECT_FLOAT_EQ(SpawnCharacter::SetNextSpawnPoint(), c.spawn);
        EXPECT_FLOAT_EQ(SpawnCharacter::nextSpawnPoint(), c.spawn);
        // Read from the prefs and not from the inventory, so this checks that the point was really
        // saved, in the form the store keeps it.
        EXPECT_EQ(engine::Prefs::GetString("POINT"), "{\"m_Value\":" + std::to_string(c.pointAfter) + "}");
        EXPECT_TRUE(engine::Log::Contains("set next spawn point"));
        EXPECT_EQ(engine::Log::Contains("has no positionsCharacter", engine::LogLevel::Error),
                  c.positions.empty());
    }
}

TEST_F(LocationTest, AFreshSaveSpawnsAtTheFirstPositionAndSavesTheNextOne) {
    LoadMenu();
    // The launch itself picks the first spawn point. Level 0 plays in LOCATION_1, whose first
    // position is 5, and the point then saved is 1.
    EXPECT_FLOAT_EQ(SpawnCharacter::nextSpawnPoint(), 5);
    EXPECT_EQ(engine::Prefs::GetString("POINT"), R"({"m_Value":1})");
}

// Records its object's waking and removal, so the order of two heroes' lives can be read.
class LifeWitness : public engine::Behaviour {
public:
    // Shared by all witnesses, so the entries of different objects stand in one list in the order
    // they happened.
    static inline std::vector<std::string> journal;
    void Awake() override { journal.push_back("awake " + std::to_string(gameObject()->GetInstanceID())); }
    void OnDestroy() override {
        journal.push_back("destroy " + std::to_string(gameObject()->GetInstanceID()));
    }
};

TEST_F(LocationTest, ASecondHeroReplacesTheFirstWhoseObjectGoesBeforeTheNewOneIsMade) {
    engine::Types::Register<LifeWitness>("TestLifeWitness");
    Runtime* runtime = LoadMenu();
    Location* location = runtime->CurrentLocation();
    engine::GameObject* hero = MakeObject("hero");
    hero->AddComponent<Character>();
    hero->AddComponent<LifeWitness>();
    // The object used as the model carries a witness too, so the journal is emptied before the
    // first hero is made from it.
    LifeWitness::journal.clear();

    // Held as a Ref and not as a plain pointer, because a Ref reads as null once its object is
    // gone, which is checked after the second hero is made.
    engine::Ref<Character> first = location->CreateCharacter(hero, {1, 2, 3});
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(location->Character(), first.get());
    EXPECT_EQ(first->transform()->parent(), runtime->transform());
    // The id is copied while the first hero still exists; it can no longer be asked for after the
    // replacement.
    const std::string firstId = std::to_string(first->gameObject()->GetInstanceID());

    Character* second = location->CreateCharacter(hero, {4, 0, 1});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first.get(), nullptr) << "gone at once, not at the end of the frame";
    EXPECT_EQ(location->Character(), second);
    EXPECT_EQ(second->transform()->position(), engine::Vector3(4, 0, 1));
    const std::string secondId = std::to_string(second->gameObject()->GetInstanceID());
    // The middle entry is the point of the test: the first hero is destroyed before the second one
    // wakes, so the two are not alive side by side.
    EXPECT_EQ(LifeWitness::journal,
              (std::vector<std::string>{"awake " + firstId, "destroy " + firstId, "awake " + secondId}));
}

// Two death nodes, each wired to a probe of its own; the connections list the second first.
const char* kDeathGraph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "nodes": [{"id": "first", "type": "CharacterDeath"}, {"id": "heard first", "type": "TestFlowProbe"},
              {"id": "second", "type": "CharacterDeath"}, {"id": "heard second", "type": "TestFlowProbe"}],
    "connections": [{"from": "second", "output": "Death", "to": "heard second", "input": "In"},
                    {"from": "first", "output": "Death", "to": "heard first", "input": "In"}]})";

TEST_F(LocationTest, TheDeathEventFiresEveryDeathNodeInNodeOrderAtNormalSpeedWithTheHeroOrNull) {
    Runtime* runtime = LoadMenu();
    Location* location = StartGraph(*runtime, "death", kDeathGraph);
    ASSERT_NE(location, nullptr);
    Character* hero = MakeObject("hero")->AddComponent<Character>();
    // Slow motion is set and stepped into the engine's time first, and the assertion confirms it,
    // so that the later scale of 1 is a real change made by the death.
    TimeManager::Instance()->SetTimeScale("slow", 0.2f);
    Step();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);

    location->ExecuteEvent<CharacterDeath>(hero);
    // The connections list the second node first, so this order can only follow the list of nodes.
    EXPECT_EQ(FlowProbe::heard, (std::vector<std::string>{"heard first", "heard second"}));
    for (const char* id : {"heard first", "heard second"}) {
        ASSERT_EQ(Probe(*location, id).arrivals.size(), 1u);
        EXPECT_EQ(Probe(*location, id).arrivals[0].hero.get(), hero);
    }
    // No frame is stepped between the event and this check, so the normal speed must be set within
    // the event itself.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "at once";
    for (auto* node : location->GetNodes<CharacterDeath>())
        EXPECT_FLOAT_EQ(TimeManager::Instance()->GetTimeScale(node), 1.0f) << node->id();

    // A sender that is no hero: "Death" all the same, with the hero parameter null.
    location->ExecuteEvent<CharacterDeath>(runtime);
    // Index 1 is the second arrival at this probe, the one caused by the Runtime as sender; at()
    // throws if it did not come.
    const FlowProbe::Arrival& arrival = Probe(*location, "heard first").arrivals.at(1);
    // The parameter is present but null, which differs from a flow that carries no hero parameter
    // at all, such as the one the launch sends.
    EXPECT_TRUE(arrival.hasHero);
    EXPECT_EQ(arrival.hero.get(), nullptr);
    EXPECT_EQ(Probe(*location, "heard second").arrivals.size(), 2u);
}

TEST_F(LocationTest, LevelGraphFilesWithUnknownNodesPortsFieldsOrConditionsFailToLoadWithTheirPath) {
    // Each case breaks one thing, and "where" is the part of the message that points to it. For
    // example, depth belongs inside screenSpace, so written directly on the launch node it is an
    // unknown field at nodes[0].depth.
    const struct {
        const char* name;
        const char* nodes;
        const char* connections;
        const char* where;
    } cases[] = {
        {"unknown_node", R"([{"id": "launch", "type": "LaunchLocation"}, {"id": "x", "type": "Teleport"}])",
         "[]", "nodes[1]"},
        {"unknown_port",
         R"([{"id": "launch", "type": "LaunchLocation"}, {"id": "lobby", "type": "Cutscene"}])",
         R"([{"from": "launch", "output": "Launch", "to": "lobby", "input": "Begin"}])",
         "connections[0].input"},
        {"unknown_field", R"([{"id": "launch", "type": "LaunchLocation", "depth": 3}])", "[]",
         "nodes[0].depth"},
        {"condition_number", R"([{"id": "wait", "type": "Orvik.RuntimeFlow.Wait", "conditiuon": 7}])", "[]",
         "nodes[0]: node 'wait' (Wait): conditiuon: 7 is not a ConditiuonType"},
        {"condition_name", R"([{"id": "wait", "type": "Orvik.RuntimeFlow.Wait", "conditiuon": "Forever"}])",
         "[]", "nodes[0].conditiuon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("graphs/") + c.name + ".json",
              std::string(R"({"type": "FlowGraph", "graph": {"type": "Location"}, "nodes": )") + c.nodes +
                  R"(, "connections": )" + c.connections + "}");
        // If a faulty file did load, LoadError would return "no error", which contains neither the
        // path nor the place, so both checks below would fail.
        const std::string error = LoadError(std::string("graphs/") + c.name);
        EXPECT_NE(error.find(std::string("graphs/") + c.name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

}  // namespace
