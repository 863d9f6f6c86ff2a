/*
 * Checks the world pose that transforms keep cached against one worked out afresh from the local
 * values. FromLocals multiplies the locals up to the root, ExpectPoseOfLocals compares the result
 * with what the transform reports, and the tests call it after moves, changes of parent, copying
 * and destruction. The reads matter as much as the moves: a pose read once is cached, and the next
 * move at or above it must make it stale. Pose versions, a scale of zero and lookup by path are
 * covered as well.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The world matrix straight from the locals up the chain, with no cache in between.
Matrix4x4 FromLocals(const Transform* t) {
    // Starts as the identity. Each parent is multiplied in on the left, so a point passes through
    // the transform's own locals first and through the root's last.
    Matrix4x4 m(1.0f);
    for (; t; t = t->parent()) m = engine::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}

// The tolerance leaves room for float error gathered over a chain of several transforms.
void ExpectNear(const Vector3& got, const Vector3& want, const std::string& where) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << where;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << where;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << where;
}

// Position, a transformed point and the world rotation (through forward and up) all agree with
// the chain of locals.
void ExpectPoseOfLocals(const Transform* t, const std::string& where) {
    const Matrix4x4 m = FromLocals(t);
    // Column 3 of the matrix holds the translation.
    ExpectNear(t->position(), Vector3(m[3]), where + " position");
    ExpectNear(t->TransformPoint({1, 2, 3}), engine::MultiplyPoint3x4(m, {1, 2, 3}), where + " point");
    // The rotation is composed from the local rotations alone and not taken out of the matrix,
    // whose axes can be sheared once a scaled parent has a turned child. The first argument is w,
    // so this starts as the identity.
    Quaternion q(1, 0, 0, 0);
    for (const Transform* p = t; p; p = p->parent()) q = p->localRotation() * q;
    ExpectNear(t->forward(), q * Vector3(0, 0, 1), where + " forward");
    ExpectNear(t->up(), q * Vector3(0, 1, 0), where + " up");
}

class TransformTest : public AppFixture {};

TEST_F(TransformTest, CachedWorldPoseFollowsEveryMoveOfTheObjectOrAnAncestor) {
    // Four deep, in random order: each step moves one transform (locally or in the world) and
    // reads another, so reads land between a parent's move and its children's refresh.
    std::vector<Transform*> chain;
    // The first has no parent and each later one hangs under the one before, so a move of chain[0]
    // must reach all four.
    for (int i = 0; i < 4; ++i)
        chain.push_back(MakeObject("t" + std::to_string(i), i ? chain.back() : nullptr)->transform());
    // The fixed seed makes a failing step come up again on the next run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::uniform_int_distribution<int> pick(0, 3), op(0, 5);
    auto v = [&] { return Vector3(value(rng), value(rng), value(rng)); };
    for (int step = 0; step < 400; ++step) {
        Transform* t = chain[pick(rng)];
        switch (op(rng)) {
            case 0:
                t->SetLocalPosition(v());
                break;
            case 1:
                t->SetLocalRotation(engine::Euler(v() * 90.0f));
                break;
            case 2:
                // Gives 0.5 to 2.5 on each axis. No scale comes near zero, so the world positions
                // set in other steps can still be turned into local ones.
                t->SetLocalScale(Vector3(1.5f) + v() * 0.5f);
                break;
            case 3:
                t->SetPosition(v());
                break;
            case 4:
                t->SetRotation(engine::Euler(v() * 90.0f));
                break;
            case 5:
                t->Rotate(v() * 30.0f);
                break;
        }
        // Picked anew, so the transform read is often not the one moved, and poses left unread
        // stay stale into later steps.
        ExpectPoseOfLocals(chain[pick(rng)], "step " + std::to_string(step));
        // Ends at the first wrong step, as one stale pose could fail many of the steps after it.
        if (HasFailure()) return;
    }
}

TEST_F(TransformTest, WorldPoseFollowsReparentingAndOutlivesTheOldParent) {
    auto* a = MakeObject("a");
    a->transform()->SetPosition({5, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    auto* b = MakeObject("b");
    b->transform()->SetPosition({0, 3, 0});
    b->transform()->SetEulerAngles({0, 90, 0});
    auto* child = MakeObject("child", a->transform());
    auto* grandchild = MakeObject("grandchild", child->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    grandchild->transform()->SetLocalPosition({0, 0, 1});
    ExpectPoseOfLocals(grandchild->transform(), "under a");  // cached under a

    // With false the local values stay and the world pose changes: (1, 0, 0) turned 90 degrees
    // about y is (0, 0, -1), and b's position adds (0, 3, 0), which gives (0, 3, -1).
    child->transform()->SetParent(b->transform(), false);
    ExpectPoseOfLocals(grandchild->transform(), "moved under b");
    ExpectNear(child->transform()->position(), {0, 3, -1}, "b turned to +x");

    // The old parent goes; what moved out keeps following its new one.
    engine::DestroyImmediate(a);
    // The child now stands at (0, 0, -1), the place it has to keep when it leaves b below.
    b->transform()->SetPosition({0, 0, 0});
    ExpectPoseOfLocals(grandchild->transform(), "a destroyed, b moved");

    // With true the world pose stays, so the locals have to be rewritten to hold what b
    // contributed until now.
    child->transform()->SetParent(nullptr, true);
    ExpectNear(child->transform()->position(), {0, 0, -1}, "a root again, world kept");
    ExpectPoseOfLocals(grandchild->transform(), "under a root");

    // A copy of a cached tree, made elsewhere, has its own world pose.
    auto* copy = engine::Instantiate(child, b->transform());
    // Moves the copy, which hangs under b, but must leave the original alone, since that is a root
    // by now.
    b->transform()->SetPosition({0, 10, 0});
    ExpectPoseOfLocals(copy->transform()->GetChild(0), "copy under b");
    ExpectPoseOfLocals(grandchild->transform(), "original unchanged");
}

// A version read with the pose stays the same through reads and changes with any move above or
// at the transform, also after several moves that nothing read in between.
TEST_F(TransformTest, APoseVersionChangesWithEveryMoveAboveOrAtTheTransformAndOnlyThen) {
    auto* root = MakeObject("root");
    auto* middle = MakeObject("middle", root->transform());
    auto* leaf = MakeObject("leaf", middle->transform())->transform();
    auto* other = MakeObject("other");
    // The cases run in order on one tree, each from the state the last one left. The change of
    // parent stands at the end because afterwards a move of "other" would be a move above the
    // leaf.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
    } cases[] = {
        {"reads",
         [&] {
             (void)leaf->position();
             (void)middle->transform()->rotation();
         },
         false},
        {"a sibling tree moves",
         [&] {
             other->transform()->SetPosition({1, 0, 0});
         },
         false},
        {"the leaf moves",
         [&] {
             leaf->SetLocalPosition({0, 1, 0});
         },
         true},
        {"the root turns",
         [&] {
             root->transform()->Rotate({0, 10, 0});
         },
         true},
        {"two moves, no read between",
         [&] {
             middle->transform()->SetLocalPosition({2, 0, 0});
             root->transform()->SetPosition({0, 0, 3});
         },
         true},
        {"the middle scales",
         [&] {
             middle->transform()->SetLocalScale({2, 2, 2});
         },
         true},
        {"the middle moves under another parent",
         [&] { middle->transform()->SetParent(other->transform(), false); }, true},
    };
    for (const Case& c : cases) {
        // Taken again for each case, so a change is measured against the state right before the
        // action.
        const uint32_t seen = leaf->ReadPoseVersion();
        c.act();
        EXPECT_EQ(leaf->poseVersion() != seen, c.changes) << c.what;
        EXPECT_NE(leaf->poseVersion(), 0u) << c.what;
    }
}

TEST_F(TransformTest, UnderAParentScaledToNothingWorldPlacementStaysFinite) {
    auto* parent = MakeObject("parent");
    parent->transform()->SetLocalScale({0, 1, 1});
    auto* child = MakeObject("child", parent->transform());
    // Going from world to local means dividing by the parent's scale, which is 0 on x. That axis
    // must give 0 and not infinity or NaN, while y and z are placed as usual.
    child->transform()->SetPosition({4, 5, 6});
    const Vector3 local = child->transform()->localPosition();
    EXPECT_EQ(local.x, 0.0f);  // no axis left to place it on
    EXPECT_FLOAT_EQ(local.y, 5.0f);
    EXPECT_FLOAT_EQ(local.z, 6.0f);
    ExpectNear(child->transform()->InverseTransformVector({1, 1, 1}), {0, 1, 1}, "vector");
    // Scaled back up, the cached inverse is worked out again.
    parent->transform()->SetLocalScale({2, 1, 1});
    // With the new scale x comes out as 4 / 2 = 2; an inverse kept from the zero scale would leave
    // it at 0.
    child->transform()->SetPosition({4, 5, 6});
    ExpectNear(child->transform()->localPosition(), {2, 5, 6}, "rescaled");
}

TEST_F(TransformTest, FindFollowsChildNamesAndPassesOverEmptyParts) {
    auto* root = MakeObject("root");
    auto* body = MakeObject("Body", root->transform());
    auto* head = MakeObject("Head", body->transform());
    // Its name is the beginning of "Head": a part of the path has to match a whole name, which is
    // also why "Body/He" finds nothing.
    MakeObject("Hea", body->transform());
    // Empty parts are skipped, so "" and "//" give the starting transform itself. Each part looks
    // among direct children only, hence "Head" is not found from the root. A trailing space counts
    // as part of the name.
    const struct {
        const char* path;
        Transform* found;
    } cases[] = {
        {"", root->transform()},          {"Body", body->transform()},
        {"Body/Head", head->transform()}, {"/Body//Head/", head->transform()},
        {"//", root->transform()},        {"Head", nullptr},
        {"Body/Head/Eye", nullptr},       {"Body/He", nullptr},
        {"Body/Head ", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(root->transform()->Find(c.path), c.found) << '"' << c.path << '"';
}

}  // namespace
