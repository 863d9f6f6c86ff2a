#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/exception.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "tests/support/app_fixture.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::Quaternion;
using engine::TransformCurve;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// A body with Pelvis/Hand under it. "Raise" keys the hand from y 1 to y 3 over its first half
// and holds there; "Idle" keys nothing; "Wave" turns the hand 90 degrees about z.
class AnimatorPoseTest : public AppFixture {
protected:
    AnimatorPoseTest() {
        app->SetFrameTime(0.1);
        controller = std::make_unique<AnimatorController>();
        AnimationClip idle;
        idle.name = "idle";
        idle.isLooping = true;
        AnimationClip raise;
        raise.name = "raise";
        raise.length = 2;
        TransformCurve lift;
        lift.name = "Hand";
        lift.positions = {{0.0f, {0, 1, 0}}, {0.5f, {0, 3, 0}}};
        raise.transforms = {lift};
        AnimationClip wave;
        wave.name = "wave";
        TransformCurve turn;
        turn.name = "Hand";
        turn.rotations = {{0.0f, engine::Euler(0, 0, 90)}};
        TransformCurve missing;  // names nothing under the body: ignored
        missing.name = "Tail";
        missing.positions = {{0.0f, {9, 9, 9}}};
        wave.transforms = {turn, missing};
        controller->animationClips = {idle, raise, wave};
        engine::AnimatorControllerLayer layer;
        for (auto [state, clip] : {std::pair{"Idle", "idle"}, {"Raise", "raise"}, {"Wave", "wave"}}) {
            AnimatorState s;
            s.name = state;
            s.motion = clip;
            layer.states.push_back(s);
        }
        controller->layers.push_back(layer);

        body = MakeObject("Body");
        pelvis = MakeObject("Pelvis", body->transform())->transform();
        hand = MakeObject("Hand", pelvis)->transform();
        pelvis->SetLocalPosition({0, 1, 0});
        hand->SetLocalPosition({0.5f, 0.2f, 0});
        animator = body->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
    }

    std::unique_ptr<AnimatorController> controller;
    engine::GameObject* body = nullptr;
    engine::Transform* pelvis = nullptr;
    engine::Transform* hand = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorPoseTest, ALimpBodyIsBackInItsRestPoseAfterOneStepAndLaterChildrenAreLeftAlone) {
    animator->SetEnabled(false);  // ragdoll physics takes over
    pelvis->SetLocalPosition({3, -1, 2});
    pelvis->SetLocalRotation(engine::Euler(0, 0, 70));
    hand->SetLocalPosition({1, 1, 1});
    engine::Transform* item = MakeObject("Sword", hand)->transform();
    item->SetLocalPosition({0, 0.7f, 0});
    Step();
    ExpectNear(pelvis->localPosition(), {3, -1, 2});  // nothing is written while disabled

    animator->SetEnabled(true);
    Step();
    ExpectNear(pelvis->localPosition(), {0, 1, 0});
    EXPECT_NEAR(engine::Angle(pelvis->localRotation(), engine::QuaternionIdentity), 0.0f, 0.01f);
    ExpectNear(hand->localPosition(), {0.5f, 0.2f, 0});
    ExpectNear(item->localPosition(), {0, 0.7f, 0});
}

TEST_F(AnimatorPoseTest, KeyedLocalPosesInterpolateScrubAtSpeedZeroAndBlendInACrossFade) {
    animator->Play("Raise", 0, 0.0f);
    Step();  // 0.1 s of 2 s: normalised 0.05, a tenth of the way to the second key
    ExpectNear(hand->localPosition(), {0, 1.2f, 0});
    animator->SetSpeed(0);
    animator->CrossFade("Raise", 0.0f, 0, 0.25f);  // a scrub shows at once, without advancing
    ExpectNear(hand->localPosition(), {0, 2, 0});
    animator->CrossFade("Raise", 0.0f, 0, 0.9f);  // after the last key the pose holds
    ExpectNear(hand->localPosition(), {0, 3, 0});
    ExpectNear(pelvis->localPosition(), {0, 1, 0});  // not keyed: the rest pose

    animator->SetSpeed(1);
    animator->CrossFadeInFixedTime("Idle", 0.4f, 0);  // Idle keys nothing: back towards rest
    Step(2);                                          // half of the fade
    ExpectNear(hand->localPosition(), {0.25f, 1.6f, 0});
    Step(2);
    ExpectNear(hand->localPosition(), {0.5f, 0.2f, 0});

    animator->Play("Wave", 0, 0.0f);  // a rotation curve alone keeps the rest position
    ExpectNear(hand->localPosition(), {0.5f, 0.2f, 0});
    EXPECT_NEAR(hand->localEulerAngles().z, 90.0f, 0.01f);
}

// A layer blends only the bones its clips pose: those that only the clip faded into poses move too.
TEST_F(AnimatorPoseTest, AFadeIntoAClipTurnsWhatOnlyThatClipPoses) {
    animator->Play("Idle", 0, 0.0f);
    Step();
    animator->CrossFadeInFixedTime("Wave", 0.4f, 0);
    Step(2);  // half of the fade
    EXPECT_NEAR(hand->localEulerAngles().z, 45.0f, 0.01f);
    ExpectNear(hand->localPosition(), {0.5f, 0.2f, 0});
    Step(2);
    EXPECT_NEAR(hand->localEulerAngles().z, 90.0f, 0.01f);
}

// A bone already where the pose puts it is not written again; one moved by someone since is.
TEST_F(AnimatorPoseTest, TheRestPoseUndoesAMoveBetweenFramesAndWorldPosesFollow) {
    animator->Play("Raise", 0, 0.0f);
    Step();
    ExpectNear(hand->position(), {0, 2.2f, 0});
    pelvis->SetLocalPosition({2, 0, 0});  // not keyed by the clip
    ExpectNear(hand->position(), {2, 1.2f, 0});
    Step();
    ExpectNear(pelvis->localPosition(), {0, 1, 0});
    ExpectNear(hand->position(), {0, 2.4f, 0});
    Step();
    ExpectNear(hand->position(), {0, 2.6f, 0});
}

TEST_F(AnimatorPoseTest, SetRestPoseKeepsAMoveThatTheOwnerMeantToLast) {
    hand->SetLocalPosition({0.5f, 0.5f, 0});
    animator->SetRestPose(hand);
    Step();
    ExpectNear(hand->localPosition(), {0.5f, 0.5f, 0});
}

TEST_F(AnimatorPoseTest, KeysOutOfTimeOrderAreRefusedNamingClipAndCurve) {
    TransformCurve bad;
    bad.name = "Hand";
    bad.positions = {{0.5f, {0, 0, 0}}, {0.2f, {0, 1, 0}}};
    controller->animationClips[1].transforms.push_back(bad);
    try {
        controller->Validate();
        FAIL() << "accepted";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("clip 'raise', curve 'Hand': position keys"), std::string::npos)
            << e.what();
    }
}

}  // namespace
