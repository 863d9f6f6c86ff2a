/*
 * Gives game code static access to the one physics world, passing settings, manual steps and
 * queries on to the PhysicsWorld service. Where a setter checks its arguments, a bad one is logged
 * and the setting stays as it was. Simulate first steps the world, which queues events, and then
 * delivers them. Queries return what the world found, and the yes-or-no forms just look at whether
 * that is empty.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::PhysicsWorld;

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
}  // namespace

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity;
}
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Get().SetGravity(g);
}

bool Physics::autoSimulation() {
    return PhysicsWorld::Get().autoSimulation;
}
void Physics::SetAutoSimulation(bool on) {
    PhysicsWorld::Get().autoSimulation = on;
}

void Physics::Simulate(float step) {
    auto& world = PhysicsWorld::Get();
    // Refused while the world is at work, since a step begun from a callback would change the
    // state being worked on.
    if (world.busy()) {
        Log::Error("Physics.Simulate: not allowed during a physics step or its callbacks");
        return;
    }
    // The negated comparison also turns away NaN, for which step > 0 is false.
    if (!(step > 0) || !std::isfinite(step)) {
        Log::Error("Physics.Simulate: the step must be a positive number of seconds");
        return;
    }
    // Step queues the trigger and collision events; Deliver runs the callbacks once the bodies
    // have their new poses.
    world.Step(step);
    world.Deliver();
}

int Physics::defaultSolverIterations() {
    return PhysicsWorld::Get().solverIterations();
}
void Physics::SetDefaultSolverIterations(int iterations) {
    if (iterations < 1) {
        Log::Error("Physics.defaultSolverIterations: at least one iteration is needed");
        return;
    }
    PhysicsWorld::Get().SetSolverIterations(iterations);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics.IgnoreLayerCollision: layer numbers must be between 0 and 31");
        return;
    }
    // The world stores which layers do collide, so the flag is turned round here and back again in
    // GetIgnoreLayerCollision.
    PhysicsWorld::Get().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An unknown layer counts as not ignored, in line with LayersCollide, which lets such layers
    // collide.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (!collider1 || !collider2) {
        Log::Error("Physics.IgnoreCollision: both colliders are needed");
        return;
    }
    // Otherwise the collider would be entered twice in its own list of ignored partners.
    if (collider1 == collider2) return;
    PhysicsWorld::Get().SetIgnoreCollision(*collider1, *collider2, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* collider1, const Collider* collider2) {
    // CollisionIgnored is static and reads the collider's own list, so asking needs no world.
    return collider1 && collider2 && PhysicsWorld::CollisionIgnored(*collider1, *collider2);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().queriesHitTriggers = hit;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    return !PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, query, false).empty();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction query) {
    auto hits = PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, query, false);
    // On a miss the caller's hit keeps its old contents.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, QueryTriggerInteraction query) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, query, true);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction query) {
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, query);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction query) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, query);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction query) {
    return PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, layerMask, query);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction query) {
    return !OverlapSphere(position, radius, layerMask, query).empty();
}

}  // namespace engine
