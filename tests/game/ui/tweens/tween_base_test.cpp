/*
 * Runs single tweens over simulated frames and compares what they show and report with times
 * worked out by hand. A typical test sets up a tween, starts it, steps some frames and reads the
 * target back. The fixture's counters keep end events, begin events and finished passes apart, so
 * a test can also prove that something was not raised. The last tests turn to other tween kinds,
 * where the target or the start value matters more than the clock.
 */
#include "game/ui/tweens/tween_base.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/ui/tweens/tween_kinds.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Tweens::LoopType;
using Orvik::Tweens::TweenBase;
using Orvik::Tweens::TweenScale;

// 1/60 s frames: 60 frames a second.
class TweenBaseTest : public AppFixture {
protected:
    // Scale 7 lies outside the 0 to 1 range of the pass, so a look the tween has not touched yet
    // cannot be mistaken for its begin or end state.
    TweenScale* MakeScale(float duration, float delay = 0, LoopType looping = LoopType::None) {
        engine::GameObject* go = MakeObject("scaled");
        go->transform()->SetLocalScale({7, 7, 7});
        TweenScale* tween = go->AddComponent<TweenScale>();
        tween->startScale = {0, 0, 0};
        tween->endScale = {1, 1, 1};
        tween->duration = duration;
        tween->delay = delay;
        tween->looping = looping;
        tween->OnEndStateSet.AddListener([this] { ++ends; });
        tween->OnBeginStateSet.AddListener([this] { ++begins; });
        // This is a single slot, not a listener list: a test that assigns its own action stops
        // completes from counting.
        tween->OnCompleteAction = [this] { ++completes; };
        return tween;
    }
    float X(const TweenScale* tween) const { return tween->transform()->localScale().x; }

    int ends = 0;
    int begins = 0;
    int completes = 0;
};

TEST_F(TweenBaseTest, WaitsItsDelayThenPlaysOnePassAndReportsTheEndOnce) {
    TweenScale* tween = MakeScale(1, 0.5f);
    tween->SetEndState();
    // 28 frames are 0.47 s, just inside the 0.5 s delay.
    Step(28);
    EXPECT_FLOAT_EQ(X(tween), 7) << "the target keeps its look while the delay runs";
    Step(32);  // 1 s: half-way through the pass
    EXPECT_NEAR(X(tween), 0.5f, 0.05f);
    EXPECT_EQ(ends, 0);
    Step(33);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(begins, 0);
    EXPECT_FLOAT_EQ(X(tween), 1);
    EXPECT_FALSE(tween->enabled());
    EXPECT_TRUE(tween->IsInEndState());
    EXPECT_FALSE(tween->IsInBeginState());
    Step(30);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenBaseTest, DurationScaleStretchesThePassButNotTheDuration) {
    TweenScale* tween = MakeScale(1);
    tween->durationScale = 2;
    tween->SetEndState();
    // 62 frames are 1.03 s. An unscaled pass would be over by now, while the doubled one is at
    // 1.03 / 2 = 0.52.
    Step(62);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(X(tween), 0.5f, 0.05f);
    Step(62);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(tween->duration, 1);
}

TEST_F(TweenBaseTest, ALoopShowsTheBeginStateOnEachPassesLastFrameAndRaisesNoStateEvent) {
    TweenScale* tween = MakeScale(0.5f, 0.3f, LoopType::Loop);
    int seen = 0;
    tween->OnCompleteAction = [&] { ++seen; };
    tween->SetEndState();
    // A loop does not stop by itself, so the frame limit ends the test if passes go missing. Three
    // rounds of 0.3 s delay and 0.5 s pass take about 144 frames.
    for (int frame = 0; frame < 240 && seen < 3; ++frame) {
        const int before = seen;
        Step();
        if (seen != before) {
            EXPECT_FLOAT_EQ(X(tween), 0) << "pass " << seen;
        }
    }
    EXPECT_EQ(seen, 3);
    Step(5);
    EXPECT_FLOAT_EQ(X(tween), 0) << "each pass rests at the begin look during its delay";
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(ends + begins, 0);
}

TEST_F(TweenBaseTest, APingPongTurnsAtBothEndsForEverWithoutStateEvents) {
    TweenScale* tween = MakeScale(0.5f, 0, LoopType::PingPong);
    tween->SetEndState();
    // 0.55 s is 0.05 s into the way back, so the scale is about 1 - 0.05 / 0.5 = 0.9.
    Step(33);
    EXPECT_GT(X(tween), 0.89f) << "turned at the end";
    Step(30);
    EXPECT_LT(X(tween), 0.11f) << "back at the begin";
    Step(120);
    EXPECT_GE(completes, 5);
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(ends + begins, 0);
}

