/*
 * Checks how queued key, touch, mouse and gyroscope events turn into the state that game code
 * reads in a frame. Events go into a shared queue, and Step runs frames that take them out, so a
 * case queues first, steps, then reads. An event that would hide an earlier one of the same key or
 * finger waits for a later frame, which keeps short presses and taps visible. The last case runs
 * without the fixture and covers reads when no application exists.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "tests/support/app_fixture.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Reads the input the way game code does: in Update, after the input phase.
class KeyWatcher : public engine::Behaviour {
public:
    // One entry per frame, with a letter or a dash each for down, held and up: "DH-" is the frame
    // of the press and "--U" that of the release.
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        s += Input::GetKeyDown(KeyCode::Space) ? "D" : "-";
        s += Input::GetKey(KeyCode::Space) ? "H" : "-";
        s += Input::GetKeyUp(KeyCode::Space) ? "U" : "-";
        seen.push_back(s);
    }
};

}  // namespace

class InputTest : public AppFixture {};

TEST_F(InputTest, KeyDownLastsExactlyOneFrameAndUpComesAfterHeldFrames) {
    auto* w = MakeObject("watcher")->AddComponent<KeyWatcher>();
    Input::QueueKey(KeyCode::Space, true);
    Step(3);
    Input::QueueKey(KeyCode::Space, false);
    Step(2);
    // Three steps show the press and two held frames; the release then fills one frame, in which
    // the key no longer counts as held.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"DH-", "-H-", "-H-", "--U", "---"}));
}

TEST_F(InputTest, PressAndReleaseQueuedInOneFrameAreSpreadOverTwo) {
    auto* w = MakeObject("watcher")->AddComponent<KeyWatcher>();
    Input::QueueKey(KeyCode::Space, true);
    Input::QueueKey(KeyCode::Space, false);
    Input::QueueKey(KeyCode::Space, true);
    Step(4);
    // Three events need three frames, since each undoes the one before: press, release, press. The
    // fourth frame has nothing queued and shows the key still held.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"DH-", "--U", "DH-", "-H-"}));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesAfterItsEndFrame) {
    Input::QueueTouch(3, TouchPhase::Began, {10, 20});
    Step();
    // ASSERT stops the case here if no touch is present, because GetTouch throws for an index past
    // the end.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::QueueTouch(3, TouchPhase::Moved, {15, 20});
    Input::QueueTouch(3, TouchPhase::Moved, {18, 24});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Both moves land in one frame and are added up: from (10, 20) to (18, 24) gives (8, 4), not
    // just the last move's (3, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 4));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(18, 24));
    Input::QueueTouch(3, TouchPhase::Ended, {18, 24});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), engine::Exception);
}

TEST_F(InputTest, TapWithinOneFrameStillLandsForAFrame) {
    Input::QueueTouch(0, TouchPhase::Began, {5, 5});
    Input::QueueTouch(0, TouchPhase::Ended, {5, 5});
    // The finger lands again before its first tap has been shown, so this event waits until the
    // third frame.
    Input::QueueTouch(0, TouchPhase::Began, {7, 7});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The touch also drives mouse button 0 and the mouse position, so mouse code sees the same
    // tap.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(7, 7));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(7, 7, 0));
}

TEST_F(InputTest, EventsThatMustWaitHoldBackOnlyTheirOwnFingerOrKey) {
    Input::QueueTouch(1, TouchPhase::Began, {1, 1});
    Input::QueueTouch(1, TouchPhase::Ended, {1, 1});
    Input::QueueKey(KeyCode::Space, true);
    Input::QueueKey(KeyCode::Space, false);
    Input::QueueTouch(2, TouchPhase::Began, {9, 9});
    Input::QueueTouch(1, TouchPhase::Began, {5, 5});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2) << "finger 2 is not held back behind finger 1";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Finger 1's end, its second landing and the key release are still waiting. The next frame
    // takes the end and the release, which leaves one.
    EXPECT_EQ(Input::queuedCount(), 3u);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_EQ(Input::queuedCount(), 1u);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 1 left the list after its end frame, so finger 2 moved up to index 0 and the new
    // landing goes behind it.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(5, 5));
    EXPECT_EQ(Input::queuedCount(), 0u);
}

TEST_F(InputTest, APositionThatIsNotFiniteIsIgnoredWithAWarning) {
    const float inf = std::numeric_limits<float>::infinity();
    Input::QueueTouch(0, TouchPhase::Began, {inf, 3});
    Input::QueueMouseMove({1, std::numeric_limits<float>::quiet_NaN()});
    // Both events are refused when queued, not when the frame reads them, so no Step is needed to
    // see it.
    EXPECT_EQ(Input::queuedCount(), 0u);
    EXPECT_EQ(engine::Log::Count("with a value that is not finite ignored"), 2);
}

TEST_F(InputTest, WithMultiTouchOffASecondFingerIsIgnoredForItsWholeLife) {
    Input::SetMultiTouchEnabled(false);
    Input::QueueTouch(0, TouchPhase::Began, {1, 1});
    Step();
    Input::QueueTouch(1, TouchPhase::Began, {2, 2});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    Input::QueueTouch(0, TouchPhase::Ended, {1, 1});
    // The first frame shows the end of finger 0, and the second drops it from the list.
    Step(2);
    // The first finger is gone, but the second landed while it was held.
    Input::QueueTouch(1, TouchPhase::Moved, {3, 3});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Finger 1 lifts unseen, and finger 2 is accepted in the same frame because no accepted touch
    // is held.
    Input::QueueTouch(1, TouchPhase::Ended, {3, 3});
    Input::QueueTouch(2, TouchPhase::Began, {4, 4});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, GyroscopeTakesReadingsOnlyWhileEnabled) {
    const engine::Quaternion turned = engine::Euler(engine::Vector3(0, 90, 0));
    Input::QueueGyro(turned, {0, 0.5f, 0});
    Step();
    // The reading queued while disabled had no effect; the same reading counts once the gyroscope
    // is enabled.
    EXPECT_EQ(Input::gyro().attitude(), engine::Quaternion(1, 0, 0, 0));
    Input::gyro().SetEnabled(true);
    Input::QueueGyro(turned, {0, 0.5f, 0});
    Step();
    EXPECT_EQ(Input::gyro().attitude(), turned);
    EXPECT_EQ(Input::gyro().userAcceleration(), engine::Vector3(0, 0.5f, 0));
}

TEST(InputWithoutApplication, ReadsGiveNothingHeld) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Reads fall back to zero or false, but queueing throws, so an event is not lost silently.
    EXPECT_THROW(Input::QueueKey(KeyCode::A, true), engine::Exception);
}
