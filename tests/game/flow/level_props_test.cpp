/*
 * Checks the timed effects of the booster box and the arcade machine, each made from its own
 * template without a level around it. Make instantiates the template and runs a frame; the test
 * then calls an action and steps frames, reading particles, materials and positions on the way.
 * SecondsUntil measures real time while the effects run on game time, so at a time scale of 0.5
 * the measured durations are twice the configured ones.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/time.h"
#include "game/flow/arcade.h"
#include "game/flow/booster_box.h"
#include "tests/game/core/game_fixture.h"

namespace {

// The shipped chest and machine, made alone in the scene.
class LevelPropsTest : public GameFixture {
protected:
    // The path decides which object is made and T only which of its components is returned, so the
    // two have to match.
    template <class T>
    T* Make(const char* path) {
        auto* made = engine::Instantiate(engine::Assets::Load<engine::GameObject>(path));
        Step();
        return made->GetComponent<T>();
    }
    // Steps until the condition holds; the unscaled seconds it took, or -1.
    double SecondsUntil(const std::function<bool()>& condition, int frames) {
        // The result of -1 for a condition that is not met in time lies far outside the tolerances
        // used below, so a timeout fails the comparison.
        const double start = engine::Time::unscaledTime();
        return StepUntil(condition, frames) ? engine::Time::unscaledTime() - start : -1;
    }
};

TEST_F(LevelPropsTest, TheGlowCountsGameTimeFromTheLastOpeningAndStartsOnTheFrameItReachesTheOffset) {
    BoosterBox* box = Make<BoosterBox>("templates/props/booster_box");
    ASSERT_NE(box->glowParticle, nullptr);
    box->glowPlayTimeOffset = 0.5f;
    engine::Time::SetTimeScale(0.5f);
    box->OpenBox();
    EXPECT_TRUE(box->_animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    // Thirty frames are half a second of real time, a quarter second of game time and so half the
    // offset. If the second opening did not restart the count, the glow would come after 0.5 s
    // instead of 1.0 s.
    Step(30);
    // Opening again while the glow is pending counts from 0 again.
    box->OpenBox();
    EXPECT_FALSE(box->glowParticle->isPlaying());
    const double seconds = SecondsUntil([&] { return box->glowParticle->isPlaying(); }, 200);
    EXPECT_NEAR(seconds, 1.0, 2.5 / 60) << "0.5 s of game time at half speed";
    EXPECT_FALSE(box->isPlays);

    // The glow is still playing from the first part, so it has to be stopped before it can show
    // that the next opening starts it.
    box->glowParticle->Stop();
    box->glowPlayTimeOffset = 0;
    box->OpenBox();
    Step();
    EXPECT_TRUE(box->glowParticle->isPlaying()) << "an offset of 0 glows on the first step";
}

TEST_F(LevelPropsTest, ADissolveSwitchesTheEffectsOffAtOnceAndRunsTheMaterialsToOneOverGameTime) {
    BoosterBox* box = Make<BoosterBox>("templates/props/booster_box");
    // Exactly two renderers are required because both are read below, the first early on and the
    // second for the end.
    ASSERT_EQ(box->meshRenderer.size(), 2u);
    ASSERT_FALSE(box->fxes.empty());
    engine::Time::SetTimeScale(0.5f);
    box->Dissolve();
    Step();
    for (const auto& fx : box->fxes) EXPECT_FALSE(fx->activeSelf());
    // One frame at half speed is about 1/120 s of game time, so the value has left 0 but is still
    // far below 1.
    const float early = box->meshRenderer[0]->material()->GetFloat(BoosterBox::DissolveValue);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.1f);
    // Timing begins one frame after Dissolve, which the tolerance of 2.5 frames covers.
    const double seconds = SecondsUntil(
        [&] { return box->meshRenderer[1]->material()->GetFloat(BoosterBox::DissolveValue) >= 1.0f; }, 200);
    EXPECT_NEAR(seconds, 2.0, 2.5 / 60) << "1 s of game time at half speed";
    EXPECT_TRUE(box->gameObject()->activeSelf());
}

TEST_F(LevelPropsTest, TheMachineFallsWithItsTrailThenLandsWithDustAndAShake) {
    Arcade* arcade = Make<Arcade>("templates/props/arcade");
    ASSERT_NE(arcade->Root(), nullptr);
    ASSERT_NE(arcade->CameraPoint(), nullptr);
    ASSERT_NE(arcade->CharacterPoint(), nullptr);
    // The fall moves the parent of Root, so the height is read from there.
    engine::Transform* body = arcade->Root()->parent();
    arcade->Landing();
    Step(2);
    EXPECT_TRUE(arcade->_fallFX->activeSelf());
    EXPECT_FALSE(arcade->_landingFX->activeSelf());
    EXPECT_GT(body->localPosition().y, 10.0f);
    // About one second after Landing the machine is down: the trail is off, dust and shake have
    // taken over, and the height is back at 0.
    Step(60);
    EXPECT_FALSE(arcade->_fallFX->activeSelf());
    EXPECT_TRUE(arcade->_landingFX->activeSelf());
    EXPECT_TRUE(arcade->_landingShake.IsPlaying());
    EXPECT_NEAR(body->localPosition().y, 0.0f, 1e-3f);

    arcade->Dissolve(0.5f);
    // Forty frames are about 0.67 s, longer than the 0.5 passed to Dissolve, so the materials must
    // have reached their end value.
    Step(40);
    for (const auto& renderer : arcade->_renderers)
        EXPECT_FLOAT_EQ(renderer->material()->GetFloat(BoosterBox::DissolveValue), 1.0f);
}

}  // namespace
