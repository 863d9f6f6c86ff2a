/*
 * Runs small physics scenes and checks the poses, velocities, contact callbacks and query results
 * they produce. The main fixture sets the frame time to 0.02 seconds so that one Step is one fixed
 * step, which lets expected values be worked out from step counts. Its helpers build static boxes
 * and dynamic balls, and a Contacts component attached to an object logs the callbacks it
 * receives. A derived fixture lays out a fixed row of boxes for rays, casts and overlaps. The
 * contact and determinism tests create an application of their own for a case or run, so nothing
 * carries over between them.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/exception.h"
#include "engine/core/tags.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/app_fixture.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

namespace {

// Writes what the physics callbacks deliver, as "Kind:other".
class Contacts : public engine::Behaviour {
public:
    std::vector<std::string> log;
    // Counts fixed steps, which go on even when the physics world is not being simulated.
    int fixedUpdates = 0;
    // The normal of the first contact in the latest collision entry that had contacts; it stays
    // zero until then.
    Vector3 firstNormal{0, 0, 0};
    void FixedUpdate() override { ++fixedUpdates; }
    void OnTriggerEnter(Collider* o) override { log.push_back("TriggerEnter:" + o->gameObject()->name()); }
    void OnTriggerStay(Collider* o) override { log.push_back("TriggerStay:" + o->gameObject()->name()); }
    void OnTriggerExit(Collider* o) override { log.push_back("TriggerExit:" + o->gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter:" + c.collider->gameObject()->name());
        if (!c.contacts.empty()) firstNormal = c.contacts[0].normal;
    }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("CollisionExit:" + c.collider->gameObject()->name());
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // Returns the log without the entries that begin with the given text. rfind with position 0
    // tests the start alone, so "Trigger" drops entry, stay and exit together. Tests use it where
    // the number of stay entries depends on timing.
    std::vector<std::string> Without(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.rfind(kind, 0) != 0) out.push_back(e);
        return out;
    }
};

// Raises an exception in a callback, to show that other listeners are still called and that the
// error is logged.
class Throws : public engine::Behaviour {
public:
    void OnTriggerEnter(Collider*) override { throw engine::Exception("trigger went wrong"); }
};

class PhysicsTest : public AppFixture {
protected:
    // One fixed step per frame.
    PhysicsTest() { app->SetFrameTime(0.02); }

    // Creates a box without a rigidbody, which makes it static. Tests that need a moving or
    // kinematic box add the body themselves.
    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1)) {
        GameObject* go = MakeObject(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // The centre is at -0.5 and the height is 1, so the top face lies at y = 0 and a ball of
    // radius 0.5 rests with its centre at 0.5.
    BoxCollider* Ground() { return Box("ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100)); }
    // Adds the collider before the body and returns the body, from which tests reach the object
    // and its transform.
    Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
        GameObject* go = MakeObject(name);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
};

TEST_F(PhysicsTest, GravityAcceleratesAFreeBodyAndDrivesItsTransform) {
    Rigidbody* ball = Ball("ball", Vector3(0, 10, 0));
    Step(50);  // one second
    // The speed is 9.81 times one second. The position check below expects a drop of 5.003, where
    // the continuous formula would give 4.905, so it also pins the order of integration.
    EXPECT_NEAR(ball->velocity().y, -9.81f, 1e-3f);
    // Bullet integrates velocity first: y drops by g·dt²·n(n+1)/2.
    EXPECT_NEAR(ball->transform()->position().y, 10.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(ball->transform()->position().x, 0.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAtTheNextStepByTheirRule) {
    // On 2 kg an impulse of 4 gives 4 / 2 = 2, and a force of 10 gives 10 / 2 * 0.02 = 0.1. The
    // other two modes ignore the mass: 3 stays 3, and 10 * 0.02 = 0.2.
    struct Case {
        ForceMode mode;
        float amount;
        float expected;  // velocity change on a 2 kg body over one 0.02 s step
    } cases[] = {{ForceMode::Impulse, 4, 2},
                 {ForceMode::VelocityChange, 3, 3},
                 {ForceMode::Force, 10, 0.1f},
                 {ForceMode::Acceleration, 10, 0.2f}};
    for (const Case& c : cases) {
        Rigidbody* body = Ball("body", Vector3(0, 0, 0));
        body->SetUseGravity(false);
        body->SetMass(2);
        body->AddForce(Vector3(c.amount, 0, 0), c.mode);
        // The force is held until the next step, so the velocity has not changed yet.
        EXPECT_EQ(body->velocity().x, 0.0f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        Step();  // applied once only
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // Removed at once, because the next case places its body at the same spot and the two
        // would collide.
        engine::DestroyImmediate(body->gameObject());
    }
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    Rigidbody* body = Ball("body", Vector3(0, 0, 0));
    body->SetIsKinematic(true);
    body->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    Step(5);
    // Compared exactly: neither the impulse nor gravity may shift the body at all.
    EXPECT_EQ(body->transform()->position(), Vector3(0, 0, 0));
    body->transform()->SetPosition(Vector3(5, 0, 0));
    RaycastHit hit;
    // No step has run since the transform was set, so the query itself must pick up the new
    // position. The ray comes down on the top of the ball, at y = 0.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
}

// A kinematic body moves as fast as its move target takes it over a step; placed, or left where it
// is, it has no velocity at all.
TEST_F(PhysicsTest, AKinematicBodysVelocityIsItsMoveOverTheStepAndNoneWhenPlaced) {
    Rigidbody* body = Ball("body", Vector3(0, 0, 0));
    body->SetIsKinematic(true);
    // A move of 0.5 over 0.02 seconds is 25 units a second, and the turn of 4.5 degrees comes to
    // about 3.93 radians a second.
    body->MovePosition(Vector3(0.5f, 0, 0));
    body->MoveRotation(engine::Euler(0, 0, 4.5f));
    Step();
    EXPECT_NEAR(body->velocity().x, 25.0f, 1e-3f);
    EXPECT_NEAR(body->angularVelocity().z, glm::radians(4.5f) / 0.02f, 1e-3f);
    // The first pass places the body through its transform and the second leaves it alone. Were
    // the placing taken for a move, its 2.5 units would show as a speed of 125.
    for (bool placed : {true, false}) {
        if (placed) body->transform()->SetPosition(Vector3(3, 0, 0));
        Step();
        EXPECT_EQ(body->velocity(), Vector3(0)) << placed;
        EXPECT_EQ(body->angularVelocity(), Vector3(0)) << placed;
    }
}

TEST_F(PhysicsTest, AngularVelocityNeverExceedsItsMaximum) {
    Rigidbody* body = Ball("body", Vector3(0, 0, 0));
    body->SetUseGravity(false);
    // Without damping the length measured below is the limit itself.
    body->SetAngularDrag(0);
    body->AddTorque(Vector3(0, 0, 100), ForceMode::VelocityChange);
    Step();
    // 100 was asked for, and the default limit holds it to 7.
    EXPECT_NEAR(glm::length(body->angularVelocity()), 7.0f, 1e-4f);
    body->SetMaxAngularVelocity(50);
    body->AddTorque(Vector3(0, 0, 100), ForceMode::VelocityChange);
    Step();
    // The second push would bring the speed to 107, and the raised limit holds it to 50.
    EXPECT_NEAR(glm::length(body->angularVelocity()), 50.0f, 1e-3f);
}

// A body added later takes the colliders below it, static ones and those of a body above it,
// but not those below a body of their own nor those elsewhere.
TEST_F(PhysicsTest, ABodyAddedLaterTakesTheCollidersBelowItUpToTheNextBody) {
    GameObject* outer = MakeObject("outer");
    Rigidbody* outerBody = outer->AddComponent<Rigidbody>();
    GameObject* root = MakeObject("root", outer->transform());
    auto* own = root->AddComponent<SphereCollider>();
    auto* below = MakeObject("below", root->transform())->AddComponent<SphereCollider>();
    GameObject* inner = MakeObject("inner", root->transform());
    Rigidbody* innerBody = inner->AddComponent<Rigidbody>();
    auto* underInner = MakeObject("underInner", inner->transform())->AddComponent<SphereCollider>();
    auto* elsewhere = MakeObject("elsewhere")->AddComponent<SphereCollider>();
    // Until root has a body of its own, the nearest one above below is the one on outer.
    EXPECT_EQ(below->attachedRigidbody(), outerBody);

    Rigidbody* body = root->AddComponent<Rigidbody>();
    EXPECT_EQ(own->attachedRigidbody(), body);
    EXPECT_EQ(below->attachedRigidbody(), body);
    // The body on inner stands between, so this collider keeps its owner when root gets a body.
    EXPECT_EQ(underInner->attachedRigidbody(), innerBody);
    EXPECT_EQ(elsewhere->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, CollisionCallbacksReachTheColliderObjectAndTheBodyObject) {
    auto* ground = Ground();
    auto* groundLog = ground->gameObject()->AddComponent<Contacts>();
    GameObject* root = MakeObject("root");
    root->transform()->SetPosition(Vector3(0, 2, 0));
    auto* body = root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<Contacts>();
    // The collider sits on a child and the body on the root, so that the two objects that should
    // hear of a collision are different ones.
    GameObject* shell = MakeObject("shell", root->transform());
    shell->AddComponent<SphereCollider>();
    auto* shellLog = shell->AddComponent<Contacts>();
    EXPECT_EQ(shell->GetComponent<SphereCollider>()->attachedRigidbody(), body);

    // The fall takes little more than half a second of these two, and the rest is spent lying on
    // the ground. The lists below must still hold a single entry.
    Step(100);
    EXPECT_EQ(rootLog->log, (std::vector<std::string>{"CollisionEnter:ground"}));
    EXPECT_EQ(shellLog->log, (std::vector<std::string>{"CollisionEnter:ground"}));
    // The ground is told of the collider that touched it, on shell, and not of the object that
    // carries the body.
    EXPECT_EQ(groundLog->log, (std::vector<std::string>{"CollisionEnter:shell"}));
    EXPECT_NEAR(rootLog->firstNormal.y, 1.0f, 1e-3f);           // from the ground towards the ball
    EXPECT_NEAR(groundLog->firstNormal.y, -1.0f, 1e-3f);        // from the ball towards the ground
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);  // resting on the ground

    // 10 units a second upwards lifts the ball clear of the ground well within ten steps.
    body->AddForce(Vector3(0, 10, 0), ForceMode::VelocityChange);
    Step(10);
    EXPECT_EQ(rootLog->Count("CollisionExit:ground"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit:shell"), 1);
}

TEST_F(PhysicsTest, TriggersReportEntryOnceStayWhileInsideAndExitOnce) {
    auto* gate = Box("gate", Vector3(0, 0, 0), Vector3(2, 1, 2));
    gate->SetIsTrigger(true);
    auto* gateLog = gate->gameObject()->AddComponent<Contacts>();
    gate->gameObject()->AddComponent<Throws>();  // listed after the log: the log still hears
    Rigidbody* ball = Ball("ball", Vector3(0, 3, 0), 0.25f);
    auto* ballLog = ball->gameObject()->AddComponent<Contacts>();

    // In 1.6 seconds of free fall the ball drops about 12.7 units, right through the gate and far
    // below it.
    Step(80);
    ASSERT_LT(ball->transform()->position().y, -1.0f);  // fell through: triggers do not hold
    EXPECT_EQ(gateLog->Without("TriggerStay"),
              (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}));
    EXPECT_EQ(ballLog->Without("TriggerStay"),
              (std::vector<std::string>{"TriggerEnter:gate", "TriggerExit:gate"}));
    // The ball overlaps the gate from y = 0.75 to -0.75, which takes roughly ten steps, so more
    // than two stays leaves a wide margin.
    EXPECT_GT(gateLog->Count("TriggerStay:ball"), 2);
    EXPECT_TRUE(engine::Log::Contains("Throws: trigger went wrong", engine::LogLevel::Error));
}

TEST_F(PhysicsTest, WithoutAutomaticSimulationTheWorldMovesOnlyWhenSimulated) {
    // The gate surrounds the ball from the start, so an overlap exists that nothing may report
    // until the world is simulated.
    auto* gate = Box("gate", Vector3(0, 0, 0), Vector3(4, 4, 4));
    gate->SetIsTrigger(true);
    Rigidbody* ball = Ball("ball", Vector3(0, 0, 0));
    auto* ballLog = ball->gameObject()->AddComponent<Contacts>();
    Physics::SetAutoSimulation(false);
    Step(10);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 0, 0));
    EXPECT_EQ(ballLog->fixedUpdates, 10);  // fixed steps still run
    EXPECT_TRUE(ballLog->log.empty());

    // One step by hand moves the world and delivers its callbacks, without a frame of the
    // application.
    Physics::Simulate(0.02f);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"TriggerEnter:gate"}));  // delivered before returning
    const Vector3 after = ball->transform()->position();
    Step(3);
    // Further frames must leave the ball exactly where the manual step put it.
    EXPECT_EQ(ball->transform()->position(), after);
}

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhetherBodiesCollide) {
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int character = engine::LayerMask::NameToLayer("Character");
    // Runs the scene both ways, so that falling through can be put down to the matrix and not to
    // the scene.
    for (bool ignore : {false, true}) {
        Physics::IgnoreLayerCollision(ground, character, ignore);
        // Reads the pair in the opposite order from the one it was set in; the matrix is
        // symmetric.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(character, ground), ignore);
        auto* floor = Ground();
        floor->gameObject()->SetLayer(ground);
        Rigidbody* ball = Ball("ball", Vector3(0, 1, 0));
        ball->gameObject()->SetLayer(character);
        Step(50);
        if (ignore)
            EXPECT_LT(ball->transform()->position().y, -1.0f);
        else
            EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
        // Both objects go before the second pass, which builds its own at the same places.
        engine::DestroyImmediate(floor->gameObject());
        engine::DestroyImmediate(ball->gameObject());
    }
}

TEST_F(PhysicsTest, MatrixChangesAndLayerChangesApplyToBodiesAlreadyTouching) {
    const int ground = engine::LayerMask::NameToLayer("Ground");
    Ground()->gameObject()->SetLayer(ground);
    Rigidbody* ball = Ball("ball", Vector3(0, 0.5f, 0));
    // Lets the contact form first. The changes below must then undo an existing touch and not
    // merely prevent a new one.
    Step(20);
    ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    ball->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Ragdoll"));
    Physics::IgnoreLayerCollision(ground, engine::LayerMask::NameToLayer("Ragdoll"));
    Step(30);
    // Thirty steps of free fall are about 1.8 units, which would take the ball from 0.5 to about
    // -1.3.
    EXPECT_LT(ball->transform()->position().y, -0.5f);
}

TEST_F(PhysicsTest, AnIgnoredPairPartsAtTheNextStepAndOnlyThatPairOfABodysShapes) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", Vector3(-3, 0.5f, 0));
    auto* ballLog = ball->gameObject()->AddComponent<Contacts>();
    // A bar with a sphere at each end, lying across the ground.
    GameObject* bar = MakeObject("bar");
    bar->transform()->SetPosition(Vector3(3, 0.5f, 0));
    // Places a sphere in world coordinates although it hangs below the bar. The spheres are made
    // before the bar gets its body, which then takes both as shapes of one body.
    auto end = [&](const char* name, float x) {
        GameObject* go = MakeObject(name, bar->transform());
        go->transform()->SetPosition(Vector3(3 + x, 0.5f, 0));
        return go->AddComponent<SphereCollider>();
    };
    SphereCollider* left = end("left", -1);
    SphereCollider* right = end("right", 1);
    bar->AddComponent<Rigidbody>();
    Step(200);
    // The ball has to be asleep for what follows, since a sleeping body must notice an ignored
    // pair too.
    ASSERT_TRUE(ball->IsSleeping());

    Collider* ballShape = ball->GetComponent<Collider>();
    Physics::IgnoreCollision(ballShape, ground);
    // Just one end of the bar loses the ground. If the choice applied to the whole body, the bar
    // would drop level instead of tipping.
    Physics::IgnoreCollision(left, ground);
    // The order of the colliders does not matter.
    EXPECT_TRUE(Physics::GetIgnoreCollision(ground, ballShape));
    EXPECT_FALSE(Physics::GetIgnoreCollision(right, ground));
    Step();
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"CollisionEnter:ground", "CollisionExit:ground"}));
    Step(30);
    EXPECT_LT(ball->transform()->position().y, -1.0f);  // asleep on the ground, it still fell through
    EXPECT_LT(left->transform()->position().y, right->transform()->position().y - 0.3f);  // tipped
    EXPECT_GT(right->transform()->position().y, 0.3f);

    Physics::IgnoreCollision(right, ground);
    Step(30);
    EXPECT_LT(right->transform()->position().y, -1.0f);
    // A missing collider is reported in the log, and the call has no other effect to check.
    Physics::IgnoreCollision(nullptr, ground);
    EXPECT_TRUE(
        engine::Log::Contains("Physics.IgnoreCollision: both colliders are needed", engine::LogLevel::Error));
}

TEST_F(PhysicsTest, ARestoredPairTouchesAgainWithoutMovingAndTheChoiceOutlivesDisablingNotDestroying) {
    Rigidbody* a = Ball("a", Vector3(0, 0, 0));
    // Two balls of radius 0.5 with centres 0.6 apart overlap by 0.4, so they push apart as soon as
    // the pair is allowed to collide.
    Rigidbody* b = Ball("b", Vector3(0.6f, 0, 0));
    for (Rigidbody* ball : {a, b}) ball->SetUseGravity(false);
    Collider* sa = a->GetComponent<Collider>();
    Collider* sb = b->GetComponent<Collider>();
    auto* log = a->gameObject()->AddComponent<Contacts>();
    Physics::IgnoreCollision(sa, sb);
    // Turning the collider off and on again must not lose the ignored pair.
    sb->SetEnabled(false);
    sb->SetEnabled(true);
    Step(5);
    EXPECT_TRUE(log->log.empty());
    EXPECT_EQ(b->transform()->position(), Vector3(0.6f, 0, 0));  // left overlapping

    Physics::IgnoreCollision(sb, sa, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(sa, sb));
    Step();
    // Neither ball has moved, so the restored pair must be looked at afresh and not just when a
    // body changes place.
    EXPECT_EQ(log->log, (std::vector<std::string>{"CollisionEnter:b"}));
    Step(10);
    EXPECT_GT(glm::distance(a->transform()->position(), b->transform()->position()), 0.9f);

    // A destroyed partner leaves nothing behind that the survivor's later pairs or end would read.
    Physics::IgnoreCollision(sa, sb);
    engine::DestroyImmediate(b->gameObject());
    // A new ball takes the place of the destroyed one. It must collide with the survivor, which
    // shows that the ignored pair did not pass to it.
    Rigidbody* c = Ball("c", a->transform()->position() + Vector3(0.6f, 0, 0));
    c->SetUseGravity(false);
    Step();
    EXPECT_EQ(log->Count("CollisionEnter:c"), 1);
    // Destroys the other half of the ignored pair as well and steps once more, so that anything
    // still kept for the pair would be used here.
    engine::DestroyImmediate(a->gameObject());
    Step();
}

// A row of static unit cubes along x: the trigger covers 0.5 to 1.5, near covers 2.5 to 3.5 and
// far covers 5.5 to 6.5. Distances in the tests follow from these faces for rays that start at the
// origin.
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        trigger = Box("trigger", Vector3(1, 0, 0));
        trigger->SetIsTrigger(true);
        near = Box("near", Vector3(3, 0, 0));
        far = Box("far", Vector3(6, 0, 0));
        far->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    }
    BoxCollider* trigger;
    BoxCollider* near;
    BoxCollider* far;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderTheMaskAndTriggerRulesAllow) {
    const Vector3 o(0, 0, 0), x(1, 0, 0);
    // The rows remove candidates one by one: with triggers ignored the ray goes on to near at 2.5,
    // with the Ground mask to far at 5.5. A reach of 2.4 stops just short of near, and an empty
    // mask hits nothing.
    struct Case {
        int mask;
        engine::QueryTriggerInteraction query;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    } cases[] = {
        {Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::UseGlobal, Physics::Infinity,
         "trigger", 0.5f},
        {Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore, Physics::Infinity, "near",
         2.5f},
        {engine::LayerMask::GetMask({"Ground"}), engine::QueryTriggerInteraction::UseGlobal,
         Physics::Infinity, "far", 5.5f},
        {Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore, 2.4f, nullptr, 0},
        {0, engine::QueryTriggerInteraction::Collide, Physics::Infinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2 on purpose: distances and the reach are measured in world
        // units and not in multiples of it.
        const bool found = Physics::Raycast(o, x * 2.0f, hit, c.maxDistance, c.mask, c.query);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask << " " << c.maxDistance;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-5f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
        // The boxes have no body, so the hit names a collider but no rigidbody.
        EXPECT_EQ(hit.rigidbody(), nullptr);
        EXPECT_EQ(hit.transform(), hit.collider->transform());
    }
}

TEST_F(QueryTest, RaycastAllListsHitsNearestFirstAndSkipsCollidersTheRayStartsIn) {
    auto hits =
        Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0), Physics::Infinity, Physics::AllLayers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"trigger", "near", "far"}));

    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vector3(3, 0, 0), Vector3(1, 0, 0), hit, Physics::Infinity, Physics::AllLayers));
    // The ray starts at the centre of near, which is passed over, so far is the first hit.
    EXPECT_EQ(hit.collider.get(), far);
    EXPECT_FALSE(Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 0), hit));  // no direction, no hit
}

TEST_F(QueryTest, SphereCastHitsFacesAndRoundedEdgesAndSkipsStartOverlaps) {
    RaycastHit hit;
    const auto ignore = engine::QueryTriggerInteraction::Ignore;
    ASSERT_TRUE(
        Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3(1, 0, 0), hit, 10, Physics::AllLayers, ignore));
    EXPECT_EQ(hit.collider.get(), near);
    // The distance is how far the centre travels: at x = 2 the sphere of radius 0.5 touches the
    // face at 2.5. The point lies on the face and not at the centre.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

    // Passing 0.2 above the top face: the sphere meets the box's top edge at x = 2.5.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.7f, 0), 0.5f, Vector3(1, 0, 0), hit, 10, Physics::AllLayers,
                                    ignore));
    // The centre passes 0.2 above the edge, so at contact it is sqrt(0.25 - 0.04) = 0.458 short of
    // it, and the distance is about 2.042.
    const float dx = std::sqrt(0.25f - 0.04f);
    EXPECT_NEAR(hit.distance, 2.5f - dx, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

    // Starting inside `near`: it is skipped and `far` is hit.
    ASSERT_TRUE(
        Physics::SphereCast(Vector3(3, 0, 0), 0.25f, Vector3(1, 0, 0), hit, 10, Physics::AllLayers, ignore));
    EXPECT_EQ(hit.collider.get(), far);
    // At height 2 the underside of the sphere is at 1.5, well above the tops of the boxes at 0.5.
    EXPECT_FALSE(
        Physics::SphereCast(Vector3(0, 2, 0), 0.5f, Vector3(1, 0, 0), hit, 10, Physics::AllLayers, ignore));
}

TEST_F(QueryTest, OverlapsFindTouchingCollidersThroughTheMask) {
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject()->name());
        return out;
    };
    // The sphere reaches exactly from 1.5 to 2.5, the faces of its two neighbours. Touching counts
    // as overlap, and a radius of 0.49 finds nothing.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(2, 0, 0), 0.5f)),
              (std::vector<std::string>{"trigger", "near"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(2, 0, 0), 0.49f)), std::vector<std::string>{});
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(2, 0, 0), 10, engine::LayerMask::GetMask({"Ground"}))),
              (std::vector<std::string>{"far"}));
    // The second vector holds half sizes: the box spans 3.3 to 5.7 along x and so reaches into
    // near and into far.
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(4.5f, 0, 0), Vector3(1.2f, 0.1f, 0.1f))),
              (std::vector<std::string>{"near", "far"}));
    // Turned by 45°, a box of half size 0.4 reaches 0.57 along x: it touches `near` from 2.0.
    const auto turned = engine::Euler(Vector3(0, 0, 45));
    // The turned box also reaches back to 1.43, inside the trigger, which is left out because
    // triggers are ignored.
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(2.0f, 0, 0), Vector3(0.4f), turned, Physics::AllLayers,
                                        engine::QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"near"}));
    // Not turned, the same box ends at 2.4 and misses near. The identity is written with w first.
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(2.0f, 0, 0), Vector3(0.4f), engine::Quaternion(1, 0, 0, 0),
                                        Physics::AllLayers, engine::QueryTriggerInteraction::Ignore)),
              std::vector<std::string>{});
}

TEST_F(QueryTest, ColliderBoundsFollowRotationAndAColliderRaycastsAlone) {
    near->transform()->SetEulerAngles(Vector3(0, 0, 45));
    const engine::Bounds b = near->bounds();
    // The half size of a unit cube turned by 45 degrees is 0.5 * (cos 45 + sin 45) = 0.707 along x
    // and y; z lies on the axis and keeps 0.5. No step runs between the turn and the reading.
    EXPECT_NEAR(b.extents.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(b.extents.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(b.extents.z, 0.5f, 1e-5f);
    GameObject* go = MakeObject("pill");
    go->transform()->SetPosition(Vector3(0, 10, 0));
    go->transform()->SetEulerAngles(Vector3(0, 0, 90));
    auto* pill = go->AddComponent<engine::CapsuleCollider>();  // height 2 along y, turned onto x
    EXPECT_NEAR(pill->bounds().extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(pill->bounds().extents.y, 0.5f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(pill->Raycast(engine::Ray(Vector3(-5, 10, 0), Vector3(1, 0, 0)), hit, 10));
    EXPECT_NEAR(hit.point.x, -1.0f, 1e-5f);
    // The end of the pill at x = -1 is 4 away from the start, so a reach of 3.9 fails.
    EXPECT_FALSE(pill->Raycast(engine::Ray(Vector3(-5, 10, 0), Vector3(1, 0, 0)), hit, 3.9f));
    // The pill lies on this ray, but a ray cast on one collider tests that collider alone.
    EXPECT_FALSE(
        far->Raycast(engine::Ray(Vector3(-5, 10, 0), Vector3(1, 0, 0)), hit, 100));  // misses the rest
}

TEST_F(PhysicsTest, AJointHoldsAHangingBodyAtItsAnchor) {
    GameObject* bob = MakeObject("bob");
    bob->transform()->SetPosition(Vector3(0, 5, 0));
    auto* capsule = bob->AddComponent<engine::CapsuleCollider>();
    capsule->SetHeight(2);
    capsule->SetRadius(0.2f);
    capsule->SetCenter(Vector3(0, -1, 0));  // hangs below its pivot
    Rigidbody* body = bob->AddComponent<Rigidbody>();
    bob->AddComponent<engine::CharacterJoint>();  // anchored to the world at the pivot
    // The centre of mass comes from the collider, whose centre is 1 below the pivot at y = 5.
    EXPECT_NEAR(body->worldCenterOfMass().y, 4.0f, 1e-5f);
    // A push of 3 units a second can raise the mass by at most 9 / (2 * 9.81) = 0.46, so it swings
    // but cannot go over the pivot 1 unit above.
    body->AddForce(Vector3(3, 0, 0), ForceMode::VelocityChange);
    Step(100);
    // The pivot is the object's own position, so it must stay put however the body below it
    // swings.
    EXPECT_LT(glm::length(bob->transform()->position() - Vector3(0, 5, 0)), 0.05f);
    EXPECT_LT(body->worldCenterOfMass().y, 5.0f);
}

TEST_F(PhysicsTest, AKinematicRagdollHoldsStillThenFallsAndFliesWhenSwitchedToDynamic) {
    Ground();
    GameObject* enemy = MakeObject("enemy");
    enemy->transform()->SetPosition(Vector3(0, 1.2f, 0));
    // Makes a kinematic bone whose capsule runs from its pivot 0.5 upwards, so stacked bones meet
    // end to end at 1.2, 1.7 and 2.2. A bone given no connected body, like the hips, gets no
    // joint.
    auto bone = [&](const char* name, engine::Transform* parent, Rigidbody* connected, const Vector3& at) {
        GameObject* go = MakeObject(name, parent);
        go->transform()->SetPosition(at);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.1f);
        capsule->SetHeight(0.5f);
        capsule->SetCenter(Vector3(0, 0.25f, 0));
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        if (connected) go->AddComponent<engine::CharacterJoint>()->SetConnectedBody(connected);
        return body;
    };
    Rigidbody* hips = bone("hips", enemy->transform(), nullptr, Vector3(0, 1.2f, 0));
    Rigidbody* spine = bone("spine", hips->transform(), hips, Vector3(0, 1.7f, 0));
    Rigidbody* head = bone("head", spine->transform(), spine, Vector3(0, 2.2f, 0));
    Step(20);
    // The match is exact: joints and gravity must not disturb bones that are still kinematic.
    EXPECT_EQ(head->transform()->position(), Vector3(0, 2.2f, 0));
    // The animated object carries kinematic bones along.
    enemy->transform()->SetPosition(Vector3(1, 1.2f, 0));
    Step();
    EXPECT_NEAR(head->transform()->position().x, 1.0f, 1e-5f);

    // The bones have to be dynamic before the blow, since forces on a kinematic body are ignored.
    for (Rigidbody* b : enemy->GetComponentsInChildren<Rigidbody>()) b->SetIsKinematic(false);
    spine->AddForce(Vector3(8, 4, 0), ForceMode::VelocityChange);  // the killing blow
    Step(10);
    // Just the spine is struck, and the joints must drag the others along. 8 units a second shared
    // by three equal bodies is about 2.7, or some 0.5 units in ten steps from x = 1.
    EXPECT_GT(hips->transform()->position().x, 1.3f);  // thrown along the blow, all of it
    EXPECT_GT(head->transform()->position().x, 1.3f);
    Step(150);
    // At rest on the street, joints holding: the spine still starts where the hips end.
    EXPECT_LT(hips->transform()->position().y, 0.6f);
    // The top of the hips in world coordinates is where the spine's pivot began, so the distance
    // between the two shows how far the joint has stretched.
    const Vector3 hipsTop = hips->transform()->TransformPoint(Vector3(0, 0.5f, 0));
    EXPECT_LT(glm::length(hipsTop - spine->transform()->position()), 0.1f);
    for (Rigidbody* b : {hips, spine, head}) {
        const Vector3 p = b->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

// A box, and a body on `shape`'s colliders dropped near it (thrown without gravity when given a
// velocity), its rotation frozen, stepped for 100 frames of 0.02 s. Gives how far along x the body
// got: thrown, it bounces off a little, so that is what shows a wall.
float DropOnABox(engine::Application& app, const Vector3& boxAt, const Vector3& boxSize,
                 const Vector3& boxTurn, GameObject& shape, const Vector3& from, const Vector3& velocity) {
    app.SetFrameTime(0.02);
    GameObject* boxObject = GameObject::Create("box");
    boxObject->transform()->SetPosition(boxAt);
    boxObject->transform()->SetEulerAngles(boxTurn);
    boxObject->AddComponent<BoxCollider>()->SetSize(boxSize);
    shape.transform()->SetPosition(from);
    // The body is added once the shape has its colliders and its place, so it starts out there
    // with a complete shape.
    auto* body = shape.AddComponent<Rigidbody>();
    // Keeps the capsule lying or standing as the case set it up, so that its resting height can be
    // worked out.
    body->SetFreezeRotation(true);
    // A velocity of zero means dropped and any other means thrown; the callers tell the cases
    // apart by the same test.
    if (velocity != Vector3(0)) {
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
    }
    // Keeps the farthest x seen, starting from where the shape was released, because the final
    // position after a bounce would not show where the wall was.
    float reach = from.x;
    for (int frame = 0; frame < 100; ++frame) {
        app.StepFrames(1);
        reach = std::max(reach, shape.transform()->position().x);
    }
    return reach;
}

// A capsule on a box meets the box's face as a plane only where the face holds it: lying or
// standing on a floor, on a turned box's side, against a wall; beyond the edge it falls by.
TEST(PhysicsContactTest, ACapsuleRestsOnABoxsFacesAndFallsPastItsEdges) {
    struct Case {
        const char* name;
        Vector3 boxAt, boxSize, boxTurn;
        int axis;  // of the capsule (radius 0.1, height 0.6)
        Vector3 from;
        Vector3 velocity;
        float wantY;  // where the capsule's centre ends, up or down
        float wantX;  // thrown: how far it gets
    };
    // The capsule rests 0.1 above a face when lying and 0.3 when standing, half its height. The
    // turned box lies 4 wide and 2 high, so its top is at 1 and the capsule rests at 1.1. The
    // wall's face is at 3 - 0.2 = 2.8, so the centre stops at 2.7. Mostly on, the centre at 1.85
    // is inside the edge at 2; past the edge, the near end is at 2.2.
    const Case cases[] = {
        {"lying on a floor", {0, -0.1f, 0}, {20, 0.2f, 3}, {0, 0, 0}, 0, {2, 0.5f, 0}, {0, 0, 0}, 0.1f, 2},
        {"standing on a floor",
         {0, -0.1f, 0},
         {20, 0.2f, 3},
         {0, 0, 0},
         1,
         {-3, 0.6f, 1},
         {0, 0, 0},
         0.3f,
         -3},
        {"on a turned box's side", {0, 0, 0}, {2, 4, 2}, {0, 0, 90}, 2, {0, 1.5f, 0}, {0, 0, 0}, 1.1f, 0},
        {"across the edge, mostly on",
         {0, -0.1f, 0},
         {4, 0.2f, 3},
         {0, 0, 0},
         0,
         {1.85f, 0.5f, 0},
         {0, 0, 0},
         0.1f,
         1.85f},
        {"past the edge", {0, -0.1f, 0}, {4, 0.2f, 3}, {0, 0, 0}, 0, {2.5f, 0.5f, 0}, {0, 0, 0}, -1, 2.5f},
        {"thrown at a wall", {3, 1, 0}, {0.4f, 2, 3}, {0, 0, 0}, 1, {1, 1, 0}, {2, 0, 0}, -1, 2.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application for each case, so the box and the capsule of the previous one are
        // gone.
        engine::Application app;
        GameObject* limb = GameObject::Create("limb");
        auto* capsule = limb->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.1f);
        capsule->SetHeight(0.6f);
        capsule->SetDirection(c.axis);
        const float reach = DropOnABox(app, c.boxAt, c.boxSize, c.boxTurn, *limb, c.from, c.velocity);
        const auto* body = limb->GetComponent<Rigidbody>();
        const Vector3 p = limb->transform()->position();
        const bool thrown = c.velocity != Vector3(0);
        // A negative wantY asks the capsule to fall below that height instead of resting there.
        // For a thrown one the height is not checked.
        if (c.wantY < 0 && !thrown) {
            EXPECT_LT(p.y, c.wantY);
        } else if (!thrown) {
            EXPECT_NEAR(p.y, c.wantY, 0.02f);
            // Being asleep shows that the contact came to rest and does not jitter at the right
            // height.
            EXPECT_TRUE(body->IsSleeping());
        }
        // A step's move (4 cm) may take it into the wall before the contact stops it.
        EXPECT_NEAR(thrown ? reach : p.x, c.wantX, thrown ? 0.05f : 0.02f);
    }
}

// A ball meets a box exactly, on its own or as a part of a body of several: it rests on a face
// (of a turned box too), is pushed out of a box it starts inside, rolls off past an edge and
// stops at a wall.
TEST(PhysicsContactTest, ABallRestsOnABoxAndStopsAtItsWalls) {
    struct Case {
        const char* name;
        Vector3 boxAt, boxSize, boxTurn;
        Vector3 from, velocity;
        bool compound;  // the ball is one of a body's two colliders
        float wantY;    // where the ball's centre ends; below it when negative
        float wantX;    // thrown: how far it gets
    };
    // The ball's radius is 0.1. Starting inside at -0.05, it is 0.05 from the top face and 0.15
    // from the bottom, so it has to come out upwards. Past the edge, its centre at 2.05 is beyond
    // the box's end at 2 but the ball still reaches over it, so it strikes the edge on its way
    // down.
    const Case cases[] = {
        {"on a floor", {0, -0.1f, 0}, {20, 0.2f, 3}, {0, 0, 0}, {2, 0.4f, 0}, {0, 0, 0}, false, 0.1f, 2},
        {"on a floor, in a body",
         {0, -0.1f, 0},
         {20, 0.2f, 3},
         {0, 0, 0},
         {2, 0.4f, 0},
         {0, 0, 0},
         true,
         0.1f,
         2},
        {"on a turned box", {0, 0, 0}, {2, 4, 2}, {0, 0, 90}, {0, 1.5f, 0}, {0, 0, 0}, false, 1.1f, 0},
        {"starting inside",
         {0, -0.1f, 0},
         {20, 0.2f, 3},
         {0, 0, 0},
         {1, -0.05f, 0},
         {0, 0, 0},
         false,
         0.1f,
         1},
        {"past the edge",
         {0, -0.1f, 0},
         {4, 0.2f, 3},
         {0, 0, 0},
         {2.05f, 0.3f, 0},
         {0, 0, 0},
         false,
         -1,
         2.05f},
        {"thrown at a wall", {3, 1, 0}, {0.4f, 2, 3}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, false, -1, 2.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application app;
        GameObject* ball = GameObject::Create("ball");
        ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
        if (c.compound) {
            // A smaller ball on a turned child, inside the first: the body's shape is a compound.
            GameObject* part = GameObject::Create("part", ball->transform());
            part->transform()->SetLocalEulerAngles(Vector3(0, 0, 30));
            // At radius 0.05 around the same centre this ball lies wholly inside the larger one,
            // so the resting height stays the same as without it.
            part->AddComponent<SphereCollider>()->SetRadius(0.05f);
        }
        const float reach = DropOnABox(app, c.boxAt, c.boxSize, c.boxTurn, *ball, c.from, c.velocity);
        const auto* body = ball->GetComponent<Rigidbody>();
        const Vector3 p = ball->transform()->position();
        const bool thrown = c.velocity != Vector3(0);
        if (c.wantY < 0 && !thrown) {
            // Its centre beyond the edge, the edge pushes it off and away.
            EXPECT_LT(p.y, c.wantY);
            EXPECT_GT(p.x, c.wantX);
        } else if (thrown) {
            // The allowance is wider than for resting balls because a step moves 0.04, which may
            // carry the ball slightly into the wall.
            EXPECT_NEAR(reach, c.wantX, 0.05f);
        } else {
            EXPECT_NEAR(p.y, c.wantY, 0.02f);
            EXPECT_NEAR(p.x, c.wantX, 0.02f);
            EXPECT_TRUE(body->IsSleeping());
        }
    }
}

// A scene with stacked boxes, balls and a jointed chain; every pose written as raw bits.
std::vector<uint32_t> RunScene() {
    // The application is local to the function, so each run starts from an empty world and shares
    // no objects with the other.
    engine::Application app;
    app.SetFrameTime(0.02);
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(50, 1, 50));
    std::vector<GameObject*> watched;
    for (int i = 0; i < 8; ++i) {
        auto* box = GameObject::Create("box");
        // The offsets and turns make the stack topple, and the many changing contacts would bring
        // out any dependence on order.
        box->transform()->SetPosition(Vector3(0.1f * i, 0.6f + 1.1f * i, 0.05f * i));
        box->transform()->SetEulerAngles(Vector3(0, 10.0f * i, 5.0f));
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>()->SetMass(1.0f + i);
        watched.push_back(box);
    }
    GameObject* parent = nullptr;
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        // The links are nested as well as jointed: each is a child of the one before it and spaced
        // 0.8 apart, the length of a capsule.
        auto* link = GameObject::Create("link", parent ? parent->transform() : nullptr);
        link->transform()->SetPosition(Vector3(3 + 0.8f * i, 4, 0));
        auto* capsule = link->AddComponent<engine::CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetHeight(0.8f);
        capsule->SetRadius(0.15f);
        capsule->SetCenter(Vector3(0.4f, 0, 0));
        auto* body = link->AddComponent<Rigidbody>();
        auto* joint = link->AddComponent<engine::CharacterJoint>();
        // For the first link previous is still null, which leaves its joint anchored to the world
        // at (3, 4, 0).
        joint->SetConnectedBody(previous);
        previous = body;
        parent = link;
        watched.push_back(link);
    }
    // After the loop previous is the last link, so the push goes to the free end of the chain.
    previous->AddForce(Vector3(0, 5, 2), ForceMode::Impulse);
    app.StepFrames(200);
    std::vector<uint32_t> bits;
    for (GameObject* go : watched) {
        const Vector3 p = go->transform()->position();
        const engine::Quaternion q = go->transform()->rotation();
        // Seven numbers for each object, position first. The determinism test indexes into this
        // layout, so the order and the count must stay in step with it.
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) {
            uint32_t b;
            // Copies the bits, so the comparison is exact and would even tell -0 from 0.
            std::memcpy(&b, &f, sizeof b);
            bits.push_back(b);
        }
    }
    return bits;
}

TEST(PhysicsDeterminismTest, TheSameSceneGivesTheSamePosesBitForBit) {
    engine::Log::SetEcho(false);
    const auto first = RunScene();
    const auto second = RunScene();
    engine::Log::SetEcho(true);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first, second);
    // The chain's free end swung down from y = 4.
    float y;
    // Objects 0 to 7 are boxes and 8 to 12 are links, so this is number 1, the y, of the last
    // link. It guards against two runs that agree because nothing moved.
    std::memcpy(&y, &first[12 * 7 + 1], sizeof y);
    EXPECT_LT(y, 3.5f);
}

TEST_F(PhysicsTest, JointedBodiesAtRestFallAsleepAndWakeWhenTheirObjectMoves) {
    Ground();
    // A heavy chest with a light head jointed at its centre.
    GameObject* chest = MakeObject("chest");
    chest->transform()->SetPosition(Vector3(0, 1, 0));
    chest->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.45f, 0.22f));
    auto* chestBody = chest->AddComponent<Rigidbody>();
    chestBody->SetMass(10);
    std::vector<Rigidbody*> parts{chestBody};
    GameObject* head = MakeObject("head", chest->transform());
    head->transform()->SetPosition(Vector3(0, 1.35f, 0));
    head->AddComponent<SphereCollider>()->SetRadius(0.12f);
    parts.push_back(head->AddComponent<Rigidbody>());
    head->AddComponent<engine::CharacterJoint>()->SetConnectedBody(chestBody);
    // 1000 steps, or 20 seconds, for the pair to settle and fall asleep.
    Step(50 * 20);
    for (Rigidbody* part : parts)
        EXPECT_TRUE(part->IsSleeping())
            << part->gameObject()->name() << " turning at " << glm::length(part->angularVelocity());

    const float headHeight = head->transform()->position().y;
    // Just the chest's transform is set, but the head is its child and joined to it, so both
    // bodies must wake and be lifted.
    chest->transform()->SetPosition(chest->transform()->position() + Vector3(0, 2, 0));
    Step();
    for (Rigidbody* part : parts) EXPECT_FALSE(part->IsSleeping());
    Step(20);
    // Twenty steps of fall are about 0.82 units, so of the 2 lifted about 1.18 remain.
    EXPECT_GT(head->transform()->position().y, headHeight + 1.0f);  // lifted with the chest, falling
}

TEST_F(PhysicsTest, SleepingBodiesKeepTheirTouchesAndNoticeStaticShapesAddedOrMoved) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", Vector3(0, 0.5f, 0));
    auto* ballLog = ball->gameObject()->AddComponent<Contacts>();
    Step(200);
    ASSERT_TRUE(ball->IsSleeping());
    Step(20);
    // Falling asleep must not end the touch, and staying asleep must not report it again.
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"CollisionEnter:ground"}));

    // A trigger placed around the sleeping ball, then taken away.
    auto* zone = Box("zone", Vector3(0, 0.5f, 0), Vector3(2));
    zone->SetIsTrigger(true);
    Step(5);
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_EQ(ballLog->Count("TriggerEnter:zone"), 1);
    // The first of the five steps reports the entry and the other four report a stay, even though
    // the ball is asleep.
    EXPECT_EQ(ballLog->Count("TriggerStay:zone"), 4);
    zone->transform()->SetPosition(Vector3(10, 0, 0));
    Step(2);
    EXPECT_EQ(ballLog->Count("TriggerExit:zone"), 1);
    EXPECT_EQ(ballLog->Count("TriggerStay:zone"), 4);
    // A trigger arriving or leaving does not disturb the ball's rest.
    EXPECT_TRUE(ball->IsSleeping());

    // The ground moved from under it: it falls.
    ground->transform()->SetPosition(Vector3(200, -0.5f, 0));
    Step(30);
    EXPECT_FALSE(ball->IsSleeping());
    EXPECT_LT(ball->transform()->position().y, 0.0f);
    EXPECT_EQ(ballLog->Without("Trigger"),
              (std::vector<std::string>{"CollisionEnter:ground", "CollisionExit:ground"}));
}

TEST_F(PhysicsTest, ASleepingBodyBelowAMovingBodyStaysWhereItLies) {
    Ground();
    GameObject* cart = MakeObject("cart");
    cart->transform()->SetPosition(Vector3(0, 3, 0));
    auto* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->SetIsKinematic(true);
    // The crate is a child of the cart but has a body of its own, which decides where it is.
    GameObject* crate = MakeObject("crate", cart->transform());
    crate->transform()->SetPosition(Vector3(0, 0.5f, 0));
    crate->AddComponent<BoxCollider>();
    auto* crateBody = crate->AddComponent<Rigidbody>();
    Step(200);
    ASSERT_TRUE(crateBody->IsSleeping());
    const Vector3 lying = crate->transform()->position();
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 0.5 take the cart to exactly 5. Following its parent, the crate would have
        // gone along with it.
        cartBody->MovePosition(cart->transform()->position() + Vector3(0.5f, 0, 0));
        Step();
    }
    EXPECT_EQ(cart->transform()->position().x, 5.0f);
    EXPECT_LT(glm::distance(crate->transform()->position(), lying), 1e-5f);
    EXPECT_TRUE(crateBody->IsSleeping());
}

TEST_F(PhysicsTest, AKinematicBodyPlacedOnARestingBodyTouchesItInTheNextStep) {
    for (bool byMove : {false, true}) {
        BoxCollider* ground = Ground();
        Rigidbody* ball = Ball("ball", Vector3(0, 0.5f, 0));
        auto* ballLog = ball->gameObject()->AddComponent<Contacts>();
        GameObject* hammer = MakeObject("hammer");
        // Waits far away while the ball falls asleep, so the later contact comes from the jump
        // alone.
        hammer->transform()->SetPosition(Vector3(10, 3, 0));
        hammer->AddComponent<BoxCollider>();
        auto* hammerBody = hammer->AddComponent<Rigidbody>();
        hammerBody->SetIsKinematic(true);
        Step(200);
        ASSERT_TRUE(ball->IsSleeping());
        // Reaches the ball both by a move target and by setting the transform. At y = 1.2 the
        // hammer's underside is at 0.7, below the top of the ball at 1.0, so they overlap.
        if (byMove)
            hammerBody->MovePosition(Vector3(0, 1.2f, 0));
        else
            hammer->transform()->SetPosition(Vector3(0, 1.2f, 0));
        Step();
        EXPECT_EQ(ballLog->Count("CollisionEnter:hammer"), 1) << byMove;
        engine::DestroyImmediate(ground->gameObject());
        engine::DestroyImmediate(ball->gameObject());
        engine::DestroyImmediate(hammer);
    }
}

// A kinematic body moved far from every trigger and every body under forces is left where Bullet
// had it; whatever comes near it, and every query, still meets it where its object is.
TEST_F(PhysicsTest, AKinematicBodyMovedFarFromAnythingIsMetWhereItsObjectIs) {
    BoxCollider* gate = Box("gate", Vector3(0, 5, 0));
    gate->SetIsTrigger(true);
    auto* gateLog = gate->gameObject()->AddComponent<Contacts>();
    // Starts at x = 40 while the platform is still at 20, so it can only land if the platform is
    // really met at its new place.
    Rigidbody* ball = Ball("ball", Vector3(40, 20, 0), 0.25f);  // falls from above the platform
    GameObject* platform = MakeObject("platform");
    platform->transform()->SetPosition(Vector3(20, 5, 0));
    platform->AddComponent<BoxCollider>()->SetSize(Vector3(4, 1, 4));
    Rigidbody* platformBody = platform->AddComponent<Rigidbody>();
    platformBody->SetIsKinematic(true);
    Rigidbody* bone = Ball("bone", Vector3(20, 8, 0), 0.25f);
    bone->SetIsKinematic(true);
    Step();
    // Walked away a step at a time, far from the gate and the ball.
    for (int i = 1; i <= 10; ++i) {
        bone->transform()->SetPosition(Vector3(20 - i, 8, 10));
        // Ten moves of 2 take the platform from 20 to 40, right below the ball.
        platform->transform()->SetPosition(Vector3(20 + 2 * i, 5, 0));
        Step();
    }
    // The body reports the position of its object, whatever the physics world last held for it.
    EXPECT_EQ(bone->position(), Vector3(10, 8, 10));
    EXPECT_EQ(platformBody->position(), Vector3(40, 5, 0));
    // The ball lands on the platform where the platform is now.
    Step(120);
    // The platform's top is at 5.5, and the ball's radius of 0.25 brings its centre to 5.75.
    EXPECT_NEAR(ball->transform()->position().y, 5.75f, 0.02f);
    EXPECT_NEAR(ball->transform()->position().x, 40.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 20, 10), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody(), bone);
    EXPECT_NEAR(hit.point.y, 8.25f, 1e-5f);

    // Into the gate in one move, out, then the gate onto it.
    for (const Vector3& at : {Vector3(0, 5, 0), Vector3(-10, 8, 10)}) {
        bone->transform()->SetPosition(at);
        Step();
    }
    // Now the trigger moves and the bone keeps still, which must also count as an entry.
    gate->transform()->SetPosition(Vector3(-10, 8, 10));
    Step();
    EXPECT_EQ(gateLog->Without("TriggerStay"),
              (std::vector<std::string>{"TriggerEnter:bone", "TriggerExit:bone", "TriggerEnter:bone"}));
}

// Without a shape of its own nothing could touch the hand, but a joint reads where it is: when
// the joint is made, and at every step after.
TEST_F(PhysicsTest, AKinematicBodyJointedToABodyUnderForcesIsPlacedWhereverItGoes) {
    GameObject* hand = MakeObject("hand");
    hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // The hand travels to x = 3 before any joint exists, so the joint made below depends on its
    // present place being known.
    for (int i = 0; i <= 10; ++i) {
        hand->transform()->SetPosition(Vector3(0.3f * i, 5, 0));
        Step();
    }
    GameObject* bob = MakeObject("bob");
    bob->transform()->SetPosition(Vector3(3, 5, 0));
    auto* capsule = bob->AddComponent<engine::CapsuleCollider>();
    capsule->SetHeight(2);
    capsule->SetRadius(0.2f);
    capsule->SetCenter(Vector3(0, -1, 0));
    bob->AddComponent<Rigidbody>();
    bob->AddComponent<engine::CharacterJoint>()->SetConnectedBody(hand->GetComponent<Rigidbody>());
    Step(10);  // not yet asleep
    // A joint made against an older place of the hand would have pulled the bob away from x = 3 by
    // now.
    EXPECT_LT(glm::length(bob->transform()->position() - Vector3(3, 5, 0)), 0.05f);
    for (int i = 1; i <= 50; ++i) {
        // Fifty moves of 0.05 carry the hand from 3 to 5.5, and the bob's pivot must arrive there
        // with it.
        hand->transform()->SetPosition(Vector3(3 + 0.05f * i, 5, 0));
        Step();
    }
    Step(100);
    EXPECT_LT(glm::length(bob->transform()->position() - Vector3(5.5f, 5, 0)), 0.05f);
}

TEST_F(PhysicsTest, AStillKinematicBodyLetsABodyAgainstItSleepAndMovedWakesIt) {
    for (bool byMove : {false, true}) {
        BoxCollider* ground = Ground();
        Rigidbody* ball = Ball("ball", Vector3(0, 0.5f, 0));
        // The wall's near face is at x = 0.5, exactly where the ball's side is, so the two touch
        // without pushing.
        BoxCollider* wall = Box("wall", Vector3(1, 0.5f, 0));
        auto* wallBody = wall->gameObject()->AddComponent<Rigidbody>();
        wallBody->SetIsKinematic(true);
        Step(200);
        EXPECT_TRUE(ball->IsSleeping()) << byMove;
        for (int i = 0; i < 5; ++i) {
            // Five moves of 0.1 bring the wall's face to x = 0, well into the space where the ball
            // slept.
            const Vector3 to = wall->transform()->position() - Vector3(0.1f, 0, 0);
            if (byMove)
                wallBody->MovePosition(to);
            else
                wall->transform()->SetPosition(to);
            Step();
        }
        // The sleeping ball must wake whichever way the wall is moved, by a target or by its
        // transform.
        EXPECT_FALSE(ball->IsSleeping()) << byMove;
        EXPECT_LT(ball->transform()->position().x, -0.15f) << byMove;  // pushed out of the way
        for (engine::Component* c : std::initializer_list<engine::Component*>{ground, ball, wall})
            engine::DestroyImmediate(c->gameObject());
    }
}

}  // namespace
