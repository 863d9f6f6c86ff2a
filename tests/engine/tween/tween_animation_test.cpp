/*
 * Drives tweens through a component whose fields describe them, the way data would. The tests set
 * the fields after AddComponent and before the first Step, because the tween is made from them
 * later, either by auto play or by a call to Play. Kinds belonging to other modules come from
 * registered factories, which are handed the animation and a candidate target. A group plays
 * several such animations as one timeline of its own. Frames last 1/60 s, so a duration of 0.5 is
 * 30 steps.
 */
#include "engine/tween/tween_animation.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/tween/tween_animation_group.h"
#include "engine/tween/tweens.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Ease;
using engine::TweenAnimation;
using engine::TweenAnimationGroup;
using engine::Tweens;
using engine::Vector3;
using Type = TweenAnimation::AnimationType;

// Stands in for a UI fade group: another module's component that a factory animates.
class FakeGroup : public engine::Behaviour {
public:
    // Starts at 1 so that a fade to 0 shows.
    float alpha = 1;
};

void RegisterFakeFade() {
    // The flag lasts for the whole process, so the factory is added once however many tests ask
    // for it. The exchange returns the old value: false on the first call, true on later ones.
    static bool done = false;
    if (std::exchange(done, true)) return;
    TweenAnimation::AddFactory(Type::Fade,
                               [](const TweenAnimation& a, engine::Object& target) -> engine::Tween {
                                   auto* g = dynamic_cast<FakeGroup*>(&target);
                                   // An empty Tween tells the caller that this factory cannot
                                   // animate the given target.
                                   if (!g) return {};
                                   // The component is passed as the tween's target too, so the
                                   // tween dies with it and the captured pointer is not used
                                   // afterwards.
                                   return Tweens::To([g] { return g->alpha; }, [g](float v) { g->alpha = v; },
                                                     a.endValueFloat, a.duration, g);
                               });
}

class TweenAnimationTest : public AppFixture {
protected:
    // A move animation set up the way data would set it; AddComponent wakes it, Start comes later.
    TweenAnimation* MoveAnimation(engine::GameObject* go, bool autoPlay) {
        auto* a = go->AddComponent<TweenAnimation>();
        a->animationType = Type::Move;
        a->endValueV3 = {1, 2, 3};
        a->duration = 0.5f;
        a->easeType = Ease::Linear;
        a->autoPlay = autoPlay;
        return a;
    }
};

TEST_F(TweenAnimationTest, AutoPlayRunsTheTweenFromItsFieldsAndRaisesItsEvents) {
    auto* go = MakeObject();
    auto* a = MoveAnimation(go, true);
    a->delay = 0.25f;
    int starts = 0, completes = 0;
    a->onStart.AddListener([&] { ++starts; });
    a->onComplete.AddListener([&] { ++completes; });
    // The delay of 0.25 s and the duration of 0.5 s make 45 frames, so this stops one short of the
    // end.
    Step(44);
    EXPECT_NE(go->transform()->position(), Vector3(1, 2, 3));
    Step();
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(a->tween().IsActive());  // kept for replays
}

TEST_F(TweenAnimationTest, CodePlaysPausesRunsBackwardsCompletesAndSetsTheEndValue) {
    auto* go = MakeObject();
    auto* a = MoveAnimation(go, false);
    engine::Transform* t = go->transform();
    Step(10);
    EXPECT_EQ(t->position(), Vector3(0));
    a->Play();
    Step(15);
    // 15 of 30 frames, so half of (1, 2, 3).
    EXPECT_EQ(t->position(), Vector3(0.5f, 1, 1.5f));
    a->Pause();
    Step(5);
    // Time spent paused does not count: 15 frames forward are undone by 15 frames back.
    a->PlayBackwards();
    Step(15);
    EXPECT_EQ(t->position(), Vector3(0));
    a->SetEndValue(Vector3(0, 4, 0));
    a->Restart();
    Step(30);
    EXPECT_EQ(t->position(), Vector3(0, 4, 0));
    // Rewind and Complete move the object within the call, so no Step stands between them and the
    // checks.
    a->Rewind();
    EXPECT_EQ(t->position(), Vector3(0));
    a->Complete();
    EXPECT_EQ(t->position(), Vector3(0, 4, 0));
    // Once killed, playing makes a new tween from the fields.
    a->Kill();
    t->SetPosition({0, 0, 0});
    // With the old tween killed, the next Play reads the fields afresh and takes this end value.
    a->endValueV3 = {2, 0, 0};
    a->Play();
    Step(30);
    EXPECT_EQ(t->position(), Vector3(2, 0, 0));
}

