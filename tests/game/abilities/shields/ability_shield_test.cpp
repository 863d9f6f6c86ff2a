/*
 * Drives the blocking bubble through its states: Appear, Work, a burst into waves, Recharge and
 * back to Appear. The tests step the game clock and compare the state with what a player would
 * notice: whether a hit costs health, whether the bubble shows, its scale and the number of
 * running waves. Other tests enter the cycle from the side, by hiding the abilities, stacking
 * further copies or ending the level. The last one loads broken data and expects the failure to
 * name the missing field.
 */
#include "game/abilities/shields/ability_shield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/find.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "game/abilities/shields/ability_shield_wave.h"
#include "tests/game/abilities/passive/ability_fixture.h"
#include "tests/support/load_failure.h"

namespace {

using Orvik::RuntimeFlow::AbilityShield;
using Orvik::RuntimeFlow::AbilityShieldWave;
using Orvik::RuntimeFlow::AttackType;
using State = AbilityShield::State;

// The hero of 100 health with the shipped shield (recharge 8, 6, 4 s) during a wave of enemies.
class AbilityShieldTest : public AbilityFixture {
protected:
    // Without an active wave the shield's clock stands still, so no timed state would ever pass.
    AbilityShieldTest() { location->SetIsWaveActive(true); }
    AbilityShieldTest(const AbilityShieldTest&) = delete;
    // A derived destructor runs before its base's, so the abilities go while the fixture's hero
    // and world still exist.
    ~AbilityShieldTest() override { hero->Abilities().clear(); }

    // Without an argument the shipped template is given. Giving it again stacks onto the shield
    // the hero already has.
    AbilityShield* GiveShield(AbilityShield* asset = nullptr) {
        return Give(asset ? asset : Template<AbilityShield>("shield"));
    }
    // What a hit of 10 leaves of the hero's health loss.
    float Taken() {
        // Gives 0 for a blocked hit and 10 for one let through. Health is refilled afterwards, so
        // calls don't add up and the hero survives any number of them.
        const float before = hero->_health.CurrentValue();
        hero->AddDamageNoChance(10, nullptr, AttackType::NORMAL, false);
        const float taken = before - hero->_health.CurrentValue();
        hero->_health.SetToMaximum();
        return taken;
    }
    // Rounds up and adds a frame, so that a limit of exactly that length has surely passed: 1.5 s
    // becomes 91 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60)) + 1); }
    static bool BubbleShown(AbilityShield& shield) { return shield._shield->gameObject()->activeSelf(); }
    // The fade is a shader threshold that starts at kClipGone and sinks as the bubble appears.
    static float Clip(AbilityShield& shield) {
        return shield._shield->material()->GetFloat("_ClipThreshold");
    }
    static size_t RunningWaves() { return engine::FindObjectsOfType<AbilityShieldWave>().size(); }
};

TEST_F(AbilityShieldTest, BlocksWhileItFadesInAndWorksAlsoBetweenWavesAndLetsHitsThroughWhileRecharging) {
    AbilityShield* shield = GiveShield();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->_state, State::Appear);
    EXPECT_TRUE(BubbleShown(*shield));
    // Still fully clipped away, yet the next hit is blocked: protection follows the state and not
    // the look.
    EXPECT_FLOAT_EQ(Clip(*shield), AbilityShield::kClipGone);
    EXPECT_FLOAT_EQ(Taken(), 0);
    StepSeconds(0.3);
    EXPECT_GT(Clip(*shield), 0);
    EXPECT_LT(Clip(*shield), AbilityShield::kClipGone);
    StepSeconds(0.3);
    EXPECT_EQ(shield->_state, State::Work);
    EXPECT_FLOAT_EQ(Taken(), 0);

    // Between waves the clock holds.
    location->SetIsWaveActive(false);
    // Ten seconds are far more than the roughly three that end the work during a wave, so an
    // unchanged timer shows that the clock really holds.
    const float timer = shield->_timer;
    StepSeconds(10);
    EXPECT_EQ(shield->_state, State::Work);
    EXPECT_FLOAT_EQ(shield->_timer, timer);
    EXPECT_FLOAT_EQ(Taken(), 0);

    location->SetIsWaveActive(true);
    StepSeconds(1.5);
    EXPECT_GT(shield->_shield->transform()->localScale().x, shield->startScale.x) << "it grows as it works";
    StepSeconds(1.6);
    EXPECT_EQ(shield->_state, State::Recharge);
    EXPECT_FALSE(BubbleShown(*shield));
    // One wave for each template in the shipped list, which has two.
    EXPECT_EQ(RunningWaves(), 2u) << "the burst";
    EXPECT_FLOAT_EQ(Taken(), 10);

    // Just over the 8 s of level 1. The scale must be back at its start too, or the bubble would
    // come back as large as it burst.
    StepSeconds(8.1);
    EXPECT_EQ(shield->_state, State::Appear) << "back after the first level's 8 s";
    EXPECT_TRUE(BubbleShown(*shield));
    EXPECT_FLOAT_EQ(shield->_shield->transform()->localScale().x, shield->startScale.x);
    EXPECT_FLOAT_EQ(Taken(), 0);
}

