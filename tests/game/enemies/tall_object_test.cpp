#include "game/enemies/tall_object.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "game/enemies/ai.h"
#include "tests/game/enemies/platform_fixture.h"

namespace {

using Orvik::RuntimeFlow::Character;

class TallObjectTest : public PlatformFixture {};

TEST_F(TallObjectTest, ASpotLooksItsSpansUpOnItsFirstFrameAndAssignsAnEndFromTheNextPastTwoRadii) {
    MakeHero(30);
    // Radius 0.5: the left path's ground end at 6.5 is passed by two radii at exactly x = 7.5.
    Enemy* exact = EnemyAt(7.5f, 0.5f, 0);
    Step();
    Spot& spot = platform->leftSpotEnemy;
    EXPECT_EQ(spot.fromDomain, left);
    EXPECT_EQ(spot.toDomain, top);
    EXPECT_EQ(platform->rightSpotEnemy.fromDomain, top);
    EXPECT_EQ(platform->rightSpotEnemy.toDomain, right);
    EXPECT_FALSE(spot.groundSpotEnemy) << "nothing is assigned on the first frame";

    Step();
    EXPECT_FALSE(spot.groundSpotEnemy) << "exactly two radii past is not yet past";
    exact->transform()->SetPosition({7.51f, 0, 1});
    Step();
    EXPECT_EQ(spot.groundSpotEnemy.get(), exact);
    EXPECT_EQ(exact->AI()->activeSpot, &spot);
    EXPECT_EQ(exact->AI()->activeTall.get(), platform);
}

TEST_F(TallObjectTest, EachEndTakesTheQueueMemberThatComesToItsOwnPoint) {
    MakeHero(30);
    // Hero right of the platform: every enemy here stands left of it, in queues of direction −1,
    // whose last member is checked at a from end and first member at a to end.
    struct Case {
        const char* what;
        float x;
        Spot* spot;
        bool ground;  // the end it should take
    };
    const Case cases[] = {
        {"left spot, ground end, from the left", 7.4f, &platform->leftSpotEnemy, true},
        {"left spot, top end, from the right", 8.1f, &platform->leftSpotEnemy, false},
        {"right spot, top end, from the left", 11.9f, &platform->rightSpotEnemy, false},
        {"right spot, ground end, from the right", 12.6f, &platform->rightSpotEnemy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy* enemy = EnemyAt(c.x);
        Step(2);
        EXPECT_EQ((c.ground ? c.spot->groundSpotEnemy : c.spot->upperSpotEnemy).get(), enemy);
        EXPECT_EQ(enemy->AI()->activeSpot, c.spot);
        engine::DestroyImmediate(enemy->gameObject());
    }
}

TEST_F(TallObjectTest, OnceAQueueGaveTheEndItsHolderTheLaterQueuesAreNotLookedAt) {
    MakeHero(-30);  // enemies right of the hero: queues of direction +1, front member checked
    Enemy* first = EnemyAt(7.4f, 0.4f, 0);
    Enemy* second = EnemyAt(7.6f, 0.4f, 1);
    ASSERT_EQ(left->_layers.size(), 2u);
    Step(2);
    EXPECT_EQ(platform->leftSpotEnemy.groundSpotEnemy.get(), first);
    EXPECT_EQ(second->AI()->activeSpot, nullptr);
    EXPECT_FALSE(second->AI()->activeTall);
}

TEST_F(TallObjectTest, AQueueWhoseCheckedMemberWasDestroyedGivesNoOne) {
    MakeHero(30);
    // Direction −1: the last member, the one farthest from the hero, is checked.
    Enemy* farther = EnemyAt(7.4f);
    Enemy* nearer = EnemyAt(7.9f);
    ASSERT_EQ(QueueXs(nearer), (std::vector<float>{7.9f, 7.4f}));
    engine::DestroyImmediate(farther->gameObject());
    Step(3);
    EXPECT_FALSE(platform->leftSpotEnemy.groundSpotEnemy);
    EXPECT_EQ(nearer->AI()->activeSpot, nullptr);
}

TEST_F(TallObjectTest, AnInactivePlatformAssignsNothingAndPlacedAgainLooksItsSpansUpAnew) {
    MakeHero(30);
    platform->gameObject()->SetActive(false);
    EnemyAt(7.4f);
    Step(3);
    EXPECT_FALSE(platform->leftSpotEnemy.fromDomain);
    EXPECT_FALSE(platform->leftSpotEnemy.groundSpotEnemy);
    EXPECT_FLOAT_EQ(platform->leftEnemyGroundBound(), 6.5f);
    EXPECT_FLOAT_EQ(platform->rightEnemyTallBound(), 11);
    EXPECT_FLOAT_EQ(platform->leftHeroGroundBound(), 5.25f);
    EXPECT_FLOAT_EQ(platform->rightHeroGroundBound(), 14.75f);

    platform->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(platform->leftSpotEnemy.fromDomain, left);
    // Back to the pool and out again 20 further on, where other spans lie.
    platform->gameObject()->SetActive(false);
    platform->transform()->SetPosition({30, 0, 1});
    auto far = std::make_shared<World::VerticalDomain>();
    far->leftBound = 20;
    world->_verticalDomains.push_back(far);
    platform->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(platform->leftSpotEnemy.fromDomain, far);
}

}  // namespace
