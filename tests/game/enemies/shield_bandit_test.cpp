/*
 * Drives a shield-carrying enemy through its strikes, the raised shield and the rest that follows,
 * stepping the game frame by frame and reading the AI's public fields between frames. The fixture
 * keeps the current enemy in one pointer that its helpers read, so a test makes the bandit before
 * it asks for the handler or the icon. Some tests wait for a state to come about, others write the
 * state or call the handler directly to check one rule apart from timing. A last test feeds
 * behaviour templates to the loader and checks the message that comes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "game/enemies/shield_bandit_ai.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"
#include "tests/game/enemies/melee_fixture.h"
#include "tests/game/enemies/template_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::AttackType;
using Orvik::RuntimeFlow::ShieldBanditAI;
using Orvik::RuntimeFlow::ShieldBanditAnimationHandler;
using State = AI::State;

class ShieldBanditTest : public MeleeFixture {
protected:
    ShieldBanditTest() {
        // The hero's body and reach as in the game.
        hero->_fightDistance = 0.2f;
        hero->_radius = 0.4f;
    }
    // Points the shared pointer at the new bandit, so a test that loops has to destroy the
    // previous one before calling again. The pool of 100000 keeps hits of 100 far from killing it,
    // and a test that wants a death has to deal more than that.
    ShieldBanditAI* Bandit(float x = 2.9f) {
        bandit = MakeKind(ItemID::ShieldBandit, x);
        bandit->Health().Change(100000);
        bandit->Health().SetToMaximum();
        return bandit->GetComponent<ShieldBanditAI>();
    }
    ShieldBanditAnimationHandler* Handler() {
        return bandit->GetComponentInChildren<ShieldBanditAnimationHandler>();
    }
    // Steps through the strikes; the frames on which the hero lost health.
    std::vector<int> Combo(ShieldBanditAI* ai) {
        // An ASSERT cannot be used in a function that returns a value, hence EXPECT. If the attack
        // does not come within 300 frames, the loop below is skipped and the list comes back
        // empty.
        EXPECT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
        std::vector<int> hits;
        // The cap of 600 ends the loop even if the bandit stays in Attack. Frame 0 is the first
        // step after Attack was seen.
        for (int frame = 0; ai->AIState() == State::Attack && frame < 600; ++frame) {
            const float before = HeroHealth();
            Step();
            // Health is compared across a whole step, so two hits in the same frame would count as
            // one entry.
            if (HeroHealth() < before) hits.push_back(frame);
        }
        return hits;
    }
    // An overlay whose enemy bars carry an inactive "Shield" icon; set before the bandit is made.
    void BarsWithIcons() {
        engine::GameObject* barTemplate = MakeObject("bar");
        barTemplate->SetActive(false);
        auto* bar = barTemplate->AddComponent<Orvik::UI::HealthBar>();
        engine::GameObject* icon = MakeObject("Shield", barTemplate->transform());
        icon->SetActive(false);
        bar->_shield = icon;
        auto* overlay = MakeObject("overlay")->AddComponent<Orvik::UI::HPOverlay>();
        overlay->_containers.push_back({Orvik::UI::WorldUIKey::EnemyBar, barTemplate});
        // The overlay is handed over through the UI manager's single instance, which is why
        // Bandit() takes no argument for it.
        Orvik::UI::UIManager::Instance()->hpOverlay = overlay;
    }
    // Follows the bar and its icon without null checks, so it needs both BarsWithIcons() and a
    // bandit. It reads the icon's own flag, whatever the state of its parents.
    bool IconShown() const { return bandit->HealthBar()->_shield->activeSelf(); }

    Enemy* bandit = nullptr;
};

TEST_F(ShieldBanditTest, TheComboLandsOneHitPerStrikeThenRaisesTheShield) {
    for (int strikes : {2, 1}) {
        SCOPED_TRACE(strikes);
        ShieldBanditAI* ai = Bandit();
        // On the second pass this also shows that cutting the first bandit's list to size left the
        // template with its two strikes.
        ASSERT_EQ(ai->attacks.size(), 2u) << "the template's combo";
        ai->attacks.resize(strikes);
        EXPECT_EQ(Combo(ai).size(), static_cast<size_t>(strikes));
        EXPECT_EQ(ai->AIState(), State::ArmorTransition);
        // The index and the done flags are already reset when the combo ends, so the next round
        // starts again at the first strike.
        EXPECT_EQ(ai->currentAttackIndex, 0);
        for (const auto& attack : ai->attacks) EXPECT_FALSE(attack.isAttackDone || attack.isMoveDone);
        engine::Destroy(bandit->gameObject());
        // Destroy waits for the end of the frame, so one step clears this bandit away before the
        // next is made.
        Step();
    }
}

TEST_F(ShieldBanditTest, OnlyTheRaisedShieldHalvesAHitAndOnlyTheHerosHitSparksOnIt) {
    struct Case {
        State state;
        bool byHero;
        float taken;
        int sparks;
    };
    // Damage depends on the state alone: 100 becomes 50 in Armor, with or without the hero as
    // attacker, and stays 100 in the other two states. The spark needs both Armor and the hero.
    const Case cases[] = {{State::Armor, true, 50, 1},
                          {State::Armor, false, 50, 0},
                          {State::ArmorTransition, true, 100, 0},
                          {State::Cooldown, true, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Format("{0} {1}", c.state, c.byHero));
        ShieldBanditAI* ai = Bandit(8);
        // The state is written directly and no frame runs before the hit, so the result rests on
        // the state alone and not on what entering it would set up.
        ai->_state = c.state;
        const float before = bandit->Health().CurrentValue();
        // The search starts at the lines added by this hit. The first two cases log the same
        // amounts, so without it the second could match the line of the first.
        const int from = static_cast<int>(engine::Log::Lines().size());
        bandit->AddDamage(100, c.byHero ? static_cast<Orvik::RuntimeFlow::IAttacker*>(hero) : nullptr,
                          AttackType::NORMAL, false, false);
        EXPECT_FLOAT_EQ(before - bandit->Health().CurrentValue(), c.taken);
        EXPECT_GE(LineOf(engine::Format("unmodified damage - 100, modified damage - {0}", c.taken), from), 0);
        EXPECT_EQ(Playing("RiotShieldHit"), c.sparks);
        engine::Destroy(bandit->gameObject());
        Step(60);  // the spark runs out
    }
}

TEST_F(ShieldBanditTest, AStrikeThatMissesIsNotTriedAgain) {
    ShieldBanditAI* ai = Bandit();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
    hero->transform()->SetPosition({-6, 0, 1});
    const float before = HeroHealth();
    // The flag marks the attempt, not its success: it is set here although the hero is out of
    // reach and loses nothing.
    ASSERT_TRUE(StepUntil([&] { return ai->attacks[0].isAttackDone; }, 100));
    EXPECT_EQ(HeroHealth(), before);
    hero->transform()->SetPosition({bandit->Position().x - 1, 0, 1});  // within reach again
    ASSERT_TRUE(StepUntil([&] { return ai->currentAttackIndex == 1; }, 100));
    EXPECT_EQ(HeroHealth(), before) << "the first strike had its one try";
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::ArmorTransition; }, 100));
    EXPECT_LT(HeroHealth(), before) << "the second strike lands";
}

TEST_F(ShieldBanditTest, AStunInTheComboFreezesTheClipTheStepAndTheSpacing) {
    ShieldBanditAI* ai = Bandit();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
    hero->transform()->SetPosition({-2, 0, 1});  // room for the step
    ASSERT_TRUE(StepUntil([&] { return ai->attacks[0].isMoveDone; }, 30));
    Step(2);
    // The stunned condition is set by hand, as a freeze flag and a time factor of zero, without
    // adding an affector.
    bandit->FreezeAttack = true;
    bandit->SetFactorDeltaTime(0);
    const float timer = ai->_timer;
    const float x = bandit->Position().x;
    const float clip = bandit->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime;
    hero->transform()->SetPosition({x - 0.5f, 0, 1});  // far inside the spacing
    Step(30);
    // Exact comparison is meant here: over 30 frames not even a small amount of time may reach the
    // strike's timer.
    EXPECT_EQ(ai->_timer, timer);
    EXPECT_EQ(bandit->Position().x, x) << "neither stepped nor spaced";
    EXPECT_FLOAT_EQ(bandit->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, clip);

    bandit->FreezeAttack = false;
    bandit->SetFactorDeltaTime(1);
    // One frame after release is enough to move the timer, and the state is still Attack, so the
    // pause did not cancel the strike.
    Step();
    EXPECT_GT(ai->_timer, timer) << "the strike goes on where it stopped";
    EXPECT_EQ(ai->AIState(), State::Attack);
}

TEST_F(ShieldBanditTest, TheForwardStepStopsWithinTheHerosApproachDistance) {
    ShieldBanditAI* ai = Bandit();
    for (auto& attack : ai->attacks) {
        // The step of 3 is longer than the 2.5 to the hero set below, so it has to be cut short.
        // It takes 1 of the strike's 2 seconds, which leaves it time to finish before the next
        // strike.
        attack.moveStepByAttack = 3;
        attack.moveStepDuration = 1;
        attack.attackDuration = 2;
    }
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
    const float start = bandit->Position().x;
    hero->transform()->SetPosition({start - 2.5f, 0, 1});
    ASSERT_TRUE(StepUntil([&] { return ai->currentAttackIndex == 1; }, 200));
    const float stop = hero->ApproachDistance() + 0.1f;
    EXPECT_GT(start - bandit->Position().x, 1) << "it stepped";
    EXPECT_NEAR(bandit->DistanceTo(hero), stop, 0.08f);

    // With the hero far off, the second strike's step runs its whole length.
    hero->transform()->SetPosition({-30, 0, 1});
    const float from = bandit->Position().x;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::ArmorTransition; }, 200));
    EXPECT_NEAR(from - bandit->Position().x, 3, 0.01f);
}

TEST_F(ShieldBanditTest, ASecondShieldUpPlaysNoSecondEffectAndShieldDownTakesItBack) {
    ShieldBanditAI* ai = Bandit(8);
    ShieldBanditAnimationHandler* handler = Handler();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->shieldBanditAI.get(), ai);
    handler->OnShieldUp();
    // Keeps hold of the effect, since the AI drops its own reference when the shield goes down and
    // the test still has to look at the object afterwards.
    engine::Ref<Orvik::FX::FXItem> shield = ai->shieldFX;
    handler->OnShieldUp();
    EXPECT_EQ(ai->shieldFX.get(), shield.get());
    EXPECT_EQ(Playing("RiotShield"), 1);
    // Facing the hero on its left: the offset's x mirrored, no turn.
    EXPECT_FLOAT_EQ(ai->shieldFXPos.x, bandit->Position().x - ai->shieldFXOffset.x);
    handler->OnShieldDown();
    EXPECT_FALSE(ai->shieldFX);
    EXPECT_FALSE(shield->gameObject()->activeSelf()) << "back in the pool";
}

TEST_F(ShieldBanditTest, AFacingOfZeroMirrorsTheShieldPointAsFacingRight) {
    ShieldBanditAI* ai = Bandit(8);
    // A zero direction is neither left nor right; the offset is then added to the position, where
    // a bandit facing left has it subtracted.
    bandit->SetDirection({0, 0, 0});
    EXPECT_FLOAT_EQ(ai->ShieldFXPos().x, bandit->Position().x + ai->shieldFXOffset.x);
}

TEST_F(ShieldBanditTest, AWholeCycleShowsTheIconWithTheShieldAndItsClipHidesItAgain) {
    BarsWithIcons();
    ShieldBanditAI* ai = Bandit();
    ASSERT_NE(bandit->HealthBar(), nullptr);
    EXPECT_FALSE(IconShown());
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Armor; }, 600));
    EXPECT_TRUE(IconShown());
    EXPECT_TRUE(ai->shieldFX);
    EXPECT_FLOAT_EQ(bandit->Radius(), ai->armorRadius);
    // The icon goes first, while the state is still Armor. The effect and the radius are checked
    // once Cooldown has begun.
    ASSERT_TRUE(StepUntil([&] { return !IconShown(); }, 120));
    EXPECT_EQ(ai->AIState(), State::Armor) << "the clip's event, before the phase ends";
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 120));
    EXPECT_FALSE(ai->shieldFX);
    EXPECT_FLOAT_EQ(bandit->Radius(), ai->startRadius);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 300)) << "and round again";
    EXPECT_FALSE(IconShown());
}

TEST_F(ShieldBanditTest, DeathTakesTheShieldDownAtOnce) {
    BarsWithIcons();
    ShieldBanditAI* ai = Bandit();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Armor; }, 600));
    // The effect and the bar are held from before the hit, because the AI lets go of the effect as
    // it dies.
    engine::Ref<Orvik::FX::FXItem> shield = ai->shieldFX;
    engine::Ref<Orvik::UI::HealthBar> bar = bandit->HealthBar();
    const float radius = ai->startRadius;
    // Even halved by the raised shield, 1e7 leaves 5e6, well over the pool of 100000. No frame
    // runs before the checks, so the clean-up has to happen within this call.
    bandit->AddDamage(1e7f, nullptr, AttackType::NORMAL, false, false);
    ASSERT_TRUE(bar) << "the bar goes at the frame's end";
    EXPECT_FALSE(bar->_shield->activeSelf());
    EXPECT_FALSE(ai->shieldFX);
    EXPECT_FALSE(shield->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bandit->Radius(), radius);
}

class ShieldBanditTemplateTest : public TemplateFixture {};

TEST_F(ShieldBanditTemplateTest, ACombolessOrTimelessStrikeTemplateIsRefusedNamingIt) {
    struct Case {
        const char* name;
        const char* behaviour;
        const char* error;
    };
    // In the second case the first strike gives no duration and the message names index 1, so a
    // missing duration is accepted and an explicit zero is refused. The last case shows the same
    // with a template that loads.
    const Case cases[] = {
        {"no strikes", R"({"type": "ShieldBanditAI"})",
         "the template \"Broken\" of Fighter gives its ShieldBanditAI no attacks"},
        {"a strike of no length",
         R"({"type": "ShieldBanditAI", "attacks": [{"stateName": "Strike0"}, {"attackDuration": 0}]})",
         "the template \"Broken\" of Fighter gives its ShieldBanditAI a strike of no length "
         "(attacks[1].attackDuration)"},
        {"two strikes", R"({"type": "ShieldBanditAI", "attacks": [{}, {"attackDuration": 0.6}]})", "loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string what = RefusalOf(c.behaviour);
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
}

}  // namespace
