#pragma once

// The application's Bullet world behind Physics, Rigidbody, Collider and Joint. Engine-internal.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Collider;
class Transform;
class Rigidbody;
class Joint;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// What a Bullet collision object stands for: a body (its compound holds its solid colliders) or a
// collider with an object of its own (static, or a trigger).
struct PhysicsProxy {
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    bool asleep = false;   // at the last contact collection
    bool quiet = false;    // asleep at the last two
    bool placed = false;   // moved since its bounds were last worked out
    bool steered = false;  // kinematic, with a move target in the step being taken
};

struct BodyState {
    BodyState();
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> solids;  // compound child i is solids[i]
    PhysicsProxy proxy;
    btVector3 com{0, 0, 0};  // mass centre in the body frame
    bool registered = false;
    bool inWorld = false;
    uint64_t serial = 0;
    uint32_t layers = 0;  // layers of its solid colliders
    // The pose written to the transform after the last step; a different pose means the game
    // moved the object.
    Vector3 writtenPosition{0, 0, 0};
    Quaternion writtenRotation{1, 0, 0, 0};
    uint32_t writtenVersion = 0;  // the transform's pose version then
    bool hasWritten = false;
    bool hasMoveTarget = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};
    Vector3 force{0, 0, 0};
    Vector3 acceleration{0, 0, 0};
    Vector3 torque{0, 0, 0};
    Vector3 angularAcceleration{0, 0, 0};
    Vector3 velocityChange{0, 0, 0};
    Vector3 angularVelocityChange{0, 0, 0};
    Vector3 preStepVelocity{0, 0, 0};
    // What the damping last set on the Bullet body was worked out from.
    float dampedDrag = -1;
    float dampedAngularDrag = -1;
    float dampedStep = 0;
    bool unchanged = false;       // left alone by the last write-back
    bool kinematicMoved = false;  // placed or moved since the last step ended
    // Kinematic, and left where Bullet had it while nothing it could touch was near its object.
    bool parked = false;
    float reach = 0;        // from its object's origin to the farthest point of its shapes
    uint64_t tiedSync = 0;  // the sync that found it jointed to a body under forces
};

struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static or trigger colliders only
    PhysicsProxy proxy;
    Rigidbody* home = nullptr;
    bool registered = false;
    bool objectInWorld = false;
    uint64_t serial = 0;
    int layer = 0;
    bool inCompound = false;  // a solid part of its home body
    bool builtTrigger = false;
    bool awakeStatic = false;
    ColliderShape built;
    Vector3 builtScale{1, 1, 1};  // the local scales up its parents, multiplied, when built
    uint32_t placedVersion = 0;   // its transform's pose version when its own object was placed
    // Its transform and those above it up to its body's (or to the root without one).
    std::vector<Transform*> chain;
    // Colliders it never touches; each of a pair lists the other.
    std::vector<Collider*> ignored;
    Vector3 placedPosition{0, 0, 0};
    Quaternion placedRotation{1, 0, 0, 0};
};

// The shape of bodies without solid colliders.
btCollisionShape& EmptyShape();
// Shape geometry in the shape's own frame.
Vector3 ClosestPointLocal(const ColliderShape& shape, const Vector3& point);
float ShapeVolume(const ColliderShape& shape);
// Where a ray from outside the shape grown by `inflate` meets it: the distance and the surface
// normal. False when it misses or starts inside.
bool RayShape(const ColliderShape& shape, const Vector3& origin, const Vector3& direction, float inflate,
              float& t, Vector3& normal);

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current application's world, made on first use.
    static PhysicsWorld& Get();
    // Null when the application has none (or there is no application).
    static PhysicsWorld* Find();

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    void SetGravity(const Vector3& g);
    bool autoSimulation = true;
    int solverIterations() const { return world_->getSolverInfo().m_numIterations; }
    void SetSolverIterations(int iterations) { world_->getSolverInfo().m_numIterations = iterations; }
    bool queriesHitTriggers = true;
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void SetIgnoreCollision(Collider& a, Collider& b, bool ignore);
    static bool CollisionIgnored(const Collider& a, const Collider& b);
    // Forgets every pair the collider is in (when it is destroyed).
    static void ForgetIgnored(Collider& collider);

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ColliderChanged(Collider& collider);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void JointChanged(Joint& joint);

    // One world step: transforms in, forces, Bullet, transforms out, contacts compared with the
    // last step's. The callbacks wait in a queue for Deliver.
    void Step(float dt);
    void Deliver();
    // Places Bullet's objects where their transforms are. A kinematic body with none of its layers
    // in exactLayers may stay where Bullet has it: in a step, while nothing it could touch is
    // near; between steps, until the next one (queries name the layers they can hit).
    void SyncTransforms(uint32_t exactLayers = ~0u);
    // Places the body where its transform is now, keeping its velocity.
    void Teleport(Rigidbody& body);
    // True while a step runs or its callbacks are being delivered.
    bool busy() const { return stepping_ || delivering_; }

    // Queries (see Physics).
    std::vector<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    int mask, QueryTriggerInteraction query, bool all);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance, int mask, QueryTriggerInteraction query);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int mask,
                                         QueryTriggerInteraction query);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation, int mask, QueryTriggerInteraction query);

    // Resolves a Bullet object (and a compound child index) to its collider.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

    btDiscreteDynamicsWorld& world() { return *world_; }

