/*
 * Checks when engine callbacks run and what destroying, disabling or moving objects does to them.
 * Small behaviours write to a shared journal or keep counters; a case sets up objects, runs frames
 * with Step and compares what was recorded with the expected order. Frame time matters throughout:
 * a default frame lasts 1/60 s and a fixed step 0.02 s, so whether FixedUpdate shows up depends on
 * the frame. Destroy takes effect at the end of a frame, DestroyImmediate inside the call, and
 * many cases rest on that difference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

using engine::Ref;

namespace {

// Shared by the recording behaviours below. Since it outlives a single case, the fixture
// constructor empties it before each test.
std::vector<std::string> journal;

// Recorder whose journal is set before Awake runs: the constructor is the only earlier point.
class Rec : public Recorder {
public:
    // The :: is needed because the inherited member of the same name hides the outer journal
    // inside this class.
    Rec() { journal = &::journal; }
};

class LifecycleTest : public AppFixture {
protected:
    LifecycleTest() { journal.clear(); }
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentAndStartBeforeTheFirstUpdate) {
    auto* go = MakeObject();
    auto* r = go->AddComponent<Rec>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    // Start is not part of AddComponent: it waits for the next frame, where it comes ahead of even
    // the fixed step.
    EXPECT_FALSE(r->started());
    journal.clear();
    app->SetFrameTime(0.02);  // exactly one fixed step
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButGetsNoStartUntilEnabled) {
    auto* go = MakeObject();
    go->SetActive(false);
    auto* r = go->AddComponent<Rec>();
    r->SetEnabled(false);
    EXPECT_TRUE(journal.empty());  // inactive objects do not wake
    // Activating the object wakes the behaviour, but since the behaviour itself is disabled,
    // OnEnable is held back until SetEnabled(true).
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake"}));
    Step();
    EXPECT_FALSE(r->started());
    r->SetEnabled(true);
    Step();
    EXPECT_TRUE(r->started());
    // The second frame at 1/60 s holds the first fixed step of 0.02 s.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate",
                                                 "r:Update", "r:LateUpdate"}));
}

class Spawner : public engine::Behaviour {
public:
    Ref<Rec> spawned;
    void Update() override {
        // The empty Ref makes this happen once, in the first Update, while the engine is walking
        // the behaviours.
        if (!spawned) spawned = gameObject()->AddComponent<Rec>();
    }
};

TEST_F(LifecycleTest, BehaviourMadeDuringUpdateStartsAtTheNextPendingStartPoint) {
    app->SetFrameTime(0.01);  // frame 1 has no fixed step, frame 2 reaches 0.02 s
    auto* go = MakeObject();
    auto* s = go->AddComponent<Spawner>();
    Step();
    // Made in Update: no Update or LateUpdate in the frame it was made.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    ASSERT_TRUE(s->spawned);
    journal.clear();
    Step();  // this frame holds a fixed step: Start comes at its head
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndReactivationEnablesThem) {
    auto* parent = MakeObject("parent");
    auto* child = MakeObject("child", parent->transform());
    auto* r = child->AddComponent<Rec>();
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch and stays on; activeInHierarchy also takes the parents
    // into account. That is how the child comes back when the parent does, without a second Awake.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(r->isActiveAndEnabled());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyKeepsTheObjectAliveUntilTheEndOfTheFrame) {
    auto* parent = MakeObject("parent");
    auto* child = MakeObject("child", parent->transform());
    child->AddComponent<Rec>();
    Ref<engine::GameObject> parentRef(parent), childRef(child);
    Ref<Rec> rec(child->GetComponent<Rec>());
    // Uses up Start and the first 1/60 s, so the next frame reaches 0.02 s and holds a fixed step.
    Step();
    journal.clear();
    engine::Destroy(parent);
    EXPECT_TRUE(parentRef);
    // Destroy has only marked the parent: until the frame ends, lookups still find the child and
    // its callbacks still run, as the journal below shows.
    EXPECT_EQ(parent->transform()->Find("child"), child->transform());
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rec);
    // A Ref to a destroyed component throws when used, where a plain pointer would dangle.
    EXPECT_THROW((void)rec->started(), engine::Exception);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate", "r:OnDisable",
                                                 "r:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayCountsScaledTime) {
    auto* go = MakeObject();
    Ref<engine::GameObject> ref(go);
    engine::Destroy(go, 0.5f);
    // At 1/60 s a frame, 29 frames make about 0.483 s, just short of the delay. The 100 frames at
    // time scale 0 add nothing, and one more normal frame reaches 0.5 s.
    Step(29);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(0);
    Step(100);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(1);
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    auto* go = MakeObject();
    auto* r = go->AddComponent<Rec>();
    engine::DestroyImmediate(r);
    EXPECT_EQ(go->GetComponent<Rec>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
    // No Step has run, so there is no Start, yet the component still gets its OnDisable and
    // OnDestroy inside the call.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
}

class Thrower : public engine::Behaviour {
public:
    void Update() override { throw engine::Exception("broken"); }
};
class Counter : public engine::Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(LifecycleTest, ExceptionInOneUpdateLeavesTheOthersRunning) {
    MakeObject()->AddComponent<Thrower>();
    auto* c = MakeObject()->AddComponent<Counter>();
    Step(3);
    EXPECT_EQ(c->updates, 3);
    // The behaviour that throws is not switched off: it is called again each frame and logged each
    // time, under its class name.
    EXPECT_EQ(engine::Log::Count("Thrower: broken"), 3);
}

class AwakeFinder : public engine::Behaviour {
public:
    bool sawSibling = false;
    void Awake() override { sawSibling = transform()->parent()->Find("second") != nullptr; }
};

TEST_F(LifecycleTest, LookupsFindDerivedAndExactTypesAndSkipInactiveOnRequest) {
    auto* root = MakeObject("root");
    auto* a = MakeObject("a", root->transform());
    auto* b = MakeObject("b", a->transform());
    b->AddComponent<Counter>();
    // A search by base class finds the Counter on b, two levels down, whereas the exact lookup on
    // b refuses the base type.
    EXPECT_NE(root->GetComponentInChildren<engine::Behaviour>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Rec>(), nullptr);
    EXPECT_NE(b->GetComponentExact<Counter>(), nullptr);
    EXPECT_EQ(b->GetComponentExact<engine::Behaviour>(), nullptr);
    // This makes b inactive through its parent. From here on the component searches need true to
    // reach it, even the one that starts at b itself, while Find by path ignores the active state.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Counter>(true), nullptr);
    EXPECT_EQ(b->GetComponentInParent<Counter>(), nullptr);
    EXPECT_NE(b->GetComponentInParent<Counter>(true), nullptr);
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
}

class Invoked : public engine::Behaviour {
public:
    int calls = 0;
    void Fire() { ++calls; }
};

TEST_F(LifecycleTest, InvokeFiresAfterScaledDelayEvenWhenDisabledAndCancelDropsIt) {
    // Invoke finds the method by its text name, so the name must be registered for the class
    // first.
    engine::Methods::Register<Invoked>("Fire", &Invoked::Fire);
    auto* go = MakeObject();
    auto* i = go->AddComponent<Invoked>();
    i->Invoke("Fire", 0.5f);
    i->SetEnabled(false);
    go->SetActive(false);
    // 29 frames fall just short of 0.5 s and the 30th fires, although the behaviour is disabled
    // and its object inactive.
    Step(29);
    EXPECT_EQ(i->calls, 0);
    Step();
    EXPECT_EQ(i->calls, 1);
    i->Invoke("Fire", 0.1f);
    EXPECT_TRUE(i->IsInvoking("Fire"));
    i->CancelInvoke("Fire");
    // 20 frames are about 0.33 s, well past the 0.1 s delay, so a call that survived the cancel
    // would show.
    Step(20);
    EXPECT_EQ(i->calls, 1);
}

// Notes its OnDestroy, then does inside it what the case asks.
class Destroyer : public engine::Behaviour {
public:
    std::string label;
    std::function<void(Destroyer&)> act;
    void OnDestroy() override {
        // Noted before acting, so the label of a component destroyed from within act comes after
        // this one.
        journal.push_back(label);
        // An empty std::function throws when called, and components that are not the actor have
        // none set.
        if (act) act(*this);
    }
};

TEST_F(LifecycleTest, EachComponentGetsOneOnDestroyWhateverItsOwnOnDestroyRemoves) {
    struct Case {
        const char* what;
        int components;
        int actor;  // whose OnDestroy acts
        std::function<void(Destroyer& actor, const std::vector<Destroyer*>& all)> act;
        bool wholeObject;  // else the actor alone is destroyed
        // The labels expected in the journal, in order. A component whose OnDestroy ran twice
        // would show up as a repeated label.
        std::vector<std::string> calls;
    };
    // Each case destroys something that is already being destroyed or sits next to it. In the case
    // of the middle component, "0" has had its OnDestroy before "1" destroys it again, and the
    // journal must still read "0", "1", "2".
    const Case cases[] = {
        {"a component destroying itself at once",
         1,
         0,
         [](Destroyer& d, auto&) { engine::DestroyImmediate(&d); },
         false,
         {"0"}},
        {"a lone component destroying its object",
         1,
         0,
         [](Destroyer& d, auto&) { engine::DestroyImmediate(d.gameObject()); },
         false,
         {"0"}},
        {"a component of a dying object destroying itself",
         2,
         0,
         [](Destroyer& d, auto&) { engine::DestroyImmediate(&d); },
         true,
         {"0", "1"}},
        {"the middle component destroying the first at once",
         3,
         1,
         [](Destroyer&, auto& all) { engine::DestroyImmediate(all[0]); },
         true,
         {"0", "1", "2"}},
        {"a component taking a sibling along",
         2,
         0,
         [](Destroyer&, auto& all) { engine::DestroyImmediate(all[1]); },
         false,
         {"0", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        auto* go = MakeObject();
        Ref<engine::GameObject> object(go);
        std::vector<Destroyer*> all;
        for (int i = 0; i < c.components; ++i) {
            all.push_back(go->AddComponent<Destroyer>());
            all.back()->label = std::to_string(i);
        }
        // The case is held by reference, which is fine because the table outlives the Step below;
        // the list of components is copied.
        all[c.actor]->act = [&c, all](Destroyer& d) { c.act(d, all); };
        if (c.wholeObject)
            engine::Destroy(go);
        else
            engine::Destroy(all[c.actor]);
        // More frames than the removal needs, so that a late second OnDestroy would still reach
        // the journal.
        Step(3);
        EXPECT_EQ(journal, c.calls);
        if (c.wholeObject) {
            EXPECT_FALSE(object);
        }
    }
}

// Starts an endless routine in its OnDestroy.
class LastWords : public engine::Behaviour {
public:
    // Points at a counter in the test, which can be read after the component is gone.
    int* ticks = nullptr;
    void OnDestroy() override {
        // Copies the pointer into the lambda, so the routine does not have to reach through a
        // component that is being destroyed.
        StartRoutine([t = ticks]() -> engine::Routine {
            for (;;) {
                co_await engine::NextFrame();
                ++*t;
            }
        });
    }
};

TEST_F(LifecycleTest, ARoutineStartedInOnDestroyEndsWithItsOwner) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "the object destroyed" : "the component destroyed");
        int ticks = 0;
        auto* go = MakeObject();
        auto* words = go->AddComponent<LastWords>();
        words->ticks = &ticks;
        if (wholeObject)
            engine::Destroy(go);
        else
            engine::Destroy(words);
        Step(3);
        // The routine counts after its first wait, so 0 means it was never resumed, even though
        // three frames passed.
        EXPECT_EQ(ticks, 0);
    }
}

TEST_F(LifecycleTest, ObjectsDestroyedByAnOnDestroyGoInTheSameFrame) {
    auto* first = MakeObject("first")->AddComponent<Destroyer>();
    auto* second = MakeObject("second")->AddComponent<Destroyer>();
    auto* third = MakeObject("third")->AddComponent<Destroyer>();
    first->label = "first";
    second->label = "second";
    third->label = "third";
    // The chain uses Destroy, not DestroyImmediate, so the end of the frame has to keep working
    // through requests that arrive while it is removing objects. One Step must clear all three.
    first->act = [second](Destroyer&) { engine::Destroy(second->gameObject()); };
    second->act = [third](Destroyer&) { engine::Destroy(third); };
    Ref<engine::GameObject> secondObject(second->gameObject());
    Ref<Destroyer> thirdRef(third);
    Step();
    engine::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(thirdRef);
}

TEST_F(LifecycleTest, TransformKeepsWorldPlacementWhenReparented) {
    auto* a = MakeObject("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetEulerAngles({0, 90, 0});
    auto* b = MakeObject("b");
    b->transform()->SetPosition({10, 0, 5});
    // With true the world position is kept and the local one recomputed: b lies 5 along world z
    // from a, which is -5 on a's local x.
    b->transform()->SetParent(a->transform(), true);
    auto p = b->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    auto local = b->transform()->localPosition();
    EXPECT_NEAR(local.x, -5, 1e-4);  // a faces +x, so world +z is a's local -x
    // With false the local values are kept instead, so the local x of -5 becomes the world x.
    b->transform()->SetParent(nullptr, false);
    EXPECT_NEAR(b->transform()->position().x, -5, 1e-4);
    EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
}

}  // namespace

TEST_F(LifecycleTest, SiblingsDestroyedInOneFrameLeaveTheSurvivorsInTheirOrder) {
    auto* parent = MakeObject("parent");
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < 6; ++i) children.push_back(MakeObject("c" + std::to_string(i), parent->transform()));
    // Destroyed by its own request and also as a child of c2, so both paths meet on the same
    // object in one frame.
    auto* grandchild = MakeObject("g", children[2]->transform());
    auto* root = MakeObject("root");
    Ref<engine::GameObject> grandchildRef(grandchild), rootRef(root);
    // A child goes before its parent, a parent takes its child along, a root goes too.
    engine::Destroy(grandchild);
    engine::Destroy(children[0]);
    engine::Destroy(children[2]);
    engine::Destroy(children[3]);
    engine::Destroy(children[5]);
    engine::Destroy(root);
    Step();
    ASSERT_EQ(parent->transform()->childCount(), 2u);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject()->name(), "c1");
    EXPECT_EQ(parent->transform()->GetChild(1)->gameObject()->name(), "c4");
    EXPECT_FALSE(grandchildRef);
    EXPECT_FALSE(rootRef);
    // The lists stay whole for what is made and removed afterwards.
    MakeObject("c6", parent->transform());
    engine::Destroy(parent->transform()->GetChild(0)->gameObject());
    // The list goes from c1, c4, c6 to c4, c6, which puts c6 at index 1.
    Step();
    ASSERT_EQ(parent->transform()->childCount(), 2u);
    EXPECT_EQ(parent->transform()->GetChild(1)->gameObject()->name(), "c6");
}

class LateOnly : public engine::Behaviour {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};

class Ticking : public engine::Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Overrides nothing itself, so it is reached only if the engine notices the Update inherited from
// Ticking.
class TickingChild : public Ticking {};

class Counted : public engine::Behaviour {
public:
    // Kept outside the component, so the count can still be read once the component is destroyed.
    int* calls = nullptr;
    void Update() override { ++*calls; }
};

class SelfRemover : public engine::Behaviour {
public:
    Ref<engine::Behaviour> victim;
    // Removes its victim in the middle of the Update walk; while victim is empty it does nothing.
    void Update() override {
        if (victim) engine::DestroyImmediate(victim.get());
    }
};

TEST_F(LifecycleTest, EachFrameWalkReachesWhatOverridesItFrameAfterFrame) {
    auto* go = MakeObject();
    auto* late = go->AddComponent<LateOnly>();
    auto* inherited = go->AddComponent<TickingChild>();
    auto* paused = go->AddComponent<Ticking>();
    Step(2);
    paused->SetEnabled(false);
    Step(2);
    paused->SetEnabled(true);
    Step(2);
    // Three times two frames make 6; the paused one misses the middle two and gets 4.
    EXPECT_EQ(late->late, 6);
    EXPECT_EQ(inherited->updates, 6);  // an override of a base class counts
    EXPECT_EQ(paused->updates, 4);     // disabling skips it without dropping it

    // Removed during the walk, before its turn: it is not called.
    int victimCalls = 0;
    // Made before the victim, so its Update comes first in the walk.
    auto* remover = MakeObject()->AddComponent<SelfRemover>();
    auto* victim = MakeObject()->AddComponent<Counted>();
    victim->calls = &victimCalls;
    Step();
    EXPECT_EQ(victimCalls, 1);
    // Set after the first frame, in which the victim was called once; in the next frame it is
    // removed before its turn and the count stays at 1.
    remover->victim = victim;
    Ref<Counted> victimRef(victim);
    Step();
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(victimCalls, 1);
}
