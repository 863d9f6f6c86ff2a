/*
 * Checks how a group fills its spots with tossable props, and how a flying body's orbit is
 * computed. The group tests set the tossables level, place a group from a JSON template and read
 * its slots, where tossables and destroyedOnWave share one index per spot. Hero position, wave and
 * ground spans are then changed, and a Step lets the group react. The level must be set before the
 * group is placed, because the spot list is chosen as it wakes. The orbit tests need no scene and
 * call the trajectory directly.
 */
#include "game/combat/interactive_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "game/combat/flying_body_trajectory.h"
#include "game/data/laboratory_item_data.h"
#include "game/data/level_script.h"
#include "game/flow/booster_box.h"
#include "game/flow/spawn_character.h"
#include "game/save/inventory.h"
#include "tests/game/combat/toss_fixture.h"

namespace {

using LabItem = Orvik::Data::LaboratoryItemData::ItemID;

// A group template with the test crate at spots x = 0, 10, 20 on level 1, two spots on level 2 and
// one on level 3.
class InteractiveGroupTest : public TossFixture {
protected:
    // The ids are indexes into templates, which has one entry, so 0 is the only valid value. Each
    // level has a different number of spots, so the count alone tells which list was used.
    InteractiveGroupTest() {
        Write("templates/test_group.json", R"({"type": "GameObject", "name": "Props",
            "components": [{"type": "InteractiveGroup", "templates": ["@templates/test_crate"],
              "firstLevel": {"positions": [[0, 0, 0], [10, 0, 0], [20, 0, 0]], "ids": [0, 0, 0]},
              "secondLevel": {"positions": [[0, 0, 0], [10, 0, 0]], "ids": [0, 0]},
              "thirdLevel": {"positions": [[30, 0, 0]], "ids": [0]}}]})");
    }
    void Level(int level) {
        Inventory::Instance()->laboratoryStatus.Value().GetItem(LabItem::TOSSABLES).level = level;
    }
    // The group wakes at its place, as the street's copy does.
    InteractiveGroup* Place(float x) {
        auto* made = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/test_group"),
                                         engine::Vector3{x, 0, 0}, engine::QuaternionIdentity);
        return made->GetComponent<InteractiveGroup>();
    }
    // Counts filled slots. An empty spot keeps its slot, so the size of the vector would not show
    // how many props stand.
    static int Placed(const InteractiveGroup& group) {
        int count = 0;
        for (const auto& ref : group.tossables) count += ref ? 1 : 0;
        return count;
    }
};

TEST_F(InteractiveGroupTest, TheTossablesLevelPicksTheSpotListAndOtherLevelsPlaceNothing) {
    // Indexed by level: levels 1, 2 and 3 give 3, 2 and 1 props, while 0 and 4 lie outside the
    // lists and give none.
    const int expected[] = {0, 3, 2, 1, 0};
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        Level(level);
        InteractiveGroup* group = Place(100);
        EXPECT_EQ(Placed(*group), expected[level]);
        if (expected[level] > 0) {
            EXPECT_EQ(group->tossables[0]->transform()->parent(), group->transform());
            // The spots are local to the group at x = 100. The third level's spot is at 30, hence
            // 130; the other two lists begin at 0.
            EXPECT_FLOAT_EQ(group->tossables[0]->transform()->position().x, level == 3 ? 130 : 100);
        }
        Step();
        EXPECT_FALSE(engine::Log::Contains("InteractiveGroup_ReconstructList"));
        // The street replaces every group when the level changes.
        engine::DestroyImmediate(group->gameObject());
    }
}

TEST_F(InteractiveGroupTest, AThrownPropComesBackOnALaterWaveOnlyBeyondItsDistance) {
    Level(1);
    InteractiveGroup* group = Place(0);
    Step();
    // Kept as a raw pointer because the slot is empty after the toss, and the prop is still needed
    // for the second removal.
    TossableObject* first = group->tossables[1].get();
    runtime->CurrentWave = 2;
    first->Toss(hero, nullptr);
    EXPECT_FALSE(group->tossables[1]);
    // The toss alone made the group record the wave, which later decides whether the spot may fill
    // again.
    EXPECT_EQ(group->destroyedOnWave[1], 2);
    group->RemoveTossable(first);  // no longer held: nothing changes
    EXPECT_EQ(group->destroyedOnWave[1], 2);

    // The hero is 30 away from the spot at 10, far enough, so only the unchanged wave can keep the
    // slot empty.
    HeroAt(-20);
    Step();
    EXPECT_FALSE(group->tossables[1]) << "the same wave";
    runtime->CurrentWave = 3;
    // Now the wave has moved on and the distance decides. At exactly 7.5 the slot stays empty; at
    // 2.4 the hero is 7.6 away and the prop returns, so the comparison is strict.
    HeroAt(2.5f);  // exactly 7.5 from the spot at 10
    Step();
    EXPECT_FALSE(group->tossables[1]);
    HeroAt(2.4f);
    Step();
    ASSERT_TRUE(group->tossables[1]) << "back in its own slot";
    EXPECT_FLOAT_EQ(group->tossables[1]->transform()->position().x, 10);
    EXPECT_EQ(Placed(*group), 3);
}

