#include "game/flow/world.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/math/random.h"
#include "game/flow/street_environment.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

// A street of three chunks and prop groups made in the test (live objects copied like templates).
class WorldTest : public save_test::SaveFixture {
protected:
    WorldTest() {
        engine::Random::InitState(7);
        world = MakeObject("World")->AddComponent<World>();
        for (int i = 0; i < 3; ++i) {
            EnvironmentPiece* chunk =
                MakeObject("chunk", world->transform())->AddComponent<EnvironmentPiece>();
            chunk->positionIndex = i;
            world->_enviroments.push_back(chunk);
        }
        templates = MakeObject("templates");
        templates->SetActive(false);
    }
    void Groups(int count) {
        for (int i = 0; i < count; ++i)
            world->groups.push_back(MakeObject("group" + std::to_string(i), templates->transform()));
    }
    EnvironmentPiece& Chunk(size_t i) { return *world->_enviroments[i]; }

    World* world = nullptr;
    engine::GameObject* templates = nullptr;
};

TEST_F(WorldTest, EveryChunkGetsAGroupOfItsOwnWhileGroupsAreFree) {
    Groups(4);
    world->SpawnTossable(false);
    std::set<int> used;
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Chunk(i).HasGroup());
        EXPECT_EQ(Chunk(i).Group()->transform()->parent(), Chunk(i).transform());
        EXPECT_EQ(Chunk(i).Group()->name(),
                  "group" + std::to_string(Chunk(i).interactiveGroupIndex) + "(Clone)");
        used.insert(Chunk(i).interactiveGroupIndex);
    }
    EXPECT_EQ(used.size(), 3u);

    // Without removal a chunk keeps its group; with removal each gets another one.
    std::vector<engine::Ref<engine::GameObject>> before;
    for (size_t i = 0; i < 3; ++i) before.push_back(Chunk(i).Group());
    world->SpawnTossable(false);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Chunk(i).Group(), before[i].get());
    world->SpawnTossable(true);
    Step();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Chunk(i).HasGroup());
        EXPECT_FALSE(before[i]) << "the old group is destroyed";
    }
}

TEST_F(WorldTest, WithTwoGroupsOrFewerNoPropsArePlaced) {
    Groups(2);
    world->SpawnTossable(true);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Chunk(i).HasGroup());
}

TEST_F(WorldTest, WhenEveryIndexIsTakenTheLastDrawIsUsedAnyway) {
    Groups(3);
    for (size_t i = 0; i < 3; ++i) Chunk(i).interactiveGroupIndex = static_cast<int>(i);
    const int k = world->GenerateInteractiveIndex(world->_enviroments);
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 2);
}

TEST_F(WorldTest, SettingTheTossablesLevelRebuildsThePropsOfTheRunningStreet) {
    using ItemID = Orvik::Data::LaboratoryItemData::ItemID;
    Groups(4);
    world->SpawnTossable(false);
    engine::GameObject* first = Chunk(0).Group();
    Inventory& inventory = StartAndSetUp();
    auto& lab = inventory.laboratoryStatus.Value();

    lab.GetItem(ItemID::HEARTS).Set_level(1);
    lab.GetItem(ItemID::WEAPONS).Set_level(2);
    EXPECT_EQ(Chunk(0).Group(), first) << "other items change only their number";
    lab.GetItem(ItemID::TOSSABLES).Set_level(lab.GetItem(ItemID::TOSSABLES).level);
    EXPECT_NE(Chunk(0).Group(), first) << "even an unchanged level places the props afresh";

    // No level runs: nothing to rebuild.
    engine::DestroyImmediate(world->gameObject());
    lab.GetItem(ItemID::TOSSABLES).Set_level(3);
    EXPECT_EQ(lab.GetItem(ItemID::TOSSABLES)._level(), 3);
}

}  // namespace
