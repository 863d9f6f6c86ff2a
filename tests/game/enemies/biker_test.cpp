/*
 * Checks the biker from its ride in to the explosion that ends it: it rides past the hero in a
 * depth lane, waits once out of view, follows the hero with a warning marker, locks it, then runs
 * at it and blows up. In terms of states that is Move, Wait, Charge, Attack and Landing. Some
 * tests ride through these states frame by frame, while others use LockOnHero to begin just before
 * the run. The template tests at the end check which parts the loader insists on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "game/enemies/biker_ai.h"
#include "game/flow/eye.h"
#include "tests/game/enemies/melee_fixture.h"
#include "tests/game/enemies/template_fixture.h"

namespace {

using Orvik::RuntimeFlow::BikerAI;
using State = Orvik::RuntimeFlow::AI::State;

class BikerTest : public MeleeFixture {
protected:
    // Overwrites the fixture's biker, so a test with several must keep its own pointers.
    BikerAI* Biker(float x) {
        biker = MakeKind(ItemID::Biker, x);
        return biker->GetComponent<BikerAI>();
    }
    static bool InView(engine::Vector3 at) {
        engine::Camera* camera = Eye::Instance()->Camera();
        const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
        // The test is on a box, not a point, so a biker whose centre has left the screen still
        // counts as in view while its box touches the frustum.
        return engine::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(at, {1, 1, 1}));
    }
    // Straight to the locked marker over the hero, the run due next frame.
    void LockOnHero(BikerAI* ai) {
        ai->SetTarget(hero);
        // Detached, so that the marker stays where it is put instead of moving with the biker.
        ai->warning->SetParent(nullptr, true);
        ai->warning->SetPosition(hero->Position());
        ai->warning->gameObject()->SetActive(true);
        ai->_state = State::Attack;
        // Well past the attack delay, so the next frame goes straight from Attack to Landing.
        ai->_timer = 10;
    }

    Enemy* biker = nullptr;
};

TEST_F(BikerTest, BikersTakeTheLanesInTurnAndRideAtTheirSpawnDepthPlusTheLaneWhateverTheirHealth) {
    // The lane counter is shared by all bikers, so the expected lanes hold only if it starts from
    // zero here.
    ASSERT_EQ(BikerAI::offsetValue, 0);
    // Three lanes taken in turn, so the fourth biker is back in the first.
    const float lanes[] = {0, 1, -1, 0};
    std::vector<BikerAI*> ais;
    for (float lane : lanes) {
        ais.push_back(Biker(8));
        EXPECT_EQ(ais.back()->currentUnitOffset.z, lane);
    }
    // The second biker has lane 1, and with a spawn depth of 1 it must ride at z = 2.
    BikerAI* ai = ais[1];
    Enemy* enemy = ai->Enemy();
    // Health is changed here and again by the damage below, so a depth worked out from it would
    // show up as a shift in z.
    enemy->Health().Change(220);
    StepUntil([&] { return ai->AIState() == State::Move; }, 5);
    Step(3);
    EXPECT_FLOAT_EQ(enemy->Position().z, 1 + 1) << "the spawn's depth, not its health";
    EXPECT_FLOAT_EQ(enemy->Position().y, ai->yOffset);
    enemy->AddDamage(10, hero, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    Step(2);
    EXPECT_FLOAT_EQ(enemy->Position().z, 2);
    EXPECT_EQ(enemy->EnemyLayer(), nullptr) << "never in a queue";
}

TEST_F(BikerTest, ItRidesOnWhileTheBoxTouchesTheViewAndWaitsFromTheFirstFrameWhollyOutside) {
    BikerAI* ai = Biker(3);
    biker->Speed().Change(2);  // slow enough to be seen past the hero
    ai->accelStartTime = 100;  // no wheelie: the box tested is where the biker ends the frame
    EXPECT_EQ(ai->currentUnitOffset.z, 0);
    bool wasInView = false;
    int frames = 0;
    for (; frames < 600 && ai->AIState() != State::Wait; ++frames) {
        Step();
        const bool inView = InView(biker->Position());
        // The opening stretch of the ride is left out of the check. From then on each frame that
        // ends in Move must end in view.
        if (ai->AIState() == State::Move && frames > 70) {
            EXPECT_TRUE(inView) << "still riding at frame " << frames;
            wasInView = wasInView || inView;
        }
        // Checked on the same frame as the change: waiting while the box still touches the view
        // would be too early.
        if (ai->AIState() == State::Wait) {
            EXPECT_FALSE(inView);
        }
    }
    ASSERT_EQ(ai->AIState(), State::Wait);
    // Proves that the in-view check above ran at least once, since the loop could otherwise end
    // without testing anything.
    EXPECT_TRUE(wasInView);
    EXPECT_LT(biker->Position().x, 0) << "past the hero";
    EXPECT_GE(Played("biker"), 1);
    for (const auto& caster : ai->shadowCasters)
        EXPECT_EQ(caster->shadowCastingMode(), engine::ShadowCastingMode::Off);
}

TEST_F(BikerTest, TheMarkerFollowsTheHeroForTheFirstDelayThenHoldsForTheAttackDelay) {
    BikerAI* ai = Biker(3);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 600));
    EXPECT_TRUE(ai->warning->gameObject()->activeSelf());
    EXPECT_FALSE(ai->warningNotification->gameObject()->activeSelf());
    float x = 0;
    float following = 0;
    while (ai->AIState() == State::Charge && following < 5) {
        // The hero moves before each step, so a marker that lagged one frame behind would be 0.01
        // off and fail.
        x += 0.01f;
        hero->transform()->SetPosition({x, 0, 1});
        Step();
        following += biker->DeltaTime();
        // The step that ends the delay also changes the state, so the marker is compared only if
        // the charge is still on.
        if (ai->AIState() == State::Charge) {
            EXPECT_FLOAT_EQ(ai->warning->position().x, x);
        }
    }
    // Time is counted in whole frames, so a frame and a half of slack is allowed.
    EXPECT_NEAR(following, biker->FirstDelayAttack().Value(), 1.5f / 60);
    ASSERT_EQ(ai->AIState(), State::Attack);
    EXPECT_TRUE(ai->warningNotification->gameObject()->activeSelf());
    EXPECT_TRUE(ai->warnings[0]->IsPlaying()) << "it flashes once locked";
    const float locked = ai->warning->position().x;
    float holding = 0;
    while (ai->AIState() == State::Attack && holding < 5) {
        // The hero keeps walking, which is what shows that the marker is locked and no longer
        // follows him.
        x += 0.01f;
        hero->transform()->SetPosition({x, 0, 1});
        Step();
        holding += biker->DeltaTime();
        EXPECT_FLOAT_EQ(ai->warning->position().x, locked);
    }
    EXPECT_NEAR(holding, biker->DelayAttack().Value(), 1.5f / 60);
    EXPECT_EQ(ai->AIState(), State::Landing);
    EXPECT_TRUE(HasRange(biker));
}

TEST_F(BikerTest, TwoBikersRunningAtOnceEachTakeTheirOwnRunLength) {
    BikerAI* first = Biker(6);
    Enemy* firstEnemy = biker;
    BikerAI* second = Biker(-6);
    Enemy* secondEnemy = biker;
    LockOnHero(first);
    int frame = 0, firstStart = -1, secondStart = -1, firstEnd = -1, secondEnd = -1;
    for (; frame < 300 && (firstEnd < 0 || secondEnd < 0); ++frame) {
        // Ten frames later than the first. A run of 0.8 is 48 frames, so the two overlap for about
        // 38, and a run clock shared between bikers would cut one of them short.
        if (frame == 10) LockOnHero(second);
        Step();
        // Start and end are noted only once, on the first frame that shows them.
        if (firstStart < 0 && first->AIState() == State::Landing) firstStart = frame;
        if (secondStart < 0 && second->AIState() == State::Landing) secondStart = frame;
        if (firstEnd < 0 && firstEnemy->IsDead()) firstEnd = frame;
        if (secondEnd < 0 && secondEnemy->IsDead()) secondEnd = frame;
    }
    const float run = firstEnemy->SpeedAttack().Value();
    EXPECT_FLOAT_EQ(run, 0.8f);
    EXPECT_NEAR((firstEnd - firstStart) / 60.0f, run, 1.5f / 60);
    EXPECT_NEAR((secondEnd - secondStart) / 60.0f, run, 1.5f / 60);
    EXPECT_EQ(Played("biker_suicide"), 2);
}

TEST_F(BikerTest, TheExplosionKillsTheBikerAndHurtsOnlyAHeroStillWithinReach) {
    const float reach = 1;  // distanceAttack
    struct Case {
        const char* name;
        float beyond;  // of the reach, from the bodies' distance at the run's end
        bool hurt;
    };
    // "beyond" shifts the hero from the exact edge of the reach: 0.01 short of it he is hurt, 0.01
    // past it he is not. The -10 makes the wanted distance negative, which is clamped to 0 and
    // puts him right on the marker.
    const Case cases[] = {
        {"on the marker", -10, true}, {"just inside", -0.01f, true}, {"at the reach", 0.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->transform()->SetPosition({0, 0, 1});
        BikerAI* ai = Biker(6);
        LockOnHero(ai);
        Step();
        ASSERT_EQ(ai->AIState(), State::Landing);
        // The run ends explosionYOffset above the marker; the bodies' distance leaves out both radii.
        const float radii = hero->Radius() + biker->Radius();
        const float want = std::max(0.0f, reach + c.beyond + radii);
        // The wanted distance is a slanted line, as the run ends above the marker, so the part
        // along x comes from Pythagoras. With a wanted distance of 1.5 and an offset of 0.9, dx is
        // 1.2. When the height alone already covers the distance, dx stays 0 and the root never
        // sees a negative number.
        const float dx = want > ai->explosionYOffset
                             ? std::sqrt(want * want - ai->explosionYOffset * ai->explosionYOffset)
                             : 0;
        // Moved after the run has begun, so the biker still goes to the marker's spot and not to
        // the hero.
        hero->transform()->SetPosition({dx, 0, 1});
        const float before = HeroHealth();
        // Taken while the biker lives; the reference reads as false once the marker is destroyed.
        const engine::Ref<engine::GameObject> marker(ai->warning->gameObject());
        ASSERT_TRUE(StepUntil([&] { return biker->IsDead(); }, 120));
        EXPECT_EQ(HeroHealth() < before, c.hurt);
        for (const auto& part : ai->bikeParts) EXPECT_FALSE(part->enabled());
        EXPECT_FALSE(HasRange(biker));
        EXPECT_EQ(Playing("BikeExplosion"), 1);
        Step();
        EXPECT_FALSE(marker) << "the marker goes with it";
        engine::Destroy(biker->gameObject());
        // Each case expects exactly one explosion playing, so the last one gets a second before
        // the next begins.
        Step(60);
    }
}

class BikerTemplateTest : public TemplateFixture {};

TEST_F(BikerTemplateTest, ABikerWithoutMarkerHeadAnimatorOrLanesIsRefusedNamingIt) {
    const std::string warning = R"("warning": "#:Transform")";
    const std::string head = R"("head": "#:Transform")";
    const std::string animator = R"("bodyAnimator": "#:Animator")";
    struct Case {
        std::string fields, error;
    };
    // The first three cases each leave out one required part. The last has all three but an empty
    // lane list.
    const Case cases[] = {
        {head + ", " + animator, "gives its BikerAI no warning marker (warning)"},
        {warning + ", " + animator, "gives its BikerAI no head to turn (head)"},
        {warning + ", " + head, "gives its BikerAI no rider's animator (bodyAnimator)"},
        {warning + ", " + head + ", " + animator + R"(, "offsetQueue": [])",
         "gives its BikerAI no depth lanes (offsetQueue)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string what = RefusalOf(R"({"type": "BikerAI", )" + c.fields + "}");
        EXPECT_NE(what.find("the template \"Broken\" of Fighter " + c.error), std::string::npos) << what;
    }
    // Loads without naming offsetQueue at all, so only a list given as empty is refused.
    EXPECT_EQ(RefusalOf(R"({"type": "BikerAI", )" + warning + ", " + head + ", " + animator + "}"), "loaded");
}

}  // namespace
