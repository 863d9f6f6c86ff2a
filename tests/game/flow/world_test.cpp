/*
 * Checks how a World builds and keeps its street: which chunks stand around the camera, which
 * props they get, what profile of spans lies under each x, what the shaders are told and which
 * broken data is refused. The fixture starts a new game, then makes a World, an inactive holder
 * for templates and a camera. A test fills in the World's fields directly, sets the saved progress
 * where it matters, moves the camera and steps the engine; the results are read from the World's
 * own lists. Templates, camera position and progress therefore have to be in place before the step
 * that is to use them.
 */
#include "game/flow/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/assets/types.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/render/shader.h"
#include "game/core/game_types.h"
#include "game/core/utility/pool.h"
#include "game/enemies/tall_object.h"
#include "game/flow/location.h"
#include "game/flow/street_environment.h"
#include "game/flow/tall_object_chunk.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using Domain = World::VerticalDomain;

// A span stores only where it begins; it ends where the next one in the list begins, so the order
// in a profile matters. The platform of a raised span is left unset here and filled in by
// ChunkTemplate.
Domain Span(float leftBound, bool ground, float height = 0) {
    Domain d;
    d.leftBound = leftBound;
    d.IsGround = ground;
    d.height = height;
    return d;
}

class WorldTest : public save_test::SaveFixture {
protected:
    WorldTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Types::Register<Orvik::RuntimeFlow::Character>("Character");  // until the hero's own work
        // A fixed seed makes the random choice of prop groups the same in each run.
        engine::Random::InitState(7);
        StartAndSetUp();
        Make();
    }
    // A new game on the current tables, with a street object and an inactive holder of templates.
    void Make() {
        world = MakeObject("World")->AddComponent<World>();
        templates = MakeObject("templates");
        // Templates hang under an inactive parent, so that they serve only as models for clones
        // and take no part in the scene themselves.
        templates->SetActive(false);
        camera = MakeObject("camera")->AddComponent<engine::Camera>();
        world->_camera = camera;
        // The expected positions in most tests rest on this width: chunk i stands at x = 10 * i.
        world->_width = 10;
    }

    // A new game whose level table holds three levels: two plain ones, then `third`.
    void WithLevels(const std::string& third = R"({"location": 0})") {
        // The tables are replaced before Restart so that the new game reads them. Make then
        // overwrites world, templates and camera, so call this first in a test: pointers and
        // templates taken earlier belong to the former game.
        tables["tables/locations"] = R"({"type": "TableLocations",
            "items": [{"itemId": "LOCATION_1", "announcer": "@templates/announcer"}]})";
        tables["templates/announcer"] =
            R"({"type": "GameObject", "name": "Announcer", "components": [{"type": "AnnouncerLocationItem"}]})";
        // The kinds the level scripts spawn.
        tables["tables/enemies"] = R"({"type": "TableEnemies",
            "items": [{"id": "Fighter"}, {"id": "BigFighter"}, {"id": "CrusherThug"}]})";
        // The argument is pasted in as raw JSON and must be one complete object. It lands at
        // position 2, the level the platform tests select with SetCompletion(2, 0, 0).
        tables["tables/progression"] = R"({"type": "TableProgression", "levels": [{"location": 0},
            {"location": 0}, )" + third +
                                       "]}";
        Restart(false);
        StartAndSetUp();
        Make();
    }
    // Three chunks placed by hand, for the props.
    void ThreeChunks() {
        // The chunks go straight into the World's list without a step, so these tests need neither
        // chunk templates nor a camera position.
        for (int i = 0; i < 3; ++i) {
            EnvironmentPiece* chunk =
                MakeObject("chunk", world->transform())->AddComponent<EnvironmentPiece>();
            chunk->positionIndex = i;
            world->_enviroments.push_back(chunk);
        }
    }
    // Each name carries the group's index, which lets a test match a clone such as "group2(Clone)"
    // with the index stored in its chunk.
    void Groups(int count) {
        for (int i = 0; i < count; ++i)
            world->groups.push_back(MakeObject("group" + std::to_string(i), templates->transform())
                                        ->AddComponent<InteractiveGroup>());
    }
    // Counts by place in the list, not by position index: after a first step at x = 0 the list
    // holds -1, 0 and 1, so Chunk(1) is the one at position 0. The index is not checked.
    EnvironmentPiece& Chunk(size_t i) { return *world->_enviroments[i]; }

    // A chunk template; with a profile it carries a raised platform named "Platform", which the raised
    // spans of the profile stand on, a kerb shown when the platform goes and a stair hidden then.
    engine::GameObject* ChunkTemplate(const std::string& name, std::vector<Domain> profile = {}) {
        engine::GameObject* chunk = MakeObject(name, templates->transform());
        chunk->AddComponent<EnvironmentPiece>();
        if (profile.empty()) return chunk;
        auto* platform = MakeObject("Platform", chunk->transform())->AddComponent<TallObject>();
        // Two points per path are enough for the profile to be accepted; a path with one point is
        // refused, as the last test shows.
        for (Spot* spot : {&platform->leftSpotHero, &platform->leftSpotEnemy})
            spot->FlyPoints = {{-4, 0, 0}, {-1, 2, 0}};
        for (Spot* spot : {&platform->rightSpotHero, &platform->rightSpotEnemy})
            spot->FlyPoints = {{4, 0, 0}, {1, 2, 0}};
        engine::GameObject* kerb = MakeObject("Kerb", chunk->transform());
        // The kerb starts hidden and the stair shown, the state with the platform in place, so
        // that a test can see both of them change over when it is removed.
        kerb->SetActive(false);
        auto* piece = chunk->AddComponent<TallObjectPiece>();
        // The profile was passed by value, so setting the platform here leaves the caller's spans
        // as they were.
        for (Domain& span : profile)
            if (!span.IsGround) span.tallObject = platform;
        piece->boundsDomains = profile;
        piece->originalObjects = {kerb};
        piece->verticalObjects = {MakeObject("Stair", chunk->transform())};
        return chunk;
    }
    // Only moves the camera; the street follows at the next Step.
    void At(float x) { camera->transform()->SetPosition({x, 0, 0}); }
    // The level's hero, at x.
    engine::Transform* Land(float x) {
        // Returns the transform of the created character, not of the template, so a test can move
        // the hero about afterwards.
        engine::GameObject* hero = MakeObject("hero", templates->transform());
        hero->AddComponent<Orvik::RuntimeFlow::Character>();
        return level->CreateCharacter(hero, {x, 0, 0})->transform();
    }
    // Keeps the order of the list, so a comparison checks the order of the chunks as well as which
    // ones are there.
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (const auto& chunk : world->_enviroments) out.push_back(chunk->PositionIndex());
        return out;
    }
    // The bounds are in street coordinates: a span at -2 in the profile of chunk 2 shows up as 18
    // with a width of 10.
    std::vector<float> Bounds() const {
        std::vector<float> out;
        for (const auto& span : world->_verticalDomains) out.push_back(span->leftBound);
        return out;
    }

    // A level of its own, without a game state around it.
    std::shared_ptr<Orvik::RuntimeFlow::Location> level = std::make_shared<Orvik::RuntimeFlow::Location>();
    World* world = nullptr;
    engine::GameObject* templates = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(WorldTest, EveryChunkGetsAGroupOfItsOwnWhileGroupsAreFree) {
    ThreeChunks();
    // One group more than there are chunks, so each chunk can get an index no other chunk holds.
    Groups(4);
    world->SpawnTossable(false);
    std::set<int> used;
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Chunk(i).HasGroup());
        EXPECT_EQ(Chunk(i).Group()->transform()->parent(), Chunk(i).transform());
        EXPECT_EQ(Chunk(i).Group()->gameObject()->name(),
                  "group" + std::to_string(Chunk(i).interactiveGroupIndex) + "(Clone)");
        used.insert(Chunk(i).interactiveGroupIndex);
    }
    EXPECT_EQ(used.size(), 3u);

    // Without removal a chunk keeps its group; with removal each gets another one.
    std::vector<engine::Ref<InteractiveGroup>> before;
    // These are Refs and not plain pointers because they turn empty when their object is
    // destroyed, which the check after the removal relies on.
    for (size_t i = 0; i < 3; ++i) before.push_back(Chunk(i).Group());
    world->SpawnTossable(false);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Chunk(i).Group(), before[i].get());
    world->SpawnTossable(true);
    // The step lets the destruction of the old groups finish before the Refs are checked.
    Step();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Chunk(i).HasGroup());
        EXPECT_FALSE(before[i]) << "the old group is destroyed";
    }
}

