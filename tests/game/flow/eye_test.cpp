/*
 * Checks the camera rig: following a target, shakes, a temporary proxy, the pose handed to the
 * next level, and focuses that slow the game. The rig works out its pose once per step, so a test
 * changes something, steps, and compares the result. The stored pose, the time scale and the
 * physics stepping mode are shared beyond one rig, so several tests check that they are handed
 * over or given back. Frame counts stand for real time at 60 frames per second.
 */
#include "game/flow/eye.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/tween/tweens.h"
#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using engine::Vector3;

// Inherits the save fixture because the pose for the next level depends on the saved tutorial
// stages.
class EyeTest : public save_test::SaveFixture {
protected:
    // Bound once, when the fixture is built. A scene load replaces the rig, so tests that load one
    // ask Eye::Instance() again.
    Eye& eye = *Eye::Instance();
    // A shake that holds one offset for as long as it runs.
    static void Hold(Shake& s, float x, float y) {
        // Both curves are constant, so the offset is the same in each frame and the expected
        // positions can be written as plain sums. The shake lasts one second, about 60 steps.
        s._forceShake = true;
        s._shakeDuration = 1;
        s._shakeCurveX = engine::AnimationCurve::Constant(0, 1, x);
        s._shakeCurveY = engine::AnimationCurve::Constant(0, 1, y);
        s.DoShake(1);
    }
    // Compares by distance, so the tolerance covers all three axes together; the message prints
    // the position that was found.
    static void Near(const Vector3& got, const Vector3& want, float tolerance = 1e-5f) {
        EXPECT_NEAR(engine::Distance(got, want), 0, tolerance) << got.x << ", " << got.y << ", " << got.z;
    }
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    static void Turned(const engine::Quaternion& got, const engine::Quaternion& want) {
        EXPECT_NEAR(std::abs(glm::dot(got, want)), 1, 1e-5f);
    }
    engine::Transform* Thing(const std::string& name, Vector3 position) {
        engine::GameObject* go = MakeObject(name);
        go->transform()->SetPosition(position);
        return go->transform();
    }
    // A focus on every axis towards `point` + offset, over `duration` real seconds.
    void Preset(Eye::FocusTweener& preset, float duration) {
        // With this offset a focus on a thing at (4, 1, 0) puts the camera at (4, 1, -3) at full
        // weight.
        preset._duration = duration;
        preset._axisPosition =
            engine::AxisConstraint::X | engine::AxisConstraint::Y | engine::AxisConstraint::Z;
        preset._axisRotation = preset._axisPosition;
        preset._offset = {0, 0, -3};
    }
};

TEST_F(EyeTest, ItsSetUpPutsTheRigIntoTheTimeScaleRegistryAtOne) {
    TimeManager* times = TimeManager::Instance();
    EXPECT_EQ(eye.gameObject()->name(), "[Eye]");
    EXPECT_FLOAT_EQ(times->TimeScale(), 1);
    // With its entry gone the scale reads 0, so the 1 above came from the rig's request and is no
    // default. Without the rig the game would stand still.
    times->RemoveOwner(&eye);
    EXPECT_FLOAT_EQ(times->TimeScale(), 0);  // it was the only request
}

