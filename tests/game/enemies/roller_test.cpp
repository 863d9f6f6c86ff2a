/*
 * Takes a roller through Move, Charge, Attack and Cooldown and checks what each phase does to its
 * animator, its position, its effects and the hero. Roller() makes the enemy and stores it in a
 * member that Speed() and Velocity() read, so it has to be called before them. Tests change the
 * phases through the AI's fields, step until the wanted state comes, and then measure over a few
 * frames. The last suite loads templates with a missing clip or a phase of zero length and reads
 * the refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "game/combat/fx_pool.h"
#include "game/core/utility/pool.h"
#include "game/enemies/roller_ai.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"
#include "tests/game/enemies/melee_fixture.h"
#include "tests/game/enemies/template_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::AttackType;
using Orvik::RuntimeFlow::RollerAI;
using State = AI::State;

class RollerTest : public MeleeFixture {
protected:
    RollerTest() {
        // The hero's body and reach as in the game.
        hero->_fightDistance = 0.2f;
        hero->_radius = 0.4f;
    }
    RollerAI* Roller(float x = 2.9f) {
        roller = MakeKind(ItemID::Roller, x);
        return roller->GetComponent<RollerAI>();
    }
    float Speed() const { return roller->Animator()->speed(); }
    float Velocity() const { return roller->Animator()->GetFloat("Velocity"); }
    // Read after Step(), this is the length of the frame just run, so expected distances follow
    // the clock and not a fixed 1/60.
    static float FrameTime() { return static_cast<float>(engine::Time::deltaTime()); }

    Enemy* roller = nullptr;
};

TEST_F(RollerTest, TheAnimatorFitsTheChargeAndComboClipsToTheirPhases) {
    RollerAI* ai = Roller();
    ai->_durationCharge = 0.2f;
    ai->_durationAttack = 0.3f;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 120));
    Step();
    EXPECT_EQ(ai->chargeAnimRealLength, 1.0f) << "the template's clip";
    // 1.0 s of clip over 0.2 s of charge would give 5; the charge plays at nine tenths of that.
    EXPECT_FLOAT_EQ(Speed(), 4.5f);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 30));
    EXPECT_EQ(Played("roller"), 1);
    Step();
    // The combo clip of 0.6 s is fitted in full to the 0.3 s strike, which doubles its speed. By
    // Cooldown the speed is back at 1.
    EXPECT_FLOAT_EQ(Speed(), 0.6f / 0.3f);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 30));
    EXPECT_FLOAT_EQ(Speed(), 1);
}

TEST_F(RollerTest, OutOfTheRollVelocityFallsAtTheFadeRateWhileTheRollerStands) {
    RollerAI* ai = Roller(9);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 300));
    EXPECT_FLOAT_EQ(ai->speed_accelerationMP, 1) << "a long roll reaches full speed";
    const float x = roller->Position().x;
    const float velocity = Velocity();
    Step(6);
    // The fall is a straight line: each frame takes off its frame time times _moveFade times
    // _animateVelocity, and six frames make about 0.1 s. The position check shows that the fading
    // Velocity no longer moves the body.
    EXPECT_NEAR(Velocity(), velocity - 6 * FrameTime() * ai->_moveFade * ai->_animateVelocity, 1e-4f);
    EXPECT_FLOAT_EQ(roller->Position().x, x);
}

TEST_F(RollerTest, TheRollGoesAtTheSpeedFactorWithSpeedMPAtZeroCountingAsOne) {
    struct Case {
        float speedMP;
        float factor;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.speedMP);
        RollerAI* ai = Roller(20);
        Step(2);
        ASSERT_EQ(ai->AIState(), State::Move);
        // Full acceleration is set by hand, which leaves speedMP as the one factor under test: at
        // 0.5 the roller covers half of what Speed() gives for the frame, at 0 all of it.
        ai->speed_accelerationMP = 1;
        roller->Animator()->SetFloat("speedMP", c.speedMP);
        const float x = roller->Position().x;
        Step();
        EXPECT_NEAR(x - roller->Position().x, FrameTime() * roller->Speed().Value() * c.factor, 1e-4f);
        // The step completes the destruction, so the next case starts without this roller.
        engine::Destroy(roller->gameObject());
        Step();
    }
}

TEST_F(RollerTest, TheStrikeLiftsTheBarAndTimesItsEffectsAndHit) {
    engine::GameObject* barTemplate = MakeObject("bar");
    barTemplate->SetActive(false);
    barTemplate->AddComponent<Orvik::UI::HealthBar>();
    auto* overlay = MakeObject("overlay")->AddComponent<Orvik::UI::HPOverlay>();
    // The overlay gets its bar template before the roller is made, so that the roller has a bar
    // for HealthBar() to return below.
    overlay->_containers.push_back({Orvik::UI::WorldUIKey::EnemyBar, barTemplate});
    Orvik::UI::UIManager::Instance()->hpOverlay = overlay;
    RollerAI* ai = Roller();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 120));
    EXPECT_TRUE(ai->warning->gameObject()->activeSelf());
    EXPECT_TRUE(HasRange(roller));
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 120));

    float highest = 0;
    bool hitShown = false, trailsOn = false;
    const float before = HeroHealth();
    while (ai->AIState() == State::Attack) {
        Step();
        highest = std::max(highest, roller->HealthBar()->Offset().y - ai->hpBarOffsetDefault.y);
        const float t = ai->_timer / ai->_durationAttack;
        // Looks at the inner part of the particle window, a tenth of the strike in from each end,
        // because the exact frame of switching on or off depends on the frame time. Each look
        // overwrites the last, so the flags hold the latest one inside the window.
        if (t > ai->_normalizedHitParticleStart + 0.1f && t < ai->_normalizedHitParticleEnd - 0.1f) {
            hitShown = ai->hitParticle->gameObject()->activeSelf();
            trailsOn = ai->hitTrails[0]->emitting && ai->hitTrails[1]->emitting;
        }
    }
    EXPECT_NEAR(highest, 0.5f, 0.05f) << "the curve's top at the strike's middle";
    EXPECT_TRUE(hitShown);
    EXPECT_TRUE(trailsOn);
    EXPECT_FALSE(ai->hitParticle->gameObject()->activeSelf());
    EXPECT_FALSE(ai->hitTrails[0]->emitting);
    EXPECT_FALSE(ai->warning->gameObject()->activeSelf());
    EXPECT_LT(HeroHealth(), before);
    EXPECT_FALSE(HasRange(roller)) << "a landed hit lifts the range";
}

TEST_F(RollerTest, AStunInTheStrikeHoldsTheHitButNotTheSpacing) {
    RollerAI* ai = Roller();
    ai->_durationAttack = 1;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
    Step(2);
    roller->FreezeAttack = true;
    // The zero time factor holds _timer, and with it the hit; the spacing still moves the body, as
    // the check on x shows. Sixty frames are as long as the whole 1 s strike, so an unheld timer
    // would have run through to the hit.
    roller->SetFactorDeltaTime(0);
    const float timer = ai->_timer;
    const float before = HeroHealth();
    const float x = roller->Position().x;
    hero->transform()->SetPosition({x - 0.5f, 0, 1});  // far inside the spacing
    Step(60);                                          // past the hit moment
    EXPECT_EQ(ai->_timer, timer);
    EXPECT_EQ(HeroHealth(), before);
    EXPECT_GT(roller->Position().x, x) << "pushed back to its spacing";

    roller->FreezeAttack = false;
    roller->SetFactorDeltaTime(1);
    // The timer goes on from where it stopped, so the delayed hit still lands.
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 120));
    EXPECT_LT(HeroHealth(), before);
}

TEST_F(RollerTest, AMissKeepsTheRangeUntilTheRollerDies) {
    RollerAI* ai = Roller();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
    hero->transform()->SetPosition({-6, 0, 1});
    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 60));
    EXPECT_EQ(HeroHealth(), before);
    EXPECT_TRUE(HasRange(roller));
    roller->AddDamage(1e6f, nullptr, AttackType::NORMAL, false, false);
    EXPECT_FALSE(HasRange(roller));
}

TEST_F(RollerTest, TheDashEffectOutlivesADeadRollerInThePoolAndGoesWithALiveOne) {
    const engine::GameObject* dashTemplate = nullptr;
    for (const auto& container : Orvik::FX::FXPool::Instance()->_continers)
        if (container.type == Orvik::FX::FXType::Dash) dashTemplate = container.gameObject.get();
    ASSERT_NE(dashTemplate, nullptr);

    RollerAI* ai = Roller(9);
    Step();
    // A Ref reads as false once its object is destroyed, which a plain pointer could not tell; the
    // checks on body, dash and own depend on it.
    engine::Ref<Orvik::FX::FXItem> dash = ai->dashFx;
    ASSERT_TRUE(dash) << "made at start";
    EXPECT_EQ(dash->transform()->parent(), roller->transform());
    engine::Ref<Enemy> body(roller);
    roller->AddDamage(1e6f, nullptr, AttackType::NORMAL, false, true);
    EXPECT_FALSE(ai->dashFx);
    Step(60 * 5 + 10);
    EXPECT_FALSE(body) << "the body is gone";
    ASSERT_TRUE(dash) << "the effect is not";
    // The effect went back to the pool instead of being destroyed with its parent. Playing it
    // again must give a live object, and Push() hands that back before the second half of the
    // test.
    EXPECT_GE(Pool::Instance()->FreeCount(dashTemplate), 1u);
    Orvik::FX::FXItem* again =
        Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::Dash, {0, 0, 0}, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject()->IsAlive());
    Orvik::FX::FXPool::Instance()->Push(again);

    // A living roller's effect goes with it: the pool hands out only live ones after.
    ai = Roller(9);
    Step();
    engine::Ref<Orvik::FX::FXItem> own = ai->dashFx;
    ASSERT_TRUE(own);
    engine::Destroy(roller->gameObject());
    Step();
    EXPECT_FALSE(own);
    again = Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::Dash, {0, 0, 0}, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject()->IsAlive());
}

class RollerTemplateTest : public TemplateFixture {};

TEST_F(RollerTemplateTest, ARollerWithoutItsClipsOrWithPhasesOfNoLengthIsRefusedNamingIt) {
    // The first controller has the charge clip alone, so its case gets past the charge check and
    // fails on the combo. The second has both, and each case using it spoils one duration or
    // nothing.
    Write("animators/test_roller_charge_only.json",
          R"({"type": "AnimatorController", "layers": [{"states": [{"name": "Charge", "motion": "Charge"}]}],
              "animationClips": [{"name": "Charge", "length": 1}]})");
    Write("animators/test_roller.json",
          R"({"type": "AnimatorController", "layers": [{"states": [{"name": "Charge", "motion": "Charge"},
              {"name": "Combo", "motion": "Combo"}]}],
              "animationClips": [{"name": "Charge", "length": 1}, {"name": "Combo", "length": 0.6}]})");
    struct Case {
        const char* name;
        const char* controller;
        const char* behaviour;
        const char* error;
    };
    const Case cases[] = {
        {"no controller", "", R"({"type": "RollerAI"})",
         "the template \"Broken\" of Fighter gives its RollerAI an animator without the clip \"Charge\""},
        {"no combo", "@animators/test_roller_charge_only", R"({"type": "RollerAI"})",
         "gives its RollerAI an animator without the clip \"Combo\""},
        {"no charge time", "@animators/test_roller", R"({"type": "RollerAI", "_durationCharge": 0})",
         "gives its RollerAI a charge of no length (_durationCharge)"},
        {"no strike time", "@animators/test_roller", R"({"type": "RollerAI", "_durationAttack": 0})",
         "gives its RollerAI a strike of no length (_durationAttack)"},
        {"whole", "@animators/test_roller", R"({"type": "RollerAI"})", "loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty controller text gives an animator with no controller at all. Neither clip is
        // then found, and the message names Charge.
        const std::string animator =
            *c.controller
                ? std::string(R"({"type": "Animator", "runtimeAnimatorController": ")") + c.controller + "\"}"
                : std::string(R"({"type": "Animator"})");
        const std::string what = RefusalOf(c.behaviour, animator);
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
}

}  // namespace