TEST_F(WorldTest, WithTwoGroupsOrFewerNoPropsArePlaced) {
    ThreeChunks();
    Groups(2);
    // Removal is asked for as well, to show that not even a forced placement fills a chunk from
    // two groups.
    world->SpawnTossable(true);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Chunk(i).HasGroup());
}

TEST_F(WorldTest, WhenEveryIndexIsTakenTheLastDrawIsUsedAnyway) {
    ThreeChunks();
    Groups(3);
    // Indices 0, 1 and 2 are all in use, so no draw can find a free one. The call must still come
    // to an end and return a valid index; which one is left to chance, hence the range check.
    for (size_t i = 0; i < 3; ++i) Chunk(i).interactiveGroupIndex = static_cast<int>(i);
    const int k = world->GenerateInteractiveIndex(world->_enviroments);
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 2);
}

TEST_F(WorldTest, SettingTheTossablesLevelRebuildsThePropsOfTheRunningStreet) {
    using ItemID = Orvik::Data::LaboratoryItemData::ItemID;
    ThreeChunks();
    Groups(4);
    world->SpawnTossable(false);
    // Kept only to compare addresses. After the props are rebuilt the old group may be gone, so it
    // must not be dereferenced.
    InteractiveGroup* first = Chunk(0).Group();
    Inventory& inventory = StartAndSetUp();
    auto& lab = inventory.laboratoryStatus.Value();

    lab.GetItem(ItemID::HEARTS).Set_level(1);
    lab.GetItem(ItemID::WEAPONS).Set_level(2);
    EXPECT_EQ(Chunk(0).Group(), first) << "other items change only their number";
    // Writes back the level the item already has, which shows that the setter itself triggers the
    // rebuild and not a change of value.
    lab.GetItem(ItemID::TOSSABLES).Set_level(lab.GetItem(ItemID::TOSSABLES).level);
    EXPECT_NE(Chunk(0).Group(), first) << "even an unchanged level places the props afresh";

    // No level runs: nothing to rebuild.
    engine::DestroyImmediate(world->gameObject());
    lab.GetItem(ItemID::TOSSABLES).Set_level(3);
    EXPECT_EQ(lab.GetItem(ItemID::TOSSABLES)._level(), 3);
}