// World spots are 100, 110 and 120, and only the middle one is on the raised span. Comparing the
// local value 10 with the bounds would miss the span, so the prop would be placed.
TEST_F(InteractiveGroupTest, ARefusedSpotOnRaisedGroundKeepsItsSlotAndTheStreetIsAskedInWorldX) {
    Level(1);
    // Raised from world x 105 to 115: the group's spot at local 10 stands on it.
    auto raised = std::make_shared<World::VerticalDomain>();
    raised->leftBound = 105;
    raised->height = 1;
    raised->IsGround = false;
    auto after = std::make_shared<World::VerticalDomain>();
    // A span stores only its left bound, so the next one's start is what ends the raised part at
    // 115.
    after->leftBound = 115;
    world->_verticalDomains.push_back(raised);
    world->_verticalDomains.push_back(after);
    InteractiveGroup* group = Place(100);
    ASSERT_EQ(group->tossables.size(), 3u);
    EXPECT_TRUE(group->tossables[0]);
    EXPECT_FALSE(group->tossables[1]);
    ASSERT_TRUE(group->tossables[2]);
    EXPECT_FLOAT_EQ(group->tossables[2]->transform()->position().x, 120) << "later spots keep their place";
    // A refused spot was not thrown, so it keeps -1 and no wave has to pass before it can fill.
    EXPECT_EQ(group->destroyedOnWave[1], -1);
    EXPECT_FLOAT_EQ(group->firstLevel.worldPositions[2].x, 120);

    // Once the ground is level again, the empty slot fills like any other.
    world->_verticalDomains.resize(1);
    // The hero is 60 from the spot at 110, well beyond the 7.5 a refill asks for.
    HeroAt(50);
    Step();
    ASSERT_TRUE(group->tossables[1]);
    EXPECT_FLOAT_EQ(group->tossables[1]->transform()->position().x, 110);
    EXPECT_FALSE(engine::Log::Contains("InteractiveGroup_ReconstructList"));
}

TEST_F(InteractiveGroupTest, OnAHardLevelNoPropStandsWithinTheRadiusOfTheBoosterBox) {
    ASSERT_TRUE(runtime->LevelData());
    // LevelData hands out a const pointer, so the cast is how the test switches this level to
    // hard.
    const_cast<Orvik::Data::LevelScript*>(runtime->LevelData())->IsHard = true;
    // Cleared so that the group has to make the box itself while it is being placed.
    location->boosterBox = nullptr;
    Level(1);
    auto* made = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/test_group"));
    auto* group = made->GetComponent<InteractiveGroup>();
    ASSERT_TRUE(location->boosterBox) << "the first group to ask makes the box";
    const float boxX =
        group->transform()->InverseTransformPoint(location->boosterBox->transform()->position()).x;
    // True means that a prop may stand at the spot, whatever the name suggests. The position is in
    // the group's own space, which is why the box is converted first. At a distance of exactly 15
    // the spot is still refused, and at 15.5 it is allowed, on both sides.
    EXPECT_FALSE(group->CheckIsHard({boxX + 15, 0, 0}));
    EXPECT_FALSE(group->CheckIsHard({boxX - 15, 0, 0}));
    EXPECT_TRUE(group->CheckIsHard({boxX + 15.5f, 0, 0}));
    EXPECT_TRUE(group->CheckIsHard({boxX - 15.5f, 0, 0}));
}

