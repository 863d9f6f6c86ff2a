/*
 * Takes ghost clones from the shared pool, runs their fades frame by frame and checks what the
 * body's materials show. A dissolve of 1 means invisible and 0 fully shown, and it is read from
 * the renderers, not only from the clone's own field, so a piece left out of a fade is noticed.
 * Show and Hide take a time in seconds, and Hide can also take a callback. Going back to the pool
 * and coming out again has to leave a clone invisible.
 */
#include "game/abilities/superpowers/ghost_clone.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/core/utility/pool.h"
#include "tests/game/core/game_fixture.h"

namespace {

using Orvik::RuntimeFlow::GhostClone;

class GhostCloneTest : public GameFixture {
protected:
    engine::GameObject* Template() {
        return engine::Assets::Load<engine::GameObject>("templates/superpowers/ghost_clone");
    }
    GhostClone* Take() { return Pool::Instance()->Get(Template())->GetComponent<GhostClone>(); }
    // The value every piece of the body shows; -1 when the pieces disagree.
    static float Shown(GhostClone* clone) {
        // Outside the 0 to 1 range of a dissolve, so it can mark that no piece has been read yet.
        // A body without renderers returns -2 and matches none of the expected values.
        float value = -2;
        for (engine::Renderer* r : clone->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
            const float v = r->material()->GetFloat("_DissolveAmount");
            if (value == -2) value = v;
            if (v != value) return -1;
        }
        return value;
    }
    // Two frames more than the fade needs at 60 a second, so a fade of that length has ended: 0.5
    // s gives 32 steps.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60) + 2); }
};

TEST_F(GhostCloneTest, AClonePooledAgainStartsInvisibleAndEachClonesBodyFadesOnItsOwn) {
    GhostClone* first = Take();
    EXPECT_FLOAT_EQ(Shown(first), 1) << "fresh from the pool";
    first->Show(0.5f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Shown(first), 0);
    GhostClone* second = Take();
    EXPECT_FLOAT_EQ(Shown(second), 1) << "its pieces keep copies of the material of their own";
    EXPECT_FLOAT_EQ(Shown(first), 0);

    // Sent back while fully shown, because a clone that was already invisible would pass even if
    // the pool reset nothing.
    first->ReturnToPool();
    GhostClone* again = Take();
    EXPECT_EQ(again, first) << "the pool hands the same clone out";
    EXPECT_FLOAT_EQ(Shown(again), 1) << "shown when it went back, invisible when it comes out";
}

TEST_F(GhostCloneTest, HideCallsBackOnceAfterTheValueReachedOne) {
    GhostClone* clone = Take();
    clone->Show(0);
    Step(2);
    int calls = 0;
    float atCall = -1;
    clone->Hide(0.3f, [&] {
        ++calls;
        atCall = Shown(clone);
    });
    EXPECT_FLOAT_EQ(clone->dissolve, 0) << "a hide starts from fully shown";
    // 11 of the 18 frames that the 0.3 s hide lasts, so the callback is still due.
    StepSeconds(0.15f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(atCall, 1);
    clone->Hide(0.1f);  // without a callback it ends silently
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Shown(clone), 1);
}

TEST_F(GhostCloneTest, ShowAndHideStopEachOtherSoTheLastOneStartedDecidesTheEnd) {
    struct Case {
        bool hideLast;
        float end;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hideLast);
        GhostClone* clone = Take();
        // Counts only the callback of the hide that a later show interrupts. The hide that runs
        // last is given no callback, so 0 is expected in both cases.
        int hidden = 0;
        // The first fade is long, the second short: left running, the first would write last.
        if (c.hideLast) {
            clone->Show(1);
            StepSeconds(0.2f);
            clone->Hide(0.2f);
        } else {
            clone->Hide(1, [&] { ++hidden; });
            StepSeconds(0.2f);
            clone->Show(0.2f);
        }
        // Longer than the 0.8 s the first fade would have left, so a fade that was not stopped
        // would have written its own end value by now. In the first case that would be 1 where 0
        // is expected.
        StepSeconds(1.2f);
        EXPECT_FLOAT_EQ(Shown(clone), c.end);
        EXPECT_EQ(hidden, 0) << "a hide cut short calls nobody";
        clone->ReturnToPool();
    }
}

TEST_F(GhostCloneTest, GivesTheTransformOfEachListedBoneAndNoneForOthers) {
    GhostClone* clone = Take();
    for (BoneType type : {BoneType::Body, BoneType::Head, BoneType::LeftHand, BoneType::RightHand}) {
        engine::Transform* bone = clone->GetBone(type);
        ASSERT_NE(bone, nullptr);
        EXPECT_TRUE(bone->IsChildOf(clone->transform()));
    }
    EXPECT_EQ(clone->GetBone(BoneType::LeftLeg), nullptr);
    EXPECT_EQ(clone->GetBone(BoneType::RightHand)->gameObject()->name(), "RightHand");
}

}  // namespace
