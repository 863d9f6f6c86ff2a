/*
 * Tests the abilities that raise or restore the hero's health. Giving the health ability again
 * raises its level, and the test follows both the maximum and the current value. Regeneration pays
 * out in five shares over time, so its tests record health frame by frame and count the sounds
 * played with the heals. The hero starts at 100 of 100.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_manager.h"
#include "game/abilities/i_ability_wave_end.h"
#include "game/abilities/passive/ability_health.h"
#include "game/abilities/passive/ability_regeneration.h"
#include "tests/game/abilities/passive/ability_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;

class AbilityHealthTest : public AbilityFixture {
protected:
    // The hero's health at each frame for that many frames.
    std::vector<float> Watch(int frames) {
        // Element i is the reading after i + 1 frames, which matters for the indexes checked
        // below.
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            Step();
            seen.push_back(hero->Health().CurrentValue());
        }
        return seen;
    }
    static int GreenSounds() {
        int n = 0;
        for (const auto& record : engine::AudioManager::Records())
            n += record.action == engine::AudioAction::PlaySound && record.name == "bar_green";
        return n;
    }
};

// The bonuses are 10, 20 and 30 on a base of 100; adding them up would give 130 at the second
// level. At 60 of 120 the hero has lost 60, so a new maximum of 130 leaves him 70.
TEST_F(AbilityHealthTest, ALevelUpReplacesTheHealthBonusAndTheHeroKeepsWhatItLost) {
    auto* asset = Template<AbilityHealth>("health");
    Give(asset);
    EXPECT_FLOAT_EQ(hero->Health().Value(), 110);
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 110);
    Give(asset);
    EXPECT_FLOAT_EQ(hero->Health().Value(), 120) << "the second level counts alone";
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 120);
    hero->_health.SetCurrentValue(60);
    Give(asset);
    EXPECT_FLOAT_EQ(hero->Health().Value(), 130);
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 70);
}

// Ten percent of 100 is five shares of 2, the first given before any frame runs. A step of 0.2 s
// is 12 frames, so the second share shows at index 11 and the fifth after 48 frames, at index 47.
TEST_F(AbilityHealthTest, ARegenerationHealsFiveSharesAFifthOfASecondApart) {
    hero->_health.SetCurrentValue(50);
    Give(Template<AbilityRegeneration>("regeneration"));  // 10 percent, at once on the add
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 52);
    const std::vector<float> seen = Watch(60);
    EXPECT_FLOAT_EQ(seen.back(), 60);
    // The last heal lands 0.8 s after the first, and no heal falls between the 0.2 s steps.
    EXPECT_FLOAT_EQ(seen[10], 52);
    EXPECT_FLOAT_EQ(seen[11], 54);
    EXPECT_FLOAT_EQ(seen[46], 58);
    EXPECT_FLOAT_EQ(seen[47], 60);
    EXPECT_EQ(GreenSounds(), 5);

    // A wave end right after a level-up: two regenerations of 20 percent run side by side.
    hero->_health.SetCurrentValue(20);
    // At 20 percent a share is 4. Both regenerations pay their first share at once, so 20 becomes
    // 28, and together they add 40 to reach 60.
    Give(Template<AbilityRegeneration>("regeneration"));
    hero->ForEachAbility<IAbilityWaveEnd>([&](IAbilityWaveEnd& a) { a.EndWave(*hero); });
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 28);
    EXPECT_FLOAT_EQ(Watch(60).back(), 60);
}

// The sound goes with each share, not with health gained, so five are played although health stays
// at its maximum of 100.
TEST_F(AbilityHealthTest, AtFullHealthARegenerationGivesNothingButStillSoundsFiveTimes) {
    Give(Template<AbilityRegeneration>("regeneration"));
    Watch(60);
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 100);
    EXPECT_EQ(GreenSounds(), 5);
}

}  // namespace
