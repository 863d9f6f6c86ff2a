// Cost of one 50 Hz physics step with 200 dynamic bodies: ten eleven-bone ragdolls and ninety
// loose boxes dropped on a floor. The floors in the same run: the same bodies all put to sleep
// (what 200 bodies cost just by being there), and a step of the floor alone (the step's own
// cost, whatever the bodies).

#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

Rigidbody* Bone(const char* name, Transform* parent, Rigidbody* connected, const Vector3& position,
                float length, int axis) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetDirection(axis);
    capsule->SetRadius(0.08f);
    capsule->SetHeight(length);
    Vector3 center(0, 0, 0);
    center[axis] = axis == 1 ? -length * 0.5f : length * 0.5f;
    capsule->SetCenter(center);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(3);
    if (connected) go->AddComponent<CharacterJoint>()->SetConnectedBody(connected);
    return body;
}

// Eleven bodies; the hips carry the rest.
void Ragdoll(const Vector3& at) {
    GameObject* hipsObject = GameObject::Create("hips");
    hipsObject->transform()->SetPosition(at);
    hipsObject->AddComponent<BoxCollider>()->SetSize(Vector3(0.35f, 0.2f, 0.2f));
    Rigidbody* hips = hipsObject->AddComponent<Rigidbody>();
    hips->SetMass(10);
    Transform* h = hipsObject->transform();
    GameObject* spineObject = GameObject::Create("spine", h);
    spineObject->transform()->SetPosition(at + Vector3(0, 0.15f, 0));
    auto* chest = spineObject->AddComponent<BoxCollider>();
    chest->SetSize(Vector3(0.4f, 0.45f, 0.22f));
    chest->SetCenter(Vector3(0, 0.22f, 0));
    Rigidbody* spine = spineObject->AddComponent<Rigidbody>();
    spineObject->AddComponent<CharacterJoint>()->SetConnectedBody(hips);
    Transform* s = spineObject->transform();
    GameObject* headObject = GameObject::Create("head", s);
    headObject->transform()->SetPosition(at + Vector3(0, 0.65f, 0));
    headObject->AddComponent<SphereCollider>()->SetRadius(0.12f);
    headObject->AddComponent<Rigidbody>();
    headObject->AddComponent<CharacterJoint>()->SetConnectedBody(spine);
    for (float side : {-1.0f, 1.0f}) {
        Rigidbody* upperArm = Bone("upperArm", s, spine, at + Vector3(0.25f * side, 0.55f, 0), 0.3f, 0);
        Bone("lowerArm", upperArm->transform(), upperArm, at + Vector3(0.55f * side, 0.55f, 0), 0.3f, 0);
        Rigidbody* upperLeg = Bone("upperLeg", h, hips, at + Vector3(0.12f * side, -0.1f, 0), 0.45f, 1);
        Bone("lowerLeg", upperLeg->transform(), upperLeg, at + Vector3(0.12f * side, -0.55f, 0), 0.45f, 1);
    }
}

void BuildScene() {
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(200, 1, 40));
    for (int i = 0; i < 10; ++i) Ragdoll(Vector3(-12.0f + 2.5f * i, 1.5f + 0.3f * (i % 3), 0.0f));
    for (int i = 0; i < 90; ++i) {
        GameObject* box = GameObject::Create("box");
        box->transform()->SetPosition(
            Vector3(-15.0f + (i % 15) * 2.0f, 3.0f + (i / 15) * 0.8f, 2.0f + (i % 4)));
        box->transform()->SetEulerAngles(Vector3(i * 7.0f, i * 13.0f, 0));
        box->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
        box->AddComponent<Rigidbody>();
    }
}

// Steps while the bodies fall, tumble and settle: the scene starts over every 150 steps (3 s).
void BM_PhysicsStep200Bodies(benchmark::State& state) {
    Log::SetEcho(false);
    std::unique_ptr<Application> app;
    int steps = 0;
    for (auto _ : state) {
        if (steps % 150 == 0) {
            state.PauseTiming();
            app.reset();
            app = std::make_unique<Application>();
            BuildScene();
            Physics::SetAutoSimulation(false);
            state.ResumeTiming();
        }
        Physics::Simulate(0.02f);
        ++steps;
    }
    state.SetLabel("200 dynamic bodies, 100 joints, 50 Hz");
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

std::string Asleep() {
    int asleep = 0, bodies = 0;
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
        ++bodies;
        if (body->IsSleeping()) ++asleep;
    }
    return std::to_string(asleep) + " of " + std::to_string(bodies) + " bodies asleep";
}

// The same scene after it has come to rest (most bodies asleep).
void BM_PhysicsStep200BodiesAtRest(benchmark::State& state) {
    Log::SetEcho(false);
    Application app;
    BuildScene();
    Physics::SetAutoSimulation(false);
    for (int i = 0; i < 500; ++i) Physics::Simulate(0.02f);
    for (auto _ : state) Physics::Simulate(0.02f);
    state.SetLabel(Asleep());
}
BENCHMARK(BM_PhysicsStep200BodiesAtRest)->Unit(benchmark::kMicrosecond);

// Floor of the resting step: the rested scene with every body put to sleep.
void BM_PhysicsStep200BodiesAllAsleepFloor(benchmark::State& state) {
    Log::SetEcho(false);
    Application app;
    BuildScene();
    Physics::SetAutoSimulation(false);
    for (int i = 0; i < 500; ++i) Physics::Simulate(0.02f);
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) body->Sleep();
    for (auto _ : state) Physics::Simulate(0.02f);
    state.SetLabel(Asleep());
}
BENCHMARK(BM_PhysicsStep200BodiesAllAsleepFloor)->Unit(benchmark::kMicrosecond);

// Floor of any step: the floor's collider alone, no bodies.
void BM_PhysicsStepNoBodiesFloor(benchmark::State& state) {
    Log::SetEcho(false);
    Application app;
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(200, 1, 40));
    Physics::SetAutoSimulation(false);
    for (auto _ : state) Physics::Simulate(0.02f);
}
BENCHMARK(BM_PhysicsStepNoBodiesFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