TEST_F(EyeTest, GetShakeGivesTheLongestOffsetAndOnATieTheEarlierEntry) {
    struct Case {
        std::vector<Vector3> offsets;
        int winner;  // -1: none
    };
    // Length decides, not sign or axis: 0.3 beats 0.2 in either order, and (0, 0.3, 0) ties with
    // (0, 0, -0.3), so the first stays. An empty list gives a zero offset.
    const std::vector<Case> cases = {
        {{}, -1},
        {{{0.2f, 0, 0}, {0, 0.3f, 0}}, 1},
        {{{0, 0.3f, 0}, {0.2f, 0, 0}}, 0},
        {{{0, 0.3f, 0}, {0, 0, -0.3f}}, 0},
        {{{0, 0, 0}, {-0.3f, 0, 0}, {0.3f, 0, 0}}, 1},
        {{{0, 0, 0}}, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<Shake> held(cases[i].offsets.size());
        eye.shakes.clear();
        for (size_t k = 0; k < held.size(); ++k) {
            // Positions are set by hand and nothing is stepped, so only the choice among the
            // entries is tested.
            held[k].Position = cases[i].offsets[k];
            eye.shakes.push_back(&held[k]);
        }
        const Vector3 want = cases[i].winner < 0 ? Vector3(0, 0, 0) : cases[i].offsets[cases[i].winner];
        EXPECT_EQ(eye.GetShake(), want);
        // The list keeps addresses of elements in held, which goes away at the end of this pass,
        // so it is emptied first.
        eye.shakes.clear();
    }
}

TEST_F(EyeTest, TheCameraMovesByTheLargestRunningShakeOnlyNeverByTheirSum) {
    eye.Track(Thing("hero", {10, 0, 0}));
    Step();
    // The defaults: five units behind along z, tilted one degree about x.
    Near(eye.transform()->position(), {10, 0, 5});
    Turned(eye.transform()->rotation(), engine::Euler(1, 0, 0));

    Shake small, large;
    Hold(small, 0.2f, 0);
    Hold(large, 0, 0.3f);
    Step();
    // The sum of the two would be (10.2, 0.3, 5); only the longer offset of 0.3 counts.
    Near(eye.transform()->position(), {10, 0.3f, 5});
    // Ten frames more than the one second the shakes last. Ended shakes take themselves off the
    // list, and the camera is back on the plain follow pose.
    Step(70);  // both ended
    EXPECT_TRUE(eye.shakes.empty());
    Near(eye.transform()->position(), {10, 0, 5});
    EXPECT_EQ(Eye::eyePosition, eye.transform()->position()) << "every camera step stores the pose";
}

TEST_F(EyeTest, AProxyStartsAtTheCamerasPoseAndIsFollowedInsteadOfTheTargetWhileItLives) {
    const engine::Quaternion tilt = engine::Euler(10, 0, 0);
    // A pose unlike the follow pose, so that the proxy's start can only have come from the camera.
    eye.transform()->SetPositionAndRotation({1, 2, 3}, tilt);
    eye.Track(Thing("hero", {10, 0, 0}));

    engine::Transform* proxy = eye.BeginProxy();
    EXPECT_EQ(proxy->gameObject()->name(), "[Eye Proxy]");
    EXPECT_EQ(eye.Proxy(), proxy);
    Near(proxy->position(), {1, 2, 3});
    proxy->SetPosition({4, 5, 6});
    Shake s;
    Hold(s, 0.5f, 0);
    Step();
    Near(eye.transform()->position(), {4.5f, 5, 6});  // the shake counts on the proxy too, the offsets not
    Turned(eye.transform()->rotation(), tilt);

    // Destroying the object is enough to end the following. The shake is still running two steps
    // in, so the follow pose (10, 0, 5) shows with 0.5 added on x.
    engine::DestroyImmediate(proxy->gameObject());
    Step();
    Near(eye.transform()->position(), {10.5f, 0, 5});
}

TEST_F(EyeTest, EndProxyOfZeroEndsItAtOnceAndALongerOneMovesItOntoTheFollowPoseFirst) {
    eye.Track(Thing("hero", {10, 0, 0}));
    eye.BeginProxy()->SetPosition({0, 4, -4});
    eye.EndProxy(0);
    // One step for the proxy to be gone, and a second before the camera is checked on the target's
    // follow pose.
    Step();
    EXPECT_EQ(eye.Proxy(), nullptr);
    Step();
    Near(eye.transform()->position(), {10, 0, 5});

    // Linear, so that a quarter of a second out of half is exactly halfway.
    engine::Tweens::SetDefaultEase(engine::Ease::Linear);
    engine::Transform* proxy = eye.BeginProxy();
    proxy->SetPosition({0, 4, 5});
    eye.EndProxy(0.5f, {20, 0, 0});  // the goal is the follow pose of that point
    // The goal is (20, 0, 5), the follow pose of (20, 0, 0), so halfway from (0, 4, 5) is (10, 2,
    // 5). The slack of 0.2 is less than one frame's move, about 0.67 on x.
    Step(15);
    ASSERT_EQ(eye.Proxy(), proxy);
    Near(eye.transform()->position(), {10, 2, 5}, 0.2f);
    // 35 frames in all, past the 30 the move takes. The camera then returns to the hero at x = 10
    // and does not stay at the goal's 20.
    Step(20);
    EXPECT_EQ(eye.Proxy(), nullptr);
    Near(Eye::eyePosition, {10, 0, 5});  // back on the target once the proxy is gone
}

TEST_F(EyeTest, TheNextLevelStartsOnTheFollowPoseOrAfterTheFirstTutorialOnTheLobbyPose) {
    Inventory& inventory = StartAndSetUp();
    eye.Track(Thing("hero", {0, 0, 0}));
    eye.additionalOffset = {0, 1, 0};
    eye.lobbyCameraRotation = {12, 0, 0};
    Shake s;
    Hold(s, 0.5f, 0);
    Step();

    // Sets the stored pose and the camera in the call itself, with no step needed, and drops the
    // target so that the old hero cannot pull the camera back.
    eye.ApplyNextLevelPosition(40);
    Near(Eye::eyePosition, {40.5f, 1, 6});  // (40, 0, 1) + the shake + the offsets
    Turned(Eye::eyeRotation, engine::Euler(1, 0, 0));
    Near(eye.transform()->position(), Eye::eyePosition);
    EXPECT_EQ(eye.Target(), nullptr);
    Step();
    Near(eye.transform()->position(), {40.5f, 1, 6});  // no longer following the hero

    // The same call now takes the lobby pose. The shake is still running and additionalOffset is
    // still set, yet neither shows in (40, 3, -10); the rotation comes from lobbyCameraRotation.
    inventory.ftueStages.Value().firstTutorial = true;
    inventory.ftueStages.Save();
    eye.ApplyNextLevelPosition(40);
    Near(Eye::eyePosition, {40, 3, -10});
    Turned(Eye::eyeRotation, engine::Euler(12, 0, 0));
    Turned(eye.transform()->rotation(), engine::Euler(12, 0, 0));
}

TEST_F(EyeTest, TheNextLoadOfTheSceneStartsItsCameraOnTheStoredPose) {
    engine::Ref<engine::Transform> hero;
    // The builder runs again on each load, so hero then refers to the newest scene's object.
    engine::SceneManager::Register("Level", [&hero](engine::Scene) {
        engine::GameObject::Create("Eye")->AddComponent<Eye>();
        hero = engine::GameObject::Create("hero")->transform();
        hero->SetPosition({3, 0, 0});
    });
    engine::SceneManager::LoadScene("Level", engine::LoadSceneMode::Single);
    Step();
    Eye* rig = Eye::Instance();
    rig->Track(hero.get());
    Step();
    Near(Eye::eyePosition, {3, 0, 5});
    // By reference, not address: the new rig may take the old one's memory.
    const engine::Ref<Eye> first(rig);

    // The new rig is given no target, so standing at (3, 0, 5) can only come from the pose the old
    // one stored.
    engine::SceneManager::LoadScene("Level", engine::LoadSceneMode::Single);
    Step();
    Eye* next = Eye::Instance();
    EXPECT_EQ(first.get(), nullptr);
    ASSERT_NE(next, nullptr);
    Near(next->transform()->position(), {3, 0, 5});
    Turned(next->transform()->rotation(), engine::Euler(1, 0, 0));
}

TEST_F(EyeTest, AFocusBlendsInOverItsFirstHalfAndOutOverItsSecondWhileItSlowsTheGame) {
    engine::Tweens::SetDefaultEase(engine::Ease::Linear);
    eye.Track(Thing("hero", {0, 0, 0}));
    Step();
    // One second long, so the peak between blending in and out falls at frame 30.
    Preset(eye._focusTweener, 1);
    Eye::FocusTweener* focus = eye.Focus(Thing("enemy", {4, 1, 0}));
    ASSERT_NE(focus, nullptr);
    focus->Play(1);
    EXPECT_FALSE(engine::Physics::autoSimulation());

    Step(30);  // half a second of real time
    // Halfway through, the weight is 1: the camera has fully reached the focus pose and the game
    // runs at half speed. The focus itself counts real time, or its own slow-down would stretch
    // it.
    EXPECT_NEAR(focus->GetNormalizeTime(), 0.5f, 0.02f);
    EXPECT_NEAR(focus->GetWaight(), 1, 0.01f);
    EXPECT_NEAR(TimeManager::Instance()->TimeScale(), 0.5f, 0.01f);
    Near(eye.transform()->position(), {4, 1, -3}, 0.05f);

    // 62 frames in all, just past the end. The follow pose is then checked with the tight default
    // tolerance, so no rest of the blend may remain.
    Step(32);
    EXPECT_FALSE(focus->IsPlaying());
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1);
    EXPECT_TRUE(engine::Physics::autoSimulation());
    Near(eye.transform()->position(), {0, 0, 5});  // back on the follow pose exactly
    Turned(eye.transform()->rotation(), engine::Euler(1, 0, 0));
}

