/*
 * Checks the jump between street and platform: which taps start one, when control comes back, and
 * which enemy it knocks. The fixture builds its world by hand, one ground span and two platforms,
 * and the tests ask CheckVerticalGameplay whether a tap is a jump, then start it with Process.
 * Step carries the flight on by itself, so the hero still lands after Process has reported the
 * end. Place has to come before AddEnemy, which takes an enemy's side from where the hero stands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/combat/character.h"
#include "game/combat/punch_attack.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/enemies/tall_object.h"
#include "game/flow/location.h"
#include "game/flow/street_environment.h"
#include "game/flow/tall_object_chunk.h"
#include "game/flow/world.h"
#include "tests/game/core/game_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using engine::Vector2Int;

const Vector2Int kRight{1, 0};
const Vector2Int kLeft{-1, 0};

// Counts the knocks it is dealt and runs their damage, as the least enemy side does.
class KnockedAI : public AI {
public:
    void CancelFly(PunchAttack& punch, const std::function<void()>& damage) override {
        ++outOfJump;
        // The count is taken first and the knock is then handed on, because the last test also
        // expects the knocked enemy to have lost health.
        AI::CancelFly(punch, damage);
    }
    void CancelFlyToTallObject(PunchAttack& punch, const std::function<void()>& damage) override {
        ++waiting;
        AI::CancelFlyToTallObject(punch, damage);
    }
    int outOfJump = 0;
    int waiting = 0;
};

// A street at height 0 with one chunk carrying a platform at x = 10. Its hero paths run from
// x 5 to 7 on the left and from 15 to 13 on the right, so the left band is (4, 8) and the right
// one (12, 16). A second platform at x = 30 has no left hero path.
class JumpTest : public GameFixture {
protected:
    JumpTest() {
        // A fixed seed makes the random draws the same in each run.
        engine::Random::InitState(9);
        location = std::make_shared<Location>();
        engine::GameObject* street = MakeObject("street");
        street->SetActive(false);
        street->AddComponent<World>();
        // The tests work on the world that CreateWorld returns, not on the component just added to
        // the street.
        world = location->CreateWorld(street);
        ground = std::make_shared<World::VerticalDomain>();
        ground->leftBound = World::kLowestBound;
        // The list and the ground member share one span, so layers that AddEnemy pushes onto
        // ground are seen by the world too.
        world->_verticalDomains = {ground};
        tall = AddPlatform(10, true);
        AddPlatform(30, false);

        hero = MakeObject("hero")->AddComponent<Character>();
        hero->Setup(location.get());
        punch.SetName("jab");
        punch.attackID = Orvik::Data::DamageData::ItemID::PUNCH_0;
        punch.SetCharacter(hero);
    }

    TallObject* AddPlatform(float x, bool withLeftPath) {
        engine::GameObject* platform = MakeObject("platform");
        platform->transform()->SetPosition({x, 0, 0});
        auto* made = platform->AddComponent<TallObject>();
        // Points are offsets from the platform. At x = 10 this path runs from (5, 0) over (6, 2.5)
        // to (7, 2), so its end matches the raised height of 2 set below.
        if (withLeftPath) made->leftSpotHero.FlyPoints = {{-5, 0, 0}, {-4, 2.5f, 0}, {-3, 2, 0}};
        made->rightSpotHero.FlyPoints = {{5, 0, 0}, {4, 2.5f, 0}, {3, 2, 0}};
        engine::GameObject* chunk = MakeObject("chunk");
        chunk->SetActive(false);
        auto* piece = chunk->AddComponent<TallObjectPiece>();
        World::VerticalDomain raised;
        raised.height = 2;
        raised.tallObject = made;
        piece->boundsDomains.push_back(raised);
        auto* environment = chunk->AddComponent<EnvironmentPiece>();
        chunk->SetActive(true);
        // Written after activation, so this value stands whatever the components do when they are
        // switched on.
        environment->TallObjectPiece = piece;
        world->_enviroments.emplace_back(environment);
        return made;
    }

    // A live enemy with a knock-counting behaviour in the hero's layer on its side of the ground.
    Enemy* AddEnemy(float x) {
        engine::GameObject* body = MakeObject("thug");
        body->transform()->SetPosition({x, 0, 0});
        auto* enemy = body->AddComponent<Enemy>();
        body->AddComponent<KnockedAI>();
        enemy->_health.Change(1000);
        // The fill comes after the change, so the enemy starts at the full 1000 that the tests
        // compare with.
        enemy->_health.SetToMaximum();
        enemy->isAllowAttack = true;
        // With the hero at 5, an enemy at 6.5 gets side 1 and looks along -1, towards him. An
        // enemy at the hero's own x counts as right.
        const int side = x < hero->Position().x ? -1 : 1;
        enemy->_direction = {static_cast<float>(-side), 0, 0};
        // A new layer is made for each enemy, even when that side already has one, so two enemies
        // on the right stand in two layers.
        auto layer = std::make_shared<Character::Layer>();
        layer->direction = side;
        layer->enemies.emplace_back(enemy);
        ground->_layers.push_back(layer);
        location->Enemies().emplace_back(enemy);
        return enemy;
    }

    void Place(float x, bool onGround) {
        // The 2 is the height at which the hero paths end on the platform. Position and OnGround
        // are set together so that they cannot disagree.
        hero->transform()->SetPosition({x, onGround ? 0.0f : 2.0f, 0});
        hero->OnGround = onGround;
    }

    std::shared_ptr<Location> location;
    World* world = nullptr;
    std::shared_ptr<World::VerticalDomain> ground;
    TallObject* tall = nullptr;
    Character* hero = nullptr;
    PunchAttack punch;
};

TEST_F(JumpTest, ATapStartsAJumpOnlyFromInsideABandTowardsTheRightSide) {
    struct Case {
        const char* what;
        float x;
        bool onGround;
        Vector2Int direction;
        AttackState state;  // Unidentified: no jump
        Spot* spot;
    };
    // The bands are open intervals: 4 is the edge of (4, 8) and is refused. 7.5 lies inside, but a
    // step to the right would pass 8. The same x = 13 gives a jump or none depending on the tap,
    // since from the platform only a tap away from its centre at 10 leads down.
    const Case cases[] = {
        {"ground, left band, towards", 5, true, kRight, AttackState::FlyUp, &tall->leftSpotHero},
        {"ground, right band, towards", 15, true, kLeft, AttackState::FlyUp, &tall->rightSpotHero},
        {"ground, on the band's edge", 4, true, kRight, AttackState::Unidentified, nullptr},
        {"ground, one step would leave the band", 7.5f, true, kRight, AttackState::Unidentified, nullptr},
        {"ground, away from the platform", 5, true, kLeft, AttackState::Unidentified, nullptr},
        {"ground, out of every band", 1, true, kRight, AttackState::Unidentified, nullptr},
        {"platform, away from the centre", 13, false, kRight, AttackState::FlyDown, &tall->rightSpotHero},
        {"platform, towards the centre", 13, false, kLeft, AttackState::Unidentified, nullptr},
        {"ground, the platform's hero path not set", 29.5f, true, kRight, AttackState::Unidentified, nullptr},
    };
    for (const Case& c : cases) {
        // Clears the state a successful jump left behind; otherwise the next refused case would
        // not read Unidentified.
        punch.Prepare();
        Place(c.x, c.onGround);
        const bool jumped = punch.CheckVerticalGameplay(c.direction, *hero, *location);
        EXPECT_EQ(jumped, c.state != AttackState::Unidentified) << c.what;
        EXPECT_EQ(punch.State(), c.state) << c.what;
        // After a refusal the spot and the look direction are left unchecked, so the nullptr in
        // those rows is only a filler.
        if (jumped) {
            EXPECT_EQ(punch.activeSpot, c.spot) << c.what;
            EXPECT_EQ(hero->DirectionLook(), c.direction) << c.what;
        }
    }
}

TEST_F(JumpTest, AnEnemyWaitingOnTheTappedSideIsPunchedInstead) {
    Place(5, true);
    // From x = 5 the same tap starts a jump when nobody is there, so this enemy alone makes the
    // difference.
    AddEnemy(6.5f);
    EXPECT_FALSE(punch.CheckVerticalGameplay(kRight, *hero, *location));
    EXPECT_EQ(punch.State(), AttackState::Unidentified);
}

TEST_F(JumpTest, ControlReturnsAtThreeQuartersWhileTheFlightGoesOnInGodMode) {
    Place(5, true);
    ASSERT_TRUE(punch.CheckVerticalGameplay(kRight, *hero, *location));
    float elapsed = 0;
    // The first Process call launches the hero: he has left the ground and is in god mode before a
    // single frame has passed.
    AttackResult result = punch.Process(kRight, *hero, *location);
    EXPECT_FALSE(hero->OnGround);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->hpBarForceFollowStop);
    // The limit of 3 seconds ends the loop if the punch never finishes, and the assertion after it
    // then fails instead of the test hanging.
    while (result == AttackResult::AttackProcess && elapsed < 3) {
        Step();
        elapsed += engine::Time::deltaTime();
        result = punch.Process(kRight, *hero, *location);
    }
    ASSERT_EQ(result, AttackResult::AttackDone);
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(elapsed, 0.75f, 0.05f);
    EXPECT_EQ(punch.State(), AttackState::Unidentified);
    EXPECT_TRUE(hero->IsGod());  // still in the air
    EXPECT_LT(hero->Position().x, 7 - 0.05f);

    // Half a second of frames without Process: the remaining quarter of the flight has to finish
    // without it.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FALSE(hero->IsGod());
    EXPECT_NEAR(hero->Position().x, 7, 1e-3f);
    EXPECT_NEAR(hero->Position().y, 2, 1e-3f);

    // And off again, the path the other way round.
    Place(13, false);
    ASSERT_TRUE(punch.CheckVerticalGameplay(kRight, *hero, *location));
    punch.Process(kRight, *hero, *location);
    EXPECT_TRUE(hero->OnGround);
    // 90 frames are 1.5 s, enough for the whole way from 13 back to 15 and down to height 0.
    for (int i = 0; i < 90; ++i) Step();
    EXPECT_NEAR(hero->Position().x, 15, 1e-3f);
    EXPECT_NEAR(hero->Position().y, 0, 1e-3f);
}

TEST_F(JumpTest, OneJumpKnocksOneEnemyWaitingInItsPath) {
    Place(5, true);
    ASSERT_TRUE(punch.CheckVerticalGameplay(kRight, *hero, *location));
    punch.Process(kRight, *hero, *location);
    // Added only after the launch, because an enemy waiting there at the tap would have been
    // punched instead of jumped at.
    Enemy* first = AddEnemy(8);
    Step();
    Enemy* second = AddEnemy(9);
    // With the step above this is more than the one-second flight, so the second enemy stands in
    // the path for nearly all of it and must still stay untouched.
    for (int i = 0; i < 70; ++i) Step();
    // The cast relies on AddEnemy having put a KnockedAI on each enemy.
    auto* knockedFirst = static_cast<KnockedAI*>(first->AI());
    auto* knockedSecond = static_cast<KnockedAI*>(second->AI());
    EXPECT_EQ(knockedFirst->waiting, 1);
    // Both counters are added up so that a knock of either kind would show.
    EXPECT_EQ(knockedSecond->waiting + knockedSecond->outOfJump, 0);
    EXPECT_EQ(knockedFirst->activeTall.get(), tall);
    EXPECT_EQ(knockedFirst->activeSpot, &tall->leftSpotEnemy);
    EXPECT_LT(first->Health().CurrentValue(), 1000);
    EXPECT_FLOAT_EQ(second->Health().CurrentValue(), 1000);
}

}  // namespace
