/*
 * Launches the game from its menu and compares the camera's pose with fixed numbers, once on an
 * untouched save and once with the firstTutorial stage set. Both tests load the menu, take two
 * steps and then read the spawn point and the camera from static state, so a change to the save
 * has to come before LoadMenu. The first test also measures the street and the screen's edges
 * against the same spawn x.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "game/flow/eye.h"
#include "game/flow/spawn_character.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::RuntimeFlow::ScreenSpaceAnchor;
using Orvik::RuntimeFlow::SpawnCharacter;

// The game scene as shipped: its rig values, the first location's street and the launch.
class StreetLaunchTest : public LevelGraphFixture {
protected:
    // One distance covers all three axes with a single tolerance, so the message prints the
    // position to show which axis is off.
    static void Near(const engine::Vector3& got, const engine::Vector3& want) {
        EXPECT_NEAR(engine::Distance(got, want), 0, 1e-4f) << got.x << ", " << got.y << ", " << got.z;
    }
};

TEST_F(StreetLaunchTest, TheLaunchPutsTheCameraBehindTheSpawnPointAndTheStreetAroundIt) {
    Runtime* runtime = LoadMenu();
    Step(2);
    const float x = SpawnCharacter::nextSpawnPoint();
    EXPECT_EQ(x, 5);
    Eye* eye = Eye::Instance();
    Near(eye->Camera()->transform()->position(), {x, 3.3f, -9});  // the follow pose of (x, 0, 1)
    // A quaternion and its negation are the same rotation, so it is the absolute dot product that
    // has to be 1.
    EXPECT_NEAR(std::abs(glm::dot(eye->Camera()->transform()->rotation(), engine::Euler(10, 0, 0))), 1,
                1e-5f);

    World* world = runtime->CurrentLocation()->World();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->_enviroments.size(), 3u);
    // Asserted, not expected, because the next line dereferences the span.
    ASSERT_TRUE(world->GetVerticalDomain(x));
    EXPECT_TRUE(world->GetVerticalDomain(x)->IsGround);

    // The screen's edges meet the walking line on either side of the spawn point.
    auto& space = runtime->CurrentLocation()->Space();
    const engine::Vector3 left = space.FromSpace({0, 0}, ScreenSpaceAnchor::Left, eye->Camera());
    const engine::Vector3 right = space.FromSpace({0, 0}, ScreenSpaceAnchor::Right, eye->Camera());
    // With x = 5 the left edge has to fall between -5 and 4, and the right edge between 6 and 15.
    EXPECT_LT(left.x, x - 1);
    EXPECT_GT(left.x, x - 10);
    EXPECT_GT(right.x, x + 1);
    EXPECT_LT(right.x, x + 10);
    EXPECT_NEAR(left.z, 1, 1e-3f);
}

TEST_F(StreetLaunchTest, AfterTheFirstTutorialTheLaunchPutsTheCameraOnTheLobbyPose) {
    Inventory& inventory = *Inventory::Instance();
    inventory.ftueStages.Value().firstTutorial = true;
    inventory.ftueStages.Save();
    LoadMenu();
    Step(2);
    const float x = SpawnCharacter::nextSpawnPoint();
    Eye* eye = Eye::Instance();
    // Compared with the follow pose, this one is lower (3 against 3.3), further back (-10 against
    // -9) and pitched more steeply (12 degrees against 10).
    Near(eye->Camera()->transform()->position(), {x, 3, -10});
    EXPECT_NEAR(std::abs(glm::dot(eye->Camera()->transform()->rotation(), engine::Euler(12, 0, 0))), 1,
                1e-5f);
}

}  // namespace
