/*
 * Runs an Animator over a small controller of three states and checks which state is current, its
 * time, and the calls made on the way. MakeController builds the states Idle, Punch and Run; the
 * fixture gives them to an Animator whose object also carries a Hero, and sets the frame time to
 * 0.1 s, so Step(n) moves a state on by n tenths of a second at speed 1. Hero's event methods and
 * the Watch on each state write to one journal, which lets a test compare the order of events,
 * entries and exits in a single vector.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/animation/animation.h"
#include "engine/core/exception.h"
#include "tests/support/app_fixture.h"

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::AnimationEventParameter;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::AnimatorState;
using engine::AnimatorStateInfo;
using engine::AnimatorStateTransition;

namespace {

// Global because Hero and Watch are created by the engine's objects and know nothing of the
// fixture. It outlives a test, so the fixture's constructor clears it; tests clear it again midway
// to look only at what follows.
std::vector<std::string> journal;

// Receives animation events by name.
class Hero : public engine::Behaviour {
public:
    void OnHit() { journal.push_back("OnHit"); }
    void Say(const std::string& what) { journal.push_back("Say:" + what); }
};

// Called for each test, but the initialiser of a function's static runs on the first call only, so
// the methods are registered once per process. The cast to void keeps an otherwise unread variable
// from raising a warning.
void RegisterHeroMethods() {
    static const bool done = [] {
        engine::Methods::Register<Hero>("OnHit", &Hero::OnHit);
        engine::Methods::Register<Hero>("Say", &Hero::Say);
        return true;
    }();
    (void)done;
}

// Notes enter and exit with the layer's current state at that moment.
class Watch : public engine::StateMachineBehaviour {
public:
    // The two names differ during a fade: info is the state the callback is about, the query gives
    // the layer's current one. Entering Punch while Idle still fades out gives "enter Punch
    // (current Idle)".
    void OnStateEnter(Animator* a, const AnimatorStateInfo& info, int layer) override {
        journal.push_back("enter " + info.name + " (current " + a->GetCurrentAnimatorStateInfo(layer).name +
                          ")");
    }
    void OnStateExit(Animator* a, const AnimatorStateInfo& info, int layer) override {
        journal.push_back("exit " + info.name + " (current " + a->GetCurrentAnimatorStateInfo(layer).name +
                          ")");
    }
};

AnimationClip Clip(const std::string& name, float length, bool loop) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.isLooping = loop;
    return c;
}

// The value goes to defaultFloat whatever the type, so it has a use for Float parameters; the
// trigger and the bool leave it at 0.
engine::AnimatorControllerParameter Param(const std::string& name, AnimatorControllerParameterType type,
                                          float value = 0) {
    engine::AnimatorControllerParameter p;
    p.name = name;
    p.type = type;
    p.defaultFloat = value;
    return p;
}

// Each state built here gets a Watch, so its entries and exits show up in the journal. The motion
// is the name of a clip and has to match one in the controller's animationClips, or the controller
// is refused.
AnimatorState State(const std::string& name, const std::string& motion, const std::string& tag = "") {
    AnimatorState s;
    s.name = name;
    s.motion = motion;
    s.tag = tag;
    s.AddBehaviour<Watch>();
    return s;
}

// With a duration of 0 the destination becomes current at once, without a fade; a caller that
// wants one sets the duration afterwards, as Idle's way to Run does.
AnimatorStateTransition To(const std::string& destination) {
    AnimatorStateTransition t;
    t.destinationState = destination;
    t.duration = 0;
    return t;
}

// Builds from the inside out because each push_back and list assignment copies: events go into a
// clip before the clip goes into the controller, conditions into a transition before the state
// takes it. A change to a local after its copy was taken would have no effect. The tests reach
// into the result by index, so the order of clips, states and transitions matters: clip 0 is idle,
// state 1 is Punch, Idle's transition 0 is the attack.
std::unique_ptr<AnimatorController> MakeController() {
    auto c = std::make_unique<AnimatorController>();
    c->SetName("Hero");
    AnimationClip idle = Clip("idle", 1.0f, true);
    AnimationClip punch = Clip("punch", 1.0f, false);
    AnimationEvent hit;
    // Lies between the frames at 0.4 and 0.5, so rounding in the summed frame times cannot move
    // the event to another frame.
    hit.time = 0.45f;
    hit.functionName = "OnHit";
    punch.events.push_back(hit);
    AnimationClip run = Clip("run", 2.0f, true);
    c->animationClips = {idle, punch, run};
    c->parameters = {Param("Attack", AnimatorControllerParameterType::Trigger),
                     Param("Walk", AnimatorControllerParameterType::Bool),
                     Param("Speed", AnimatorControllerParameterType::Float, 1.0f)};
    engine::AnimatorControllerLayer base;
    AnimatorState idleState = State("Idle", "idle");
    auto attack = To("Punch");
    attack.conditions.push_back({AnimatorConditionMode::If, "Attack", 0});
    idleState.transitions.push_back(attack);
    auto walk = To("Run");
    walk.conditions.push_back({AnimatorConditionMode::If, "Walk", 0});
    walk.hasExitTime = true;
    walk.exitTime = 0.5f;  // only at the middle of each idle pass
    walk.duration = 0.2f;
    idleState.transitions.push_back(walk);
    AnimatorState punchState = State("Punch", "punch", "Attack");
    auto back = To("Idle");
    // This transition has no condition; the exit time alone lets it be taken. One with neither is
    // refused when the controller is set.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    punchState.transitions.push_back(back);
    AnimatorState runState = State("Run", "run");
    // Ties Run's pace to the float parameter, whose default of 1 leaves the clip at its own speed.
    runState.speedParameter = "Speed";
    base.states = {idleState, punchState, runState};
    c->layers.push_back(base);
    return c;
}

class AnimatorTest : public AppFixture {
protected:
    // The controller is made before the Animator receives its raw pointer, and the fixture keeps
    // ownership of it.
    AnimatorTest() {
        journal.clear();
        RegisterHeroMethods();
        app->SetFrameTime(0.1);
        controller = MakeController();
        auto* go = MakeObject("hero");
        go->AddComponent<Hero>();
        animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
    }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    // Counted in passes of the clip, not in seconds: 0.25 is a quarter second of Idle but half a
    // second of Run.
    float Time() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    std::unique_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, CrossFadeSetsExactlyTheGivenTimeEveryFrameWhateverTheSpeed) {
    animator->SetSpeed(0);
    // The times jump forwards and backwards, and exact equality is asked for because a time that
    // is set must be kept as given rather than reached by adding.
    for (float t : {0.1f, 0.73f, 0.2f, 0.9f}) {
        animator->CrossFade("Punch", 0.0f, 0, t);
        EXPECT_EQ(Current(), "Punch");
        EXPECT_EQ(Time(), t);
        Step();  // frozen: no advance
        EXPECT_EQ(Time(), t);
    }
    animator->SetSpeed(3);
    // The fade's length is a share of the destination's clip. Measured by the current Punch, which
    // lasts 1 s, it would be 0.25 s instead.
    animator->CrossFade("Run", 0.25f, 0, 0.3f);  // a quarter of Run's 2 s: 0.5 s
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Punch");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.3f);
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.5f);
    animator->CrossFade("Run", 0.25f, 0, 0.6f);  // again while fading: only the time changes
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.6f);
    Step();  // 0.1 s × speed 3 of the 0.5 s fade
    EXPECT_TRUE(animator->IsInTransition(0));
    // The destination plays on while it fades in: 0.3 s of Run's 2 s adds 0.15 to its time.
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.6f + 0.3f / 2.0f);
    // The fade has now run for 0.6 s, more than its 0.5 s, so Run becomes the current state.
    Step();
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Run");
    animator->CrossFadeInFixedTime("Idle", 0.0f, 0, 0.25f);  // a quarter second of Idle's 1 s
    EXPECT_EQ(Time(), 0.25f);
}

TEST_F(AnimatorTest, AnEventFiresOnceWhenItsTimeIsPassedAndNeverForTimesSetByCalls) {
    animator->Play("Punch", 0, 0.0f);
    Step(4);  // 0.4
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnHit"), 0);
    journal.clear();
    Step();  // through 0.45
    Step(3);
    EXPECT_EQ(journal, std::vector<std::string>{"OnHit"});
    journal.clear();
    animator->SetSpeed(0);
    // With speed 0 the state never advances, so only the calls move its time. The empty journal
    // also shows that fading from Punch to Punch notes no entry or exit.
    for (float t : {0.8f, 0.3f, 0.6f, 0.1f, 0.46f}) {  // scrubbing back and forth over the event
        animator->CrossFade("Punch", 0.0f, 0, t);
        Step();
    }
    EXPECT_TRUE(journal.empty());
    animator->SetSpeed(1);
    // Ends at 0.76, short of the exit time 1, so Punch stays current and nothing else gets into
    // the journal.
    Step(3);  // from 0.46 onwards: the event is behind
    EXPECT_TRUE(journal.empty());
    animator->Play("Punch", 0, 0.3f);
    Step(2);  // 0.3 to 0.5 passes it again
    EXPECT_EQ(journal, std::vector<std::string>{"OnHit"});
}

TEST_F(AnimatorTest, EventsOfLoopingClipsFireOnEveryPassWithTheirArgument) {
    AnimationEvent say;
    say.time = 0.5f;
    say.functionName = "Say";
    say.parameter = AnimationEventParameter::Float;
    say.floatParameter = 2.5f;
    // Clip 0 of the list in MakeController. The fixture has already set this controller, so it is
    // set once more after the clips are changed.
    controller->animationClips[0].events.push_back(say);  // idle
    AnimationEvent nobody;
    nobody.time = 0.25f;
    // No method of this name is registered for Hero. Such an event is logged on each pass and does
    // not stop the others.
    nobody.functionName = "Missing";
    controller->animationClips[0].events.push_back(nobody);
    animator->SetRuntimeAnimatorController(controller.get());
    Step(24);  // 2.4 s of a 1 s loop: passes 0.5 and 1.5 (and 0.25, 1.25, 2.25)
    // Say takes a string, so the float argument 2.5 arrives as text. A single entry of Idle is
    // expected although the controller was set twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle (current Idle)", "Say:2.5", "Say:2.5"}));
    EXPECT_EQ(engine::Log::Count("AnimationEvent 'Missing' on animation 'idle' has no receiver!"), 3);
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditionsAndExitTimes) {
    Step();
    EXPECT_EQ(Current(), "Idle");
    animator->SetTrigger("Attack");
    // The step that takes the transition leaves Punch at time 0, which is why nine more steps
    // bring it to 0.9.
    Step();
    EXPECT_EQ(Current(), "Punch");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack"));
    EXPECT_FALSE(animator->GetBool("Attack"));  // taken: the trigger is reset
    Step(9);                                    // 0.9 of the punch
    EXPECT_EQ(Current(), "Punch");
    Step();  // passes the exit time 1
    EXPECT_EQ(Current(), "Idle");

    // Walk holds, but Idle leaves only at the middle of a pass.
    Step(6);  // Idle at 0.6
    animator->SetBool("Walk", true);
    // Going from 0.6 to 1.4 crosses no middle of a pass. An exit time below 1 comes round in each
    // pass, so with 0.5 the next chance is at 1.5.
    Step(8);  // 1.4
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->IsInTransition(0));
    Step();  // passes 1.5
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Run");
    Step(2);  // the 0.2 s fade
    EXPECT_EQ(Current(), "Run");
    // The speed parameter scales the state: Run's 2 s at speed 4 is half a pass per 0.25 s.
    const float before = Time();
    animator->SetFloat("Speed", 4);
    Step();
    // One frame of 0.1 s at speed 4 covers 0.4 s of the clip, which is 0.2 of Run's 2 s pass.
    EXPECT_FLOAT_EQ(Time() - before, 0.1f * 4 / 2.0f);
}

// A fade enters its destination when it begins and exits the old state when it ends. Play has no
// fade, yet keeps that order: the new state is entered first, then the old one is exited, with the
// new one already current in both notes.
TEST_F(AnimatorTest, StateBehavioursEnterOnStartAndExitOnceTheNewStateIsCurrent) {
    Step();
    animator->CrossFade("Punch", 0.2f);  // 0.2 s
    Step();
    Step(2);
    animator->Play("Idle", 0, 0.5f);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "enter Idle (current Idle)",
                           "enter Punch (current Idle)",  // the target of a transition
                           "exit Idle (current Punch)",   // when the fade ends
                           "enter Idle (current Idle)",
                           "exit Punch (current Idle)",
                       }));
}

TEST_F(AnimatorTest, StatesAreFoundByShortNameOrPathAndPlayOnEveryLayerWithLayerMinusOne) {
    EXPECT_TRUE(animator->HasState(0, "Punch"));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.Punch")));
    EXPECT_FALSE(animator->HasState(0, "Kick"));
    // A layer index beyond the last one gives false, not an error.
    EXPECT_FALSE(animator->HasState(3, "Punch"));
    EXPECT_EQ(Animator::StringToHash("Idle"), Animator::StringToHash(std::string("Idle")));
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
    EXPECT_EQ(controller->FindClip("run")->length, 2.0f);

    // A copy, so the changes below leave the base layer alone.
    auto upper = controller->layers[0];
    upper.name = "Upper";
    upper.states.resize(2);  // Idle and Punch
    // Idle's transitions lead to Run as well, which the resize has just removed from this layer;
    // clearing them leaves none that names a state the layer lacks.
    upper.states[0].transitions.clear();
    upper.states[1].transitions.clear();
    controller->layers.push_back(upper);
    animator->SetRuntimeAnimatorController(controller.get());
    animator->Play("Punch", -1, 0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Punch"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.Punch"));
    // A name matches either as the bare state name or as a path with its own layer in front, so
    // another layer's path does not match.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Base Layer.Punch"));
    animator->Play("Run");  // only the base layer has it
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Run");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Punch");
    // No layer has this state: the call warns and does not throw.
    animator->Play("Kick");
    EXPECT_TRUE(engine::Log::Contains("state could not be found", engine::LogLevel::Warning));
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndStartsOverWhenEnabledAgain) {
    animator->Play("Run", 0, 0.25f);
    animator->SetEnabled(false);
    Step(5);
    EXPECT_EQ(Current(), "Run");
    EXPECT_EQ(Time(), 0.25f);
    animator->SetEnabled(true);
    // The return to the default state happens in SetEnabled itself; no step is needed before it
    // shows.
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Time(), 0.0f);
    animator->keepAnimatorStateOnDisable = true;
    animator->Play("Run", 0, 0.25f);
    // This half switches off the whole object instead of the component; with the flag set, the
    // state survives that too.
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_EQ(Current(), "Run");
}

TEST_F(AnimatorTest, AFaultyControllerIsRefusedWithAMessageNamingTheFault) {
    auto broken = MakeController();
    // State 1 is Punch. The controller is checked as a whole when it is set, so the fault shows
    // although Punch is never played.
    broken->layers[0].states[1].motion = "kick";
    try {
        animator->SetRuntimeAnimatorController(broken.get());
        FAIL() << "no exception";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "AnimatorController 'Hero': layer 'Base Layer': state 'Punch' uses clip 'kick', which "
                     "the controller lacks");
    }
    EXPECT_EQ(animator->runtimeAnimatorController(), controller.get());  // the old one stays
    auto noCondition = MakeController();
    // Transition 0 of Idle is the attack, which has no exit time; without its condition nothing
    // would say when to take it.
    noCondition->layers[0].states[0].transitions[0].conditions.clear();
    EXPECT_THROW(animator->SetRuntimeAnimatorController(noCondition.get()), engine::Exception);
}

TEST_F(AnimatorTest, SwappingTheControllerStartsTheNewOneAtItsDefaultsWithoutExitingTheOld) {
    animator->Play("Run", 0, 0.5f);
    animator->SetBool("Walk", true);
    Step();
    // Drops the notes about Run's start, so that the first entry left comes from the new
    // controller.
    journal.clear();
    auto menu = MakeController();
    menu->layers[0].defaultState = "Punch";
    animator->SetRuntimeAnimatorController(menu.get());
    EXPECT_EQ(Current(), "Punch");
    EXPECT_EQ(Time(), 0.0f);
    EXPECT_FALSE(animator->GetBool("Walk"));
    Step();
    EXPECT_EQ(journal.front(), "enter Punch (current Punch)");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit Run (current Punch)"), 0);
    // The menu controller is owned by this test's body and dies before the fixture does, so the
    // Animator lets go of its raw pointer here. With no controller, the state info reads as empty,
    // with a hash of 0.
    animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
    Step();  // nothing to run
}

TEST_F(AnimatorTest, ParametersOfAnotherTypeOrUnknownAreWarnedAboutAndLeftAlone) {
    animator->SetFloat("Walk", 2);
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->GetInteger("Nope"), 0);
    // One warning for each faulty call above; the GetBool in between uses the right type and adds
    // none.
    EXPECT_EQ(engine::Log::Count("is of another type"), 1);
    EXPECT_EQ(engine::Log::Count("does not exist"), 1);
    animator->SetBool("Walk", true);
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, TheLegacyAnimationPlaysAClipOnceAndSamplesASetTime) {
    auto* go = MakeObject("door");
    auto* anim = go->AddComponent<engine::Animation>();
    AnimationClip open = Clip("open", 0.5f, false);
    anim->AddClip(open);
    EXPECT_FALSE(anim->Play("shut"));
    EXPECT_TRUE(anim->Play("open"));
    EXPECT_TRUE(anim->IsPlaying("open"));
    Step(4);
    EXPECT_FLOAT_EQ((*anim)["open"]->time, 0.4f);
    // The fifth frame reaches the clip's 0.5 s: a clip that does not loop stops there, and its
    // time goes back to 0.
    Step();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ((*anim)["open"]->time, 0.0f);
    anim->Stop();
    (*anim)["open"]->time = (*anim)["open"]->length();
    // Takes the pose at the time just set by hand, with nothing playing. A time equal to the
    // length counts as the end and is not wrapped to 0.
    anim->Sample();
    EXPECT_EQ(anim->sampledClip, "open");
    EXPECT_EQ(anim->sampledTime, 0.5f);
}

}  // namespace