TEST_F(EyeTest, WhileAFocusPlaysPhysicsAdvancesFiveThousandthsOfASecondPerFrame) {
    engine::GameObject* ball = MakeObject("ball");
    ball->AddComponent<engine::SphereCollider>();
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    eye.Track(Thing("hero", {0, 0, 0}));
    // Ten seconds long, so 20 frames are only about 3% of it and the focus is still playing when
    // the ball is measured.
    Preset(eye._focusTweener, 10);
    engine::Transform* enemy = Thing("enemy", {4, 1, 0});

    struct Case {
        bool slowmotionPhysics;
        float moved;  // in 20 frames at one unit per second
    };
    // With slow-motion physics the ball covers 20 * 0.005 = 0.1 units; without it the engine steps
    // as usual and it covers about 20 / 60 = 0.33.
    for (const Case c : {Case{true, 20 * 0.005f}, Case{false, 20 / 60.0f}}) {
        SCOPED_TRACE(c.slowmotionPhysics);
        eye._focusTweener._useSlowmotionPhysics = c.slowmotionPhysics;
        ball->transform()->SetPosition({0, 0, 0});
        body->SetVelocity({1, 0, 0});
        eye.Focus(enemy)->Play(1);
        EXPECT_EQ(engine::Physics::autoSimulation(), !c.slowmotionPhysics);
        Step(20);
        EXPECT_NEAR(ball->transform()->position().x, c.moved, 0.02f);
        // Killing the focus must give automatic stepping back at once, which also readies the next
        // case.
        eye.CurrentFocusTweener()->Kill();
        EXPECT_TRUE(engine::Physics::autoSimulation());
    }
}