TEST_F(TweenBaseTest, ResumeGoesOnFromWhereStopHaltedAndLeavesATweenAtRestAlone) {
    TweenScale* tween = MakeScale(1);
    tween->SetBeginStateImmediately();
    // The backward pass starts from the end look although the tween rests at the begin, so 30
    // frames lead from 1 down to about 0.5.
    tween->SetBeginState(0, 1);
    Step(30);
    tween->Stop();
    const float halted = X(tween);
    EXPECT_NEAR(halted, 0.5f, 0.05f);
    Step(30);
    EXPECT_FLOAT_EQ(X(tween), halted);
    EXPECT_FALSE(tween->IsInBeginState());
    EXPECT_FALSE(tween->IsInEndState());
    tween->Resume();
    Step(20);
    EXPECT_LT(X(tween), halted) << "still going backwards";
    // The moving frames now add up to 65, more than the 60 of the pass; the 30 halted ones do not
    // count.
    Step(15);
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(tween->IsInBeginState());
    tween->Resume();
    Step(5);
    EXPECT_EQ(begins, 1) << "a tween at rest does not report again";
    EXPECT_FALSE(tween->enabled());
}

TEST_F(TweenBaseTest, ImmediateJumpsApplyTheStateAndRaiseOnlyTheStartedEvents) {
    TweenScale* tween = MakeScale(1);
    int started = 0;
    tween->OnEndStateSetStarted.AddListener([&] { ++started; });
    tween->SetEndStateImmediately();
    EXPECT_FLOAT_EQ(X(tween), 1);
    EXPECT_TRUE(tween->IsInEndState());
    tween->SetBeginStateImmediately();
    EXPECT_FLOAT_EQ(X(tween), 0);
    EXPECT_TRUE(tween->IsInBeginState());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ends + begins, 0);
}

TEST_F(TweenBaseTest, ASpriteStripWrapsToItsFirstSpriteAtTheEnd) {
    engine::GameObject* go = MakeObject("strip");
    auto* image = go->AddComponent<engine::Image>();
    auto* tween = go->AddComponent<Orvik::Tweens::TweenSpriteAnimation>();
    tween->targetImage = image;
    tween->sprites = {"a", "b", "c", "d"};
    struct Case {
        float factor;
        const char* sprite;
    };
    // Four sprites get a quarter of the pass each: 0.249 * 4 = 0.996 is still index 0, 0.25 * 4 =
    // 1 is index 1, and 1 * 4 = 4 wraps to index 0.
    for (const Case& c : {Case{0, "a"}, Case{0.249f, "a"}, Case{0.25f, "b"}, Case{0.75f, "d"},
                          Case{0.999f, "d"}, Case{1, "a"}}) {
        tween->UpdateTweenWithFactor(c.factor);
        EXPECT_EQ(image->sprite(), c.sprite) << c.factor;
    }
}

TEST_F(TweenBaseTest, AGlobalMoveStartsFromTheNodesWorldPositionInsideAMovedParent) {
    engine::GameObject* parent = MakeObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    engine::GameObject* child = MakeObject("child", parent->transform());
    child->transform()->SetLocalPosition({1, 2, 0});
    auto* tween = Orvik::Tweens::TweenPositionGlobal::MoveTo(child->transform(), {11, 12, 0}, 1);
    // World x is 10 + 1 = 11; a start taken from the local position would be 1.
    EXPECT_FLOAT_EQ(tween->startPosition.x, 11);
    Step(1);
    EXPECT_NEAR(child->transform()->position().x, 11, 1e-4);
    // One frame covers 1/60 of the way from 2 to 12: 2 + 10 / 60 = 2.17.
    EXPECT_NEAR(child->transform()->position().y, 2.17f, 0.01f);
}

TEST_F(TweenBaseTest, KindsWithoutATargetChangeNothing) {
    engine::GameObject* go = MakeObject("bare");
    auto* alpha = go->AddComponent<Orvik::Tweens::TweenCanvasGroup>();
    auto* sprite = go->AddComponent<Orvik::Tweens::TweenSpriteAnimation>();
    sprite->sprites = {"a"};
    for (TweenBase* tween : {static_cast<TweenBase*>(alpha), static_cast<TweenBase*>(sprite)}) {
        tween->SetEndState(0, 0.1f);
        tween->SetEndStateImmediately();
    }
    Step(10);
    engine::GameObject* group = MakeObject("group");
    auto* canvasGroup = group->AddComponent<engine::CanvasGroup>();
    canvasGroup->SetAlpha(0.3f);
    EXPECT_EQ(alpha->target.get(), nullptr);
    EXPECT_FLOAT_EQ(canvasGroup->alpha(), 0.3f);
}

TEST_F(TweenBaseTest, TheScaleStarterReplacesTheStateEventsAndStartsFromThePresentScale) {
    engine::GameObject* go = MakeObject("pulse");
    go->transform()->SetLocalScale({2, 2, 2});
    auto* tween = go->AddComponent<TweenScale>();
    int old = 0;
    tween->OnEndStateSet.AddListener([&] { ++old; });
    // The starter takes over the scale tween already on the object instead of adding a second one.
    EXPECT_EQ(TweenScale::ScaleTo(go->transform(), {4, 4, 4}, 0.5f, 0.25f), tween);
    EXPECT_FLOAT_EQ(tween->delay, 0.25f);
    // 15 frames use up the 0.25 s delay, and 16 more are 0.27 s of the 0.5 s pass: 2 + 2 * 0.53 =
    // 3.07.
    Step(15 + 16);
    EXPECT_NEAR(tween->Scale().x, 3, 0.2f);
    Step(20);
    EXPECT_FLOAT_EQ(tween->Scale().x, 4);
    EXPECT_EQ(old, 0);
}

}  // namespace
