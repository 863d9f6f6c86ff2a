#pragma once

#include <limits>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

// The application's physics world: settings, manual stepping and queries. Queries see every
// transform as it is at the call (transforms are synced into the world first). Distances of
// infinity are capped at `maxQueryDistance`.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float maxQueryDistance = 100000.0f;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // With automatic simulation off, each fixed step skips only the world step (FixedUpdate,
    // fixed-step waits and fixed tweens still run).
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    // Steps the world by `step` seconds at once and delivers that step's trigger and collision
    // callbacks before returning. Not allowed from inside a physics callback.
    static void Simulate(float step);
    // Solver passes over the joints and contacts of each group of touching or jointed bodies in
    // a step (6 by default); more make chains and stacks stiffer at a cost. At least 1.
    static int defaultSolverIterations();
    static void SetDefaultSolverIterations(int iterations);
    static void SyncTransforms();

    // The layer collision matrix (all pairs collide by default).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Whether the two colliders may touch (collide or trigger), whatever their layers say. An
    // ignored pair that touches now parts at the next step; a restored one touches again at the
    // next step. The choice outlives disabling either collider and is forgotten when either is
    // destroyed.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* collider1, const Collider* collider2);

    // Whether queries see triggers when they ask for UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Colliders a ray starts inside are not hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, query);
    }
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, query);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, query);
    }
    // A sphere swept along the ray; colliders it overlaps at the start are not hit. The hit point
    // lies on the collider's surface.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal) {
        return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, query);
    }
    // Colliders touching or inside the sphere, in the order they joined the world.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = Quaternion(1, 0, 0, 0), int layerMask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