TEST_F(InteractiveGroupTest, BadSpotListsAreRefusedNamingTheFile) {
    const struct {
        const char* name;
        const char* list;
        const char* says;
    } cases[] = {
        {"bad_index", R"({"positions": [[0, 0, 0]], "ids": [1]})", "firstLevel.ids[0]"},
        {"bad_count", R"({"positions": [[0, 0, 0], [1, 0, 0]], "ids": [0]})", "firstLevel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("templates/") + c.name + ".json",
              std::string(R"({"type": "GameObject", "name": "G", "components": [{"type": "InteractiveGroup",
                "templates": ["@templates/test_crate"], "firstLevel": )") +
                  c.list + "}]}");
        try {
            engine::Assets::Load<engine::GameObject>(std::string("templates/") + c.name);
            ADD_FAILURE() << "loaded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(InteractiveGroupTest, TheStreetTakesAwayPropsNearRaisedGround) {
    Level(1);
    for (int i = 0; i < 3; ++i)
        world->groups.push_back(engine::Assets::Load<InteractiveGroup>("templates/test_group"));
    engine::GameObject* chunkObject = MakeObject("chunk");
    auto* chunk = chunkObject->AddComponent<EnvironmentPiece>();
    world->_enviroments.push_back(chunk);
    auto raised = std::make_shared<World::VerticalDomain>();
    // The span from 9 to 11 covers the spot at 10. The spots at 0 and 20 are each 9 away from its
    // nearer edge and keep their props.
    raised->leftBound = 9;
    raised->IsGround = false;
    auto after = std::make_shared<World::VerticalDomain>();
    after->leftBound = 11;
    world->_verticalDomains.push_back(raised);
    world->_verticalDomains.push_back(after);
    world->SpawnTossable(false);
    InteractiveGroup* group = chunk->Group();
    ASSERT_NE(group, nullptr);
    Step();
    EXPECT_TRUE(group->tossables[0]);
    EXPECT_FALSE(group->tossables[1]) << "within the remove area of the span from 9 to 11";
    EXPECT_TRUE(group->tossables[2]);
}

TEST(FlyingBodyTrajectoryTest, AnOrbitIsDrawnWithinItsRanges) {
    // A fixed seed makes the draw the same on each run, so a failure can be repeated.
    engine::Random::InitState(11);
    FlyingBodyTrajectoryRange range;
    // A range with equal ends leaves nothing to chance, so height and angle.y can be compared
    // exactly; the wider ranges are checked by their bounds.
    range.height = {2, 2};
    range.radius = {1, 3};
    range.angleX = {-10, 10};
    range.angleY = {5, 5};
    range.selfRotationSpeed = {90, 180};
    range.orbitalRotationSpeed = {30, 60};
    const FlyingBodyTrajectory orbit(range);
    EXPECT_EQ(orbit.height, 2);
    EXPECT_GE(orbit.radius, 1);
    EXPECT_LE(orbit.radius, 3);
    EXPECT_GE(orbit.angle.x, -10);
    EXPECT_LE(orbit.angle.x, 10);
    EXPECT_EQ(orbit.angle.y, 5);
    EXPECT_GE(orbit.selfRotationSpeed, 90);
    EXPECT_LE(orbit.orbitalSpeed, 60);
    EXPECT_GE(orbit.orbitalSpeed, 30);
}

TEST(FlyingBodyTrajectoryTest, TheDistanceNeverExceedsTheRadiusAndGrowsByAtMostDelta) {
    FlyingBodyTrajectory orbit;
    orbit.radius = 2;
    orbit.orbitalSpeed = 90;
    const engine::Vector3 center{0, 0, 0};
    // Measures in the ground plane only, because the height changes separately as the body rises.
    const auto flat = [&](engine::Vector3 p) { return std::hypot(p.x - center.x, p.z - center.z); };
    EXPECT_NEAR(flat(orbit.GetTrajectory({5, 0, 0}, center, 0.1f, 0.1f)), 2, 1e-4f) << "pulled in at once";
    // From 0.5 the distance may grow by 0.1, to 0.6, although the radius is 2. Moving inward has
    // no such limit: the case above goes from 5 to 2 in one call.
    EXPECT_NEAR(flat(orbit.GetTrajectory({0.5f, 0, 0}, center, 0.1f, 0.1f)), 0.6f, 1e-4f);
}

TEST(FlyingBodyTrajectoryTest, RisingOverOneSecondReachesTheOrbitHeight) {
    FlyingBodyTrajectory orbit;
    orbit.radius = 1;
    orbit.height = 3;
    const engine::Vector3 center{0, 1, 0};
    engine::Vector3 p{1, 1, 0};
    const float dt = 1.0f / 60;
    // The last argument is the share of the rise made in this frame, here dt over one second.
    // Thirty frames give one half: 1 + 3 * 0.5 = 2.5.
    for (int i = 0; i < 30; ++i) p = orbit.GetTrajectory(p, center, dt, dt / 1.0f);
    EXPECT_NEAR(p.y, 2.5f, 1e-3f) << "half way after half the rising time";
    // Seventy frames in all, ten more than the rise needs, so a height that was not capped would
    // go past 1 + 3 = 4.
    for (int i = 0; i < 40; ++i) p = orbit.GetTrajectory(p, center, dt, dt / 1.0f);
    EXPECT_NEAR(p.y, 4, 1e-4f) << "held at the orbit height once there";
}

}  // namespace