private:
    struct Touch {
        Ref<Collider> a, b;  // a has the lower serial
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // seen from a
        Vector3 impulse{0, 0, 0};            // towards a
        Vector3 relativeVelocity{0, 0, 0};   // b's velocity minus a's
    };
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        EventKind kind;
        Touch touch;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    // Whether every pair of colliders of the two Bullet objects is ignored.
    static bool ObjectsIgnored(const PhysicsProxy& a, const PhysicsProxy& b);
    // The Bullet object a collider is part of in the world, or null.
    btCollisionObject* ObjectOf(const Collider& collider) const;
    void RebuildBody(Rigidbody& body);
    void RemoveBodyFromWorld(Rigidbody& body);
    void AddBodyToWorld(Rigidbody& body);
    void PlaceOwnObject(Collider& collider, bool force);
    void RemoveOwnObject(Collider& collider);
    void WakeStatic(ColliderState& state);
    void SettleStatics();
    void WakeBodiesOnMovedStatics();
    void AddOwnObject(Collider& collider);
    void RebuildShape(Collider& collider);
    void Attach(Collider& collider, std::vector<Rigidbody*>& touched);
    void Detach(Collider& collider, std::vector<Rigidbody*>& touched);
    void RebuildAll(std::vector<Rigidbody*>& touched);
    Rigidbody* NearestBody(const Collider& collider) const;
    void KeepChain(Collider& collider);
    bool SameChain(const Collider& collider) const;
    void BuildJoint(Joint& joint);
    void UnbuildJoint(Joint& joint);
    void UnbuildJointsOf(Rigidbody& body, std::vector<Joint*>& removed);
    void ApplyPending(float dt);
    // What a parked body could touch: the bounds of bodies under forces and of triggers.
    void Watch();
    bool NearWatched(const Rigidbody& body) const;
    // Places a parked body where its object is (before anything reads where Bullet has it).
    void Unpark(Rigidbody& body);
    void WriteBack();
    void SettleKinematics();
    void CollectContacts();
    void MarkQuiet();
    bool Quiet(const Touch& touch) const;
    void Send(Collider& self, Collider& other, EventKind kind, const Touch& touch, bool selfIsA);
    void DropTouches(uint64_t serial);
    void ReaddAll();
    Vector3 VelocityOf(const Collider& c) const;
    bool QueryAccepts(const Collider& c, int mask, QueryTriggerInteraction query) const;
    std::vector<Collider*> Candidates(const btVector3& from, const btVector3& to, const btVector3& expand);
    std::vector<Collider*> Candidates(const btVector3& aabbMin, const btVector3& aabbMax);
    // The colliders behind Bullet objects, in the order they joined the world.
    void Expand(const std::vector<const btCollisionObject*>& objects, std::vector<Collider*>& out) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    // Capsule against box, and box against capsule.
    std::array<std::unique_ptr<btCollisionAlgorithmCreateFunc>, 2> capsuleBox_;
    // Sphere against box, and box against sphere.
    std::array<std::unique_ptr<btCollisionAlgorithmCreateFunc>, 2> sphereBox_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::array<uint32_t, 32> collides_;  // bit j of collides_[i]: layers i and j collide
    std::vector<Rigidbody*> bodies_;     // in the order they joined
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    uint64_t nextSerial_ = 1;
    // Touching pairs after the last step, in pair order; the other two are reused scratch.
    std::vector<std::pair<PairKey, Touch>> touching_, next_, found_;
    std::vector<uint32_t> order_;
    struct Writer {
        int depth;
        uint32_t order;
        Rigidbody* body;
    };
    std::vector<Writer> writers_;                         // WriteBack's scratch
    std::vector<uint32_t> quiet_;                         // indices into touching_
    std::vector<std::pair<uint32_t, uint32_t>> carried_;  // next_ slot, touching_ index
    std::vector<uint8_t> isCarried_;
    std::vector<Event> events_;
    struct Watched {
        btVector3 min, max;  // grown by the margin
        uint32_t layers;
    };
    std::vector<Watched> watched_;
    uint32_t watchedLayers_ = 0;
    // Attaches, scale changes and layer changes anywhere when the colliders were last looked at.
    std::array<uint64_t, 3> structureSeen_{~0ull, ~0ull, ~0ull};
    std::vector<Rigidbody*> parkable_;
    uint64_t syncs_ = 0;
    bool stepping_ = false;
    bool delivering_ = false;
    bool matrixChanged_ = false;
    int awakeStatics_ = 0;
};

}  // namespace engine::detail