TEST_F(AbilityShieldTest, ASuperpowerBurstsTheBubbleWithoutWavesIntoTheRecharge) {
    AbilityShield* shield = GiveShield();
    // One second is past the fade-in, which ends within 0.6 s, and well before the work runs out
    // by itself.
    StepSeconds(1);
    ASSERT_EQ(shield->_state, State::Work);
    hero->HideAbilities();
    EXPECT_EQ(shield->_state, State::Recharge);
    EXPECT_FALSE(BubbleShown(*shield));
    EXPECT_EQ(RunningWaves(), 0u);
    EXPECT_FLOAT_EQ(shield->_shield->transform()->localScale().x, shield->startScale.x);
    hero->ShowAbilities();
    EXPECT_EQ(shield->_state, State::Recharge) << "it comes back through the recharge";
}

TEST_F(AbilityShieldTest, EachWaveHitsEachEnemyOfItsSideOnceAndAllButTheFirstRunLeft) {
    FixRoll(10);
    // A copy of its own, so the extra wave and the short duration never reach the shipped template
    // that other tests load. It must outlive the shield given from it.
    std::unique_ptr<AbilityShield> asset = engine::Instantiate(Template<AbilityShield>("shield"));
    asset->waves.push_back(asset->waves[1]);  // a third template, running left too
    // Cuts the work short, so that fade-in, work and burst fit into the 0.7 s stepped below.
    asset->_duration = 0.1f;
    Enemy* near = AddEnemy(2);
    Enemy* far = AddEnemy(5, 1);
    // Built by hand because this enemy has to stand on the left. It gets the same 1000 health as
    // the others, so that the losses can be compared.
    Enemy* behind = MakeObject("thug")->AddComponent<Enemy>();
    behind->transform()->SetPosition({-3, 0, 0});
    behind->_health.Change(1000);
    behind->_health.SetToMaximum();
    behind->_radius = 0.5f;
    // The layer's direction of -1 puts the enemy on the side the two left waves sweep.
    auto left = std::make_shared<Character::Layer>();
    left->direction = -1;
    left->enemies.emplace_back(behind);
    world->_verticalDomains.front()->_layers.push_back(left);

    GiveShield(asset.get());
    StepSeconds(0.7);  // fades in, works, bursts
    ASSERT_EQ(RunningWaves(), 3u);
    StepSeconds(1.5);  // each runs its 8 at 8 a second
    EXPECT_EQ(RunningWaves(), 0u);
    // Half the hero's special damage a hit.
    EXPECT_FLOAT_EQ(near->_health.CurrentValue(), 995);
    EXPECT_FLOAT_EQ(far->_health.CurrentValue(), 995);
    EXPECT_FLOAT_EQ(behind->_health.CurrentValue(), 990) << "once by each left wave";
}

TEST_F(AbilityShieldTest, StackingRestartsTheFadeInFromAnyStateUntilTheLastLevel) {
    AbilityShield* shield = GiveShield();
    StepSeconds(1);
    // A short way into the recharge: hiding bursts the bubble at once, and showing again leaves it
    // recharging.
    hero->HideAbilities();
    hero->ShowAbilities();
    ASSERT_EQ(shield->_state, State::Recharge);
    // The second copy raises the level of the shield already held, so the pointer from the first
    // stays good.
    GiveShield();
    EXPECT_EQ(shield->level, 2);
    EXPECT_EQ(shield->_state, State::Appear);
    EXPECT_TRUE(BubbleShown(*shield));
    EXPECT_FLOAT_EQ(Clip(*shield), AbilityShield::kClipGone);
    GiveShield();
    EXPECT_EQ(shield->level, 3);
    // Lets the fade-in end first. Otherwise a wrongly restarted fade could not be told from the
    // one still running.
    StepSeconds(1);
    ASSERT_EQ(shield->_state, State::Work);
    GiveShield();
    EXPECT_EQ(shield->level, 3);
    EXPECT_EQ(shield->_state, State::Work) << "a copy past the last level leaves the bubble alone";
    EXPECT_EQ(hero->Abilities().size(), 1u);
}

TEST_F(AbilityShieldTest, TheLevelEndHidesTheBubbleForGood) {
    AbilityShield* shield = GiveShield();
    StepSeconds(1);
    // Called directly and in the middle of the work. The bubble goes to its final scale, unlike
    // the superpower's burst, which puts the start scale back.
    shield->EndLevel(*hero);
    EXPECT_FALSE(BubbleShown(*shield));
    EXPECT_FLOAT_EQ(shield->_shield->transform()->localScale().x, shield->finalScale.x);
    EXPECT_EQ(RunningWaves(), 0u);
}

TEST_F(AbilityShieldTest, AShieldWithoutBubbleOrWavesFailsToLoadNamingTheFile) {
    struct Case {
        const char* name;
        const char* body;
        const char* names;
    } cases[] = {
        {"no_bubble", R"("waves": ["@templates/abilities/shield_wave_right"])", "_shield"},
        {"no_waves", R"("_shield": "@templates/abilities/shield_bubble")", "waves"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("abilities/") + c.name;
        // The text is put together from a shared start, the one field the case keeps and the
        // closing brace. The field left out is the one the failure must name.
        Write(path + ".json",
              std::string(R"({"type": "AbilityShield", "abilityID": "SHIELD", "progression": [8], )") +
                  c.body + "}");
        ExpectLoadFailure<AbilityShield>(path, c.names);
    }
}

}  // namespace