TEST_F(WorldTest, TheCamerasChunkRoundsHalvesToEvenAndEachChunkStandsAtItsIndex) {
    world->_enviromentTemplates = {ChunkTemplate("a"), ChunkTemplate("b")};
    // With a width of 10, x = 15 is 1.5 and x = 25 is 2.5, and both round to 2; 35 is 3.5 and
    // gives 4, -15 gives -2. The cases share one World, so chunks from earlier cases may still be
    // in the list.
    const struct {
        float x;
        int chunk;
    } cases[] = {{15, 2}, {25, 2}, {35, 4}, {-15, -2}, {-4, 0}, {104, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        At(c.x);
        Step();
        EXPECT_EQ(world->_positionIndex, c.chunk);
        // Every chunk the step wanted is there at its own place, even on a half.
        for (int i = c.chunk - 1; i <= c.chunk + 1; ++i) {
            // Looked up by position index because leftover chunks make the place in the list
            // unpredictable.
            auto it = std::find_if(world->_enviroments.begin(), world->_enviroments.end(),
                                   [i](const auto& chunk) { return chunk->PositionIndex() == i; });
            ASSERT_NE(it, world->_enviroments.end()) << i;
            EXPECT_FLOAT_EQ((*it)->transform()->localPosition().x, i * 10.0f) << i;
            // The templates alternate by position, to the left of zero too: -1 % 2 is -1 in C++,
            // which is not 0, so chunk -1 is a "b".
            EXPECT_EQ((*it)->gameObject()->name(), i % 2 == 0 ? "a(Clone)" : "b(Clone)") << i;
        }
    }
}

TEST_F(WorldTest, TheFirstStepBuildsThreeChunksAndAJumpSendsBackOneStaleChunkPerStep) {
    engine::GameObject* flat = ChunkTemplate("flat");
    world->_enviromentTemplates = {flat};
    At(0);
    Step();
    EXPECT_EQ(Indices(), (std::vector<int>{-1, 0, 1}));
    EXPECT_EQ(world->transform()->position().z, -1.9f);
    EnvironmentPiece& left = Chunk(0);
    engine::Ref<engine::GameObject> group = MakeObject("props", left.transform());
    // The leftmost chunk gets props by hand, since it is the first to go and must give them up on
    // its way to the pool.
    left.SetGroup(group->AddComponent<InteractiveGroup>());
    left.interactiveGroupIndex = 2;

    At(100);
    Step();
    // The camera is at chunk 10 and wants 9 to 11. Of the stale chunks -1, 0 and 1 a single one
    // goes in this step. The reference `left` stays usable, because the chunk is pooled and not
    // destroyed.
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 9, 10, 11})) << "the first stale chunk, -1, went";
    EXPECT_EQ(Pool::Instance()->FreeCount(flat), 1u);
    EXPECT_EQ(left.interactiveGroupIndex, -1);
    Step();
    EXPECT_FALSE(group) << "its props went with it";
    // The camera has not left chunk 10, so the stale chunks 0 and 1 remain.
    EXPECT_EQ(Indices().size(), 5u) << "no change of chunk, no step";

    At(110);
    Step();
    // Chunk 11 wants 10 to 12, so 1 and 9 are stale as well, but only the first stale one, 0,
    // goes. One chunk left the pool and one entered it, so the free count is still 1.
    EXPECT_EQ(Indices(), (std::vector<int>{1, 9, 10, 11, 12})) << "12 came from the pool; 0 went";
    EXPECT_EQ(Pool::Instance()->FreeCount(flat), 1u);
}

