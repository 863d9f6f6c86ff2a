/*
 * Checks the coroutine scheduler by running routines on a Host and comparing the frames in which
 * they resume. A test starts routines, moves time on with Step and then reads `frames` or its own
 * flags and counters. A step is 1/60 s and the first one is frame 1, so a wait of 0.5 s is 30
 * frames. StartRoutine runs the body up to its first real wait before it returns, so anything a
 * test changes between that call and Step affects just the part after the wait.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Routine;
using engine::Time;

// Empty, because a routine needs nothing from its owner but a place to run; the class name is what
// the log line for a failed routine shows.
class Host : public engine::Behaviour {};

class RoutineTest : public AppFixture {
protected:
    Host* host = MakeObject("host")->AddComponent<Host>();
    std::vector<int64_t> frames;  // frame in which each resume happened
};

// A wait begun at the end of frame n is met at the end of frame n + 1, not at once, so seven waits
// take seven frames.
Routine EndOfFrameSevenTimes(std::vector<int64_t>* frames) {
    for (int i = 0; i < 7; ++i) {
        co_await engine::EndOfFrame();
        frames->push_back(Time::frameCount());
    }
}

TEST_F(RoutineTest, EndOfFrameWaitsStartedBeforeTheFirstFrameResumeOncePerFrame) {
    host->StartRoutine(EndOfFrameSevenTimes(&frames));
    Step(10);
    // Seven entries running from 1 to 7 leave no room for a skipped or doubled frame.
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames.front(), 1);
    EXPECT_EQ(frames.back(), 7);
}

// The arguments are copied into the coroutine frame, but `frames` is a pointer, so the vector must
// outlive the routine.
Routine WaitSeconds(double s, bool realtime, std::vector<int64_t>* frames) {
    // Not co_await (cond ? a : b): g++ 12 frees that awaiter twice.
    if (realtime)
        co_await engine::SecondsRealtime(s);
    else
        co_await engine::Seconds(s);
    frames->push_back(Time::frameCount());
}

TEST_F(RoutineTest, SecondsWaitBegunInFrameKResumesThirtyFramesLater) {
    Step(5);
    host->StartRoutine(WaitSeconds(0.5, false, &frames));
    // Begun in frame 5, the wait of 30 frames ends in frame 35; running on to frame 45 would show
    // a second resume.
    Step(40);
    EXPECT_EQ(frames, (std::vector<int64_t>{35}));
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrameAndNextFrameNeverResumesInItsOwnFrame) {
    Step();
    host->StartRoutine(WaitSeconds(0, false, &frames));
    // Both routines start in frame 1. The zero wait and the first NextFrame end in frame 2, and
    // the second NextFrame, begun in frame 2, ends in frame 3.
    host->StartRoutine([this]() -> Routine {
        co_await engine::NextFrame();
        frames.push_back(Time::frameCount());
        co_await engine::NextFrame();
        frames.push_back(Time::frameCount());
    });
    Step(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 2, 3}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsAndFixedStepsButNotRealtimeWaits) {
    int fixedResumes = 0;
    host->StartRoutine(WaitSeconds(0.1, false, &frames));
    host->StartRoutine(WaitSeconds(0.1, true, &frames));
    host->StartRoutine([&]() -> Routine {
        co_await engine::FixedUpdate();
        ++fixedResumes;
    });
    // Set before the first frame, so no scaled time passes in frames 1 to 20, while the realtime
    // wait of 0.1 s ends in frame 6. The scaled wait still needs its whole 6 frames from frame 21
    // on, which gives 26.
    Time::SetTimeScale(0);
    Step(20);
    EXPECT_EQ(frames, (std::vector<int64_t>{6}));
    EXPECT_EQ(fixedResumes, 0);
    Time::SetTimeScale(1);
    Step(10);
    EXPECT_EQ(frames, (std::vector<int64_t>{6, 26}));  // scaled time restarts at frame 21
    EXPECT_EQ(fixedResumes, 1);
}

TEST_F(RoutineTest, TimeScaleWriteReadsBackAtOnceButAppliesFromTheNextFrame) {
    Step();
    Time::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // The delta belongs to the frame in progress, so code that runs after the write sees the same
    // time step as code that ran before it.
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 60, 1e-7);
    Step();
    EXPECT_NEAR(Time::deltaTime(), 0.5 / 60, 1e-7);
}

TEST_F(RoutineTest, UntilAlreadyTrueGoesOnWithoutWaitingAndStartRunsToTheFirstWait) {
    bool flag = true;
    int stage = 0;
    // The first Until finds its flag true and passes straight through, so everything up to `flag =
    // false` happens inside StartRoutine. The second holds until a step finds the flag true again.
    host->StartRoutine([&]() -> Routine {
        stage = 1;
        co_await engine::Until([&] { return flag; });
        stage = 2;
        flag = false;
        co_await engine::Until([&] { return flag; });
        stage = 3;
    });
    EXPECT_EQ(stage, 2);
    Step(3);
    EXPECT_EQ(stage, 2);
    flag = true;
    Step();
    EXPECT_EQ(stage, 3);
}

// As a local of a coroutine it shows when the coroutine's frame is torn down; the bool it points
// to must outlive that frame.
struct Tracker {
    bool* destroyed;
    ~Tracker() { *destroyed = true; }
};

TEST_F(RoutineTest, StopAllFromInsideARunningStepLetsTheStepReachItsNextWait) {
    bool destroyed = false, afterStop = false, afterWait = false;
    host->StartRoutine([&]() -> Routine {
        Tracker t{&destroyed};
        co_await engine::NextFrame();
        // The frame cannot be freed while it is running this line, so the stop takes hold at the
        // next co_await, where the Tracker is destroyed with the frame.
        host->StopAllRoutines();
        afterStop = true;  // the step goes on
        EXPECT_FALSE(destroyed);
        co_await engine::NextFrame();
        afterWait = true;
    });
    Step(3);
    EXPECT_TRUE(afterStop);
    EXPECT_FALSE(afterWait);
    EXPECT_TRUE(destroyed);  // RAII in the frame ran when it ended
}

TEST_F(RoutineTest, RoutinesEndWhenTheOwnerIsDeactivatedButNotWhenDisabled) {
    int ticks = 0;
    auto loop = [&]() -> Routine {
        while (true) {
            co_await engine::NextFrame();
            ++ticks;
        }
    };
    auto h = host->StartRoutine(loop);
    // Disabling the behaviour leaves its routines running. Deactivating the object ends them at
    // once, before any Step, and activating it again does not revive them, so `ticks` stays at 2.
    host->SetEnabled(false);
    Step(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(h.IsRunning());
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(ticks, 2);
    // Inactive owners start nothing.
    host->gameObject()->SetActive(false);
    auto none = host->StartRoutine(loop);
    EXPECT_FALSE(none.IsRunning());
    EXPECT_TRUE(engine::Log::Contains("is inactive", engine::LogLevel::Error));
}

TEST_F(RoutineTest, StaleHandlesStopNothing) {
    // With no wait in its body, this routine is over before StartRoutine returns, so its handle is
    // stale from the start.
    auto first = host->StartRoutine([]() -> Routine { co_return; });
    EXPECT_FALSE(first.IsRunning());
    int ticks = 0;
    auto second = host->StartRoutine([&]() -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    });
    // The second may reuse the first's record; the old generation must not reach it.
    host->StopRoutine(first);
    Step();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(second.IsRunning());
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await engine::NextFrame();
    log->push_back("child end");
}

// Waits first so that the throw happens in a later step and not inside the call that starts it.
Routine Failing() {
    co_await engine::NextFrame();
    throw engine::Exception("bad step");
}

TEST_F(RoutineTest, AwaitingAnUnstartedRoutineRunsItInlineAndFailuresReachTheParent) {
    std::vector<std::string> log;
    host->StartRoutine([&]() -> Routine {
        // Child begins in the parent's own step, so "child start" is logged before any frame. In
        // frame 1 it ends, and the parent goes on in that same step and begins Failing, whose
        // throw in frame 2 comes out of the co_await.
        co_await Child(&log);
        log.push_back("parent after child");
        try {
            co_await Failing();
        } catch (const engine::Exception& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    });
    EXPECT_EQ(log, (std::vector<std::string>{"child start"}));
    Step(2);
    EXPECT_EQ(
        log, (std::vector<std::string>{"child start", "child end", "parent after child", "caught bad step"}));
}

TEST_F(RoutineTest, AThrowingRoutineEndsAloneWithALogLineNamingItsOwner) {
    int ticks = 0;
    host->StartRoutine(Failing());
    host->StartRoutine([&]() -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    });
    // The throw comes in frame 1, yet the routine started after the failing one ticks in frames 1,
    // 2 and 3, so the exception must not cut short the pass over the others.
    Step(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine::Log::Count("Host: bad step"), 1);
}

TEST_F(RoutineTest, AwaitingAHandleGoesOnInTheStepTheOtherEndsAndNotWhenItIsStopped) {
    auto* other = MakeObject("other")->AddComponent<Host>();
    auto worker = other->StartRoutine(WaitSeconds(0.1, false, &frames));
    auto forever = other->StartRoutine([]() -> Routine {
        for (;;) co_await engine::NextFrame();
    });
    int64_t resumedIn = 0;
    bool stoppedWaiterWent = false;
    host->StartRoutine([&]() -> Routine {
        // The worker's 0.1 s run out in frame 6, and the waiter goes on in that frame rather than
        // one later.
        co_await worker;
        resumedIn = Time::frameCount();
    });
    host->StartRoutine([&]() -> Routine {
        co_await forever;
        stoppedWaiterWent = true;
    });
    // A stop does not count as an end for whoever awaits the routine: the waiter on `forever` is
    // not resumed.
    other->StopRoutine(forever);
    Step(10);
    EXPECT_EQ(frames, (std::vector<int64_t>{6}));
    EXPECT_EQ(resumedIn, 6);
    EXPECT_FALSE(stoppedWaiterWent);
}

TEST_F(RoutineTest, PausedGroupHoldsItsRoutinesAndTheirTimeDoesNotRunDown) {
    engine::RoutineGroup group;
    auto h = engine::detail::StartRoutine(*host, WaitSeconds(0.1, false, &frames), &group, nullptr);
    Step(2);
    // Frames 1 and 2 use up 2 of the wait's 6 frames, and the held frames 3 to 12 cost nothing.
    // The other 4 are frames 13 to 16, so there is still no entry after frame 15.
    group.SetPaused(true);
    Step(10);
    EXPECT_TRUE(frames.empty());
    group.SetPaused(false);
    Step(3);
    EXPECT_TRUE(frames.empty());
    Step(1);
    EXPECT_EQ(frames, (std::vector<int64_t>{16}));
    EXPECT_FALSE(h.IsRunning());
}

Routine Quick() {
    co_return;
}

TEST_F(RoutineTest, AStoppedRoutineEndsAtAWaitThatNeedsNoWaiting) {
    struct Case {
        const char* what;
        // Host and flag come in as parameters because those are copied into the coroutine frame;
        // captures would stay in the closure, which must then outlive the routine.
        std::function<Routine(Host* host, bool* after)> make;
    };
    // Each routine stops its host's routines, itself included, and then awaits something that
    // would not suspend it. The stop has to take hold there too, or a stopped routine would run on
    // to its next real wait.
    const Case cases[] = {
        {"a satisfied Until",
         [](Host* h, bool* after) -> Routine {
             h->StopAllRoutines();
             co_await engine::Until([] { return true; });
             *after = true;
         }},
        {"a satisfied While",
         [](Host* h, bool* after) -> Routine {
             h->StopAllRoutines();
             co_await engine::While([] { return false; });
             *after = true;
         }},
        {"a routine that has ended",
         [](Host* h, bool* after) -> Routine {
             auto ended = h->StartRoutine(Quick());
             h->StopAllRoutines();
             co_await ended;
             *after = true;
         }},
        {"a routine run to its end before",
         [](Host* h, bool* after) -> Routine {
             Routine child = Quick();
             co_await child;
             h->StopAllRoutines();
             // The first await ran `child` to its end inline, so this one has nothing left to wait
             // for.
             co_await child;
             *after = true;
         }},
        {"a routine not yet run",
         [](Host* h, bool* after) -> Routine {
             h->StopAllRoutines();
             co_await Quick();
             *after = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool after = false;
        auto handle = host->StartRoutine(c.make(host, &after));
        Step(2);
        EXPECT_FALSE(after);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(RoutineTest, ASecondsWaitHeldByAPausedGroupIsOnTimeAfterAMinute) {
    engine::RoutineGroup group;
    engine::detail::StartRoutine(*host, WaitSeconds(0.5, false, &frames), &group, nullptr);
    Step(10);
    group.SetPaused(true);
    // Ten of the 30 frames are used before the pause, so 20 remain after it: 10 + 3600 + 20 =
    // 3630. Any drift gathered over the long hold would move the resume to another frame.
    Step(3600);
    group.SetPaused(false);
    Step(30);
    EXPECT_EQ(frames, (std::vector<int64_t>{3630}));
}

TEST_F(RoutineTest, OwnerRemovalEndsItsRoutinesWithoutTouchingTheFreedObject) {
    int ticks = 0;
    host->StartRoutine([&]() -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    });
    // `host` goes with its object, so nothing below may use it once the frames have run; the
    // counter is a local and stays readable.
    engine::Destroy(host->gameObject());
    Step(3);
    EXPECT_EQ(ticks, 1);  // alive through the frame it was destroyed in
}

TEST_F(RoutineTest, ARoutineStartedInsideAStepKeepsItsOwnWaitAndTheStarterItsOwn) {
    std::vector<int64_t> inner;
    Step(5);
    host->StartRoutine([&]() -> Routine {
        // Starting a routine from inside a step must not disturb the starter's own wait. This one
        // runs from frame 5 to 35. The starter resumes in 6, starts an EndOfFrame wait that ends
        // in that same frame, hence -6, and its zero wait takes it to 7.
        host->StartRoutine(WaitSeconds(0.5, false, &inner));
        co_await engine::NextFrame();
        frames.push_back(Time::frameCount());
        host->StartRoutine([&]() -> Routine {
            co_await engine::EndOfFrame();
            inner.push_back(-Time::frameCount());
        });
        co_await engine::Seconds(0);
        frames.push_back(Time::frameCount());
    });
    Step(40);
    EXPECT_EQ(frames, (std::vector<int64_t>{6, 7}));
    EXPECT_EQ(inner, (std::vector<int64_t>{-6, 35}));
}

TEST_F(RoutineTest, AConditionThatStopsItsOwnRoutineEndsItAndOutlivesTheStop) {
    // Longer than a short string's buffer: reading it after its condition were freed would fault.
    const std::string name(64, 'x');
    bool after = false;
    int calls = 0;
    size_t seen = 0;
    // `name` is captured by value so that it lives inside the condition. The checks fall in frames
    // 1, 2 and 3; the third stops the routine and still returns true, which must not carry it past
    // the co_await.
    const std::function<bool()> condition = [&, name] {
        if (++calls < 3) return false;
        host->StopAllRoutines();  // frees the routine's frame while this runs
        seen = name.size();
        return true;
    };
    auto handle = host->StartRoutine([&]() -> Routine {
        co_await engine::NextFrame();
        co_await engine::Until(condition);
        after = true;
    });
    Step(5);
    EXPECT_EQ(seen, 64u);
    EXPECT_FALSE(after);
    EXPECT_FALSE(handle.IsRunning());
}

Routine LogEveryFrame(char name, std::string* log) {
    for (;;) {
        co_await engine::NextFrame();
        *log += name;
    }
}

Routine LogAfterSeconds(char name, double s, std::string* log) {
    co_await engine::Seconds(s);
    *log += name;
}

TEST_F(RoutineTest, WaitsEndingInOneFrameResumeInTheOrderTheyBegan) {
    std::string log;
    Step();
    host->StartRoutine(LogEveryFrame('a', &log));
    // Three frames counted from frame 1 end in frame 4, so frames 2 to 6 log ac, ac, bac, ac and
    // ac.
    host->StartRoutine(LogAfterSeconds('b', 3 / 60.0, &log));
    host->StartRoutine(LogEveryFrame('c', &log));
    Step(5);
    // b began its wait before a and c began their later ones, so it goes first in frame 4.
    EXPECT_EQ(log, "acacbacacac");
}

}  // namespace
