/*
 * Exercises the life of tweens frame by frame: starting, delays, loops, callbacks, killing,
 * targets, update kinds and handles. Most tests tween a float through a getter and a setter, step
 * whole frames of 1/60 s and compare the value or a journal of "what@frame" entries, which fixes
 * the order as well as the moment of each callback. Within a frame the fixed updates run in phase
 * 3, the normal tweens in phase 7 and the late ones in phase 8, so where a tween is made decides
 * when it first moves. Tweens made earlier step earlier within a pass, and several tests rely on
 * that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Time;
using engine::Tween;
using engine::Tweens;
using engine::UpdateKind;

// The base fixture holds the application in `app`, which some tests destroy and make anew.
class TweenTest : public AppFixture {
protected:
    // The number that Value tweens. The getter and setter reach it through the fixture, so tweens
    // still running from an earlier part of a test go on writing it.
    float value = 0;
    std::vector<std::string> journal;

    // A linear tween of `value` (linear keeps the expected numbers plain).
    Tween Value(float end, float duration, const engine::Object* target = nullptr) {
        // The getter is read when the tween starts, not here, so a test may still change `value`
        // during a delay.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration, target)
            .SetEase(Ease::Linear);
    }
    // Appends "what@frame" to the journal.
    std::function<void()> Note(const std::string& what) {
        // The text is copied into the callback, but the frame is read when the callback runs.
        return [this, what] { journal.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // The "@" is part of the match, so counting "a" does not also count "a done". Searching
        // backwards from position 0 can match only at the beginning of the entry.
        for (auto& j : journal) n += j.rfind(prefix + "@", 0) == 0;
        return n;
    }
};

TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstUpdateNeverInsideTheCallThatMadeIt) {
    // Were the tween completed inside the call to To, the callbacks chained after it would come
    // too late to be heard.
    Tween t = Value(5, 0).OnStart(Note("start")).OnComplete(Note("complete"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_EQ(value, 5);
    // Start and completion both fall in the first frame, in that order.
    EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "complete@1"}));
    EXPECT_FALSE(t.IsActive());
}

// Runs a given function once from inside Update, to make tweens at a known point of the frame.
class MakesTweenInUpdate : public engine::Behaviour {
public:
    std::function<void()> make;
    void Update() override {
        // The member is emptied before the call, so the function runs only once, and the exchanged
        // copy stays alive until it returns.
        if (make) std::exchange(make, nullptr)();
    }
};

TEST_F(TweenTest, TweenMadeInUpdateAdvancesThisFrameAndOneMadeInTheTweenPhaseNextFrame) {
    std::vector<std::pair<int64_t, int>> firstUpdates;  // (frame, phase) of each tween's first step
    // Builds a callback that records only its first call. The flag is shared through a pointer
    // because copies of a callback would otherwise each carry a flag of their own.
    auto record = [&](std::vector<std::pair<int64_t, int>>* into) {
        auto seen = std::make_shared<bool>(false);
        return [into, seen] {
            if (*seen) return;
            *seen = true;
            into->push_back({Time::frameCount(), engine::detail::Core::Get().time.phase});
        };
    };
    std::vector<std::pair<int64_t, int>> inner;
    auto* maker = MakeObject()->AddComponent<MakesTweenInUpdate>();
    Step();  // frame 1: Start
    maker->make = [&] {
        // Update of frame 2 runs before the tween phase, so this tween still gets its first step
        // in frame 2.
        Value(1, 0.5f).OnUpdate(record(&firstUpdates)).OnStart([&] {
            // Made inside phase 7: first advances in frame 3.
            Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f).OnUpdate(record(&inner));
        });
    };
    Step(3);
    EXPECT_EQ(firstUpdates, (std::vector<std::pair<int64_t, int>>{{2, 7}}));
    // The inner tween was made while the pass of frame 2 was already running, so it had to wait
    // for the next one.
    EXPECT_EQ(inner, (std::vector<std::pair<int64_t, int>>{{3, 7}}));
}

TEST_F(TweenTest, LateTweenMadeInUpdateAdvancesInPhaseEightAndFixedOneInTheNextFixedStep) {
    std::vector<int> phases;
    auto* maker = MakeObject()->AddComponent<MakesTweenInUpdate>();
    Step();
    maker->make = [&] {
        auto note = [&] { phases.push_back(engine::detail::Core::Get().time.phase); };
        // The late phase is still ahead when Update runs, so this one starts in the same frame.
        // Phase 3 has already gone by, so the fixed tween below waits for the next frame.
        Value(1, 1).SetUpdate(UpdateKind::Late).OnStart(note);
        Value(1, 1).SetUpdate(UpdateKind::Fixed).OnStart(note);
    };
    Step();
    EXPECT_EQ(phases, (std::vector<int>{8}));
    Step();
    EXPECT_EQ(phases, (std::vector<int>{8, 3}));
}

TEST_F(TweenTest, DelayRunsOutThenStartPlayUpdateAndTheStartValueIsReadThen) {
    Value(10, 0.5f)
        .SetDelay(0.25f)
        .OnStart(Note("start"))
        .OnPlay(Note("play"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Step(5);
    // Were the start value read when the tween was made, it would begin from 0 and the checks for
    // 4 and 7 below would fail.
    value = 4;  // during the delay: the tween starts from here
    Step(9);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(value, 4);
    Step();  // frame 15: 0.25 s
    // The delay is used up exactly in this frame, so start and play fire with no time yet spent on
    // the movement and the value is still 4.
    EXPECT_EQ(journal, (std::vector<std::string>{"start@15", "play@15"}));
    EXPECT_FLOAT_EQ(value, 4);
    Step(15);
    // Halfway from 4 to 10.
    EXPECT_NEAR(value, 7, 1e-4);
    Step(15);
    EXPECT_EQ(value, 10);
    // The end comes at frame 15 + 30 = 45, and its three callbacks run in the order step,
    // complete, kill.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start@15", "play@15", "step@45", "complete@45", "kill@45"}));
}

// One row of the loop table: the settings, how many frames to run and what must be true
// afterwards.
struct LoopCase {
    // -1 loops for ever, so such a row does not complete.
    int loops;
    LoopType type;
    int frames;  // at 1/60 s; one loop is 30 frames
    float value;
    // The number of loop ends passed, including the last one.
    int steps;
    bool complete;
};

TEST_F(TweenTest, LoopsCountStepsAndEndWhereTheirTypeSays) {
    // The tween goes from 0 to 2 in 30 frames. Restart after 75 frames is in the middle of its
    // third loop, so the value is 1 with 2 steps. Yoyo ends on 0 after an even number of loops and
    // on 2 after an odd one. Incremental after 45 frames has 2 from the first loop and 1 from half
    // of the second, which makes 3.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 90, 2, 3, true},
        {3, LoopType::Restart, 75, 1, 2, false},
        {2, LoopType::Yoyo, 60, 0, 2, true},
        {3, LoopType::Yoyo, 90, 2, 3, true},
        {2, LoopType::Yoyo, 45, 1, 1, false},
        {3, LoopType::Incremental, 90, 6, 3, true},
        {3, LoopType::Incremental, 45, 3, 1, false},
        {-1, LoopType::Yoyo, 300, 0, 10, false},
        {-1, LoopType::Incremental, 150, 10, 5, false},
        {-1, LoopType::Restart, 165, 1, 5, false},
    };
    for (const auto& c : cases) {
        // The tween reads its start from here, so what the previous row left behind has to go.
        value = 0;
        journal.clear();
        Tween t = Value(2, 0.5f)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete(Note("step"))
                      .OnComplete(Note("complete"));
        Step(c.frames);
        SCOPED_TRACE("loops " + std::to_string(c.loops) + " type " +
                     std::to_string(static_cast<int>(c.type)) + " frames " + std::to_string(c.frames));
        EXPECT_NEAR(value, c.value, 1e-4);
        EXPECT_EQ(Count("step"), c.steps);
        EXPECT_EQ(Count("complete"), c.complete ? 1 : 0);
        EXPECT_EQ(t.IsActive(), !c.complete);
        // The unfinished rows would otherwise go on writing `value` during the next one. On a
        // tween that has completed, this does nothing.
        t.Kill();
    }
}

TEST_F(TweenTest, KillWithCompletionRunsTheEndCallbacksOnceAndDeadHandlesDoNothing) {
    Tween t = Value(1, 1).OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
    Step(10);
    journal.clear();
    // Jumps to the end within the call, so all three callbacks carry frame 10, with the final
    // update ahead of the completion.
    t.Kill(true);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"update@10", "complete@10", "kill@10"}));
    // The tween is gone. These calls must not run a callback again, which the journal's size of 3
    // confirms.
    t.Kill(true);
    t.Complete();
    t.Restart();
    Step(5);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A dead handle answers questions with plain defaults and does not throw.
    EXPECT_EQ(t.Elapsed(), 0);
}

TEST_F(TweenTest, KillWithoutCompletionAndCompleteWithoutCallbacks) {
    Tween a = Value(1, 1).OnComplete(Note("a.complete")).OnKill(Note("a.kill"));
    float other = 0;
    Tween b = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
                  .OnUpdate(Note("b.update"))
                  .OnComplete(Note("b.complete"))
                  .OnKill(Note("b.kill"));
    Step(30);
    journal.clear();
    // Without completion the value stays where it was, and only the kill callback runs.
    a.Kill();
    EXPECT_NEAR(value, 0.5f, 1e-4);
    b.Complete(false);
    EXPECT_EQ(other, 1);
    // Completing without callbacks still kills an auto-kill tween, and its kill callback runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.kill@30", "b.kill@30"}));
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, UnscaledTweensMoveAtTimeScaleZeroAndScaledOnesDoNot) {
    float scaled = 0, unscaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    Tween u =
        Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f).SetUpdate(true);
    // The scaled clock stands still from here, so only the tween switched to unscaled time can
    // move.
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    EXPECT_FALSE(u.IsActive());
    Time::SetTimeScale(2);
    // At a time scale of 2, 15 frames make up the 0.5 s.
    Step(15);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, TimeScaleOfATweenMayChangeWhileItRuns) {
    Tween t = Value(1, 1);
    t.OnUpdate([&] {
        // The new scale counts from the next step on, because this frame's step has already been
        // taken.
        if (Time::frameCount() == 30) t.SetTimeScale(3);
    });
    Step(40);
    EXPECT_FALSE(t.IsActive());  // 30 frames at 1, then 10 at 3: one second
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweensWithoutCallbacksAndWithoutTouchingIt) {
    auto* go = MakeObject("mover");
    engine::Transform* tr = go->transform();
    // The last argument ties the tween to the transform. The getter and setter hold a bare
    // pointer, so the tween must stop before that object's memory goes.
    Tween t = Tweens::To([tr] { return tr->position(); }, [tr](engine::Vector3 p) { tr->SetPosition(p); },
                         engine::Vector3(1, 2, 3), 1.0f, tr)
                  .OnUpdate(Note("update"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    engine::Sequence s = Tweens::Sequence();
    // Only the first part of the sequence is bound to the object. Its half second keeps its place
    // after the object is gone, so the sequence still completes at frame 60.
    s.Append(Tweens::To([tr] { return tr->localScale(); }, [tr](engine::Vector3 v) { tr->SetLocalScale(v); },
                        engine::Vector3(2), 0.5f, tr))
        .Append(Value(1, 0.5f))
        .OnComplete(Note("seq.complete"));
    Step(5);
    journal.clear();
    engine::DestroyImmediate(go);
    Step(70);  // the memory goes at the end of the first frame; the tweens must not reach for it
    // Neither update, completion nor kill is reported for the bound tween: its callbacks might
    // want the destroyed object.
    EXPECT_EQ(journal, (std::vector<std::string>{"seq.complete@60"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 1);  // the sequence went on with its other tween
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetStillTweensUntilTheRemovalAtTheEndOfTheFrame) {
    auto* go = MakeObject("mover");
    engine::Transform* tr = go->transform();
    int updates = 0;
    Tweens::To([tr] { return tr->position().x; },
               [tr](float x) {
                   tr->SetPosition({x, 0, 0});
               },
               1.0f, 1.0f, tr)
        .OnUpdate([&] { ++updates; });
    engine::Destroy(go);
    Step(3);
    // Destroy takes effect at the end of the frame, so the first of the three frames still updates
    // the tween and the other two do not.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DeactivatingTheTargetNeitherPausesNorKills) {
    auto* go = MakeObject();
    Tween t = Value(1, 0.5f, go);
    // Only destruction ends a tween through its target. An inactive object goes on being tweened.
    go->SetActive(false);
    Step(30);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, OldHandlesNeverReachTheTweenThatReusedTheirSlotNorALaterApplication) {
    Tween old = Value(1, 1);
    old.Kill();
    Step();  // frees the slot
    Tween fresh = Value(2, 1);
    // Both tweens sit in the same slot, so the index alone cannot tell the handles apart. The old
    // one must be recognised as outdated by the rest of its id.
    EXPECT_EQ(fresh.tweenId().index, old.tweenId().index);
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    // Destroys the application with its tweens. The handle outlives them and must still answer
    // without one.
    app.reset();
    EXPECT_FALSE(fresh.IsActive());
    fresh.Kill();  // no Application: nothing happens
    app = std::make_unique<engine::Application>();
    Tween next = Value(3, 1);
    // A handle from the earlier application must not match a tween of the new one, even where the
    // slot is the same.
    EXPECT_FALSE(fresh.IsActive());
    fresh.Kill();
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensWhileTheUpdateRuns) {
    float b = 0;
    // Declared before the first tween because its callback refers to both, and filled in
    // afterwards. The order of making matters: the first tween steps before the two it kills.
    Tween tb;
    Tween self;
    int madeUpdates = 0;
    Tween a = Value(1, 1).OnUpdate([&] {
        if (Time::frameCount() != 2) return;
        tb.Kill();
        self.Kill();
        Tweens::To([] { return 0.0f; }, [&](float) { ++madeUpdates; }, 1.0f, 1.0f);
    });
    tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    // This tween kills itself in its first update, in frame 1. The kill from the first tween in
    // frame 2 therefore meets a handle that is already dead.
    self = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    Step();
    // Taken after frame 1, in which the tween still moved. The kill in frame 2 comes from an
    // earlier tween of the same pass.
    const float bAfterFirst = b;
    Step();
    EXPECT_EQ(b, bAfterFirst);  // killed before its step in frame 2
    EXPECT_EQ(madeUpdates, 0);  // made inside the pass: joins the next
    Step();
    EXPECT_EQ(madeUpdates, 1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(a.IsActive());
}

TEST_F(TweenTest, ATweenRestartedFromItsOwnCompletionLivesOnAndOneKilledThereDiesOnce) {
    int completes = 0, kills = 0;
    Tween t = Value(1, 0.25f);
    t.OnComplete([&] {
         ++completes;
         // The restart happens before auto-kill would take the tween away, and it must win. Each
         // run takes 15 frames, so 45 frames give completions at 15, 30 and 45.
         t.Restart();
     }).OnKill([&] { ++kills; });
    Step(45);
    EXPECT_EQ(completes, 3);
    EXPECT_TRUE(t.IsActive());
    Tween k = Value(1, 0.25f);
    // Killing inside the completion callback meets the auto-kill that follows it, yet the kill
    // callback may run only once. The first tween shares the counter, so a total of 1 also shows
    // that it was not killed.
    k.OnComplete([&] { k.Kill(); }).OnKill([&] { ++kills; });
    Step(15);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(k.IsActive());
}

TEST_F(TweenTest, LaterMadeTweenWritesLast) {
    auto from0 = [] { return 0.0f; };
    auto write = [this](float v) { value = v; };
    // Both tweens write the same variable in each frame. Halfway one writes 5 and the other -5,
    // and what remains is from the one made later.
    Tweens::To(from0, write, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(from0, write, -10.0f, 1.0f).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(value, -5, 1e-4);
}

TEST_F(TweenTest, ACallbackThatThrowsKillsItsTweenAndLogsOneLine) {
    auto* go = MakeObject();
    int updates = 0;
    Tween t = Value(1, 1, go->transform()).OnUpdate([&] {
        // The exception is caught by the tween system, so Step returns normally and the remaining
        // frames run without this tween.
        if (++updates == 2) throw engine::Exception("boom");
    });
    Step(5);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(t.IsActive());
    // The log line begins with the type of the tween's target, here the transform it was given.
    EXPECT_TRUE(engine::Log::Contains("Transform: boom", engine::LogLevel::Error));
}

TEST_F(TweenTest, FromRelativeAndSpeedBased) {
    value = 3;
    // The end passed in becomes the start, and the value found at the beginning, 3, becomes the
    // end. Delay and duration take 30 frames each, so the tween is done after 1 + 59.
    Value(10, 0.5f).From().SetDelay(0.5f);
    Step();
    EXPECT_EQ(value, 10);  // the from value shows during the delay
    Step(59);
    EXPECT_EQ(value, 3);

    float rel = 2;
    // The 5 is an offset from the start: 2 + 5 = 7.
    Tweens::To([&] { return rel; }, [&](float v) { rel = v; }, 5.0f, 0.5f).SetRelative();
    float speed = 0;
    Tween s = Tweens::To([&] { return speed; }, [&](float v) { speed = v; }, 10.0f, 5.0f).SetSpeedBased();
    Step(30);
    EXPECT_EQ(rel, 7);
    // Read after the tween has started, when the distance is known and the speed can be turned
    // into seconds.
    EXPECT_FLOAT_EQ(s.Duration(), 2);  // 10 units at 5 per second
    // 30 + 89 = 119 frames, one short of the 2 s.
    Step(89);
    EXPECT_TRUE(s.IsActive());
    Step();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PauseRestartRewindGotoAndPlayBackwards) {
    // Without auto-kill the tween survives its completion and can be played backwards and
    // restarted.
    Tween t = Value(1, 1).SetAutoKill(false).OnStart(Note("start")).OnComplete(Note("complete"));
    Step(30);
    t.Pause();
    Step(10);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_FALSE(t.IsPlaying());
    // Takes effect at once although the tween is paused, and leaves it paused.
    t.Goto(0.75f);
    EXPECT_NEAR(value, 0.75f, 1e-4);
    EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-6);
    t.Play();
    Step(15);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // no auto-kill
    t.PlayBackwards();
    Step(30);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    // 30 frames are enough to reach the start. The ten to spare show that it stops there.
    Step(40);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    t.Restart();
    Step(60);
    t.Rewind();
    EXPECT_EQ(value, 0);
    // The paused frames count in the journal: 30 + 10 + 15 = 55. Playing back takes 70 more, to
    // 125, and adds no completion. Restart fires the start callback again in frame 126, and 60
    // frames of playing end in frame 185.
    EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "complete@55", "start@126", "complete@185"}));
}

TEST_F(TweenTest, ManualAndFixedUpdates) {
    float scaled = 0, unscaled = 0, fixed = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateKind::Manual);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateKind::Manual, true);
    Tweens::To([&] { return fixed; }, [&](float v) { fixed = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateKind::Fixed);
    Step(3);  // 0.05 s: two fixed steps of 0.02
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(fixed, 0.04f, 1e-5);
    // The first number is the scaled step and the second the unscaled one. Each manual tween picks
    // the one for its own clock.
    Tweens::ManualUpdate(0.25f, 0.5f);
    EXPECT_NEAR(scaled, 0.25f, 1e-6);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6);
}

TEST_F(TweenTest, AManualStepThroughAHandleMovesThatTweenAloneWithItsCallbacks) {
    float a = 0, b = 0, normal = 0;
    Tween ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetUpdate(UpdateKind::Manual)
                   .OnUpdate(Note("a"))
                   .OnComplete(Note("a done"));
    Tween tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetUpdate(UpdateKind::Manual, true);
    Tween tn =
        Tweens::To([&] { return normal; }, [&](float v) { normal = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Steps through the handle, so the other manual tween does not move, unlike with
    // Tweens::ManualUpdate.
    ta.ManualUpdate(0.25f, 0.5f);
    EXPECT_NEAR(a, 0.25f, 1e-6);
    EXPECT_EQ(b, 0) << "the other manual tween waits for its own step";
    tb.ManualUpdate(0.25f, 0.5f);
    EXPECT_NEAR(b, 0.5f, 1e-6) << "an unscaled tween takes the unscaled step";
    tn.ManualUpdate(0.5f, 0.5f);
    EXPECT_EQ(normal, 0) << "a tween on the frame's update is left to it";
    ta.SetTimeScale(2);
    // The tween's own time scale applies to manual steps too: 0.25 + 0.5 * 2 = 1.25 s, which is
    // past the end, so the value stops at 1.
    ta.ManualUpdate(0.5f, 0.5f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(Count("a"), 2);
    EXPECT_EQ(Count("a done"), 1);
    EXPECT_FALSE(ta.IsActive()) << "killed on completion";
    // A manual step on a dead handle must simply do nothing.
    ta.ManualUpdate(0.5f, 0.5f);
}

TEST_F(TweenTest, KillCompleteAndPauseByTargetAndId) {
    auto* a = MakeObject("a");
    auto* b = MakeObject("b");
    float x = 0, y = 0;
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f, a).OnComplete(Note("a"));
    Tween tb = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f, b).SetId("bee");
    Tween tc = Value(1, 1, a);
    Step();
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Two tweens have this target, and the call returns how many it reached.
    EXPECT_EQ(Tweens::Pause(a), 2);
    // Paused tweens do not count as tweening unless the second argument asks for them.
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(a, true));
    // Completes both tweens before killing them although they are paused, so x reaches its end and
    // the one completion callback runs.
    EXPECT_EQ(Tweens::Kill(a, true), 2);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a@1"}));
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(Tweens::Kill("bee"), 1);
    EXPECT_FALSE(tb.IsActive());
    Value(1, 1);
    Value(1, 1);
    // Only the two tweens just made are left, so the count also shows that the earlier ones are
    // gone.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndValueTypesFollowTheGetter) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    int whole = 0;
    Tweens::To([&] { return whole; }, [&](int v) { whole = v; }, 10, 1.0f).SetEase(Ease::Linear);
    engine::Vector2 flat{0, 0};
    Tweens::To([&] { return flat; }, [&](engine::Vector2 v) { flat = v; }, engine::Vector2(2, 4), 1.0f)
        .SetEase(Ease::Linear);
    engine::Vector3 v3{5, 5, 5};
    // The end differs from the start on all three axes, but the constraint lets only y move: 5 - 4
    // * 0.25 = 4, while x stays at 5.
    Tweens::To([&] { return v3; }, [&](engine::Vector3 v) { v3 = v; }, engine::Vector3(1, 1, 1), 1.0f)
        .SetEase(Ease::Linear)
        .SetAxisConstraint(engine::AxisConstraint::Y);
    Step(15);
    // 1 - (1 - 0.25) * (1 - 0.25) = 0.4375.
    EXPECT_NEAR(value, 0.4375f, 1e-5);  // OutQuad at a quarter
    EXPECT_EQ(whole, 3);                // 2.5: halves round away from zero
    EXPECT_NEAR(flat.y, 1, 1e-5);
    EXPECT_EQ(v3.x, 5);
    EXPECT_NEAR(v3.y, 4, 1e-5);
    EXPECT_EQ(Tweens::defaultEase(), Ease::OutQuad);
}

// Settings changed while a float tween runs take effect at its next update, as at its first.
TEST_F(TweenTest, RunningFloatTweensFollowSnappingCustomEasesAndCallbacksSetOnTheWay) {
    float snapped = 0, eased = 0, called = 0;
    int updates = 0;
    Tween a =
        Tweens::To([&] { return snapped; }, [&](float v) { snapped = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween b =
        Tweens::To([&] { return eased; }, [&](float v) { eased = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween c = Tweens::To([&] { return called; }, [&](float v) { called = v; }, 1.0f, 1.0f);
    Step(10);
    // 10 * 10 / 60 is about 1.67, so the value is not whole before snapping is set and the later
    // check means something.
    EXPECT_NE(snapped, std::round(snapped));
    a.SetSnapping(true);
    // Returns the same share whatever the time, so the eased value shows directly whether this
    // function was used.
    b.SetEase([](float, float) { return 0.25f; });
    c.OnUpdate([&] { ++updates; });
    Step(10);
    EXPECT_EQ(snapped, std::round(snapped));
    // The value before rounding is about 3.33, and snapping may move it by at most half a unit.
    EXPECT_NEAR(snapped, 10.0f * 20 / 60, 0.5f);
    EXPECT_FLOAT_EQ(eased, 0.25f);
    // Only updates after the callback was set are counted, one for each of the last ten frames.
    EXPECT_EQ(updates, 10);
    b.SetEase(Ease::Linear);
    Step(1);
    // The clock ran on under the constant ease, so the linear value is that of frame 21.
    EXPECT_NEAR(eased, 21.0f / 60, 1e-5);
}

// A setter as small as a pointer is kept in the tween itself; any other is called through its
// std::function. Both must write the same values through a delay, a from-tween and a new end.
TEST_F(TweenTest, FloatTweensWriteTheSameWhateverTheirSetterHolds) {
    struct Case {
        const char* what;
        // `also` is there only to give one of the setters a second pointer to hold.
        Tween (*make)(float& v, float* also);
    };
    const Case cases[] = {
        {"one pointer",
         [](float& v, float*) {
             return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, 1.0f);
         }},
        {"two pointers",
         [](float& v, float* also) {
             // Captures two pointers, which makes this closure larger than a single one.
             return Tweens::To([&v] { return v; }, [&v, also](float x) { v = *also = x; }, 10.0f, 1.0f);
         }},
        {"std::function",
         [](float& v, float*) {
             std::function<void(float)> set = [&v](float x) { v = x; };
             return Tweens::To([&v] { return v; }, set, 10.0f, 1.0f);
         }},
        {"mutable",
         [](float& v, float*) {
             // The closure's call operator is not const, so it can be called only through a copy
             // that may change.
             return Tweens::To([&v] { return v; }, [p = &v](float x) mutable { *p = x; }, 10.0f, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float plain = 0, delayed = 0, from = 3, also = 0;
        Tween p = c.make(plain, &also).SetEase(Ease::Linear);
        c.make(delayed, &also).SetEase(Ease::Linear).SetDelay(0.5f);
        Tween f = c.make(from, &also).SetEase(Ease::Linear).From();
        Step(30);
        EXPECT_NEAR(plain, 5, 1e-4);
        // The delay of 30 frames has just run out, so the movement has not begun.
        EXPECT_NEAR(delayed, 0, 1e-4);
        // The from-tween runs from 10 to 3 and is halfway, at 6.5.
        EXPECT_NEAR(from, 6.5f, 1e-4);
        p.ChangeEndValue(20.0f);
        f.ChangeEndValue(13.0f);  // a from-tween's new end is where it comes from
        Step();
        // The start of 0 and the clock are kept, so after 31 of 60 frames the value is that share
        // of the new end.
        EXPECT_NEAR(plain, 20.0f * 31 / 60, 1e-4);
        EXPECT_NEAR(from, 13 - 10.0f * 31 / 60, 1e-4);
        Step(29);
        EXPECT_EQ(plain, 20);
        EXPECT_NEAR(delayed, 5, 1e-4);
        EXPECT_EQ(from, 3);
        // The delayed tween needs 30 + 60 frames and this makes 91 in all.
        Step(31);
        EXPECT_EQ(delayed, 10);
        // The tweens write to locals of this pass through the loop, so none may be left when it
        // ends.
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, TweensWithoutATargetLiveAcrossSceneLoadsAndTargetsInTheOldSceneDie) {
    // An empty scene is enough: what counts is that the old one is unloaded.
    engine::SceneManager::Register("next", [](engine::Scene) {});
    auto* go = MakeObject("in the first scene");
    float y = 0;
    Value(1, 1);  // no target
    Tween bound = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f, go);
    Step(10);
    engine::SceneManager::LoadScene("next");
    Step(60);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(bound.IsActive());
    // With the default ease the value is about 0.31 after ten frames. Staying below 0.5 shows that
    // the tween stopped soon after the load was asked for.
    EXPECT_LT(y, 0.5f);
}

// An empty behaviour, needed only as a host for the routine.
class Waiter : public engine::Behaviour {};

TEST_F(TweenTest, ARoutineWaitsForCompletion) {
    auto* host = MakeObject()->AddComponent<Waiter>();
    Tween t = Value(1, 0.25f);
    int64_t resumed = 0;
    host->StartRoutine([&]() -> engine::Routine {
        co_await t.WaitForCompletion();
        resumed = Time::frameCount();
    });
    Step(20);
    EXPECT_EQ(resumed, 16);  // complete in phase 7 of frame 15, seen in phase 6 of frame 16
}

TEST_F(TweenTest, DelayedCallRunsItsCallbackAfterTheDelay) {
    Tweens::DelayedCall(0.5f, Note("call"));
    Step(40);
    // The call comes once, at frame 30, and is not repeated in the ten frames after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"call@30"}));
}

// A pass works out its running tweens' clocks ahead of their callbacks: whatever a callback does
// to a later tween of the same pass must still be seen by that tween's step.
TEST_F(TweenTest, ACallbackReachingALaterTweenOfThePassIsSeenByItsStep) {
    struct Case {
        const char* what;
        std::function<void(Tween&, engine::GameObject*)> act;
        // Both tweens have taken one step, worth 1/60, before the callback acts in frame 2. What
        // is expected is that step plus whatever the action leaves of the second.
        float expected;  // the later tween's value after the pass
    };
    // Doubling the time scale makes the second step count twice: 1/60 + 2/60 = 3/60. Pausing or
    // destroying the target leaves the 1/60 of the first frame. Goto stops the tween at 0.5, with
    // no further step added. The new default ease squares the 2/60 reached by then.
    const Case cases[] = {
        {"time scale", [](Tween& t, engine::GameObject*) { t.SetTimeScale(2); }, 3 / 60.0f},
        {"pause", [](Tween& t, engine::GameObject*) { t.Pause(); }, 1 / 60.0f},
        {"goto", [](Tween& t, engine::GameObject*) { t.Goto(0.5f); }, 0.5f},
        {"default ease", [](Tween&, engine::GameObject*) { Tweens::SetDefaultEase(Ease::InQuad); },
         (2 / 60.0f) * (2 / 60.0f)},
        {"target gone", [](Tween&, engine::GameObject* go) { engine::DestroyImmediate(go); }, 1 / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new application starts the frame count again, which the callback depends on, and drops
        // the previous case's tweens, which refer to locals that are gone.
        app.reset();
        app = std::make_unique<engine::Application>();
        engine::GameObject* go = MakeObject("target");
        float later = 0;
        Tween laterTween;
        // Made first, so its callback runs before the later tween steps in the same pass.
        Value(1, 1).OnUpdate([&] {
            if (Time::frameCount() == 2) c.act(laterTween, go);
        });
        laterTween = Tweens::To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f, go);
        // A tween without an ease of its own looks up the default at each step, and this case
        // needs that.
        if (std::string(c.what) != "default ease") laterTween.SetEase(Ease::Linear);  // else the default
        Step(2);
        EXPECT_FLOAT_EQ(later, c.expected);
    }
}

// An update inside one loop takes a short way; an axis constraint, which changes nothing for a
// float, sends its twin the long way. Both must write the same bits and run the same callbacks,
// across loop ends that fall between frames, a time scale, and eases worked out inline or not.
TEST_F(TweenTest, TheShortWayOfARunningTweenWritesWhatTheLongWayWrites) {
    struct Case {
        int loops;
        LoopType type;
        std::function<void(Tween&)> ease;
    };
    // These two wrap the choice of ease as a function, so the table can hold built-in and custom
    // eases alike.
    const auto named = [](Ease e) { return [e](Tween& t) { t.SetEase(e); }; };
    const auto custom = [](Tween& t) { t.SetEase([](float time, float d) { return std::sqrt(time / d); }); };
    const Case cases[] = {
        {1, LoopType::Restart, named(Ease::OutQuad)},
        {1, LoopType::Restart, named(Ease::InOutSine)},
        {1, LoopType::Restart, custom},
        {3, LoopType::Restart, named(Ease::Linear)},
        {4, LoopType::Yoyo, named(Ease::InQuad)},
        {-1, LoopType::Yoyo, named(Ease::OutBack)},
        {-1, LoopType::Incremental, named(Ease::Linear)},
        {3, LoopType::Incremental, custom},
        {-1, LoopType::Restart, named(Ease::Unset)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops) + " type " +
                     std::to_string(static_cast<int>(c.type)));
        float shortWay = 0, longWay = 0;
        int shortEvents = 0, longEvents = 0;
        // At a time scale of 1.3 a loop of 0.37 s takes about 17.08 frames, so loop ends do not
        // fall on a frame and part of a step carries over into the next loop. An update adds 1 to
        // the counter and a loop end 1000, so one number records both: 1018 means 18 updates and
        // one loop end.
        auto make = [&](float& v, int& events) {
            Tween t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 3.0f, 0.37f)
                          .SetLoops(c.loops, c.type)
                          .SetTimeScale(1.3f)
                          .OnUpdate([&events] { ++events; })
                          .OnStepComplete([&events] { events += 1000; });
            c.ease(t);
            return t;
        };
        Tween a = make(shortWay, shortEvents);
        Tween b = make(longWay, longEvents).SetAxisConstraint(engine::AxisConstraint::X);
        // 90 frames cover a little over five loops, so the rows with a limit finish and the
        // endless ones pass several loop ends.
        for (int frame = 0; frame < 90; ++frame) {
            Step();
            // Compared without tolerance, and the test stops at the first difference so that the
            // message names the frame where the two part.
            ASSERT_EQ(shortWay, longWay) << "frame " << frame;
            ASSERT_EQ(shortEvents, longEvents) << "frame " << frame;
        }
        // The endless tweens would otherwise go on writing to locals that end with this pass.
        a.Kill();
        b.Kill();
    }
}

// The running callback is not held by the update that calls it: replacing it from inside must
// leave it alive until it returns.
TEST_F(TweenTest, AnUpdateCallbackMayReplaceItselfWhileItRuns) {
    std::vector<std::string> seen;
    Tween t = Value(1, 1);
    // Too long for the string's own buffer, so reading it from a callback already destroyed would
    // touch freed memory.
    const std::string first = "first, long enough to live on the heap";
    // `first` is captured by copy, so the string belongs to the callback itself and lives only as
    // long as it does.
    t.OnUpdate([&, first] {
        t.OnUpdate([&] { seen.push_back("second"); });
        seen.push_back(first);  // reads this callback's own capture after the replacement
    });
    Step(2);
    // The replacement takes over from the next frame and does not run in the one that set it.
    EXPECT_EQ(seen, (std::vector<std::string>{first, "second"}));
}

TEST_F(TweenTest, ManyTweensAllRunToTheirEnds) {
    // The size is fixed before the loop because the tweens keep pointers to the elements, which
    // growing the vector would break.
    std::vector<float> values(700, 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        // Durations run from 0.5 to 1.1 s, so tweens finish in different frames while others go
        // on. The longest takes 66 frames, within the 80 stepped below.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, float(i), 0.5f + (i % 7) * 0.1f);
    }
    Step(80);
    // Every value must be exactly its end, including the first, whose end equals its start.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], float(i)) << i;
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
