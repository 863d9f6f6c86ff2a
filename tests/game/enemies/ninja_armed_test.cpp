/*
 * Takes an armed ninja through his round of three attacks and checks the telegraphs,
 * toss-forbidden ranges and hits that go with them, then the clean-up when he goes down and the
 * chain switch driven by text. The first attack has no wind-up and so no telegraph or range; the
 * other two lay both while charging. A telegraph or range can outlast its strike, so the tests
 * also check when each one goes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/find.h"
#include "game/enemies/line_aim.h"
#include "game/enemies/ninja_armed_ai.h"
#include "tests/game/enemies/melee_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::NinjaArmedAI;
using State = AI::State;

class NinjaArmedTest : public MeleeFixture {
protected:
    // Runs before any ninja is made; the base constructor has already created the hero it changes.
    NinjaArmedTest() { ShippedHeroReach(); }
    NinjaArmedAI* Ninja(float x) {
        ninja = MakeKind(ItemID::NinjaArmed, x);
        return ninja->GetComponent<NinjaArmedAI>();
    }
    static int Telegraphs() { return static_cast<int>(engine::FindObjectsOfType<LineAim>().size()); }
    Enemy* ninja = nullptr;
};

TEST_F(NinjaArmedTest, ThreeAttacksLayThreeTelegraphsInTurnAndOnlyTheFirstSkipsItsWindUp) {
    NinjaArmedAI* ai = Ninja(3);
    ASSERT_EQ(ai->_attacks.size(), 3u);
    ASSERT_EQ(ai->_attacks[0].durationCharger, 0);
    ASSERT_TRUE(
        StepUntil([&] { return ai->AIState() != State::FindTarget && ai->AIState() != State::Move; }, 200));
    EXPECT_EQ(ai->AIState(), State::Attack) << "straight to the first strike";
    EXPECT_FALSE(ai->_currentAim) << "without a telegraph";
    EXPECT_FALSE(HasRange(ninja)) << "or a range";

    // Which attack each telegraph was laid for, its length and the range it came with.
    struct Laid {
        int attack;
        float length;
        engine::Vector2 range;
    };
    std::vector<Laid> laid;
    std::vector<int> windUps;
    LineAim* last = nullptr;
    const float before = HeroHealth();
    int hits = 0;
    for (int i = 0; i < 400 && ai->AIState() != State::Cooldown; ++i) {
        const float health = HeroHealth();
        Step();
        if (HeroHealth() < health) ++hits;
        // Charge lasts many frames, so an attack's index is added only when it differs from the
        // last one noted.
        if (ai->AIState() == State::Charge && (windUps.empty() || windUps.back() != ai->_currentAttackIndex))
            windUps.push_back(ai->_currentAttackIndex);
        // The same telegraph is seen on many frames; only a new one is recorded, together with the
        // range in force on that frame.
        if (LineAim* aim = ai->_currentAim.get(); aim && aim != last) {
            last = aim;
            laid.push_back(
                {ai->_currentAttackIndex, aim->Lenght(), HasRange(ninja) ? Range(ninja) : engine::Vector2()});
        }
        EXPECT_LE(Telegraphs(), 1) << "the last telegraph goes when the next is laid";
    }
    ASSERT_EQ(ai->AIState(), State::Cooldown);
    // Index 0 is absent because its charge duration is 0.
    EXPECT_EQ(windUps, (std::vector<int>{1, 2}));
    ASSERT_EQ(laid.size(), 2u);
    // The range reaches equally far to both sides of the ninja: with a reach of 3 and x at 1 it
    // would run from -2 to 4. The tolerance allows for a slight shift between laying it and the
    // end of the round.
    const float x = ninja->Position().x;
    for (const Laid& l : laid) {
        const float reach = ai->_attacks[l.attack].distanceDamage;
        EXPECT_FLOAT_EQ(l.length, reach) << l.attack;
        EXPECT_NEAR(l.range.x, x - reach, 0.05f) << l.attack;
        EXPECT_NEAR(l.range.y, x + reach, 0.05f) << l.attack;
    }
    EXPECT_EQ(hits, 3) << "each reach, less the radius, is beyond the distance it stops at";
    EXPECT_LT(HeroHealth(), before);
    EXPECT_EQ(Telegraphs(), 1) << "the last telegraph stays until the next round";
}

TEST_F(NinjaArmedTest, AMissKeepsTheRangeUntilTheNinjaGoesDown) {
    NinjaArmedAI* ai = Ninja(3);
    // The first charge to be seen belongs to the second attack, as the first goes straight to its
    // strike.
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 200));
    // Out of the second attack's reach of 3.
    ninja->transform()->SetPosition({hero->Position().x + 4, 0, 1});
    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack && ai->_isAttackDone; }, 200));
    ASSERT_EQ(ai->_currentAttackIndex, 1);
    EXPECT_EQ(HeroHealth(), before);
    ASSERT_TRUE(HasRange(ninja));
    // A reach of 3 to either side gives a width of 6. The width is compared and not the bounds,
    // because the ninja was moved after the range was laid.
    EXPECT_NEAR(Range(ninja).y - Range(ninja).x, 6, 0.01f) << "the second attack's, laid with its telegraph";
    ASSERT_TRUE(ai->_currentAim);
    ninja->TransitionToRagdoll({0, 0, 0});
    // The range goes within the call itself, while the telegraph is checked only after another
    // step.
    EXPECT_FALSE(HasRange(ninja));
    Step();
    EXPECT_EQ(Telegraphs(), 0);
    for (const auto& chain : ai->_chains) EXPECT_FALSE(chain->gameObject()->activeSelf());
    EXPECT_FALSE(ai->swingFX->activeSelf());
}

TEST_F(NinjaArmedTest, ChainActiveTakesTheTextOfAClipEvent) {
    NinjaArmedAI* ai = Ninja(3);
    // With no chains the loops below would check nothing and pass.
    ASSERT_FALSE(ai->_chains.empty());
    ai->ChainActiveText("false");
    for (const auto& chain : ai->_chains) EXPECT_FALSE(chain->gameObject()->activeSelf());
    ai->ChainActiveText("true");
    for (const auto& chain : ai->_chains) EXPECT_TRUE(chain->gameObject()->activeSelf());
}

}  // namespace
