/*
 * Checks the compact state word of a tween and the test that tells in one go whether a tween is
 * simply running. The first test writes enum values into the packed fields and reads them back.
 * The second starts from a state that counts as running, changes one thing at a time and asks
 * RunningFlags, which is built for a single update kind, whether the answer still holds.
 */
#include "engine/tween/tween_core.h"

#include <gtest/gtest.h>

namespace {

using engine::AxisConstraint;
using engine::Ease;
using engine::UpdateKind;
using engine::detail::RunningFlags;
using engine::detail::TweenState;

// The flags share one word with the enums; a field too narrow for a value would read it back as
// another (a signed two-bit field turns Fixed into -2).
TEST(TweenStateTest, KeepsEveryValueOfItsEnums) {
    TweenState s;
    for (UpdateKind kind : {UpdateKind::Normal, UpdateKind::Late, UpdateKind::Fixed, UpdateKind::Manual}) {
        s.updateKind = kind;
        EXPECT_EQ(s.updateKind, kind);
    }
    // Walks the numbers from 0 to InOutFlash, so an ease whose number does not fit the field would
    // read back as a different one.
    for (int e = 0; e <= static_cast<int>(Ease::InOutFlash); ++e) {
        s.ease = static_cast<Ease>(e);
        EXPECT_EQ(s.ease, static_cast<Ease>(e));
    }
    // The axes are flags that combine, so the field must have room for all of them at once and not
    // just for the largest single one.
    const AxisConstraint all = AxisConstraint::X | AxisConstraint::Y | AxisConstraint::Z | AxisConstraint::W;
    for (AxisConstraint axes : {AxisConstraint::None, AxisConstraint::W, all}) {
        s.axis = axes;
        EXPECT_EQ(s.axis, axes);
    }
    // Both flags must still hold their defaults after all the writes above, which a write spilling
    // over its field would change.
    EXPECT_TRUE(s.playing);  // the neighbours of the enums are left alone
    EXPECT_FALSE(s.snapping);
}

// The smallest state that counts as running: the defaults plus the three marks that a tween has
// been started up and has fired its start and play callbacks.
TweenState Running() {
    TweenState s;
    s.startedUp = s.startFired = s.playFired = true;
    return s;
}

TEST(TweenStateTest, RunningMeansStartedPlayingForwardInItsKindWithABuiltInEaseAndAPlainValue) {
    const RunningFlags normal(UpdateKind::Normal);
    EXPECT_TRUE(normal(Running()));
    // A default state is already playing, but it has not been started up, so it does not count.
    EXPECT_FALSE(normal(TweenState{}));
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(TweenState&);
        bool running;
    };
    // The rows marked false each break the condition alone. The rows marked true change things
    // that must not matter, such as a callback, a target or the choice among built-in eases.
    const Case cases[] = {
        {"killed", [](TweenState& s) { s.killed = true; }, false},
        {"a sequence", [](TweenState& s) { s.isSequence = true; }, false},
        {"paused", [](TweenState& s) { s.playing = false; }, false},
        {"backwards", [](TweenState& s) { s.backwards = true; }, false},
        {"complete", [](TweenState& s) { s.complete = true; }, false},
        {"not started up", [](TweenState& s) { s.startedUp = false; }, false},
        {"start not fired", [](TweenState& s) { s.startFired = false; }, false},
        {"play not fired", [](TweenState& s) { s.playFired = false; }, false},
        {"custom ease", [](TweenState& s) { s.hasCustomEase = true; }, false},
        {"snapping", [](TweenState& s) { s.snapping = true; }, false},
        {"an axis", [](TweenState& s) { s.axis = AxisConstraint::W; }, false},
        {"another update kind", [](TweenState& s) { s.updateKind = UpdateKind::Fixed; }, false},
        {"update callback", [](TweenState& s) { s.hasOnUpdate = true; }, true},
        {"unscaled", [](TweenState& s) { s.unscaled = true; }, true},
        {"a target", [](TweenState& s) { s.hasTarget = true; }, true},
        {"updated and advanced", [](TweenState& s) { s.updated = s.advanced = true; }, true},
        {"an ease", [](TweenState& s) { s.ease = Ease::InOutFlash; }, true},
    };
    for (const Case& c : cases) {
        TweenState s = Running();
        c.change(s);
        EXPECT_EQ(normal(s), c.running) << c.what;
    }
    // Each kind must be accepted by the flags made for it and refused by those made for Normal.
    for (UpdateKind kind : {UpdateKind::Late, UpdateKind::Fixed, UpdateKind::Manual}) {
        TweenState s = Running();
        s.updateKind = kind;
        EXPECT_TRUE(RunningFlags(kind)(s)) << static_cast<int>(kind);
        EXPECT_FALSE(normal(s)) << static_cast<int>(kind);
    }
}

}  // namespace