TEST_F(EyeTest, AThrowFocusWithinTheCoolDownAfterAFocusIsRefusedAndCalledBackAtOnce) {
    eye._tossFocusCooldown = 0.5f;
    Preset(eye._focusTweener, 0.2f);
    Preset(eye._tossTweener, 0.2f);
    engine::Transform* enemy = Thing("enemy", {4, 1, 0});
    Step(60);  // past the cool-down of a start-up without any focus
    eye.Focus(enemy)->Play(1);
    // 14 frames outlast the 0.2 seconds, or 12 frames, of the focus, so the cool-down has begun.
    Step(14);
    ASSERT_FALSE(eye.CurrentFocusTweener()->IsPlaying());

    int thrown = 0;
    Step(6);  // 0.1 s after its end
    EXPECT_EQ(eye.TossFocus(enemy, [&] { ++thrown; }), nullptr);
    EXPECT_EQ(thrown, 1);
    // Now about 0.6 seconds after the end, beyond the cool-down of 0.5, so the same request is
    // accepted.
    Step(30);
    Eye::FocusTweener* toss = eye.TossFocus(enemy, [&] { ++thrown; });
    ASSERT_NE(toss, nullptr);
    EXPECT_EQ(thrown, 1) << "an accepted throw focus calls back when it ends";
    toss->Play(1);
    Step(14);
    EXPECT_EQ(thrown, 2);
}

TEST_F(EyeTest, AThrowFocusDuringABossFocusStopsItWhoseCallbackThenRunsTwice) {
    eye._tossFocusCooldown = 0.5f;
    // Two seconds long, so after 5 frames it is still playing when the throw asks.
    Preset(eye._bossTweener, 2);
    engine::Transform* boss = Thing("boss", {4, 1, 0});
    Step(60);
    int surfaced = 0, thrown = 0;
    eye.BossFocus(boss, [&] { ++surfaced; })->Play(1);
    Step(5);
    EXPECT_EQ(eye.TossFocus(boss, [&] { ++thrown; }), nullptr);
    // Both runs happen inside the TossFocus call, before any step, so a callback given to
    // BossFocus must bear being run twice. The throw is refused all the same and called back once.
    EXPECT_EQ(surfaced, 2);
    EXPECT_EQ(thrown, 1);
    EXPECT_FALSE(eye.CurrentFocusTweener()->IsPlaying());
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1);
}

TEST_F(EyeTest, AReloadDuringAFocusGivesPhysicsItsOwnSteppingBackAndLeavesNoSlowMotion) {
    engine::Ref<engine::Transform> enemy;
    engine::SceneManager::Register("Level", [&enemy](engine::Scene) {
        engine::GameObject::Create("Eye")->AddComponent<Eye>();
        enemy = engine::GameObject::Create("enemy")->transform();
    });
    engine::SceneManager::LoadScene("Level", engine::LoadSceneMode::Single);
    Step();
    Eye* rig = Eye::Instance();
    // Five seconds long, so the load after 30 frames cuts it off well before its own end could
    // restore anything.
    Preset(rig->_focusTweener, 5);
    rig->Focus(enemy.get())->Play(1);
    Step(30);
    ASSERT_FALSE(engine::Physics::autoSimulation());
    ASSERT_LT(TimeManager::Instance()->TimeScale(), 1);

    engine::SceneManager::LoadScene("Level", engine::LoadSceneMode::Single);
    // Physics stepping and the time scale outlive the scene. If the old rig did not give them back
    // as it goes, the new level would start slowed, with its physics not stepping by itself.
    Step(2);
    EXPECT_TRUE(engine::Physics::autoSimulation());
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1);
}

}  // namespace