TEST_F(TweenAnimationTest, OtherModulesKindsComeFromTheirFactories) {
    RegisterFakeFade();
    auto* go = MakeObject();
    auto* group = go->AddComponent<FakeGroup>();
    auto* a = go->AddComponent<TweenAnimation>();
    a->animationType = Type::Fade;
    // No target is named, so the fade has to find the FakeGroup among the components of its own
    // object.
    a->endValueFloat = 0;
    a->duration = 0.5f;
    Step(30);
    EXPECT_EQ(group->alpha, 0);

    auto* bare = MakeObject("bare")->AddComponent<TweenAnimation>();
    // The object has nothing with a field of view, so starting the animation logs an error that
    // names the kind and the object.
    bare->animationType = Type::FieldOfView;
    Step();
    EXPECT_TRUE(engine::Log::Contains("TweenAnimation: cannot animate FieldOfView on \"bare\"",
                                      engine::LogLevel::Error));
}

TEST_F(TweenAnimationTest, TargetOnAnotherObjectAndTheBehaviourGoingFirst) {
    auto* mover = MakeObject("mover");
    auto* holder = MakeObject("holder");
    auto* a = MoveAnimation(holder, true);
    // Set before the first frame, so the tween is made for the other object while its life still
    // depends on the holder.
    a->target = mover;
    int completes = 0;
    a->onComplete.AddListener([&] { ++completes; });
    Step(10);
    EXPECT_NE(mover->transform()->position(), Vector3(0));
    engine::Destroy(holder);
    Step();  // the holder lives until the end of this frame, its tween too
    const Vector3 at = mover->transform()->position();
    // The move needs 30 frames in all and 11 have passed. Left alive, it would reach its end
    // within this step and raise onComplete.
    Step(30);
    EXPECT_EQ(mover->transform()->position(), at);  // killed with its behaviour
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenAnimationTest, GroupPlaysItsMembersTogetherAndBackwards) {
    auto* root = MakeObject("root");
    auto* child = MakeObject("child", root->transform());
    auto* move = MoveAnimation(root, false);
    auto* scale = child->AddComponent<TweenAnimation>();
    scale->animationType = Type::Scale;
    scale->endValueV3 = {2, 2, 2};
    scale->duration = 0.25f;
    scale->delay = 0.5f;
    scale->autoPlay = false;
    // Its list of animations is left empty. The checks below show that it takes in the one on its
    // own object and the one on the child.
    auto* group = root->AddComponent<TweenAnimationGroup>();
    int completes = 0, rewinds = 0;
    group->onComplete.AddListener([&] { ++completes; });
    group->onRewound.AddListener([&] { ++rewinds; });
    Step();
    // The longest member decides: the move ends at 0.5 s, the scale at 0.5 + 0.25 = 0.75 s.
    EXPECT_FLOAT_EQ(group->Duration(), 0.75f);
    group->Play();
    Step(45);
    EXPECT_EQ(root->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(child->transform()->localScale(), Vector3(2));
    EXPECT_EQ(completes, 1);
    // Coming back to the start raises onRewound and leaves the count of completions at 1.
    group->PlayBackwards();
    Step(45);
    EXPECT_EQ(root->transform()->position(), Vector3(0));
    EXPECT_EQ(child->transform()->localScale(), Vector3(1));
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(group->IsPlaying());
    // Completing from the rewound state jumps every member to its end and raises onComplete a
    // second time.
    group->Complete();
    EXPECT_EQ(child->transform()->localScale(), Vector3(2));
    EXPECT_EQ(completes, 2);
    // The members' own tweens were never played.
    EXPECT_FALSE(move->tween().IsPlaying());
}

}  // namespace
