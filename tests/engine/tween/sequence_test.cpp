/*
 * Checks when a sequence starts, completes and calls back its parts, by writing each event with
 * its frame number to a journal. Value builds a linear tween on one of the fixture's floats and
 * Note builds the callbacks that write the entries. A test lays out a timeline, advances it with
 * Step and compares the journal and the final floats. A step is 1/60 s, so a position of 0.25 s
 * falls on frame 15 of a sequence begun before the first frame. Sequences have to be filled before
 * they start, since later additions are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Time;
using engine::Tween;
using engine::Tweens;

class SequenceTest : public AppFixture {
protected:
    std::vector<std::string> journal;
    float a = 0, b = 0, c = 0;

    // The text is copied into the callback, while the frame number is read when the callback runs.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { journal.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    // The tween reads and writes `v` by reference, so the float must outlive it. Linear easing
    // keeps the value proportional to the frames passed, so midway values can be worked out by
    // hand.
    Tween Value(float& v, float end, float duration, const std::string& name) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + ".start"))
            .OnComplete(Note(name + ".complete"));
    }
};

TEST_F(SequenceTest, TimelineOfAppendInsertJoinIntervalsAndCallbacks) {
    Sequence s = Tweens::Sequence();
    s.Append(Value(a, 1, 0.5f, "A"))            // 0 .. 0.5
        .AppendCallback(Note("cb1"))            // 0.5
        .Insert(0.25f, Value(b, 1, 0.5f, "B"))  // 0.25 .. 0.75
        .Join(Value(c, 1, 0.25f, "C"))          // 0.25 .. 0.5
        .AppendInterval(0.25f)                  // length 1
        .AppendCallback(Note("cb2"))            // 1
        .PrependInterval(0.5f)                  // everything half a second later
        .OnStart(Note("S.start"))
        .OnComplete(Note("S.complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // With the prepended half second, A runs from 0.5 to 1, B from 0.75 to 1.25 and C from 0.75 to
    // 1. Frame 60 therefore ends A and C and reaches cb1; C comes before cb1 although it was added
    // later, as it starts earlier.
    Step(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"S.start@1", "A.start@30", "B.start@45", "C.start@45",
                                                 "A.complete@60", "C.complete@60", "cb1@60", "B.complete@75",
                                                 "cb2@90", "S.complete@90"}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependPutsATweenFirstAndPushesTheRestBack) {
    Sequence s = Tweens::Sequence();
    // B takes 0 to 0.5 and pushes A to 0.5 to 0.75, so B completes and A starts in the same frame,
    // 30.
    s.Append(Value(a, 1, 0.25f, "A")).Prepend(Value(b, 1, 0.5f, "B"));
    Step(50);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"B.start@1", "B.complete@30", "A.start@30", "A.complete@45"}));
}

TEST_F(SequenceTest, RestartLoopsReplayTheNestedCallbacksAndYoyoLoopsRunBack) {
    Sequence s = Tweens::Sequence();
    s.Append(Value(a, 1, 0.25f, "A"))
        .InsertCallback(0.1f, Note("cb"))
        .SetLoops(2, LoopType::Restart)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("done"));
    Step(30);
    // One loop is 15 frames. It ends in frame 15, but A starts again in 16, the first update
    // inside the second loop, and cb follows at 15 + 6 = 21.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A.start@1", "cb@6", "A.complete@15", "step@15", "A.start@16",
                                        "cb@21", "A.complete@30", "step@30", "done@30"}));
    EXPECT_EQ(a, 1);

    journal.clear();
    b = 0;
    Sequence y = Tweens::Sequence();
    std::vector<float> seen;
    y.Append(Value(b, 1, 0.25f, "B")).SetLoops(2, LoopType::Yoyo).OnUpdate([&] { seen.push_back(b); });
    Step(30);
    EXPECT_EQ(b, 0);
    // Entry i is written by update i + 1, so index 14 is the turning point after 15 frames, and
    // index 21 is 7 frames past it: (15 - 7) / 15.
    EXPECT_NEAR(seen[14], 1, 1e-5);
    EXPECT_NEAR(seen[21], 8.0f / 15, 1e-5);  // 7 frames back from the end
    EXPECT_FALSE(y.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyThroughTheirSequence) {
    Tween inner = Value(a, 1, 0.5f, "A");
    Sequence s = Tweens::Sequence();
    s.Append(inner);
    Step(10);
    // These three calls must do nothing on a nested tween, or `a` would stop short or jump ahead;
    // it reaches 1 after 10 + 20 frames, as the sequence planned.
    inner.Pause();
    inner.Kill();
    inner.Complete();
    EXPECT_TRUE(inner.IsActive());
    Step(20);
    EXPECT_EQ(a, 1);
    // A started tween cannot join a sequence.
    Tween started = Value(b, 1, 1, "B");
    Step();
    Sequence late = Tweens::Sequence();
    late.Append(started);
    EXPECT_TRUE(
        engine::Log::Contains("cannot add a tween that has already started", engine::LogLevel::Error));
    Step(5);
    // The refused tween goes on running by itself.
    EXPECT_GT(b, 0);
    // Nor can anything be added to a running sequence.
    Sequence running = Tweens::Sequence();
    running.Append(Value(c, 1, 1, "C"));
    Step();
    running.Append(Value(c, 1, 1, "D"));
    EXPECT_TRUE(engine::Log::Contains("it has started", engine::LogLevel::Error));
}

TEST_F(SequenceTest, KillWithCompletionRunsTheCallbacksNotYetPassedOnce) {
    Sequence s = Tweens::Sequence();
    s.Append(Value(a, 1, 0.5f, "A"))
        .AppendCallback(Note("cb"))
        .Append(Value(b, 1, 0.5f, "B"))
        .OnComplete(Note("S.complete"))
        .OnKill(Note("S.kill"));
    Step(10);
    journal.clear();
    s.Kill(true);
    // The entries carry frame 10 because no frame passes during the kill. A.start is absent since
    // it ran in frame 1, before the journal was cleared, and the callbacks left to run keep their
    // timeline order.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.complete@10", "cb@10", "B.start@10", "B.complete@10",
                                                 "S.complete@10", "S.kill@10"}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The sequence is already dead, so a second kill must not run its callbacks again.
    s.Kill(true);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(SequenceTest, CompleteWithoutCallbacksSetsEveryValueSilently) {
    Sequence s = Tweens::Sequence();
    s.Append(Value(a, 1, 0.5f, "A")).AppendCallback(Note("cb")).Append(Value(b, 2, 0.5f, "B"));
    Step(3);
    journal.clear();
    // B has not started yet, but its end value must be written too, with its start and complete
    // callbacks left out.
    s.Complete(false);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweenKeepsItsDelayAndFiniteYoyoLoops) {
    int steps = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Value(a, 1, 0.25f, "A").SetDelay(0.25f).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] {
         ++steps;
     })).Append(Value(b, 1, 0.25f, "B"));
    // The delay counts once and not per loop: 0.25 + 3 * 0.25 for A, then 0.25 for B.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Step(60);
    EXPECT_EQ(steps, 3);
    // An odd number of yoyo loops ends at the far value; two would have ended at 0.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(journal[0], "A.start@15");
    EXPECT_EQ(journal[1], "A.complete@60");
    Step(15);
    EXPECT_EQ(b, 1);
}

TEST_F(SequenceTest, SequenceOfOnlyCallbacksAndEmptySequencesCompleteAtTheFirstUpdate) {
    Sequence s = Tweens::Sequence();
    s.AppendCallback(Note("cb")).OnComplete(Note("done"));
    // The returned handle is dropped at once, yet the sequence still runs, so a handle does not
    // keep its sequence alive.
    Tweens::Sequence().OnComplete(Note("empty"));
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"cb@1", "done@1", "empty@1"}));
}

TEST_F(SequenceTest, AThrowingSequenceCallbackKillsTheSequence) {
    Sequence s = Tweens::Sequence();
    s.Append(Value(a, 1, 0.25f, "A"))
        .AppendCallback([] { throw engine::Exception("bad step"); })
        .Append(Value(b, 1, 0.25f, "B"));
    // The callback throws in frame 15. The whole timeline would take 30 frames, so B staying at 0
    // after 40 shows that it was cut off, and the exception does not leave Step.
    Step(40);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(engine::Log::Contains("Sequence: bad step", engine::LogLevel::Error));
}

TEST_F(SequenceTest, SequenceInsideASequence) {
    Sequence inner = Tweens::Sequence();
    inner.Append(Value(a, 1, 0.25f, "A")).AppendCallback(Note("inner.cb"));
    Sequence outer = Tweens::Sequence();
    // One pass is 0.75 s, or 45 frames, so each entry of the second pass comes 45 frames after its
    // match in the first. The inner callback sits at the end of the inner sequence and runs before
    // B starts in that frame.
    outer.AppendInterval(0.25f).Append(inner).Append(Value(b, 1, 0.25f, "B")).SetLoops(2);
    Step(90);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start@15", "A.complete@30", "inner.cb@30", "B.start@30",
                                                 "B.complete@45", "A.start@60", "A.complete@75",
                                                 "inner.cb@75", "B.start@75", "B.complete@90"}));
}

TEST_F(SequenceTest, PlayBackwardsRunsTheTimelineToItsStart) {
    Sequence s = Tweens::Sequence();
    // Without SetAutoKill(false) the sequence would be gone once complete, and PlayBackwards would
    // have nothing to run.
    s.Append(Value(a, 1, 0.25f, "A")).Append(Value(b, 1, 0.25f, "B")).SetAutoKill(false);
    Step(30);
    EXPECT_TRUE(s.IsComplete());
    s.PlayBackwards();
    Step(15);
    // Going back, the parts are undone in reverse: the first 15 frames rewind B and leave A at its
    // end value.
    EXPECT_EQ(a, 1);
    EXPECT_NEAR(b, 0, 1e-5);
    Step(15);
    EXPECT_NEAR(a, 0, 1e-5);
    EXPECT_FALSE(s.IsPlaying());
    s.PlayForward();
    Step(30);
    EXPECT_EQ(b, 1);
}

}  // namespace
