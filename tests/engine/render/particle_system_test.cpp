/*
 * Follows particle systems and trails through time by stepping the application in frames of known
 * length and counting what is alive. Burst gives nearly all the particle tests the same short
 * effect, so births and deaths fall on times that can be worked out by hand. The end of a run is
 * watched in two ways, through the stopped event and through a message method on a component. The
 * remaining tests look at simulation spaces, colour over a particle's life and the ageing of trail
 * points.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/app_fixture.h"

using engine::ParticleSystem;
using engine::Vector3;

namespace {

// Counted outside the component, so a test can read it without holding the Effect, and reset by
// the fixture for each test.
int stoppedMessages = 0;

// Receives the stop message by method name, which works because the fixture registers the method
// under that name.
class Effect : public engine::Behaviour {
public:
    void OnParticleSystemStopped() { ++stoppedMessages; }
};

class ParticleTest : public AppFixture {
protected:
    ParticleTest() {
        // The fixture is built anew for each test, but a static local is set up once, so the
        // method is registered a single time.
        static const bool registered = [] {
            engine::Methods::Register<Effect>("OnParticleSystemStopped", &Effect::OnParticleSystemStopped);
            return true;
        }();
        (void)registered;
        stoppedMessages = 0;
        // With 0.1 s per frame, the argument of Step reads as tenths of a second.
        app->SetFrameTime(0.1);
    }
    // One particle every 0.1 s, each living 0.5 s, for 1 s of emission.
    ParticleSystem* Burst(const std::string& name, engine::Transform* parent = nullptr) {
        auto* go = MakeObject(name, parent);
        // The object is switched off while the settings are made. Otherwise the system would start
        // playing with its defaults as soon as it was added.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main().duration = 1.0f;
        ps->main().loop = false;
        ps->main().startLifetime = 0.5f;
        ps->main().startSpeed = 2.0f;
        ps->emission().rateOverTime = 10.0f;
        go->SetActive(true);  // plays on awake
        return ps;
    }
};

TEST_F(ParticleTest, AFinishedRunStopsOnlyAfterItsLastParticleAndSaysSoOnce) {
    ParticleSystem* ps = Burst("sparks");
    ps->gameObject()->AddComponent<Effect>();
    ps->main().stopAction = engine::ParticleSystemStopAction::Callback;
    int stopped = 0;
    auto sub = ps->stopped.Subscribe([&] { ++stopped; });
    ASSERT_TRUE(ps->isPlaying());
    // Births come at 0.1, 0.2 and so on up to 0.5 s, and the first particle lives until 0.6 s, so
    // all five are still there.
    Step(5);
    EXPECT_EQ(ps->particleCount(), 5);
    Step(6);  // 1.1 s: emission has ended, particles remain
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_EQ(stopped, 0);
    int frames = 0;
    // The last birth is at about 1 s and the last death at about 1.5 s, so a few frames are
    // enough. The limit of 20 turns a system that does not end into a failed check instead of an
    // endless loop.
    while (ps->IsAlive() && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(stoppedMessages, 1);
    // More frames after the end show that the event is not raised again for the same run.
    Step(10);
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, StopWithChildrenEndsEmissionAndTheCallbackWaitsForTheParticles) {
    ParticleSystem* parent = Burst("smoke");
    ParticleSystem* child = Burst("embers", parent->transform());
    // Looping systems do not run out by themselves, so the end seen below comes from Stop().
    parent->main().loop = child->main().loop = true;
    parent->main().stopAction = engine::ParticleSystemStopAction::Disable;
    int stopped = 0;
    auto sub = parent->stopped.Subscribe([&] { ++stopped; });
    Step(3);
    parent->Stop();  // with children, emission only
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(parent->particleCount(), 3);
    // At 0.7 s the particle born at 0.3 s has 0.1 s left, and it alone holds back the event.
    Step(4);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(parent->IsAlive());
    Step(2);  // the last particle (born at 0.3 s) is gone by 0.8 s
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(parent->gameObject()->activeSelf());  // the stop action

    parent->gameObject()->SetActive(true);  // plays on awake again, fresh
    EXPECT_TRUE(parent->isPlaying());
    parent->Pause();
    const int count = parent->particleCount();
    // A running system would emit about five particles in this time; a paused one neither emits
    // nor ages those it has.
    Step(5);
    EXPECT_EQ(parent->particleCount(), count);
    // Clearing takes the particles away at once, so there is no wait as there was after the plain
    // Stop().
    parent->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheirObjectWorldAndCustomOnesDoNot) {
    ParticleSystem* local = Burst("local");
    ParticleSystem* world = Burst("world");
    world->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    auto* anchor = MakeObject("anchor");
    anchor->transform()->SetPosition(Vector3(10, 0, 0));
    ParticleSystem* custom = Burst("custom");
    custom->main().simulationSpace = engine::ParticleSystemSimulationSpace::Custom;
    custom->main().customSimulationSpace = anchor->transform();
    for (ParticleSystem* ps : {local, world, custom}) {
        // Each system is emptied, gives one particle at rest from the origin and is then moved. No
        // frame passes, so a difference between the stored positions can come only from the space
        // they are kept in.
        ps->Clear();
        ps->main().startSpeed = 0.0f;
        ps->Emit(1);
        ps->transform()->SetPosition(Vector3(0, 5, 0));
    }
    EXPECT_EQ(local->particles()[0].position, Vector3(0));           // in the object's frame: it moved along
    EXPECT_EQ(world->particles()[0].position, Vector3(0));           // the world origin, where it was born
    EXPECT_EQ(custom->particles()[0].position, Vector3(-10, 0, 0));  // in the anchor's frame
}

TEST_F(ParticleTest, ColourOverLifetimeFadesFromTheStartColour) {
    ParticleSystem* ps = Burst("fade");
    ps->main().startColor = engine::Color::red;
    ps->colorOverLifetime().enabled = true;
    ps->colorOverLifetime().color = engine::Gradient({{engine::Color::white, 0}}, {{1, 0}, {0, 1}});
    ps->Clear();
    ps->Emit(1);
    app->SetFrameTime(0.25);
    // Without this the step would add new particles, and the count of one below would fail.
    ps->emission().enabled = false;
    Step();  // half of the 0.5 s life
    ASSERT_EQ(ps->particleCount(), 1);
    // The gradient tints the start colour: red times white keeps r at 1, and halfway from alpha 1
    // to 0 is 0.5.
    const engine::Color c = ps->CurrentColor(ps->particles()[0]);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, TrailsDropOldPointsAndKeepAgesWhenPointsAreWritten) {
    auto* go = MakeObject("blade");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    // After three steps the points are 0.2, 0.1 and 0 s old, so all of them are within this limit.
    trail->time = 0.25f;
    for (int i = 0; i < 3; ++i) {
        go->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 0));
        Step();
    }
    EXPECT_EQ(trail->positionCount(), 3);
    auto points = trail->GetPositions();
    for (auto& p : points) p.y += 1;  // shift by the hero's move
    // Writing the positions must leave the ages alone. If it made the points new again, all three
    // would outlive the next step and the count of 2 below would fail.
    trail->SetPositions(points);
    EXPECT_EQ(trail->GetPosition(0), Vector3(0, 1, 0));
    // No new point is laid in the next step, so the count shows just the loss of the oldest.
    trail->emitting = false;
    Step();  // the first point is 0.3 s old now
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(0), Vector3(1, 1, 0));
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
