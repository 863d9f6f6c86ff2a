/*
 * Steps a ninja frame by frame against the hero and checks its dashing attack. Ninja() makes the
 * enemy and keeps it in a member, PlaceAt() moves it to an exact gap, and Strikes() runs through
 * one whole attack and returns a record for each strike, which the tests then judge. Ninja() has
 * to come first, since the other two work on the enemy it stored. A second suite loads faulty
 * enemy templates and compares the refusal text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/enemies/ninja_ai.h"
#include "tests/game/enemies/melee_fixture.h"
#include "tests/game/enemies/template_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::NinjaAI;
using State = AI::State;

class NinjaTest : public MeleeFixture {
protected:
    NinjaTest() { ShippedHeroReach(); }
    // A second call makes another ninja and points the member at the new one; the earlier one
    // stays in the world until the test takes it out.
    NinjaAI* Ninja(float x) {
        ninja = MakeKind(ItemID::Ninja, x);
        return ninja->GetComponent<NinjaAI>();
    }
    // Puts the ninja that far from the hero's surface, on the hero's right.
    void PlaceAt(float distance) {
        ninja->transform()->SetPosition(
            {hero->Position().x + distance + hero->Radius() + ninja->Radius(), 0, 1});
    }
    // What one strike of an attack did.
    struct Strike {
        float dash = 0;
        int swings = 0;
        int hits = 0;
        int frames = 0;
        bool dashEffect = false;
        bool range = false;
    };
    // Steps through the attack, strike by strike; `before` runs as each strike starts.
    std::vector<Strike> Strikes(NinjaAI* ai, const std::function<void(int)>& before = {}) {
        std::vector<Strike> strikes;
        // Only a non-fatal check works here, as a fatal one needs a function returning void. If no
        // attack starts within 200 frames, the loop below is skipped and the list comes back
        // empty.
        EXPECT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
        int left = -1;
        bool swinging = false;
        for (int i = 0; i < 600 && ai->AIState() == State::Attack; ++i) {
            // A change in _leftAttacks marks the next strike. The start value of -1 differs from a
            // real count, so the first pass opens a record and strikes.back() below has something
            // to refer to.
            if (ai->_leftAttacks != left) {
                left = ai->_leftAttacks;
                strikes.emplace_back();
                if (before) before(static_cast<int>(strikes.size()) - 1);
            }
            const float health = HeroHealth();
            Step();
            Strike& s = strikes.back();
            ++s.frames;
            s.dash = std::max(s.dash, ai->_distanceToCharacterDash);
            // Counts the change from idle to swinging, so a swing lasting many frames is one. A
            // hit is likewise one frame in which health fell, whatever the amount.
            if (ai->_swingActive && !swinging) ++s.swings;
            swinging = ai->_swingActive;
            if (HeroHealth() < health) ++s.hits;
            if (ai->_dashFX0 && ai->_dashFX0->isPlaying()) s.dashEffect = true;
            if (HasRange(ninja)) s.range = true;
        }
        return strikes;
    }
    Enemy* ninja = nullptr;
};

TEST_F(NinjaTest, EachStrikeOfAnAttackHasItsOwnDashSwingAndHitOverTheDashPath) {
    NinjaAI* ai = Ninja(3);
    ASSERT_EQ(ai->_countAttack, 2);
    std::vector<float> ranges;
    const auto strikes = Strikes(ai, [&](int) {
        // The gap is 1.2 and the ninja stops at an approach distance of 0.2, which leaves the 1.
        // Placing it again before each strike gives the second one a gap to cross too.
        PlaceAt(1.2f);  // a dash of 1 towards the hero
    });
    ASSERT_EQ(strikes.size(), 2u);
    for (const Strike& s : strikes) {
        EXPECT_NEAR(s.dash, 1, 0.05f);
        EXPECT_EQ(s.swings, 1);
        EXPECT_EQ(s.hits, 1);
        EXPECT_TRUE(s.dashEffect);
        EXPECT_TRUE(s.range);
    }
    EXPECT_EQ(ai->AIState(), State::Cooldown);
    EXPECT_FALSE(HasRange(ninja)) << "a hit lifts the range";
    EXPECT_NEAR(ninja->DistanceTo(hero), hero->ApproachDistance(), 0.05f) << "the dash closed the gap";
}

TEST_F(NinjaTest, TheRangeSetAtADashsStartCoversItsPath) {
    NinjaAI* ai = Ninja(3);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
    ai->_distanceAttack = 0;  // every hit misses, so the range stays
    PlaceAt(1.2f);
    const float x = ninja->Position().x;
    Step();
    ASSERT_TRUE(HasRange(ninja));
    // The ninja comes from the right, so the range runs from the dash's end at x - 1 to its start
    // at x, low end first.
    EXPECT_NEAR(Range(ninja).x, x - 1, 0.01f);
    EXPECT_NEAR(Range(ninja).y, x, 0.01f);
    ninja->AddDamage(1e6f, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    EXPECT_FALSE(HasRange(ninja)) << "lifted on death";
}

TEST_F(NinjaTest, CloseUpItStrikesInPlaceAndAShortDashMovesWithoutEffectOrRange) {
    struct Case {
        const char* name;
        float distance;
        bool moves;
    };
    for (Case c : {Case{"within the approach distance", 0.15f, false}, Case{"a dash of 0.18", 0.38f, true}}) {
        SCOPED_TRACE(c.name);
        NinjaAI* ai = Ninja(3);
        float start = 0;
        const auto strikes = Strikes(ai, [&](int strike) {
            if (strike == 0) {
                // The approach distance is 0.2: a gap of 0.15 leaves nothing to dash, while 0.38
                // leaves 0.18. Later strikes of the attack are neither placed nor judged.
                PlaceAt(c.distance);
                start = ninja->Position().x;
            }
        });
        ASSERT_FALSE(strikes.empty());
        const Strike& first = strikes[0];
        EXPECT_EQ(first.dashEffect, false);
        EXPECT_EQ(first.range, false);
        EXPECT_EQ(first.hits, 1);
        if (c.moves) {
            EXPECT_GT(first.dash, 0);
            EXPECT_LT(ninja->Position().x, start - 0.1f);
        } else {
            EXPECT_EQ(first.dash, 0);
            EXPECT_NEAR(first.frames, ai->_durationAttack * 60, 2) << "a strike of its least duration";
        }
        // Takes this ninja out of play so that it cannot strike or stand in the way during the
        // next case.
        ninja->gameObject()->SetActive(false);
        ninja->RemoveFromCharacterLayer();
    }
}

TEST_F(NinjaTest, WithoutAWindUpItStillStrikesEveryTime) {
    NinjaAI* ai = Ninja(3);
    ai->_durationCharger = 0;
    for (int attack = 0; attack < 2; ++attack) {
        SCOPED_TRACE(attack);
        const auto strikes = Strikes(ai);
        ASSERT_EQ(strikes.size(), 2u);
        EXPECT_EQ(strikes[0].hits + strikes[1].hits, 2);
        ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Move; }, 200));
    }
}

class NinjaTemplateTest : public TemplateFixture {};

TEST_F(NinjaTemplateTest, NinjasThatCannotRunTheirLoopAreRefusedNamingTheTemplate) {
    struct Case {
        const char* name;
        const char* behaviour;
        const char* error;
    };
    const Case cases[] = {
        {"ninja without dash speed", R"({"type": "NinjaAI", "_dashSpeed": 0})",
         "the template \"Broken\" of Fighter gives its NinjaAI a dash speed of 0 (_dashSpeed)"},
        {"armed ninja without attacks", R"({"type": "NinjaArmedAI"})",
         "the template \"Broken\" of Fighter gives its NinjaArmedAI no attacks (_attacks)"},
        {"super ninja without hits", R"({"type": "SuperNinjaAI", "aim": "#:ThugAim"}, {"type": "ThugAim"})",
         "the template \"Broken\" of Fighter gives its SuperNinjaAI no attacks"},
        {"super ninja without telegraph", R"({"type": "SuperNinjaAI", "attacks": [{"damage": 1}]})",
         "the template \"Broken\" of Fighter gives its SuperNinjaAI no telegraph (aim)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string what = RefusalOf(c.behaviour);
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
    // The same type with its defaults loads, so the first refusal above comes from the zero dash
    // speed alone.
    EXPECT_EQ(RefusalOf(R"({"type": "NinjaAI"})"), "loaded");
}

}  // namespace
