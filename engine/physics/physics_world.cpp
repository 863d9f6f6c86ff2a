/*
 * Runs bodies, colliders and joints in a Bullet world and keeps them in line with their objects'
 * transforms. Solid colliders under a body become part of that body's shape; triggers and
 * colliders without a body get a Bullet object of their own. Step syncs transforms in, applies
 * queued forces, simulates, writes poses back and compares touches with the last step's to queue
 * events, which Deliver sends afterwards. Queries sync too, take candidates from Bullet and then
 * test or filter them. Bullet's global hooks point at one world, so two cannot run side by side.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// Bullet's child-shape filters take no user data; there is one world at a time.
PhysicsWorld* g_world = nullptr;

// Contact points nearer than this count as touching.
constexpr float kTouchDistance = 0.01f;
// Compared with plain lengths in places and with squared ones in others; as a squared length it
// stands for 0.001.
constexpr float kEpsilon = 1e-6f;
constexpr float kSleepDelay = 0.4f;  // seconds
// How far from a body under forces or a trigger a kinematic body is always placed where its object
// is: well beyond the distance at which Bullet reports contacts.
constexpr float kWatchMargin = 0.1f;

bool BoxesOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
                  const btVector3& bMax) {
    // Two boxes overlap when they do so on all three axes. Equality counts, so boxes that just
    // share a face overlap.
    return aMin.x() <= bMax.x() && bMin.x() <= aMax.x() && aMin.y() <= bMax.y() && bMin.y() <= aMax.y() &&
           aMin.z() <= bMax.z() && bMin.z() <= aMax.z();
}

// What the world hung on a Bullet object: its body or its own collider.
PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    // Null for an object the world did not set up, such as the probe in OverlapBox; callers skip
    // those.
    return static_cast<PhysicsProxy*>(object->getUserPointer());
}

// Bullet asks this for child shapes when a compound is involved. ShouldPair judges whole bodies,
// so a body with colliders on layers 3 and 5 may be paired because of layer 5 alone; the layer 3
// child is turned away here.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    if (!g_world) return true;
    auto* ca = static_cast<Collider*>(a->getUserPointer());
    auto* cb = static_cast<Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    // Needed although ShouldPair looks at ignored pairs as well: it drops two objects only when
    // all their collider pairs are ignored.
    if (PhysicsWorld::CollisionIgnored(*ca, *cb)) return false;
    return g_world->LayersCollide(ca->gameObject()->layer(), cb->gameObject()->layer());
}

// Bullet asks this when it is about to make a pair and then keeps the pair. A later change of
// layers or ignored pairs therefore shows only once pairs are made again, as ReaddAll and
// SetIgnoreCollision do.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Compares exactly: a tiny difference costs one needless rebuild, while a missed one would leave
// Bullet with the old shape.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

// The product of the local scales up the parents: the world scale without working the world pose
// out, for telling whether it changed.
Vector3 ChainScale(const Transform* t) {
    Vector3 scale = t->localScale();
    for (const Transform* up = t->parent(); up; up = up->parent()) scale *= up->localScale();
    return scale;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 AxisVector(int axis) {
    Vector3 e(0, 0, 0);
    e[axis] = 1.0f;
    return e;
}

// The number of parents above t: 0 for a root, 2 for a root's grandchild. WriteBack sorts by it to
// write parents first.
int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& s) {
    // Smallest half extent or radius given to Bullet, so that a collider scaled down to nothing
    // still has some volume.
    constexpr float kMin = 1e-4f;
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            shape = std::make_unique<btBoxShape>(btVector3(std::max(s.halfExtents.x, kMin),
                                                           std::max(s.halfExtents.y, kMin),
                                                           std::max(s.halfExtents.z, kMin)));
            break;
        case ColliderShape::Kind::Sphere:
            shape = std::make_unique<btSphereShape>(std::max(s.radius, kMin));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, kMin);
            // Bullet takes the whole distance between the cap centres: a halfSegment of 0.5 with
            // radius 0.3 gives h = 1 and a capsule 1.6 long from end to end.
            const float h = 2.0f * std::max(s.halfSegment, 0.0f);
            // Bullet has one capsule class for each axis; an axis other than 0 or 2 gives the
            // upright one along y.
            if (s.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (s.axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    return shape;
}

// --- Exact ray tests in a shape's frame; the origin lies outside the (inflated) shape. -------

bool RaySphere(const Vector3& o, const Vector3& d, float radius, float& t, Vector3& n) {
    // Solves |o + d·t| = radius with d of unit length, which is t² + 2bt + c = 0. From o = (0, 0,
    // -5) along +z with radius 1: c = 24, b = -5, disc = 1 and t = 4.
    const float c = glm::dot(o, o) - radius * radius;
    if (c <= 0) return false;  // starts inside
    const float b = glm::dot(o, d);
    // Seen from outside, b >= 0 means the ray gets no nearer to the centre.
    if (b >= 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    // With the origin outside, a negative t comes from rounding alone.
    if (t < 0) t = 0;
    n = glm::normalize(o + d * t);
    return true;
}

// Where along e the segment comes nearest to p: with half = 0.5, a point 2 units up the axis gives
// 0.5, the segment's end. e must have unit length.
float SegmentParameter(const Vector3& p, const Vector3& e, float half) {
    return std::clamp(glm::dot(p, e), -half, half);
}

// A capsule around the segment from -half·e to +half·e.
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& e, float half, float radius, float& t,
                Vector3& n) {
    const Vector3 onAxis = e * SegmentParameter(o, e, half);
    if (glm::dot(o - onAxis, o - onAxis) <= radius * radius) return false;  // starts inside
    bool hit = false;
    float best = 0;
    Vector3 bestNormal(0, 0, 0);
    // Taking away the parts along e turns the capsule's side into a circle in the plane across e.
    // dp is no longer of unit length, hence the a in the quadratic.
    const Vector3 op = o - e * glm::dot(o, e);
    const Vector3 dp = d - e * glm::dot(d, e);
    const float a = glm::dot(dp, dp);
    // A ray along the axis cannot cross the side, and a would divide by nearly nothing; the caps
    // alone decide then.
    if (a > kEpsilon) {
        const float b = glm::dot(op, dp);
        const float c = glm::dot(op, op) - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float tc = (-b - std::sqrt(disc)) / a;
            // The quadratic describes an endless cylinder, so its hit counts only between the two
            // cap centres.
            if (tc >= 0 && std::fabs(glm::dot(o + d * tc, e)) <= half) {
                hit = true;
                best = tc;
                bestNormal = glm::normalize(op + dp * tc);
            }
        }
    }
    // The caps are tested as whole spheres. From outside, the half hidden in the capsule cannot be
    // met before the outer surface, so the nearest hit of side and caps is the right one.
    for (float side : {-1.0f, 1.0f}) {
        float ts;
        Vector3 ns;
        if (RaySphere(o - e * (half * side), d, radius, ts, ns) && (!hit || ts < best)) {
            hit = true;
            best = ts;
            bestNormal = ns;
        }
    }
    if (!hit) return false;
    t = best;
    n = bestNormal;
    return true;
}

// A box grown by `inflate` with rounded edges (the swept-sphere test against a box).
bool RayBox(const Vector3& o, const Vector3& d, const Vector3& h, float inflate, float& t, Vector3& n) {
    // The box's point nearest to the origin. A swept sphere whose centre starts within inflate of
    // it already overlaps the box; with no inflate, closest == o means a start inside or on the
    // box.
    const Vector3 closest = glm::clamp(o, -h, h);
    if (inflate > 0 ? glm::dot(o - closest, o - closest) <= inflate * inflate : closest == o) return false;
    // First the ray is tested against a square-cornered box grown by inflate. It holds the rounded
    // shape completely, so a miss here is a miss.
    const Vector3 g = h + Vector3(inflate);
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    // On each axis the ray is between the two planes from t1 to t2, and it is inside the box where
    // the three stretches overlap. The plane entered last is the face hit, so its axis and sign
    // are kept for the normal.
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this pair of planes: the ray stays between them or outside them, and
        // dividing by d[i] would give a useless huge number.
        if (std::fabs(d[i]) < kEpsilon) {
            if (std::fabs(o[i]) > g[i]) return false;
            continue;
        }
        float t1 = (-g[i] - o[i]) / d[i];
        float t2 = (g[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A tmax below zero puts the whole box behind the origin.
    if (axis < 0 || tmax < 0) return false;
    // tmin is negative when the origin lies in a square corner of the grown box yet outside the
    // rounded shape; the ray then starts there.
    const float tf = std::max(tmin, 0.0f);
    const Vector3 p = o + d * tf;
    // Counts the axes on which the entry point lies past the plain box. With h = (1, 1, 1) and
    // inflate 0.5, (1.5, 0.2, 0) counts one, a flat face, while (1.5, 1.2, 0) counts two and lies
    // by an edge, where the rounded surface is farther in.
    int outside = 0;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(p[i]) > h[i] + 1e-5f) ++outside;
    if (inflate <= 0 || outside <= 1) {
        t = tf;
        n = AxisVector(axis) * sign;
        return true;
    }
    // Near an edge or a corner: the rounded part, as twelve edge capsules.
    bool hit = false;
    // The four edges along axis i, each as a capsule around its middle point c; the nearest hit of
    // all twelve is kept. From a corner zone the ray cannot reach a flat part without crossing one
    // of them, so missing them all is a miss.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float sj : {-1.0f, 1.0f})
            for (float sk : {-1.0f, 1.0f}) {
                Vector3 c(0, 0, 0);
                c[j] = sj * h[j];
                c[k] = sk * h[k];
                float te;
                Vector3 ne;
                if (RayCapsule(o - c, d, AxisVector(i), h[i], inflate, te, ne) && (!hit || te < t)) {
                    hit = true;
                    t = te;
                    n = ne;
                }
            }
    }
    return hit;
}

// Bullet damps and predicts the motion of every body each step, sleeping ones included; a
// sleeping body has no velocity and stays where it is, so it is left alone. It also works out
// the bounds of every awake body before it steps, though the world did so after the last step:
// only those placed since are done again.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // After a step only the bodies Bullet moved have new bounds: static and kinematic objects
    // were placed, and their bounds worked out, before it.
    void UpdateMovedBounds() {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // Sleeping bodies kept their pose, so the bounds they have still hold.
            if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
        }
    }

protected:
    // Teleport and ApplyPending set proxy.placed when they write a pose by hand, and it is cleared
    // here once the bounds are redone. PlaceOwnObject works out bounds itself and sets no mark.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            auto* proxy = ProxyOf(object);
            if (proxy && !proxy->placed) continue;
            if (object->isActive()) updateSingleAabb(object);
            if (proxy) proxy->placed = false;
        }
    }

    // A kinematic body's velocity is its move over the step. One placed where its object is (all
    // but those given a move target) starts the step where it is: it has none.
    void saveKinematicState(btScalar timeStep) override {
        // Kinematic bodies have no mass, which Bullet counts as static: they are not among its
        // non-static bodies.
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            // A collider's own object is a plain collision object, for which upcast gives null.
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
                continue;
            auto* proxy = ProxyOf(body);
            if (!proxy || proxy->steered) {
                body->saveKinematicState(timeStep);
                continue;
            }
            // Otherwise the velocity of an earlier move target would stay on the body, and
            // SettleKinematics would take it for moving and keep it awake.
            const btVector3 zero(0, 0, 0);
            body->setLinearVelocity(zero);
            body->setAngularVelocity(zero);
            body->setInterpolationLinearVelocity(zero);
            body->setInterpolationAngularVelocity(zero);
        }
    }

    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            // Damping comes first so that the predicted pose is worked out from the damped
            // velocity.
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

// The face of a box that a capsule sinks into least, as a plane in the box's frame, where the box
// is that plane for the capsule: the capsule stays within the face's flat part (inside the box's
// rounded edges) by more than it sinks into the face. Then no point of the capsule is nearer
// another face, and the shortest way out of the box is straight out of that face, so distance,
// depth and normal are the plane's.
bool FaceUnder(const btCapsuleShape& capsule, const btTransform& capsuleInBox, const btBoxShape& box,
               btVector3& normal, btScalar& constant) {
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btScalar rounding = box.getMargin();
    const btVector3 c = capsuleInBox.getOrigin();
    // From the capsule's middle to one cap centre, in the box's frame.
    const btVector3 half = capsuleInBox.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btScalar r = capsule.getRadius();
    btVector3 lo, hi;
    int k = 0;
    btScalar side = 1, depth = 0;
    for (int i = 0; i < 3; ++i) {
        // The capsule's extent along this axis: its centre, less or plus the reach of the segment,
        // less or plus the radius.
        lo[i] = c[i] - std::fabs(half[i]) - r;
        hi[i] = c[i] + std::fabs(half[i]) + r;
        // How far the capsule sinks past the face on either side of this axis.
        const btScalar above = h[i] - lo[i], below = hi[i] + h[i];
        // Keeps the face with the least sinking of all six. For a box of half height 1 and a
        // capsule whose lowest point is at 0.98, the top face has depth 0.02. A depth below zero
        // means the capsule is still clear of that face.
        if (i == 0 || above < depth || below < depth) {
            k = i;
            side = above <= below ? 1 : -1;
            depth = std::min(above, below);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (i == k) continue;
        const btScalar flat = h[i] - rounding;
        // The room left between the capsule and the end of the flat part, on the tighter side.
        // With less room than depth, the way out past the edge could be shorter than the one
        // through the face.
        const btScalar inside = std::min(flat - hi[i], lo[i] + flat);
        // !(inside >= 0) is also true for NaN, which then goes to the general test.
        if (!(inside >= 0) || inside < depth) return false;
    }
    normal = btVector3(0, 0, 0);
    normal[k] = side;
    constant = h[k];
    return true;
}

// A capsule against a box: where the box is a face's plane for the capsule (a limb on the
// street) the contacts are the capsule's two cap centres against the plane, each within reach;
// elsewhere Bullet's general convex test. Both write one manifold, so the contacts carry over
// when the capsule moves from one case to the other.
class CapsuleBoxAlgorithm : public btCollisionAlgorithm {
public:
    // A manifold handed in through ci belongs to the caller. With none, processCollision gets one
    // from the dispatcher, and ownManifold_ then makes this object release it.
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, bool swapped,
                        btCollisionAlgorithmCreateFunc* general)
        : btCollisionAlgorithm(ci), manifold_(ci.m_manifold), general_(general), swapped_(swapped) {}

    ~CapsuleBoxAlgorithm() override {
        if (convex_) {
            // It was built by placement in the dispatcher's pool, so its destructor is called by
            // hand and the block handed back. It goes before the manifold that it works on.
            convex_->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(convex_);
        }
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (!manifold_) {
            manifold_ =
                m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            ownManifold_ = true;
        }
        result->setPersistentManifold(manifold_);
        // The dispatcher has this test registered for both orders of shapes; swapped_ says that
        // the box is the first body.
        const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
        const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform& capsulePose = capsuleWrap->getWorldTransform();
        btVector3 normal;
        btScalar constant;
        // Asked with the capsule's pose in the box's frame, where the faces lie square to the
        // axes.
        if (FaceUnder(capsule, boxPose.inverseTimes(capsulePose), box, normal, constant)) {
            const btVector3 n = boxPose.getBasis() * normal;
            // The face as a plane in the world: its points are those whose dot product with n
            // equals offset.
            const btScalar offset = n.dot(boxPose.getOrigin()) + constant;
            const btVector3 half =
                capsulePose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            const btScalar r = capsule.getRadius();
            // Bullet reads the normal and the point as on the manifold's second body.
            const bool boxSecond = manifold_->getBody1() == boxWrap->getCollisionObject();
            for (btScalar end : {btScalar(-1), btScalar(1)}) {
                const btVector3 centre = capsulePose.getOrigin() + half * end;
                // The gap between the cap and the plane, below zero when it sinks in: a centre
                // 0.28 above the plane with radius 0.3 gives -0.02.
                const btScalar distance = n.dot(centre) - offset - r;
                // Beyond this threshold the manifold does not hold on to a point, so none is
                // added.
                if (distance >= manifold_->getContactBreakingThreshold()) continue;
                // The point must lie on the second body's surface. With the box second it is moved
                // by r + distance, onto the face; otherwise by r, onto the capsule, with the
                // normal turned round to match.
                if (boxSecond)
                    result->addContactPoint(n, centre - n * (r + distance), distance);
                else
                    result->addContactPoint(-n, centre - n * r, distance);
            }
        } else {
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 1);
            ci.m_manifold = manifold_;
            // Made on first need and kept for later steps. It works on manifold_ because ci
            // carries it, so both cases share one set of contacts.
            if (!convex_) convex_ = general_->CreateCollisionAlgorithm(ci, body0, body1);
            convex_->processCollision(body0, body1, info, result);
        }
        // Refreshing is left to the manifold's owner, since a shared manifold may still receive
        // points from other children.
        if (ownManifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // The whole step: this pair reports no earlier time of impact.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // A manifold that was handed in is left for its owner to report.
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
    btCollisionAlgorithmCreateFunc* general_;
    btCollisionAlgorithm* convex_ = nullptr;
    bool ownManifold_ = false;
    bool swapped_;
};

// Bullet's pool of algorithms holds blocks the size of its largest own algorithm.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));
static_assert(sizeof(btSphereBoxCollisionAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// Makes CapsuleBoxAlgorithm for the dispatcher. general, Bullet's own test for the pair, must be
// set before the first use and has to outlive the algorithms made here.
struct CapsuleBoxCreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* general = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper*,
                                                   const btCollisionObjectWrapper*) override {
        // Memory comes from the dispatcher's pool because that is where Bullet hands algorithms
        // back after destroying them.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
        return new (memory) CapsuleBoxAlgorithm(ci, m_swapped, general);
    }
};

// Gathers the objects whose bounds the ray crosses, without an exact test; returning true keeps
// the search going.
struct CandidateRay : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct CandidateBox : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// o and d are in the shape's frame, and d has unit length, so t is a distance. An inflate above
// zero makes the ray a sphere of that radius sweeping along. After a false return, t and n hold
// nothing to be read.
bool RayShape(const ColliderShape& s, const Vector3& o, const Vector3& d, float inflate, float& t,
              Vector3& n) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            return RaySphere(o, d, s.radius + inflate, t, n);
        case ColliderShape::Kind::Capsule:
            return RayCapsule(o, d, AxisVector(s.axis), s.halfSegment, s.radius + inflate, t, n);
        case ColliderShape::Kind::Box:
            return RayBox(o, d, s.halfExtents, inflate, t, n);
    }
    return false;
}

btCollisionShape& EmptyShape() {
    // One shape shared by all bodies without solid colliders, as Bullet wants a shape on each
    // body. A body is given this one before its compound is destroyed.
    static btEmptyShape shape;  // never changed after construction
    return shape;
}

// A point inside the shape comes back unchanged, so its distance to the shape is zero; others are
// moved to the surface.
Vector3 ClosestPointLocal(const ColliderShape& s, const Vector3& p) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return glm::clamp(p, -s.halfExtents, s.halfExtents);
        case ColliderShape::Kind::Sphere: {
            const float len = glm::length(p);
            // With a radius of zero or more, the division is reached only when len is above zero.
            return len <= s.radius ? p : p * (s.radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            const Vector3 e = AxisVector(s.axis);
            const Vector3 q = e * SegmentParameter(p, e, s.halfSegment);
            const Vector3 v = p - q;
            const float len = glm::length(v);
            return len <= s.radius ? p : q + v * (s.radius / len);
        }
    }
    return p;
}

// RebuildBody weighs colliders by this. Half extents of 0.5 give a box volume of 1, and a capsule
// is a cylinder 2·halfSegment long plus one whole sphere for its two caps.
float ShapeVolume(const ColliderShape& s) {
    constexpr float kPi = 3.14159265358979f;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            return kPi * s.radius * s.radius * (2.0f * s.halfSegment) +
                   4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    return 0;
}

// Without a motion state: Bullet would write one for every moving body each step, and the world
// reads the bodies' own poses.
BodyState::BodyState() {
    // Mass, shape and inertia are just a start; RebuildBody sets the real ones before the body
    // enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &EmptyShape(), btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    // Bullet keeps the address of the proxy member, so this state must stay where it is in memory.
    body->setUserPointer(&proxy);
}

// --- world --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    // Bullet looks a test up by the ordered pair of shape types, so each one is registered twice;
    // m_swapped tells it that the box comes first.
    for (bool swapped : {false, true}) {
        auto capsuleBox = std::make_unique<CapsuleBoxCreateFunc>();
        // Asked of the configuration and not of the dispatcher, so this is Bullet's own test and
        // not the one being registered here.
        capsuleBox->general =
            configuration_->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
        capsuleBox->m_swapped = swapped;
        dispatcher_->registerCollisionCreateFunc(swapped ? BOX_SHAPE_PROXYTYPE : CAPSULE_SHAPE_PROXYTYPE,
                                                 swapped ? CAPSULE_SHAPE_PROXYTYPE : BOX_SHAPE_PROXYTYPE,
                                                 capsuleBox.get());
        // The dispatcher holds a bare pointer, so the world keeps the function alive.
        capsuleBox_[swapped] = std::move(capsuleBox);
        // Bullet leaves its exact sphere-box test out of its default set and runs the general
        // convex one (an iterative search) for a limp body's head and hands on the street.
        auto sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
        sphereBox->m_swapped = swapped;
        dispatcher_->registerCollisionCreateFunc(swapped ? BOX_SHAPE_PROXYTYPE : SPHERE_SHAPE_PROXYTYPE,
                                                 swapped ? SPHERE_SHAPE_PROXYTYPE : BOX_SHAPE_PROXYTYPE,
                                                 sphereBox.get());
        sphereBox_[swapped] = std::move(sphereBox);
    }
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get());
    world_->setGravity(ToBt(gravity));
    // Bodies sleep after 0.4 s below their thresholds, as the original platform's do (Bullet
    // waits 2 s): a ragdoll at rest then sleeps well before it is taken away. Bullet keeps this
    // for every world; there is one at a time.
    gDeactivationTime = kSleepDelay;
    // Bullet pairs bounds again, searching its tree, whenever a body leaves the box it was filed
    // under, which is its bounds grown by this margin (5 cm by default): the living fighters'
    // animated bones left theirs every other step. Also one for every world.
    gDbvtMargin = 0.2f;
    // The original platform's default; Bullet's is 10.
    SetSolverIterations(6);
    // Bounds of sleeping bodies stay as they were; what moves them by hand updates them itself.
    world_->setForceUpdateAllAabbs(false);
    // In place before any object is added, because Bullet asks the filter as pairs are made.
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    filter_ = std::move(filter);
    collides_.fill(~0u);
    // ChildPairAllowed finds the world through this. It is set together with the two callbacks and
    // cleared together with them in the destructor.
    g_world = this;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;

    // Stepping and delivering hang on separate hooks. Step just queues events, so callbacks run
    // after stepping_ has been cleared.
    Application* app = Application::Current();
    app->AddHook(FrameHook::PhysicsStep, [this] {
        if (autoSimulation) Step(Time::fixedDeltaTime());
    });
    app->AddHook(FrameHook::PhysicsCallbacks, [this] { Deliver(); });
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world; whatever is still here is cut loose.
    for (Joint* j : joints_) {
        // Joints go first, since their constraints point at the bodies taken out below.
        UnbuildJoint(*j);
        j->registered_ = false;
    }
    for (Collider* c : colliders_) {
        RemoveOwnObject(*c);
        // Colliders and bodies may outlive the world. With registered cleared, a later Unregister
        // finds nothing to do.
        c->state_->registered = false;
        c->state_->home = nullptr;
        c->state_->inCompound = false;
    }
    for (Rigidbody* b : bodies_) {
        RemoveBodyFromWorld(*b);
        b->state_->registered = false;
        b->state_->solids.clear();
        // The body is moved to the shared empty shape before its compound is destroyed, so it does
        // not point at a freed shape.
        b->state_->body->setCollisionShape(&EmptyShape());
        b->state_->compound.reset();
    }
    // Destroyed by hand while the dispatcher, broadphase, solver and filter that it uses still
    // exist.
    world_.reset();
    // The globals are cleared only if they still belong to this world.
    if (g_world == this) {
        g_world = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

// Throws without an application. Code that runs during teardown uses Find and checks for null
// instead.
PhysicsWorld& PhysicsWorld::Get() {
    if (!Application::Current()) throw Exception("no Application: create one before using physics");
    return Application::Service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Application::FindService<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity = g;
    world_->setGravity(ToBt(g));
    // RebuildBody sets BT_DISABLE_WORLD_GRAVITY on bodies, so the world's value does not reach
    // them and each one is given its own. Bodies built later take it from the gravity field.
    for (Rigidbody* b : bodies_) b->state_->body->setGravity(b->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
}

// Bit b of collides_[a] says whether layers a and b collide. Both halves of the matrix are
// written, so it can be read in either order. a and b must be from 0 to 31, as they are used as
// index and shift.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
    // Bullet's existing pairs were made under the old matrix; the next SyncTransforms makes them
    // again.
    matrixChanged_ = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Layers out of range collide with all others, and returning here keeps the index and the
    // shift below in range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (collides_[a] >> b) & 1u;
}

// Finds the collider behind a contact. For a body, childIndex picks from solids, which matches
// because RebuildBody adds children in that order. Without a usable index a body's single solid is
// the answer, and a body with several gives null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    auto* proxy = ProxyOf(object);
    if (!proxy) return nullptr;
    if (proxy->collider) return proxy->collider;
    if (!proxy->body) return nullptr;
    const auto& solids = proxy->body->state_->solids;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    return solids.size() == 1 ? solids[0] : nullptr;
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    // What the pairing rules need to know about one object: the body it belongs to, if any,
    // whether it is a trigger, whether forces move it, and its layers as bits.
    struct Side {
        bool valid = false;
        Rigidbody* home = nullptr;
        bool trigger = false;
        bool dynamic = false;
        uint32_t layers = 0;
    };
    auto describe = [](const btCollisionObject* o) {
        Side s;
        auto* p = ProxyOf(o);
        if (!p) return s;
        s.valid = true;
        if (p->body) {
            s.home = p->body;
            s.dynamic = !p->body->isKinematic();
            // The layers of all its solids together: colliders on layers 3 and 5 give 0x28.
            s.layers = p->body->state_->layers;
        } else if (p->collider) {
            const ColliderState& cs = *p->collider->state_;
            // A trigger below a body counts as part of that body.
            s.home = cs.home;
            s.trigger = cs.builtTrigger;
            s.dynamic = cs.home && !cs.home->isKinematic();
            s.layers = 1u << cs.layer;
        }
        return s;
    };
    const Side sa = describe(a), sb = describe(b);
    if (!sa.valid || !sb.valid) return false;
    // A body does not meet its own triggers, and two objects without bodies do not meet each
    // other.
    if (sa.home && sa.home == sb.home) return false;
    if (!sa.home && !sb.home) return false;
    // Solid contacts need something that moves under forces; triggers need any body.
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
    if (ObjectsIgnored(*ProxyOf(a), *ProxyOf(b))) return false;
    // Row i of the matrix is compared with all of b's layers at once. One allowed pair of layers
    // is enough; ChildPairAllowed sorts out the children of a compound.
    for (int i = 0; i < 32; ++i)
        if (((sa.layers >> i) & 1u) && (collides_[i] & sb.layers)) return true;
    return false;
}

bool PhysicsWorld::CollisionIgnored(const Collider& a, const Collider& b) {
    // SetIgnoreCollision enters a pair in both lists, so looking through one of them is enough.
    const auto& ignored = a.state_->ignored;
    return std::find(ignored.begin(), ignored.end(), &b) != ignored.end();
}

// True if each collider of one object ignores each of the other. With two colliders against one
// and just one of the two pairs ignored, the objects stay paired and ChildPairAllowed drops the
// ignored children.
bool PhysicsWorld::ObjectsIgnored(const PhysicsProxy& a, const PhysicsProxy& b) {
    auto colliders = [](const PhysicsProxy& p) {
        // Views a lone collider as a list of one, so both kinds of object go through the same
        // loops.
        return p.collider ? std::span<Collider* const>(&p.collider, 1)
                          : std::span<Collider* const>(p.body->state_->solids);
    };
    const auto as = colliders(a), bs = colliders(b);
    // The loops below would find nothing to object to and call the pair ignored.
    if (as.empty() || bs.empty()) return false;
    for (const Collider* ca : as) {
        // A collider that ignores nobody settles the question without the inner loop.
        if (ca->state_->ignored.empty()) return false;
        for (const Collider* cb : bs)
            if (!CollisionIgnored(*ca, *cb)) return false;
    }
    return true;
}

// The partners hold bare pointers to c, so this has to run before c is destroyed.
void PhysicsWorld::ForgetIgnored(Collider& c) {
    for (Collider* other : c.state_->ignored) std::erase(other->state_->ignored, &c);
    c.state_->ignored.clear();
}

// The Bullet object that carries the collider now, or null when that object is not in the world.
// inCompound means the body carries it, even where it is the body's one shape and no compound
// exists.
btCollisionObject* PhysicsWorld::ObjectOf(const Collider& c) const {
    const ColliderState& cs = *c.state_;
    if (!cs.registered) return nullptr;
    if (cs.inCompound) return cs.home && cs.home->state_->inWorld ? cs.home->state_->body.get() : nullptr;
    return cs.objectInWorld ? cs.object.get() : nullptr;
}

void PhysicsWorld::SetIgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Leaving when nothing changes also keeps the lists free of duplicates.
    if (CollisionIgnored(a, b) == ignore) return;
    if (ignore) {
        a.state_->ignored.push_back(&b);
        b.state_->ignored.push_back(&a);
    } else {
        std::erase(a.state_->ignored, &b);
        std::erase(b.state_->ignored, &a);
    }
    btCollisionObject* oa = ObjectOf(a);
    btCollisionObject* ob = ObjectOf(b);
    // Without two separate objects in the world there is no pair to change; the lists are read
    // when a pair is next made.
    if (!oa || !ob || oa == ob) return;
    btBroadphaseProxy* pa = oa->getBroadphaseHandle();
    btBroadphaseProxy* pb = ob->getBroadphaseHandle();
    if (!pa || !pb) return;
    // The pair is made again under the new choice: Bullet itself looks for pairs only around
    // objects that moved.
    btOverlappingPairCache& pairs = *broadphase_->getOverlappingPairCache();
    // Removing the pair gives up its contacts as well, so an ignored pair that was touching has
    // none at the next step.
    pairs.removeOverlappingPair(pa, pb, dispatcher_.get());
    // Adding goes through PairFilter, which turns an ignored pair away. The bounds are tested
    // first, because two distant objects should not be paired.
    if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
        pairs.addOverlappingPair(pa, pb);
    // Sleeping bodies keep their touches as they were; awake, they part or meet at the next step.
    for (const Collider* c : {&a, &b})
        if (Rigidbody* home = c->state_->home; home && !home->isKinematic())
            home->state_->body->activate(true);
}

// --- membership ---------------------------------------------------------------------------

Rigidbody* PhysicsWorld::NearestBody(const Collider& collider) const {
    // Begins at the collider's own object and climbs. Bodies that are not registered are passed
    // over, so the colliders of a disabled body fall to the next one above.
    for (Transform* t = collider.transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->state_->registered) return rb;
    }
    return nullptr;
}

// Keeps the transforms from the collider up to its body, both included, or up to the root when it
// has no body. SameChain compares against them later.
void PhysicsWorld::KeepChain(Collider& collider) {
    ColliderState& cs = *collider.state_;
    cs.chain.clear();
    const Transform* end = cs.home ? cs.home->transform() : nullptr;
    for (Transform* t = collider.transform(); t; t = t->parent()) {
        cs.chain.push_back(t);
        if (t == end) break;
    }
}

// Bodies joining or leaving the world re-home every collider at once; between those, only a
// change of parents can give a collider another body.
bool PhysicsWorld::SameChain(const Collider& collider) const {
    const ColliderState& cs = *collider.state_;
    const Transform* t = collider.transform();
    for (const Transform* kept : cs.chain) {
        if (t != kept) return false;
        t = t->parent();
    }
    // With a body, what lies above it does not matter. Without one the kept chain has to end at
    // the root still, as a new parent above could bring a body.
    return cs.home || !t;
}

void PhysicsWorld::RebuildShape(Collider& c) {
    ColliderState& cs = *c.state_;
    cs.built = c.Shape();
    // Kept so that SyncTransforms can tell a change of scale without working the shape out again.
    cs.builtScale = ChainScale(c.transform());
    // The old Bullet shape is destroyed here. A body that carries it has to be rebuilt before it
    // is used again, which is why callers have that body in touched or are just rebuilding it.
    cs.shape = MakeBulletShape(cs.built);
    cs.shape->setUserPointer(&c);
    if (cs.object) cs.object->setCollisionShape(cs.shape.get());
}

// Gives a detached collider its place: a solid below a body joins that body's solids, anything
// else gets an object of its own. cs.shape must be made already. The body's Bullet shape changes
// only when the caller hands touched to RebuildAll.
void PhysicsWorld::Attach(Collider& c, std::vector<Rigidbody*>& touched) {
    ColliderState& cs = *c.state_;
    cs.home = NearestBody(c);
    KeepChain(c);
    cs.builtTrigger = c.isTrigger();
    cs.layer = c.gameObject()->layer();
    if (cs.home && !cs.builtTrigger) {
        cs.inCompound = true;
        cs.home->state_->solids.push_back(&c);
        touched.push_back(cs.home);
    } else {
        cs.inCompound = false;
        AddOwnObject(c);
    }
}

void PhysicsWorld::Detach(Collider& c, std::vector<Rigidbody*>& touched) {
    ColliderState& cs = *c.state_;
    if (cs.inCompound && cs.home) {
        auto& solids = cs.home->state_->solids;
        solids.erase(std::remove(solids.begin(), solids.end(), &c), solids.end());
        // The body has lost a solid, so its shape and mass centre are out of date until
        // RebuildAll.
        touched.push_back(cs.home);
    }
    // Does nothing for a solid on a body, which has no object of its own in the world.
    RemoveOwnObject(c);
    cs.inCompound = false;
    cs.home = nullptr;
}

// Rebuilds each body in touched once, however often it is listed, and skips those no longer
// registered. Several colliders changing on one body therefore cost one rebuild.
void PhysicsWorld::RebuildAll(std::vector<Rigidbody*>& touched) {
    std::vector<Rigidbody*> done;
    for (Rigidbody* rb : touched) {
        if (std::find(done.begin(), done.end(), rb) != done.end()) continue;
        done.push_back(rb);
        if (rb->state_->registered) RebuildBody(*rb);
    }
    touched.clear();
}

void PhysicsWorld::AddOwnObject(Collider& c) {
    ColliderState& cs = *c.state_;
    if (cs.objectInWorld) return;
    if (!cs.object) {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setUserPointer(&cs.proxy);
        cs.object->setFriction(0.6f);
    }
    cs.object->setCollisionShape(cs.shape.get());
    // The object is kept when it leaves the world, so flags from an earlier stay are cleared
    // first.
    int flags = cs.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // An own object with a home is a trigger that moves along with its body, so Bullet must not
    // take it for static.
    flags |= cs.home ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Touches with a trigger are still reported, but nothing is pushed apart.
    if (cs.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    cs.object->setCollisionFlags(flags);
    // Placed before it is added, so that Bullet files it under the right bounds; forced, since the
    // pose kept from an earlier stay may be old.
    PlaceOwnObject(c, true);
    world_->addCollisionObject(cs.object.get());
    cs.objectInWorld = true;
    // A body's trigger stays awake so that it goes on being tested against bodies at rest; a
    // static object stays awake for the next step only.
    if (cs.home)
        cs.object->forceActivationState(DISABLE_DEACTIVATION);
    else
        WakeStatic(cs);
}

// A static object sleeps, so Bullet leaves its pairs with sleeping bodies alone; one that was just
// added or moved stays awake for the next step, which finds what it touches now.
void PhysicsWorld::WakeStatic(ColliderState& cs) {
    cs.object->forceActivationState(ACTIVE_TAG);
    // The flag makes an object that moves several times between two steps count once.
    if (!cs.awakeStatic) {
        cs.awakeStatic = true;
        ++awakeStatics_;
    }
}

// Bullet wakes nothing for a static shape; bodies resting on one that moved should follow.
void PhysicsWorld::WakeBodiesOnMovedStatics() {
    // The count saves a walk over the manifolds when no static object has moved.
    if (awakeStatics_ == 0) return;
    // Triggers are left out, as nothing rests on them.
    auto solidStatic = [](const btCollisionObject* o) {
        auto* proxy = ProxyOf(o);
        return proxy && proxy->collider && proxy->collider->state_->awakeStatic &&
               !proxy->collider->state_->builtTrigger;
    };
    auto wake = [](const btCollisionObject* o) {
        auto* proxy = ProxyOf(o);
        if (proxy && proxy->body && !proxy->body->isKinematic()) proxy->body->state_->body->activate(true);
    };
    // Runs before the step, while the manifolds still hold the last step's contacts. They show
    // what rested on the static object at its old place.
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (solidStatic(m->getBody0())) wake(m->getBody1());
        if (solidStatic(m->getBody1())) wake(m->getBody0());
    }
}

void PhysicsWorld::SettleStatics() {
    if (awakeStatics_ == 0) return;
    for (Collider* c : colliders_) {
        ColliderState& cs = *c->state_;
        if (!cs.awakeStatic) continue;
        cs.awakeStatic = false;
        // Ends the step of wakefulness that WakeStatic gave, so that its pairs with sleeping
        // bodies cost nothing from here on.
        if (cs.objectInWorld && !cs.home) cs.object->forceActivationState(ISLAND_SLEEPING);
    }
    awakeStatics_ = 0;
}

// Takes the object out of the world but keeps it for AddOwnObject to use again.
void PhysicsWorld::RemoveOwnObject(Collider& c) {
    ColliderState& cs = *c.state_;
    if (!cs.objectInWorld) return;
    world_->removeCollisionObject(cs.object.get());
    cs.objectInWorld = false;
    // Taken off the count as well, so that awakeStatics_ stays the number of flagged objects.
    if (cs.awakeStatic) {
        cs.awakeStatic = false;
        --awakeStatics_;
    }
}

void PhysicsWorld::PlaceOwnObject(Collider& c, bool force) {
    ColliderState& cs = *c.state_;
    if (!cs.object) return;
    // The cheapest test comes first: with the same version, the pose need not be worked out at
    // all.
    if (!force && c.transform()->poseVersion() == cs.placedVersion) return;
    cs.placedVersion = c.transform()->ReadPoseVersion();
    const Vector3 p = c.worldCenter();
    const Quaternion r = c.worldRotation();
    // A new version can still give the same pose, as when a value is set to itself. Leaving here
    // keeps a static object asleep.
    if (!force && p == cs.placedPosition && r == cs.placedRotation) return;
    cs.placedPosition = p;
    cs.placedRotation = r;
    const btTransform pose(ToBt(r), ToBt(p));
    cs.object->setWorldTransform(pose);
    // Set along with the pose, so that Bullet sees no motion between the two.
    cs.object->setInterpolationWorldTransform(pose);
    // AddOwnObject comes through here before adding the object; it has no bounds in the world yet,
    // and the caller wakes it.
    if (!cs.objectInWorld) return;
    world_->updateSingleAabb(cs.object.get());
    if (!cs.home) WakeStatic(cs);
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    if (!st.inWorld) return;
    // Leaves the Bullet body itself intact, so AddBodyToWorld can put it back.
    world_->removeRigidBody(st.body.get());
    st.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    if (st.inWorld) return;
    world_->addRigidBody(st.body.get());
    st.inWorld = true;
    // Awake, so that the next step finds what it touches. kinematicMoved keeps SettleKinematics
    // from putting a kinematic body to sleep in that same step.
    st.body->activate(true);
    st.kinematicMoved = true;
}

// Sets the Bullet body up anew from the component and its solids. It leaves the world first,
// because shape, mass and kind are about to change, and returns at the end in a fixed order: body,
// its triggers, then joints, which need the body in the world.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    std::vector<Joint*> joints;
    // The joints' frames are relative to the mass centre, which may shift below, so they are taken
    // out and built again at the end.
    UnbuildJointsOf(rb, joints);
    RemoveBodyFromWorld(rb);

    // The order of joining, whatever order Attach added them in. The compound's children follow
    // it, and so do the indices that ColliderOf reads.
    std::sort(st.solids.begin(), st.solids.end(),
              [](const Collider* a, const Collider* b) { return a->state_->serial < b->state_->serial; });
    Transform* t = rb.transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    const Quaternion inverse = glm::inverse(rotation);

    std::vector<btTransform> locals;
    btVector3 com(0, 0, 0);
    float volume = 0;
    st.layers = 0;
    st.reach = 0;
    for (Collider* c : st.solids) {
        // Sizes are compared afresh, so a shape made from old sizes is not put back on the body.
        if (!SameShape(c->state_->built, c->Shape()) || !c->state_->shape) RebuildShape(*c);
        // The collider's centre as seen from the body: for a body at (2, 0, 0) without a turn, a
        // centre at (2, 1, 0) gives (0, 1, 0).
        const Vector3 rel = inverse * (c->worldCenter() - position);
        const Quaternion relRot = glm::normalize(inverse * c->worldRotation());
        locals.emplace_back(ToBt(relRot), ToBt(rel));
        btVector3 centre;
        btScalar radius;
        c->state_->shape->getBoundingSphere(centre, radius);
        // Radius around the object's position that holds all solids in any rotation. NearWatched
        // uses it to build a box without working out the rotation.
        st.reach = std::max(st.reach, glm::length(rel) + centre.length() + radius);
        // Solids count by volume, as if of one density: volumes 1 and 3 at x = 0 and x = 4 put the
        // mass centre at x = 3. The small floor keeps a flat collider from weighing nothing.
        const float v = std::max(ShapeVolume(c->state_->built), 1e-9f);
        com += ToBt(rel) * v;
        volume += v;
        c->state_->layer = c->gameObject()->layer();
        st.layers |= 1u << c->state_->layer;
    }
    if (volume > 0) com /= volume;
    // The mean of one centre, but free of rounding. A single shape sits right at the Bullet body's
    // origin, so the two must agree.
    if (st.solids.size() == 1) com = locals[0].getOrigin();
    st.com = com;

    btRigidBody& body = *st.body;
    st.compound.reset();
    // One collider turned like its body needs no compound, which Bullet collides faster.
    const bool single =
        st.solids.size() == 1 && std::fabs(std::fabs(locals[0].getRotation().w()) - 1) < 1e-6f;
    // The w of a rotation is 1 or -1 when there is no turn, both meaning the same, so the test
    // above takes its size.
    if (single) {
        body.setCollisionShape(st.solids[0]->state_->shape.get());
    } else if (!st.solids.empty()) {
        // A few children are tested one by one faster than through a tree of their bounds.
        constexpr size_t kTreeChildren = 5;
        st.compound = std::make_unique<btCompoundShape>(st.solids.size() >= kTreeChildren,
                                                        static_cast<int>(st.solids.size()));
        // A Bullet body has its origin at the mass centre, so children are shifted by it: with com
        // (0, 1, 0), a child at (0, 3, 0) goes to (0, 2, 0).
        for (size_t i = 0; i < st.solids.size(); ++i) {
            locals[i].setOrigin(locals[i].getOrigin() - com);
            st.compound->addChildShape(locals[i], st.solids[i]->state_->shape.get());
        }
        body.setCollisionShape(st.compound.get());
    } else {
        body.setCollisionShape(&EmptyShape());
    }

    const bool kinematic = rb.isKinematic();
    // Bullet takes a mass of zero as static, so a body under forces is kept just above it.
    const float mass = std::max(rb.mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // No shape to work an inertia out from: mass / 6 is that of a solid cube with sides of 1.
        if (st.solids.empty())
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // No gyroscopic term, as on the original platform: Bullet works it out for every awake body
    // each step, and it kept a limp body's limbs turning slowly on the street long after it
    // landed.
    body.setFlags((body.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.setMassProps(kinematic ? 0.0f : mass, inertia);
    // Bullet turns this into a force using the body's mass, so the mass is set first.
    body.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    body.setFriction(0.6f);
    // A body may fall asleep below 0.1 m/s and the turning speed of the same kinetic energy per
    // unit of mass about its stiffest axis (Bullet's defaults freeze slow slides). A fixed 0.1
    // rad/s, or any cap on the turn, kept light limbs of a ragdoll at rest awake with their
    // joints' jitter until the body was gone.
    constexpr float kSleepSpeed = 0.1f;
    const float stiffest = std::max({inertia.x(), inertia.y(), inertia.z()});
    // From equal energies, mass · v² = inertia · w². Mass 1 and inertia 0.01 give 0.1 · sqrt(100)
    // = 1 rad/s. A result under 0.1 is raised to 0.1 below.
    const float turn = stiffest > 0 ? kSleepSpeed * std::sqrt(mass / stiffest) : kSleepSpeed;
    body.setSleepingThresholds(kSleepSpeed, std::max(turn, kSleepSpeed));

    // Bullet's pose is that of the mass centre: the object's position plus com turned into the
    // world. WriteBack takes the same offset off again.
    const btTransform pose(ToBt(rotation), ToBt(position) + quatRotate(ToBt(rotation), com));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // The inertia in world space depends on the rotation just set.
    body.updateInertiaTensor();
    // Remembers which pose Bullet has, so that the next sync can tell a move made by game code
    // from this one.
    st.writtenPosition = position;
    st.writtenRotation = rotation;
    st.writtenVersion = t->ReadPoseVersion();
    st.hasWritten = true;
    st.parked = false;
    rb.ApplyFactors();

    AddBodyToWorld(rb);
    // Its triggers pair differently once the body changes kind.
    for (Collider* c : colliders_)
        if (c->state_->home == &rb && c->state_->objectInWorld) {
            RemoveOwnObject(*c);
            AddOwnObject(*c);
        }
    for (Joint* j : joints) BuildJoint(*j);
    // Tries joints that had no constraint as well, since they may have been waiting for this body.
    // BuildJoint leaves alone those that still lack one.
    for (Joint* j : joints_)
        if (!j->constraint_) BuildJoint(*j);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    if (st.registered) return;
    st.registered = true;
    // Bodies and colliders draw from one rising counter, so a serial is unique and tells the order
    // of joining.
    st.serial = nextSerial_++;
    bodies_.push_back(&rb);
    // Colliders below it that moved with another body, or were static, are its now; no other
    // collider's nearest body changes.
    std::vector<Rigidbody*> touched{&rb};
    const Transform* t = rb.transform();
    for (Collider* c : colliders_)
        if (c->transform()->IsChildOf(t) && NearestBody(*c) != c->state_->home) {
            // Lists the former body too, as it loses a solid and must be rebuilt.
            Detach(*c, touched);
            Attach(*c, touched);
        }
    // rb is in the list from the start, so it is built and enters the world even without
    // colliders.
    RebuildAll(touched);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    if (!st.registered) return;
    std::vector<Joint*> joints;
    UnbuildJointsOf(rb, joints);
    RemoveBodyFromWorld(rb);
    // Cleared before the colliders look for a new body, so that NearestBody passes this one over.
    st.registered = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    st.solids.clear();
    st.body->setCollisionShape(&EmptyShape());
    st.compound.reset();
    std::vector<Rigidbody*> touched;
    for (Collider* c : colliders_)
        if (c->state_->home == &rb) {
            // solids is empty already; clearing the flag keeps Detach from listing the leaving
            // body for a rebuild.
            c->state_->inCompound = false;
            Detach(*c, touched);
            Attach(*c, touched);
        }
    RebuildAll(touched);
    // A joint stays unbuilt while a body it needs is out of the world; it remains in joints_ for a
    // later try.
    for (Joint* j : joints) BuildJoint(*j);
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb.state_->registered) RebuildBody(rb);
}

// Puts the Bullet body where its object is now and leaves its velocities as they are. It also ends
// parking, since Bullet's pose is up to date again.
void PhysicsWorld::Teleport(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    if (!st.registered) return;
    Transform* t = rb.transform();
    const Vector3 p = t->position();
    const Quaternion r = t->rotation();
    const btTransform pose(ToBt(r), ToBt(p) + quatRotate(ToBt(r), st.com));
    st.body->setWorldTransform(pose);
    st.body->setInterpolationWorldTransform(pose);
    st.body->activate(true);
    // Keeps a kinematic body awake through the step that follows the move.
    st.kinematicMoved = true;
    // Within a step Bullet works out the bounds of the (now awake) body itself.
    if (st.inWorld && !stepping_) world_->updateSingleAabb(st.body.get());
    // Tells updateAabbs that the bounds have to be worked out.
    st.proxy.placed = true;
    st.writtenPosition = p;
    st.writtenRotation = r;
    st.writtenVersion = t->ReadPoseVersion();
    st.hasWritten = true;
    st.parked = false;
}

// A parked body's pose in Bullet is behind its object's, so code about to read that pose calls
// this first.
void PhysicsWorld::Unpark(Rigidbody& rb) {
    if (rb.state_->parked) Teleport(rb);
}

void PhysicsWorld::Register(Collider& c) {
    ColliderState& cs = *c.state_;
    if (cs.registered) return;
    cs.registered = true;
    cs.serial = nextSerial_++;
    colliders_.push_back(&c);
    // Made before Attach, which hands the shape to the collider's own object or to the body's
    // rebuild.
    RebuildShape(c);
    std::vector<Rigidbody*> touched;
    Attach(c, touched);
    RebuildAll(touched);
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderState& cs = *c.state_;
    if (!cs.registered) return;
    std::vector<Rigidbody*> touched;
    Detach(c, touched);
    cs.registered = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    // Its touches are forgotten here, so the next step queues no exit events for them.
    DropTouches(cs.serial);
    RebuildAll(touched);
}

// Takes the collider out and puts it back, since a change may move it between the body's shape and
// an object of its own. Its serial stays the same, so touches that go on are not reported as new.
void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderState& cs = *c.state_;
    if (!cs.registered) return;
    std::vector<Rigidbody*> touched;
    Detach(c, touched);
    RebuildShape(c);
    Attach(c, touched);
    RebuildAll(touched);
}

// --- joints -------------------------------------------------------------------------------

void PhysicsWorld::Register(Joint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    joints_.push_back(&j);
    // The joint stays listed even when it cannot be built yet; RebuildBody tries again when a body
    // comes in.
    BuildJoint(j);
}

void PhysicsWorld::Unregister(Joint& j) {
    if (!j.registered_) return;
    UnbuildJoint(j);
    j.registered_ = false;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
}

void PhysicsWorld::JointChanged(Joint& j) {
    if (j.registered_) BuildJoint(j);
}

void PhysicsWorld::UnbuildJoint(Joint& j) {
    // The constraint leaves the world before it is destroyed. registered_ is left alone, so the
    // joint can be built again.
    if (!j.constraint_) return;
    world_->removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.builtA_ = nullptr;
    j.builtB_ = nullptr;
}

// Takes out the constraints made with rb and hands their joints back for building again. It goes
// by builtA_ and builtB_, because connectedBody may name another body by now.
void PhysicsWorld::UnbuildJointsOf(Rigidbody& rb, std::vector<Joint*>& removed) {
    for (Joint* j : joints_)
        if (j->constraint_ && (j->builtA_ == &rb || j->builtB_ == &rb)) {
            UnbuildJoint(*j);
            removed.push_back(j);
        }
}

// Makes the constraint afresh, giving up any old one first. When a body is missing or out of the
// world, or both ends are the same body, the joint is left without one.
void PhysicsWorld::BuildJoint(Joint& j) {
    UnbuildJoint(j);
    if (!j.registered_) return;
    Rigidbody* a = j.gameObject()->GetComponent<Rigidbody>();
    if (!a || !a->state_->inWorld) return;
    Rigidbody* b = j.connectedBody();
    if (b == a) return;
    // A connected body that is not in the world yet is not the same as none, which would tie the
    // object to the world.
    if (b && !b->state_->inWorld) return;
    // Its frames come from where Bullet has the bodies.
    Unpark(*a);
    if (b) Unpark(*b);

    Transform* t = j.transform();
    const Vector3 anchor = t->TransformPoint(j.anchor());
    Vector3 x = t->TransformDirection(j.axis());
    // A zero axis has no direction to normalize, so world x takes its place.
    x = glm::dot(x, x) > kEpsilon ? glm::normalize(x) : Vector3(1, 0, 0);
    Vector3 s = t->TransformDirection(j.SecondaryAxis());
    // Takes away the part of s along x, leaving z square to it: x = (0.6, 0.8, 0) and s = (0, 1,
    // 0) give (-0.48, 0.36, 0) before it is normalized.
    Vector3 z = s - x * glm::dot(s, x);
    // The secondary axis runs along the main one, so any direction across x will do. World y
    // serves unless x is close to it, when the cross product would be near zero too.
    if (glm::dot(z, z) < kEpsilon) {
        z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    }
    z = glm::normalize(z);
    const Vector3 y = glm::cross(z, x);
    // btMatrix3x3 takes its numbers row by row, so x, y and z end up as the columns.
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform frame(basis, ToBt(anchor));

    btRigidBody& bodyA = *a->state_->body;
    btRigidBody& bodyB = b ? *b->state_->body : btTypedConstraint::getFixedBody();
    // The one world frame as seen from each body. Both describe the same place now, so the joint
    // starts without strain.
    const btTransform frameA = bodyA.getWorldTransform().inverse() * frame;
    // Without a second body the joint hangs on Bullet's fixed body, whose frame is the world's.
    const btTransform frameB = b ? bodyB.getWorldTransform().inverse() * frame : frame;
    j.constraint_ = j.Make(bodyA, bodyB, frameA, frameB);
    if (!j.constraint_) return;
    // Bullet's flag switches collisions between the two bodies off, the reverse of
    // enableCollision.
    world_->addConstraint(j.constraint_.get(), !j.enableCollision());
    j.builtA_ = a;
    j.builtB_ = b;
}

// --- stepping -----------------------------------------------------------------------------

void PhysicsWorld::ReaddAll() {
    // Leaving and coming back is what makes Bullet ask PairFilter again. Bodies are also woken by
    // it, through AddBodyToWorld.
    for (Rigidbody* rb : bodies_)
        if (rb->state_->inWorld) {
            RemoveBodyFromWorld(*rb);
            AddBodyToWorld(*rb);
        }
    for (Collider* c : colliders_)
        if (c->state_->objectInWorld) {
            RemoveOwnObject(*c);
            AddOwnObject(*c);
        }
}

// Brings Bullet up to date with the objects: the layer matrix, then who belongs where, then
// colliders' own objects, then bodies. exactLayers names the layers a query can hit, whose
// kinematic bodies must be placed now. Step passes 0 and lets Watch and NearWatched decide.
void PhysicsWorld::SyncTransforms(uint32_t exactLayers) {
    if (matrixChanged_) {
        matrixChanged_ = false;
        ReaddAll();
    }
    // Re-parenting, layer and scale changes show up here, each looked for only after one somewhere;
    // a shape follows its world scale alone.
    std::vector<Rigidbody*> touched;
    // Counts of such changes anywhere; while they stay the same, the walk over all colliders is
    // skipped.
    const std::array<uint64_t, 3> changes{Core::Get().attached, Transform::rescales(),
                                          GameObject::relayers()};
    const bool reparenting = changes[0] != structureSeen_[0];
    const bool rescaling = changes[1] != structureSeen_[1];
    const bool relayering = changes[2] != structureSeen_[2];
    structureSeen_ = changes;
    for (size_t i = 0; (reparenting || rescaling || relayering) && i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        ColliderState& cs = *c->state_;
        if (!cs.registered) continue;
        const bool relayered = relayering && c->gameObject()->layer() != cs.layer;
        bool moved = false;
        if (reparenting && !SameChain(*c)) {
            // The parents may change and still lead to the same body; then just the kept chain is
            // renewed.
            moved = NearestBody(*c) != cs.home;
            if (!moved) KeepChain(*c);
        }
        bool reshaped = false;
        if (rescaling) {
            if (const Vector3 scale = ChainScale(c->transform()); scale != cs.builtScale) {
                reshaped = !SameShape(cs.built, c->Shape());
                // The scale changed but not the shape; noting it saves the comparison next time.
                if (!reshaped) cs.builtScale = scale;
            }
        }
        // An own object goes out and in again, so that its pairs are made under the new layer. A
        // solid that only changed layer just has its body rebuilt, which works out st.layers anew.
        if (moved || reshaped || (relayered && cs.objectInWorld)) {
            Detach(*c, touched);
            if (reshaped) RebuildShape(*c);
            Attach(*c, touched);
        } else if (relayered) {
            touched.push_back(cs.home);
        }
    }
    RebuildAll(touched);
    // Triggers first: where they are now decides which kinematic bodies must be placed.
    for (Collider* c : colliders_)
        if (c->state_->objectInWorld) PlaceOwnObject(*c, false);
    // The living fighters' animated bones move every step, mostly far from anything they could
    // touch; those stay where Bullet has them (asleep) until something comes near. A parked
    // body's object has moved since it was placed, so it is looked at again at every sync.
    // Until then, nothing needs its pose worked out.
    parkable_.clear();
    for (Rigidbody* rb : bodies_) {
        BodyState& st = *rb->state_;
        Transform* t = rb->transform();
        // Nothing has moved since the pose was last exchanged, so Bullet has it right.
        if (st.hasWritten && t->poseVersion() == st.writtenVersion) continue;
        // A kinematic body may be left behind if it has been placed before, has no move target and
        // is on none of the layers the caller needs.
        if (st.hasWritten && st.inWorld && rb->isKinematic() && !st.hasMoveTarget &&
            !(st.layers & exactLayers)) {
            parkable_.push_back(rb);
        } else if (st.hasWritten && t->position() == st.writtenPosition &&
                   t->rotation() == st.writtenRotation) {
            // Something changed, but the object is back where Bullet has it; noting the version is
            // enough.
            st.writtenVersion = t->ReadPoseVersion();
            st.parked = false;
        } else {
            Teleport(*rb);
        }
    }
    if (parkable_.empty()) return;
    // Between steps only queries look, and they ask for the layers they can hit.
    if (!stepping_) {
        for (Rigidbody* rb : parkable_) rb->state_->parked = true;
        return;
    }
    Watch();
    for (Rigidbody* rb : parkable_) {
        BodyState& st = *rb->state_;
        // tiedSync equals syncs_ when Watch, in this same sync, found the body jointed to one
        // under forces.
        if (st.tiedSync == syncs_ || NearWatched(*rb))
            Teleport(*rb);
        else
            st.parked = true;
    }
}

void PhysicsWorld::Watch() {
    // A new number makes all older tiedSync marks stale without a walk to clear them.
    ++syncs_;
    // Lists the bounds and layers of what a kinematic body could matter to in this step: bodies
    // under forces and triggers. It runs after both have been placed, so the bounds are current.
    watched_.clear();
    watchedLayers_ = 0;
    const btVector3 margin(kWatchMargin, kWatchMargin, kWatchMargin);
    for (Rigidbody* rb : bodies_) {
        const BodyState& st = *rb->state_;
        if (!st.inWorld || rb->isKinematic() || st.layers == 0) continue;
        btVector3 lo, hi;
        // Bounds are worked out within the step for a body placed during it.
        if (st.proxy.placed) {
            st.body->getCollisionShape()->getAabb(st.body->getWorldTransform(), lo, hi);
        } else {
            const btBroadphaseProxy* handle = st.body->getBroadphaseHandle();
            lo = handle->m_aabbMin;
            hi = handle->m_aabbMax;
        }
        watched_.push_back({lo - margin, hi + margin, st.layers});
        watchedLayers_ |= st.layers;
    }
    for (Collider* c : colliders_) {
        const ColliderState& cs = *c->state_;
        if (!cs.objectInWorld || !cs.builtTrigger) continue;
        const btBroadphaseProxy* handle = cs.object->getBroadphaseHandle();
        watched_.push_back({handle->m_aabbMin - margin, handle->m_aabbMax + margin, 1u << cs.layer});
        watchedLayers_ |= 1u << cs.layer;
    }
    // A joint to a body under forces reads the kinematic end's pose every step.
    for (const Joint* j : joints_) {
        if (!j->constraint_ || !j->builtA_ || !j->builtB_) continue;
        const bool kinematicA = j->builtA_->isKinematic();
        if (kinematicA != j->builtB_->isKinematic())
            (kinematicA ? j->builtA_ : j->builtB_)->state_->tiedSync = syncs_;
    }
}

// Near where its object is now, or where Bullet has it.
bool PhysicsWorld::NearWatched(const Rigidbody& rb) const {
    const BodyState& st = *rb.state_;
    uint32_t touching = 0;
    // l &= l - 1 clears the lowest set bit, so each layer is met once: 0x28 gives 3, then 5.
    // touching ends up with all layers that any of them collides with.
    for (uint32_t l = st.layers; l; l &= l - 1) touching |= collides_[std::countr_zero(l)];
    // Nothing watched is on a layer this body could touch, so no pose has to be worked out.
    if ((touching & watchedLayers_) == 0) return false;
    const btVector3 centre = ToBt(rb.transform()->position());
    const btVector3 reach(st.reach, st.reach, st.reach);
    // reach holds in any rotation, so the position alone is enough for this box.
    const btVector3 lo = centre - reach, hi = centre + reach;
    const btBroadphaseProxy* handle = st.body->getBroadphaseHandle();
    for (const Watched& w : watched_) {
        if (!(w.layers & touching)) continue;
        // The second test catches a body on its way out: where Bullet still has it, something may
        // be touching it and must see it go.
        if (BoxesOverlap(lo, hi, w.min, w.max) ||
            BoxesOverlap(handle->m_aabbMin, handle->m_aabbMax, w.min, w.max))
            return true;
    }
    return false;
}

// Turns what was asked of the bodies since the last step into Bullet calls and then clears it.
// Kinematic bodies get their move target; the others get damping, forces, velocity changes and the
// limit on turning speed.
void PhysicsWorld::ApplyPending(float dt) {
    for (Rigidbody* rb : bodies_) {
        BodyState& st = *rb->state_;
        btRigidBody& body = *st.body;
        const bool kinematic = rb->isKinematic();
        if (kinematic) {
            // Tells saveKinematicState whether to take a velocity from the move or to set it to
            // zero.
            st.proxy.steered = st.hasMoveTarget;
            if (st.hasMoveTarget) {
                st.proxy.placed = true;
                st.kinematicMoved = true;
                body.activate(true);
                // Bullet works out the velocity from the pose the body starts the step at.
                body.setWorldTransform(
                    btTransform(ToBt(st.moveRotation),
                                ToBt(st.movePosition) + quatRotate(ToBt(st.moveRotation), st.com)));
            }
        } else {
            // Drag takes drag × dt of the velocity each step; Bullet damps by (1 - d)^dt.
            if (rb->drag() != st.dampedDrag || rb->angularDrag() != st.dampedAngularDrag ||
                dt != st.dampedStep) {
                // Solves (1 - d)^dt = 1 - drag × dt for d. Drag 5 with a step of 0.02 loses 0.1
                // per step, so d = 1 - 0.9^50, about 0.995. A loss of 1 or more stops the body
                // within the step.
                auto damping = [dt](float drag) {
                    const float loss = std::clamp(drag * dt, 0.0f, 1.0f);
                    return 1.0f - std::pow(1.0f - loss, 1.0f / dt);
                };
                body.setDamping(damping(rb->drag()), damping(rb->angularDrag()));
                // The inputs are remembered, so the powers are worked out again only after a
                // change of drag or step.
                st.dampedDrag = rb->drag();
                st.dampedAngularDrag = rb->angularDrag();
                st.dampedStep = dt;
            }
            // Multiplied by the mass, an acceleration moves light and heavy bodies alike.
            const btVector3 force = ToBt(st.force + st.acceleration * rb->mass());
            if (!force.isZero()) body.applyCentralForce(force);
            if (st.torque != Vector3(0)) body.applyTorque(ToBt(st.torque));
            const Vector3 dv = st.velocityChange;
            // An angular acceleration goes in as the change it makes over the step, which needs no
            // inertia: 10 rad/s² for 0.02 s adds 0.2 rad/s.
            const Vector3 dw = st.angularVelocityChange + st.angularAcceleration * dt;
            // Setting a velocity directly goes round Bullet's factors, so they are applied by
            // hand; an axis with factor 0 gains nothing.
            if (dv != Vector3(0))
                body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv) * body.getLinearFactor());
            if (dw != Vector3(0))
                body.setAngularVelocity(body.getAngularVelocity() + ToBt(dw) * body.getAngularFactor());
            const btScalar w = body.getAngularVelocity().length();
            // Scales the whole vector, which keeps the axis of the turn: a speed of 14 with a
            // limit of 7 is halved.
            if (w > rb->maxAngularVelocity() && w > 0)
                body.setAngularVelocity(body.getAngularVelocity() * (rb->maxAngularVelocity() / w));
        }
        // The solver changes velocities on impact, so the ones from before are kept for the
        // relative velocity in contact events.
        st.preStepVelocity = FromBt(body.getLinearVelocity());
        // Cleared for kinematic bodies too, so that forces given to one do not act later when it
        // becomes dynamic.
        st.force = st.acceleration = st.torque = st.angularAcceleration = Vector3(0);
        st.velocityChange = st.angularVelocityChange = Vector3(0);
    }
}

void PhysicsWorld::WriteBack() {
    // Dynamic bodies and kinematic ones with a move target write their objects, parents first: a
    // child's world pose is written relative to its parent's new one.
    writers_.clear();
    for (Rigidbody* rb : bodies_) {
        const BodyState& st = *rb->state_;
        if (st.inWorld && (!rb->isKinematic() || st.hasMoveTarget))
            writers_.push_back({Depth(rb->transform()), static_cast<uint32_t>(writers_.size()), rb});
    }
    // std::sort does not keep the order of equals, so the place in bodies_ breaks ties between
    // bodies of one depth.
    std::sort(writers_.begin(), writers_.end(), [](const Writer& a, const Writer& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Writer& writer : writers_) {
        Rigidbody* rb = writer.body;
        BodyState& st = *rb->state_;
        Transform* t = rb->transform();
        if (rb->isKinematic()) {
            // The object gets the target itself, not a pose read back from Bullet, so no rounding
            // slips in.
            if (st.hasMoveTarget) t->SetPositionAndRotation(st.movePosition, st.moveRotation);
            st.hasMoveTarget = false;
            continue;
        }
        btRigidBody& body = *st.body;
        // Bullet left a sleeping body where it was; unless a body above it moved it along, its
        // object is still where it was written (writing it again gives the same values).
        if (body.getActivationState() == ISLAND_SLEEPING && st.hasWritten &&
            t->poseVersion() == st.writtenVersion) {
            // Tells the second loop that the values kept for this body still hold.
            st.unchanged = true;
            continue;
        }
        // The solver may have pushed the turn past the limit within the step.
        const btScalar w = body.getAngularVelocity().length();
        if (w > rb->maxAngularVelocity() && w > 0)
            body.setAngularVelocity(body.getAngularVelocity() * (rb->maxAngularVelocity() / w));
        const btTransform& pose = body.getWorldTransform();
        t->SetRotation(FromBt(pose.getRotation()));
        // Bullet's origin is the mass centre; taking com off, turned into the world, gives the
        // object's position.
        t->SetPosition(FromBt(pose.getOrigin() - pose.getBasis() * st.com));
    }
    // The bodies left out were placed where their objects are, and a move since shows next step.
    for (const Writer& writer : writers_) {
        BodyState& st = *writer.body->state_;
        if (st.unchanged) {
            st.unchanged = false;
            continue;
        }
        // Read back from the transform after all writes, so that the next sync compares with
        // exactly what the transform gives.
        const Transform* t = writer.body->transform();
        st.writtenPosition = t->position();
        st.writtenRotation = t->rotation();
        st.writtenVersion = t->ReadPoseVersion();
        st.hasWritten = true;
    }
}

// A kinematic body has the velocity of its move over the step. For a dynamic one the velocity from
// before the step is used, as the impact has already changed the present one. No body means
// standing still.
Vector3 PhysicsWorld::VelocityOf(const Collider& c) const {
    Rigidbody* home = c.state_->home;
    if (!home) return Vector3(0);
    return home->isKinematic() ? FromBt(home->state_->body->getLinearVelocity())
                               : home->state_->preStepVelocity;
}

void PhysicsWorld::MarkQuiet() {
    auto mark = [](PhysicsProxy& proxy, bool asleep) {
        // proxy.asleep still holds the last step's answer here, so this line must come before it
        // is overwritten.
        proxy.quiet = asleep && proxy.asleep;
        proxy.asleep = asleep;
    };
    for (Rigidbody* rb : bodies_) {
        BodyState& st = *rb->state_;
        mark(st.proxy, st.inWorld && !st.body->isActive());
    }
    for (Collider* c : colliders_) {
        ColliderState& cs = *c->state_;
        if (cs.object) mark(cs.proxy, cs.objectInWorld && !cs.object->isActive());
    }
}

bool PhysicsWorld::Quiet(const Touch& touch) const {
    auto quiet = [](const Collider* c) {
        if (!c) return false;
        const ColliderState& cs = *c->state_;
        // A collider that is gone or has left the world is not quiet, so its touch is not carried
        // over.
        if (!cs.registered) return false;
        if (cs.inCompound) return cs.home && cs.home->state_->proxy.quiet;
        return cs.proxy.quiet;
    };
    return quiet(touch.a.get()) && quiet(touch.b.get());
}

// Works out this step's touches and compares them with the last step's to queue enter, stay and
// exit events. Contacts are read into found_, sorted by pair, merged with the quiet touches into
// next_, and then touching_ and next_ are walked side by side. That walk needs both in pair order.
void PhysicsWorld::CollectContacts() {
    // Bodies and static shapes asleep now and at the last step: Bullet neither tested nor solved
    // their pairs in between, so their touches are as they were.
    MarkQuiet();
    auto quiet = [](const btCollisionObject* o) {
        auto* proxy = ProxyOf(o);
        return proxy && proxy->quiet;
    };
    // This step's touches in the order Bullet reports them, in slots kept from step to step so
    // that bodies at rest cost no allocations.
    size_t found = 0;
    size_t current = 0;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (quiet(m->getBody0()) && quiet(m->getBody1())) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The lower serial is a, so a pair has one key whichever way round Bullet reports it.
            const bool zeroIsA = c0->state_->serial < c1->state_->serial;
            Collider* a = zeroIsA ? c0 : c1;
            Collider* b = zeroIsA ? c1 : c0;
            const PairKey key{a->state_->serial, b->state_->serial};
            // Points of one pair come in a row within a manifold, so comparing with the slot in
            // use is enough. A pair that returns in another manifold gets a second slot, merged
            // further down.
            if (found == 0 || found_[current].first != key) {
                if (found == found_.size()) found_.emplace_back();
                current = found++;
                found_[current].first = key;
                Touch& touch = found_[current].second;
                touch.a = a;
                touch.b = b;
                touch.trigger = a->isTrigger() || b->isTrigger();
                touch.contacts.clear();
                touch.impulse = Vector3(0, 0, 0);
                touch.relativeVelocity = VelocityOf(*b) - VelocityOf(*a);
            }
            Touch& touch = found_[current].second;
            // A trigger's touch is just the fact of it; no points or impulses are gathered.
            if (touch.trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 normal = FromBt(pt.m_normalWorldOnB) * (zeroIsA ? 1.0f : -1.0f);
            ContactPoint cp;
            // The point lies on b, which is Bullet's body 1 when a is body 0.
            cp.point = FromBt(zeroIsA ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            touch.contacts.push_back(cp);
            // The normal points from b towards a, so the sum is what a received; Send turns it
            // round for b.
            touch.impulse += normal * pt.getAppliedImpulse();
        }
    }
    // In pair order; a pair met again later (another manifold) adds its points to the first.
    order_.resize(found);
    for (size_t i = 0; i < found; ++i) order_[i] = static_cast<uint32_t>(i);
    // Indices are sorted in place of the touches, so no contact lists are moved. Equal pairs stay
    // in the order they were found.
    std::sort(order_.begin(), order_.end(), [this](uint32_t x, uint32_t y) {
        return found_[x].first != found_[y].first ? found_[x].first < found_[y].first : x < y;
    });
    // The quiet pairs' touches go in among them in pair order; they move over once compared.
    quiet_.clear();
    // touching_ is in pair order, so quiet_ is as well.
    for (uint32_t i = 0; i < touching_.size(); ++i)
        if (Quiet(touching_[i].second)) quiet_.push_back(i);
    carried_.clear();
    size_t unique = 0;
    size_t q = 0;
    // Hands out the next slot of next_ and lets the list grow only when it is used up. The
    // reference holds until the next call, which may move the slots. A slot still has old
    // contents, which the caller replaces.
    auto take = [this, &unique](const PairKey& key) -> Touch& {
        if (unique == next_.size()) next_.emplace_back();
        next_[unique].first = key;
        return next_[unique++].second;
    };
    // Goes one round past the last found touch, so that quiet pairs after it get their slots too.
    for (size_t i = 0; i <= found; ++i) {
        while (q < quiet_.size() && (i == found || touching_[quiet_[q]].first < found_[order_[i]].first)) {
            const uint32_t from = quiet_[q++];
            // Notes the new slot with the old one, so that the swap at the end finds both.
            carried_.emplace_back(static_cast<uint32_t>(unique), from);
            take(touching_[from].first).trigger = touching_[from].second.trigger;
        }
        if (i == found) break;
        auto& [key, touch] = found_[order_[i]];
        if (unique > 0 && next_[unique - 1].first == key) {
            Touch& first = next_[unique - 1].second;
            if (!first.trigger) {
                first.contacts.insert(first.contacts.end(), touch.contacts.begin(), touch.contacts.end());
                first.impulse += touch.impulse;
            }
            continue;
        }
        // Swapping gives the old slot's contact list to found_, where its memory is used again
        // next step.
        std::swap(take(key), touch);
    }
    next_.resize(unique);
    isCarried_.assign(unique, 0);
    for (auto [to, from] : carried_) isCarried_[to] = 1;

    auto push = [this](EventKind kind, const Touch& t) { events_.push_back({kind, t}); };
    auto prev = touching_.begin();
    auto next = next_.begin();
    // A pair only in the old list has ended, one only in the new list has begun, and one in both
    // goes on. Old 1-2 and 3-4 with new 1-2 and 2-5 give an enter for 2-5, an exit for 3-4 and,
    // for a trigger, a stay for 1-2.
    while (prev != touching_.end() || next != next_.end()) {
        if (next == next_.end() || (prev != touching_.end() && prev->first < next->first)) {
            push(prev->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, prev->second);
            ++prev;
        } else if (prev == touching_.end() || next->first < prev->first) {
            push(next->second.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, next->second);
            ++next;
        } else {
            // A collider became a trigger or stopped being one: the touch ends as one kind and
            // begins as the other.
            if (prev->second.trigger != next->second.trigger) {
                push(prev->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, prev->second);
                push(next->second.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                     next->second);
            } else if (next->second.trigger) {
                // A carried slot holds no more than its key and trigger flag so far, so the event
                // copies the old touch.
                push(EventKind::TriggerStay, isCarried_[next - next_.begin()] ? prev->second : next->second);
            }
            ++prev;
            ++next;
        }
    }
    // The points of a touch that has ended are from the last step and no longer hold.
    for (auto& e : events_)
        if (e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit) e.touch.contacts.clear();
    for (auto [to, from] : carried_) {
        Touch& touch = next_[to].second;
        std::swap(touch, touching_[from].second);
        // Quiet found both colliders present and registered, so the references can be followed.
        // The velocity is worked out anew, because bodies at rest may have had some when the touch
        // began.
        touch.relativeVelocity = VelocityOf(*touch.b.get()) - VelocityOf(*touch.a.get());
    }
    // The old touches become next step's slots.
    std::swap(touching_, next_);
}

void PhysicsWorld::DropTouches(uint64_t serial) {
    // Erasing keeps the order of the rest, which the walk in CollectContacts relies on.
    std::erase_if(touching_, [serial](const std::pair<PairKey, Touch>& t) {
        return t.first.first == serial || t.first.second == serial;
    });
}

// One whole step. The order matters: poses and forces go in before Bullet runs, and touches are
// read after all poses are final. stepping_ marks the time in between and turns away a step within
// a step.
void PhysicsWorld::Step(float dt) {
    if (stepping_) return;
    if (!(dt > 0) || !std::isfinite(dt)) return;
    stepping_ = true;
    // No layer has to be exact, so a kinematic body is placed only when it is near something
    // watched or is jointed to a body under forces.
    SyncTransforms(0);
    // Comes after the sync, which finds the static objects that moved, and before Bullet replaces
    // the old contacts.
    WakeBodiesOnMovedStatics();
    ApplyPending(dt);
    // With 0 substeps Bullet takes one step of exactly dt, without dividing the time by a clock of
    // its own.
    world_->stepSimulation(dt, 0, dt);
    // Bullet updates bounds before it integrates; queries after the step need the new ones.
    static_cast<DynamicsWorld&>(*world_).UpdateMovedBounds();
    WriteBack();
    // Before the touches are collected, so that a kinematic body put to sleep now counts as asleep
    // in MarkQuiet.
    SettleKinematics();
    CollectContacts();
    // After the touches are collected: static objects woken for this step must not look asleep to
    // MarkQuiet, or what they met could be skipped.
    SettleStatics();
    stepping_ = false;
}

// A kinematic body left where it was for a step sleeps: Bullet then skips its bounds, its
// velocity and its pairs with sleeping bodies, and a body resting against it may fall asleep.
// Moving it wakes it, and it wakes what it touches.
void PhysicsWorld::SettleKinematics() {
    for (Rigidbody* rb : bodies_) {
        BodyState& st = *rb->state_;
        if (!rb->isKinematic() || !st.inWorld) continue;
        btRigidBody& body = *st.body;
        // The flag is used up here, so a body placed by hand stays awake for this step and may
        // sleep after the next.
        if (st.kinematicMoved || !body.getLinearVelocity().isZero() || !body.getAngularVelocity().isZero()) {
            st.kinematicMoved = false;
            continue;
        }
        body.setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Send(Collider& self, Collider& other, EventKind kind, const Touch& touch, bool selfIsA) {
    std::vector<GameObject*> receivers{self.gameObject()};
    Rigidbody* home = self.state_->home;
    // Both the collider's own object and its body's object are told, but an object that is both is
    // told once.
    if (home && home->gameObject() != self.gameObject()) receivers.push_back(home->gameObject());
    // The behaviours are gathered as Refs before any is called, since a callback may add or
    // destroy components and upset a walk over the lists.
    std::vector<Ref<Behaviour>> targets;
    for (GameObject* go : receivers)
        for (auto& comp : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) targets.emplace_back(b);

    Collision collision;
    const bool isCollision = kind == EventKind::CollisionEnter || kind == EventKind::CollisionExit;
    if (isCollision) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        // The touch is stored from a's side. For b the velocity, impulse and normals change sign
        // and the two colliders trade places.
        collision.relativeVelocity = selfIsA ? touch.relativeVelocity : -touch.relativeVelocity;
        collision.impulse = selfIsA ? touch.impulse : -touch.impulse;
        collision.contacts = touch.contacts;
        if (!selfIsA)
            for (auto& cp : collision.contacts) {
                std::swap(cp.thisCollider, cp.otherCollider);
                cp.normal = -cp.normal;
            }
    }
    const Ref<Collider> otherRef(&other);
    for (auto& ref : targets) {
        Behaviour* b = ref.get();
        Collider* o = otherRef.get();
        // An earlier callback may have destroyed this behaviour, which is then skipped, or the
        // other collider, after which there is nothing left to report.
        if (!b) continue;
        if (!o) break;
        Guard(b->TypeName(), [&] {
            switch (kind) {
                case EventKind::TriggerEnter:
                    b->OnTriggerEnter(o);
                    break;
                case EventKind::TriggerStay:
                    b->OnTriggerStay(o);
                    break;
                case EventKind::TriggerExit:
                    b->OnTriggerExit(o);
                    break;
                case EventKind::CollisionEnter:
                    b->OnCollisionEnter(collision);
                    break;
                case EventKind::CollisionExit:
                    b->OnCollisionExit(collision);
                    break;
            }
        });
    }
}

void PhysicsWorld::Deliver() {
    // A call from inside a callback returns at once; the outer loop goes on with its events.
    if (delivering_) return;
    delivering_ = true;
    // The queue is taken out first, so anything queued during a callback waits for the next
    // Deliver and does not disturb this loop.
    auto events = std::move(events_);
    // A vector that was moved from has no promised contents.
    events_.clear();
    for (auto& e : events) {
        Collider* a = e.touch.a.get();
        Collider* b = e.touch.b.get();
        if (!a || !b) continue;
        Send(*a, *b, e.kind, e.touch, true);
        // Looked up again, as the callbacks just run may have destroyed either collider.
        a = e.touch.a.get();
        b = e.touch.b.get();
        if (!a || !b) continue;
        Send(*b, *a, e.kind, e.touch, false);
    }
    delivering_ = false;
}

// --- queries ------------------------------------------------------------------------------

bool PhysicsWorld::QueryAccepts(const Collider& c, int mask, QueryTriggerInteraction query) const {
    const int layer = c.gameObject()->layer();
    // A layer counts when its bit is set in the mask: a mask of ~(1 << 2) leaves out layer 2.
    // Layers outside 0 to 31 are not accepted.
    if (layer < 0 || layer >= 32 || !((static_cast<uint32_t>(mask) >> layer) & 1u)) return false;
    if (!c.isTrigger()) return true;
    return query == QueryTriggerInteraction::Collide ||
           (query == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

// Turns Bullet objects into colliders. A body brings in all its solids even when just one is near;
// later tests drop the rest.
void PhysicsWorld::Expand(const std::vector<const btCollisionObject*>& objects,
                          std::vector<Collider*>& out) const {
    for (const btCollisionObject* o : objects) {
        auto* p = ProxyOf(o);
        if (!p) continue;
        if (p->collider)
            out.push_back(p->collider);
        else if (p->body)
            for (Collider* c : p->body->state_->solids) out.push_back(c);
    }
    // Bullet's tree gives objects in no useful order; sorting by serial makes results follow the
    // order of joining.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->state_->serial < b->state_->serial; });
}

std::vector<Collider*> PhysicsWorld::Candidates(const btVector3& from, const btVector3& to,
                                                const btVector3& expand) {
    CandidateRay cb;
    btVector3 dir = to - from;
    const btScalar len = dir.length();
    if (len > 0) dir /= len;
    for (int i = 0; i < 3; ++i) {
        // Bullet's ray test works with one over the direction. Where a component is zero, a very
        // large number stands in for the division.
        cb.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    // dir has unit length, so this limit is the ray's length.
    cb.m_lambda_max = len;
    // The bounds are grown by expand, so a swept sphere also finds objects that its middle line
    // passes beside.
    broadphase_->rayTest(from, to, cb, -expand, expand);
    std::vector<Collider*> out;
    Expand(cb.objects, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::Candidates(const btVector3& aabbMin, const btVector3& aabbMax) {
    CandidateBox cb;
    broadphase_->aabbTest(aabbMin, aabbMax, cb);
    std::vector<Collider*> out;
    Expand(cb.objects, out);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int mask, QueryTriggerInteraction query,
                                              bool all) {
    std::vector<RaycastHit> hits;
    // !(maxDistance > 0) refuses NaN as well as zero and negative distances. A direction shorter
    // than 0.001 is too short to normalize.
    if (!Finite(origin) || !Finite(direction) || glm::dot(direction, direction) < kEpsilon ||
        !(maxDistance > 0))
        return hits;
    SyncTransforms(static_cast<uint32_t>(mask));
    const Vector3 d = glm::normalize(direction);
    // Besides limiting the search, this keeps the end point finite: infinity times a zero
    // component of d would give NaN.
    const float reach = std::min(maxDistance, 100000.0f);
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    for (Collider* c : Candidates(ToBt(origin), ToBt(origin + d * reach), btVector3(0, 0, 0))) {
        if (!QueryAccepts(*c, mask, query)) continue;
        // The pose comes from the object's transform; Bullet's bounds served only to name the
        // candidates.
        const Vector3 center = c->worldCenter();
        const Quaternion rot = c->worldRotation();
        const Quaternion inv = glm::inverse(rot);
        float t;
        Vector3 n;
        // The ray is turned into the collider's frame, where the exact tests work. Turning keeps
        // lengths, so t is a world distance and can be compared with reach.
        if (!RayShape(c->state_->built, inv * (origin - center), inv * d, 0.0f, t, n) || t > reach) continue;
        RaycastHit hit;
        hit.distance = t;
        hit.point = origin + d * t;
        hit.normal = glm::normalize(rot * n);
        hit.collider = c;
        found.emplace_back(c->state_->serial, hit);
    }
    // Stable, and the candidates come by serial, so hits at the same distance keep the order of
    // joining.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.second.distance < b.second.distance; });
    for (auto& f : found) {
        hits.push_back(f.second);
        if (!all) break;
    }
    return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int mask, QueryTriggerInteraction query) {
    if (!Finite(origin) || !Finite(direction) || glm::dot(direction, direction) < kEpsilon ||
        !(maxDistance > 0) || !(radius >= 0) || !std::isfinite(radius))
        return false;
    // Places kinematic bodies on the layers in the mask; others may stay where Bullet has them.
    SyncTransforms(static_cast<uint32_t>(mask));
    const Vector3 d = glm::normalize(direction);
    const float reach = std::min(maxDistance, 100000.0f);
    bool any = false;
    for (Collider* c :
         Candidates(ToBt(origin), ToBt(origin + d * reach), btVector3(radius, radius, radius))) {
        if (!QueryAccepts(*c, mask, query)) continue;
        const Vector3 center = c->worldCenter();
        const Quaternion rot = c->worldRotation();
        const Quaternion inv = glm::inverse(rot);
        float t;
        Vector3 n;
        if (!RayShape(c->state_->built, inv * (origin - center), inv * d, radius, t, n) || t > reach)
            continue;
        // Only a nearer hit replaces the one held, so at equal distance the collider that joined
        // first wins. any guards hit, which is not read before the first find and stays untouched
        // on a miss.
        if (any && t >= hit.distance) continue;
        any = true;
        hit.distance = t;
        hit.normal = glm::normalize(rot * n);
        // origin + d·t is the sphere's centre at the touch. The point lies one radius back along
        // the normal: a centre 0.5 above a floor with radius 0.5 touches it at height 0.
        hit.point = origin + d * t - hit.normal * radius;
        hit.collider = c;
    }
    return any;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int mask,
                                                   QueryTriggerInteraction query) {
    std::vector<Collider*> out;
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return out;
    SyncTransforms(static_cast<uint32_t>(mask));
    const btVector3 r(radius, radius, radius);
    // The search box has corners the sphere does not fill, so each candidate is then checked by
    // distance.
    for (Collider* c : Candidates(ToBt(center) - r, ToBt(center) + r)) {
        if (!QueryAccepts(*c, mask, query)) continue;
        const Vector3 p = c->ClosestPoint(center);
        // Equality counts, so a collider that just touches the sphere is included.
        if (glm::dot(p - center, p - center) <= radius * radius) out.push_back(c);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, int mask,
                                                QueryTriggerInteraction query) {
    std::vector<Collider*> out;
    if (!Finite(center) || !Finite(halfExtents)) return out;
    SyncTransforms(static_cast<uint32_t>(mask));
    // Negative half extents are turned positive and zero ones raised slightly, so that a flat box
    // still has a volume to test.
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
    // A passing object that is not added to the world. It has no proxy, so ColliderOf would find
    // nothing for it.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBt(glm::normalize(orientation)), ToBt(center)));
    // Collects the colliders whose contact points with the probe show a real overlap.
    struct Results : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<Collider*> found;
        // Layers and triggers are sorted out by QueryAccepts afterwards, so no object is turned
        // away here.
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet also reports points that are merely near; a distance above zero is a gap.
            if (cp.getDistance() > 0) return 0;
            // The probe may come first or second, so the other object and its child index are
            // picked to match.
            const bool probeFirst = w0->getCollisionObject() == probe;
            Collider* c = PhysicsWorld::ColliderOf(
                probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? i1 : i0);
            // One collider can give several contact points but is listed once.
            if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return 0;
        }
    } results;
    results.probe = &probe;
    world_->contactTest(&probe, results);
    for (Collider* c : results.found)
        if (QueryAccepts(*c, mask, query)) out.push_back(c);
    // Contacts come in Bullet's order; sorting by serial gives the order of joining, as in
    // OverlapSphere.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->state_->serial < b->state_->serial; });
    return out;
}

}  // namespace engine::detail
