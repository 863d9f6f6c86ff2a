/*
 * Checks the shield that soaks up damage from a pool sized as a percentage of the hero's maximum
 * health and shown on a second bar. Two numbers matter: currentAbsorbingValue is the pool that
 * hits draw on, and absorbingHealth is what the bar shows, which can lag behind while the bar
 * hides or fills. The tests add the shield, wait for the bar to scale in and fill, then hit the
 * hero and compare both numbers with the health left. Later refills come from calling BeginWave by
 * hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/transform.h"
#include "game/abilities/ability_shield_absorbing.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"
#include "tests/game/abilities/passive/ability_fixture.h"

namespace {

using Orvik::RuntimeFlow::AbilityShieldAbsorbing;
using Orvik::RuntimeFlow::AttackType;

// The hero of 100 health with the shipped overlay and its own bars; the shipped shield gives
// 20 % at its first level.
class AbsorbingShieldTest : public AbilityFixture {
protected:
    AbsorbingShieldTest() {
        overlay = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/hp_overlay"))
                      ->GetComponent<Orvik::UI::HPOverlay>();
        // Must be set before the hero is switched off and on, since that is when it looks for its
        // bars.
        Orvik::UI::UIManager::Instance()->hpOverlay = overlay;
        // Enabled again, the hero takes its bars from the overlay.
        hero->gameObject()->SetActive(false);
        hero->gameObject()->SetActive(true);
        // Read before any shield is given, as the height the hit counter has to return to.
        counterY = hero->_counterOffset.y;
    }
    AbsorbingShieldTest(const AbsorbingShieldTest&) = delete;
    ~AbsorbingShieldTest() override { hero->Abilities().clear(); }

    AbilityShieldAbsorbing* GiveShield(const char* path = "absorbing_shield") {
        AbilityShieldAbsorbing* shield = Give(Template<AbilityShieldAbsorbing>(path));
        // Covers about half a second of scaling in and some two seconds of filling. A shorter wait
        // would read a value still on its way up.
        StepSeconds(2.6);  // scaled in and filled
        return shield;
    }
    void Hit(float damage) { hero->AddDamageNoChance(damage, nullptr, AttackType::NORMAL, false); }
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60)) + 1); }
    // 1 while the bar is out in full, 0 once it is hidden.
    float BarScale(const AbilityShieldAbsorbing& shield) const {
        return shield.absorbingShieldHealthBar->transform()->localScale().x;
    }

    Orvik::UI::HPOverlay* overlay = nullptr;
    float counterY = 0;
};

TEST_F(AbsorbingShieldTest, TheAddFillsAPoolOfThePercentageOnAYellowBarAboveTheHerosBar) {
    AbilityShieldAbsorbing* shield = GiveShield();
    ASSERT_NE(shield, nullptr);
    // 20 % of 100. Both numbers agree once the filling is over.
    EXPECT_FLOAT_EQ(shield->currentAbsorbingValue, 20);
    EXPECT_FLOAT_EQ(shield->absorbingHealth.CurrentValue(), 20);
    EXPECT_FLOAT_EQ(BarScale(*shield), 1);
    EXPECT_EQ(hero->additionalBar.bar.get(), shield->absorbingShieldHealthBar.get());
    EXPECT_TRUE(hero->HealthBarElement()->needToSetOffset2);
    const auto& records = engine::AudioManager::Records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const engine::AudioRecord& r) {
        return r.action == engine::AudioAction::PlaySound && r.name == "bar_yellow";
    }));
}

TEST_F(AbsorbingShieldTest, AHitEqualToThePoolIsAbsorbedWholeAndHidesTheBar) {
    AbilityShieldAbsorbing* shield = GiveShield();
    // The boundary case: nothing of the hit is left for the hero, yet the pool is empty and the
    // bar has to go.
    Hit(20);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), 100);
    EXPECT_FLOAT_EQ(shield->currentAbsorbingValue, 0);
    EXPECT_FALSE(hero->HealthBarElement()->needToSetOffset2);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(BarScale(*shield), 0);
    EXPECT_TRUE(shield->barHidden);
}

TEST_F(AbsorbingShieldTest, ALargerHitIsSplitAndTheNextRefillAnimatesFromTheValueStillShown) {
    AbilityShieldAbsorbing* shield = GiveShield();
    // 20 - 12 leaves 8 in the pool. The hit of 30 then uses up those 8 and the other 22 reach the
    // hero, 100 - 22 = 78.
    Hit(12);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), 100);
    EXPECT_FLOAT_EQ(shield->absorbingHealth.CurrentValue(), 8);
    Hit(30);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), 78);
    EXPECT_FLOAT_EQ(shield->absorbingHealth.CurrentValue(), 8)
        << "the bar keeps its last value while it hides";
    StepSeconds(0.3);

    hero->_health.Change(200);  // a bigger hero by the next wave
    shield->BeginWave(*hero);
    // The bar scales in first, then one second takes the fill about halfway from 8 to 40. A fill
    // starting at 0 or jumping to its end is not what the next checks are after.
    StepSeconds(0.5 + 1);
    const float midway = shield->absorbingHealth.CurrentValue();
    EXPECT_GT(midway, 8);
    EXPECT_LT(midway, 40);
    // A number equal to its own ceiling has no fraction.
    EXPECT_FLOAT_EQ(midway, std::ceil(midway)) << "the fill shows whole numbers";
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(shield->currentAbsorbingValue, 40) << "20 % of the new maximum";
    EXPECT_FLOAT_EQ(shield->absorbingHealth.CurrentValue(), 40);
    EXPECT_FLOAT_EQ(BarScale(*shield), 1);
}

TEST_F(AbsorbingShieldTest, TheHitCounterGoesUpOnceAtTheAddAndDownOnceAtTheFirstEmptying) {
    AbilityShieldAbsorbing* shield = GiveShield();
    EXPECT_FLOAT_EQ(hero->_counterOffset.y, counterY + shield->yOffset);
    // More than the pool of 20, so 30 go through to the hero. The second such hit below still
    // leaves it alive.
    Hit(50);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hero->_counterOffset.y, counterY);
    // Refills the pool without a new add. The counter must neither rise again now nor sink a
    // second time at the next emptying, which would leave it below where it began.
    shield->BeginWave(*hero);
    StepSeconds(2.6);
    Hit(50);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(hero->_counterOffset.y, counterY) << "later refills and emptyings leave it";
}

TEST_F(AbsorbingShieldTest, TheBoostersValueCountsOnlyWithTheOverride) {
    // Template hands out the shared asset for a path, so a value set here is seen by the
    // GiveShield that loads the same path.
    auto* booster = Template<AbilityShieldAbsorbing>("absorbing_shield_booster");
    booster->absorbValue = 30;
    AbilityShieldAbsorbing* given = GiveShield("absorbing_shield_booster");
    EXPECT_FLOAT_EQ(given->currentAbsorbingValue, 30);
    // Removed first, so that the second shield is a new one and not a further level of this one.
    hero->RemoveAbility(given);
    EXPECT_EQ(hero->additionalBar.bar.get(), nullptr) << "the bar goes with the shield";

    // The same 30 on the shipped shield changes nothing: it still gives 20 % of 100.
    auto* levelled = Template<AbilityShieldAbsorbing>("absorbing_shield");
    levelled->absorbValue = 30;
    EXPECT_FLOAT_EQ(GiveShield()->currentAbsorbingValue, 20);
    // The assets are shared, so the values go back to 0 for later tests. The checks above are
    // EXPECTs, which don't end the test, so these lines run even after one has failed.
    levelled->absorbValue = 0;
    booster->absorbValue = 0;
}

}  // namespace