TEST_F(WorldTest, AtLevelFiveWithTheLevelOffsetTheChunkAtZeroIsChunkFive) {
    Inventory& inventory = *Inventory::Instance();
    inventory.SetCompletion(5, 0, 0);
    world->_enviromentTemplates = {ChunkTemplate("t0"), ChunkTemplate("t1"), ChunkTemplate("t2")};
    world->increaseChunkIndexByLevel = true;
    At(0);
    Step();
    // The camera's chunk 0 is shifted by the completion level to 5. The position takes the shift
    // off again, so chunk 5 stands at (5 - 5) * 10 = 0.
    ASSERT_EQ(Indices(), (std::vector<int>{4, 5, 6}));
    EXPECT_FLOAT_EQ(Chunk(1).transform()->localPosition().x, 0);
    EXPECT_EQ(Chunk(1).gameObject()->name(), "t2(Clone)");  // Repeat(5, 3)
}

TEST_F(WorldTest, APlatformStaysOnlyWhereTheLevelAllowsIt) {
    struct Case {
        const char* name;
        int level;           // the saved completion level
        int abGroup;         // ABGroupSprint20
        const char* script;  // the level script at position 2
        bool kept;
    };
    // A level with ordinary enemies, to show that spawning enemies does not by itself cost the
    // platform.
    const char* normal =
        R"({"type": "Normal", "location": 0, "waves": [{"commands": [{"type": "NodeSpawnGroupEnemy",
        "enemies": [{"key": "Fighter"}, {"key": "BigFighter"}], "directions": [0, 0], "offsets": [3, 3]}]}]})";
    // The first case meets all conditions and the others each break one. The crusher is the second
    // enemy of the second wave, so a search that stops at the first wave or the first enemy would
    // miss it. That script names no type, which is no obstacle: the default script of WithLevels
    // names none either and keeps its platforms.
    const Case cases[] = {
        {"allowed", 2, 1, normal, true},
        {"below the level of platforms", 1, 1, normal, false},
        {"A/B group 0", 2, 0, normal, false},
        {"ability level", 2, 1, R"({"type": "Ability", "location": 0})", false},
        {"boss level", 2, 1, R"({"type": "Boss", "location": 0})", false},
        {"a crusher in a later wave", 2, 1,
         R"({"location": 0, "waves": [{"commands": [{"type": "NodeBeginWave"}]},
            {"commands": [{"type": "NodeSpawnGroupEnemy", "enemies": [{"key": "Fighter"},
            {"key": "CrusherThug"}], "directions": [0, 0], "offsets": [3, 3]}]}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh game with its own script. The inventory is fetched after this,
        // since the restart comes with the call.
        WithLevels(c.script);
        Inventory& inventory = *Inventory::Instance();
        inventory.SetCompletion(c.level, 0, 0);
        inventory.ABGroupSprint20.SetValue(c.abGroup);
        world->_enviromentTemplates = {
            ChunkTemplate("raised", {Span(-5, true), Span(-2, false, 2), Span(2, true)})};
        At(0);
        Step();

        EnvironmentPiece& chunk = Chunk(1);
        EXPECT_EQ(chunk.TallObjectPiece != nullptr, c.kept);
        EXPECT_EQ(chunk.transform()->Find("Platform")->gameObject()->activeSelf(), c.kept);
        EXPECT_EQ(chunk.transform()->Find("Kerb")->gameObject()->activeSelf(), !c.kept);
        EXPECT_EQ(chunk.transform()->Find("Stair")->gameObject()->activeSelf(), c.kept);
        // Kept, the three chunks bring three spans each: -15, -12, -8, then -5, -2, 2, then 5, 8,
        // 12. Dropped, a single street level span is left for the whole street.
        EXPECT_EQ(world->_verticalDomains.size(), c.kept ? 9u : 1u);
        const auto under = world->GetVerticalDomain(0);
        ASSERT_TRUE(under);
        EXPECT_EQ(under->IsGround, !c.kept);
        if (c.kept) {
            // The span must point to the platform of the cloned chunk, not to that of the template
            // it was copied from.
            EXPECT_EQ(under->tallObject.get(),
                      chunk.transform()->Find("Platform")->GetComponent<TallObject>());
        }
    }
}

