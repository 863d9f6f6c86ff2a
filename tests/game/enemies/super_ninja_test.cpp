/*
 * Follows an enemy that waits, dashes through a series of strikes, rests, vanishes and reappears
 * on the hero's other side. The tests step the game until the AI reaches a state, then check what
 * goes with it: the telegraph on the ground, the range reserved for the dash, the place in a
 * queue, the visible body and the log. The fixture keeps the latest ninja in one pointer, so the
 * helper that looks for its body needs Ninja() to have run first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/affector_acid.h"
#include "game/combat/affector_fire.h"
#include "game/combat/affector_stun.h"
#include "game/enemies/super_ninja_ai.h"
#include "tests/game/enemies/melee_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::SuperNinjaAI;
using State = AI::State;

class SuperNinjaTest : public MeleeFixture {
protected:
    SuperNinjaTest() { ShippedHeroReach(); }
    SuperNinjaAI* Ninja(float x) {
        ninja = MakeKind(ItemID::SuperNinja, x);
        return ninja->GetComponent<SuperNinjaAI>();
    }
    // Frames spent in a state from the frame it is entered.
    int FramesIn(SuperNinjaAI* ai, State state) {
        // If the state is already current, counting starts at once, so a second call for the same
        // state relies on the first having returned after it was left.
        EXPECT_TRUE(StepUntil([&] { return ai->AIState() == state; }, 600));
        int frames = 0;
        while (ai->AIState() == state && frames < 600) {
            // The step that leaves the state is counted too, so a pause of one second at 60 frames
            // a second gives about 61.
            Step();
            ++frames;
        }
        return frames;
    }
    bool TelegraphShown(SuperNinjaAI* ai) { return ai->aim->Particle()->gameObject()->activeSelf(); }
    bool BodyShown() {
        // Reports false as well when no part bears that name, so a test that expects a hidden body
        // also checks later that it shows again.
        for (auto* part : ninja->Ragdoll()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (part->gameObject()->name() == "BodyMesh") return part->enabled();
        return false;
    }
    Enemy* ninja = nullptr;
};

TEST_F(SuperNinjaTest, TheFirstPauseIsTheFirstAttackDelayAndEveryLaterOneTheAttackDelay) {
    SuperNinjaAI* ai = Ninja(3);
    // Both delays are set before the first step, so the opening pause already uses them. 0.25
    // seconds is 15 frames plus the leaving one, which gives 16.
    ai->firstAttackDelay = 0.25f;
    ai->attackDelay = 1;
    EXPECT_NEAR(FramesIn(ai, State::Charge), 16, 2);
    // This call first waits through the attack and the change of sides until Charge comes round
    // again.
    EXPECT_NEAR(FramesIn(ai, State::Charge), 61, 2);
}

TEST_F(SuperNinjaTest, TheDashForbidsTossesOnItsFacingSideBehindAGroundStrip) {
    struct Case {
        float x;
        float from;  // the range, from the ninja's x
        float to;
    };
    // At x 3 the ninja faces left and the range runs from 3 before it up to its own x; at x -3 it
    // faces right and the range runs the other way.
    for (Case c : {Case{3, -3, 0}, Case{-3, 0, 3}}) {
        SCOPED_TRACE(c.x);
        SuperNinjaAI* ai = Ninja(c.x);
        EXPECT_FLOAT_EQ(ai->aim->Particle()->transform()->localScale().z, 1) << "a dash of 3 over 3";
        ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
        // Taken before the step, because the dash moves the ninja while the range stays measured
        // from where it began.
        const float x = ninja->Position().x;
        Step();
        ASSERT_TRUE(HasRange(ninja));
        EXPECT_FLOAT_EQ(Range(ninja).x, x + c.from);
        EXPECT_FLOAT_EQ(Range(ninja).y, x + c.to);
        EXPECT_TRUE(TelegraphShown(ai));
        EXPECT_EQ(ai->aim->transform()->parent(), ninja->transform()->parent())
            << "left where the dash starts";
        ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Disappear; }, 300));
        EXPECT_FALSE(HasRange(ninja));
        EXPECT_FALSE(TelegraphShown(ai));
        EXPECT_EQ(ai->aim->transform()->parent(), ninja->transform());
        // Switched off and taken out of its queue, so that it plays no part in the pass for the
        // other side.
        ninja->gameObject()->SetActive(false);
        ninja->RemoveFromCharacterLayer();
    }
}

TEST_F(SuperNinjaTest, EveryHitOfTheDashLandsOnceWithItsSwingAndAMissIsNotTriedAgain) {
    SuperNinjaAI* ai = Ninja(3);
    // The counts below then cover this one dash: three swings begun and the same three destroyed.
    engine::Log::Clear();
    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 300));
    EXPECT_LT(HeroHealth(), before);
    EXPECT_EQ(engine::Log::Count("swing start"), 3);
    EXPECT_EQ(engine::Log::Count("Destroy swing"), 3);

    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 600));
    // Far off on its side (it came back on the other): every step comes short of the reach.
    const float side = -ninja->Direction().x;
    ninja->transform()->SetPosition({hero->Position().x + side * 6, 0, 1});
    // At index 3 the strikes 0, 1 and 2 are over although none of them reached the hero.
    ASSERT_TRUE(StepUntil([&] { return ai->currentAttackIndex == 3; }, 120));
    ASSERT_EQ(ai->AIState(), State::Attack);
    EXPECT_LT(std::abs(ninja->Position().x - hero->Position().x), 6 - 1.5f) << "the steps go on";
    const float missed = HeroHealth();
    // Back within 1 of the hero while the dash still runs, so a repeated strike would show as lost
    // health.
    ninja->transform()->SetPosition({hero->Position().x + side * 1, 0, 1});
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 120));
    EXPECT_EQ(HeroHealth(), missed);
}

TEST_F(SuperNinjaTest, TheHerosDeathMidDashLiftsTelegraphAndRangeAndTheNinjaRestsThenVanishes) {
    SuperNinjaAI* ai = Ninja(3);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
    // Two frames into the dash the range and the telegraph are both up, so their absence later is
    // a real change.
    Step(2);
    ASSERT_TRUE(HasRange(ninja));
    hero->AddDamage(1e7f, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    ASSERT_TRUE(hero->IsDead());
    Step();
    EXPECT_EQ(ai->AIState(), State::Cooldown);
    EXPECT_FALSE(HasRange(ninja));
    EXPECT_FALSE(TelegraphShown(ai));
}

TEST_F(SuperNinjaTest, AStunHidesTheTelegraphAtOnce) {
    SuperNinjaAI* ai = Ninja(3);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
    Step(2);
    ASSERT_TRUE(TelegraphShown(ai));
    auto* stun = MakeObject("Stun")->AddComponent<Orvik::RuntimeFlow::AffectorStun>();
    // No frame runs between this and the checks, so the telegraph has to be hidden while the
    // affector is being added.
    ASSERT_NE(ninja->AddAffectorFrom(stun), nullptr);
    EXPECT_FALSE(TelegraphShown(ai));
    EXPECT_FALSE(ai->aimActive);
}

TEST_F(SuperNinjaTest, FromTheHerosLeftItReappearsOnTheRightInTheQueueOfTheSpanThere) {
    // A second span from x 2: the ninja vanishes in the first and reappears in it.
    auto span = std::make_shared<World::VerticalDomain>();
    span->leftBound = 2;
    span->IsGround = true;
    location->World()->_verticalDomains.push_back(span);
    SuperNinjaAI* ai = Ninja(-3);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::ChangingSide; }, 600));
    EXPECT_FALSE(BodyShown());
    // Between the two sides the ninja belongs to no queue; it gets a new one when it appears.
    EXPECT_EQ(ninja->EnemyLayer(), nullptr);
    // Cleared here so that the line looked for below can come only from the reappearance.
    engine::Log::Clear();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Appear; }, 120));
    EXPECT_FLOAT_EQ(ninja->Position().x, hero->Position().x + 4);
    EXPECT_EQ(ninja->Direction().x, -1);
    ASSERT_NE(ninja->EnemyLayer(), nullptr);
    EXPECT_EQ(ninja->EnemyLayer()->direction, 1);
    EXPECT_EQ(ninja->ActiveDomain(), span.get());
    bool queued = false;
    // Looks for the queue by identity among those of the new span, which shows that the span holds
    // it and not just that the ninja points to it.
    for (const auto& layer : span->_layers) queued = queued || layer.get() == ninja->EnemyLayer();
    EXPECT_TRUE(queued);
    EXPECT_TRUE(engine::Log::Contains("SuperNinja(Clone): 4"));
    Step();
    EXPECT_TRUE(BodyShown());
    EXPECT_TRUE(ai->smokeParticle);
}

TEST_F(SuperNinjaTest, VanishingCleansFireAndAcid) {
    SuperNinjaAI* ai = Ninja(3);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Disappear; }, 600));
    ninja->AddAffectorFrom(MakeObject("Fire")->AddComponent<Orvik::RuntimeFlow::AffectorFire>());
    ninja->AddAffectorFrom(MakeObject("Acid")->AddComponent<Orvik::RuntimeFlow::AffectorAcid>());
    // Confirms that both took hold, so that their absence later means they were removed and not
    // that they were refused.
    ASSERT_TRUE(ninja->HasAffector<Orvik::RuntimeFlow::AffectorFire>());
    ASSERT_TRUE(ninja->HasAffector<Orvik::RuntimeFlow::AffectorAcid>());
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::ChangingSide; }, 120));
    EXPECT_FALSE(ninja->HasAffector<Orvik::RuntimeFlow::AffectorFire>());
    EXPECT_FALSE(ninja->HasAffector<Orvik::RuntimeFlow::AffectorAcid>());
}

}  // namespace