TEST_F(WorldTest, SpansThatSurviveAChunkChangeKeepTheirQueues) {
    WithLevels();
    Inventory& inventory = *Inventory::Instance();
    inventory.SetCompletion(2, 0, 0);
    inventory.ABGroupSprint20.SetValue(1);
    // Even chunks have a platform from -2 to 2; odd chunks are flat and add no span.
    world->_enviromentTemplates = {
        ChunkTemplate("raised", {Span(-5, true), Span(-2, false, 2), Span(2, true)}), ChunkTemplate("flat")};
    At(0);
    Step();
    // Of chunks -1, 0 and 1 only 0 is raised, so its three spans are the whole profile.
    EXPECT_EQ(Bounds(), (std::vector<float>{-5, -2, 2}));
    const auto top = world->GetVerticalDomain(0);
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->IsGround);
    EXPECT_EQ(top->height, 2);
    // Puts a mark into the queues of this span, by which the test can tell whether they outlive
    // the rebuilding of the profile.
    top->_layers.push_back(std::make_shared<Orvik::RuntimeFlow::Character::Layer>());

    At(10);  // chunk 2 joins, -1 goes
    Step();
    // Chunk 2 stands at 20, which turns -5, -2 and 2 into 15, 18 and 22. The older spans must be
    // the same objects as before, not equal copies, or whoever waits in their queues would be
    // lost.
    EXPECT_EQ(Bounds(), (std::vector<float>{-5, -2, 2, 15, 18, 22}));
    EXPECT_EQ(world->GetVerticalDomain(0), top);
    EXPECT_EQ(top->_layers.size(), 1u);
    const auto next = world->GetVerticalDomain(20);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->_layers.empty()) << "a new span gets queues of its own";

    // On a border or left of the first span there is no span; the last is open to the right.
    EXPECT_FALSE(world->GetVerticalDomain(-2));
    EXPECT_FALSE(world->GetVerticalDomain(-6));
    EXPECT_EQ(world->GetVerticalDomain(1e6f), world->_verticalDomains.back());

    At(30);  // 3 and 4 join, 0 goes: its spans with it
    Step();
    // Chunk 1 is stale as well and still in the list, but it is flat and adds nothing. Chunk 4 at
    // 40 brings 35, 38 and 42.
    EXPECT_EQ(Bounds(), (std::vector<float>{15, 18, 22, 35, 38, 42}));
    EXPECT_EQ(world->GetVerticalDomain(20), next);
}

TEST_F(WorldTest, WithoutPlatformsTheProfileIsOneStreetLevelSpanUnderEveryX) {
    world->_enviromentTemplates = {ChunkTemplate("flat")};
    At(0);
    Step();
    ASSERT_EQ(world->_verticalDomains.size(), 1u);
    const auto street = world->_verticalDomains[0];
    EXPECT_TRUE(street->IsGround);
    EXPECT_EQ(street->leftBound, World::kLowestBound);
    // The single span reaches over the whole range, including x far outside the three chunks that
    // exist.
    for (float x : {-1e30f, -7.5f, 0.0f, 12.0f, 1e30f}) EXPECT_EQ(world->GetVerticalDomain(x), street) << x;
    // The lowest bound is itself a border, and a border belongs to no span.
    EXPECT_FALSE(world->GetVerticalDomain(World::kLowestBound));
}

TEST_F(WorldTest, PropsGoWithinTheRemoveAreaOfARaisedSpanAndOnACommonBorderOnce) {
    // Street until 0, raised 0..4 and 4..8 side by side, street from 8.
    for (const Domain& span :
         {Span(World::kLowestBound, true), Span(0, false), Span(4, false), Span(8, true)})
        world->_verticalDomains.push_back(std::make_shared<Domain>(span));
    // The second argument widens a raised span by 1 on both sides, with the ends left out: -0.9
    // and 8.9 are inside, -1 and 9 are not. At 4 GetVerticalDomain would find no span, yet the
    // props there must go, as both neighbours are raised.
    const struct {
        float x;
        bool removed;
    } cases[] = {{-1, false}, {-0.9f, true}, {2, true}, {4, true}, {8.9f, true}, {9, false}, {20, false}};
    for (const auto& c : cases) EXPECT_EQ(world->IsInTossRemoveArea(c.x, 1), c.removed) << c.x;

    // A raised last span reaches to the right without end.
    world->_verticalDomains.back()->IsGround = false;
    // The span from 8 on is now raised and has no successor to end it, so even 1000 lies within
    // it.
    EXPECT_TRUE(world->IsInTossRemoveArea(1000, 1));
    EXPECT_TRUE(world->IsInTossRemoveArea(7.5f, 1));
}

TEST_F(WorldTest, TheShadersLearnTheRaisedSpanNearestTheHeroEveryThreeSeconds) {
    WithLevels();
    Inventory& inventory = *Inventory::Instance();
    inventory.SetCompletion(2, 0, 0);
    inventory.ABGroupSprint20.SetValue(1);
    // Raised 0..4 and 6..10 with street between; the hero midway between their middles.
    world->_enviromentTemplates = {ChunkTemplate(
        "two", {Span(-5, true), Span(0, false, 1), Span(4, true), Span(6, false, 1), Span(10, true)})};
    // With this width the neighbouring chunks stand at -100 and 100, too far off for their raised
    // spans to be the nearest.
    world->_width = 100;
    // The street finds the hero through this level, so it is set before the first step. The
    // fixture's shared pointer keeps the level alive.
    world->location = level.get();
    At(0);
    Step();
    // The hero lands after the street is made; the street looks for it once a second.
    engine::Transform* hero = Land(5);
    // The counts fit sixty steps to the second: 61 go past one search for the hero, the 120 below
    // are two seconds, and the 70 after them bring it to a little over three.
    Step(61);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_VerticalCutoff0"), 0);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_VerticalCutoff1"), 4) << "on equal distances the left one";

    hero->SetPosition({8, 0, 0});
    Step(120);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_VerticalCutoff1"), 4) << "not before three seconds";
    Step(70);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_VerticalCutoff0"), 6);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_VerticalCutoff1"), 10);
}

TEST_F(WorldTest, AStreetWithoutRaisedSpansSetsTheShaderValuesToZeroOnce) {
    world->_enviromentTemplates = {ChunkTemplate("flat")};
    world->location = level.get();
    Land(0);
    // Values other than zero are set first, so the zeros below must have been written by the
    // street and cannot be left from the start.
    engine::Shader::SetGlobalFloat("_VerticalCutoff0", 3);
    engine::Shader::SetGlobalFloat("_VerticalCutoff1", 7);
    At(0);
    Step();
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_VerticalCutoff0"), 0);
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_VerticalCutoff1"), 0);
}

TEST_F(WorldTest, AStreetWithBrokenDataIsRefusedWithItsNameAndStaysEmpty) {
    // The fixture's own World has no chunk templates and would be refused too; its message could
    // then be the first line, which the checks below read.
    engine::DestroyImmediate(world->gameObject());
    const struct {
        const char* name;
        int chunks;  // 0: none; 1: a chunk; 2: a chunk and an object that is none
        float width;
        const char* problem;
    } cases[] = {
        {"no chunks", 0, 10, "no chunk templates"},
        {"no width", 1, 0, "_width is 0"},
        {"negative width", 1, -20, "_width is -20"},
        {"a chunk without EnvironmentPiece", 2, 10,
         "_enviromentTemplates[1] (\"bare\") has no EnvironmentPiece"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the first line belongs to the street made here.
        engine::Log::Clear();
        // The name carries the suffix of a clone, while the message is expected to give it
        // without.
        engine::GameObject* street = MakeObject("Docks street(Clone)");
        World* broken = street->AddComponent<World>();
        broken->_camera = camera;
        broken->_width = c.width;
        if (c.chunks > 0) broken->_enviromentTemplates.push_back(ChunkTemplate("c"));
        // The faulty object comes second, after a proper chunk, so the check has to go through the
        // whole list and name the right index.
        if (c.chunks > 1) broken->_enviromentTemplates.push_back(MakeObject("bare", templates->transform()));
        // The fields are set after AddComponent, so the check has to wait for a step. Further
        // steps show that a refused street does not start building later.
        Step(3);
        EXPECT_TRUE(broken->_enviroments.empty());
        const auto& lines = engine::Log::Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().text.find("the street \"Docks street\" is refused"), std::string::npos)
            << lines.front().text;
        EXPECT_NE(lines.front().text.find(c.problem), std::string::npos) << lines.front().text;
        // Removed before the next case, so that its messages do not mix with those of the next
        // street.
        engine::DestroyImmediate(street);
    }
}

TEST_F(WorldTest, AChunkProfileThatCannotHoldItsQueuesIsRefusedNamingTheTemplate) {
    // As in the test before, the fixture's World has to go so that the first line of the log comes
    // from the street under test.
    engine::DestroyImmediate(world->gameObject());
    // Raised and street level spans have to alternate, each raised one needs its platform, and
    // each path needs at least two points. Each case breaks one of these rules, and the message
    // has to name the exact span or path.
    const struct {
        const char* name;
        std::vector<Domain> profile;
        bool pathless;  // the platform's left enemy path keeps a single point
        bool noPlatform;
        const char* problem;
    } cases[] = {
        {"two street spans side by side",
         {Span(-2, false, 2), Span(2, true), Span(4, true)},
         false,
         false,
         "boundsDomains[1] and [2] are both street level"},
        {"two raised spans side by side",
         {Span(-2, false, 2), Span(0, false, 2), Span(2, true)},
         false,
         false,
         "boundsDomains[0] and [1] are both raised"},
        {"a raised span without its platform",
         {Span(-2, false, 2), Span(2, true)},
         false,
         true,
         "boundsDomains[0] is raised without a tallObject"},
        {"a path of one point",
         {Span(-2, false, 2), Span(2, true)},
         true,
         false,
         "has 1 FlyPoints in leftSpotEnemy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Clear();
        engine::GameObject* street = MakeObject("Docks street");
        World* broken = street->AddComponent<World>();
        broken->_camera = camera;
        broken->_width = 10;
        engine::GameObject* chunk = ChunkTemplate("Docks A", c.profile);
        auto* piece = chunk->GetComponent<TallObjectPiece>();
        // ChunkTemplate gives each raised span its platform, so for this case it has to be taken
        // away again afterwards.
        if (c.noPlatform)
            for (Domain& span : piece->boundsDomains) span.tallObject = nullptr;
        // Cuts one path from two points to one and leaves the other three whole, so the message
        // must single out leftSpotEnemy.
        if (c.pathless)
            chunk->transform()
                ->Find("Platform")
                ->GetComponent<TallObject>()
                ->leftSpotEnemy.FlyPoints.resize(1);
        broken->_enviromentTemplates = {chunk};
        Step(2);
        EXPECT_TRUE(broken->_enviroments.empty());
        const auto& lines = engine::Log::Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().text.find("_enviromentTemplates[0] (\"Docks A\")"), std::string::npos)
            << lines.front().text;
        EXPECT_NE(lines.front().text.find(c.problem), std::string::npos) << lines.front().text;
        engine::DestroyImmediate(street);
    }
}

}  // namespace
