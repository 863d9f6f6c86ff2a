/*
 * Checks Ragdoll on small hand-built bodies: the handover between animator and physics, the
 * collisions and sleep of limp bodies, and the dressing, flash, dissolve, mass and bone items of a
 * fighter. The fixture builds one complete fighter and keeps its body inactive until bones and
 * renderers are listed, because the ragdoll takes its bounds and finds its enemy as it wakes.
 * Physics tests mostly build simpler frames of one to three parts beside it. SetActiveRagdoll
 * hands a body over, and Step then runs the simulation: at 0.1 s a step for timed effects, and at
 * 0.02 s where bodies fall or collide.
 */
#include "game/combat/ragdoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/enemy.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Orvik::Data::EnemiesData;
using Part = EnemiesData::SkinPart;

// Compares axis by axis, so a failure tells which one is off.
void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// A fighter: "Enemy" holds the body "Body" (ragdoll and animator) with the bones Pelvis, Spine2,
// Head and RightHand, each with a rigid body; the body's mesh (whose material has the flash,
// stencil and dissolve), an "Item"-tagged hat and a plain weapon mesh (whose materials have none).
class RagdollTest : public GameFixture {
protected:
    RagdollTest() {
        // At 0.1 s a step, a flash or dissolve of 0.3 s lasts three steps, which makes its midway
        // values easy to catch.
        app->SetFrameTime(0.1);
        fighter = MakeObject("Enemy");
        enemy = fighter->AddComponent<Orvik::RuntimeFlow::Enemy>();
        body = MakeObject("Body", fighter->transform());
        body->SetActive(false);  // built whole before it wakes
        // Positions are local to the parent: the pelvis stands at height 1, the spine at 1.3 and
        // the head at 1.7. Tests compare against these rest values.
        pelvis = MakeBone("Pelvis", body->transform(), {0, 1, 0});
        spine = MakeBone("Spine2", pelvis, {0, 0.3f, 0});
        head = MakeBone("Head", spine, {0, 0.4f, 0});
        hand = MakeBone("RightHand", spine, {0.4f, 0.2f, 0});

        // Two kinds of material are needed: `shaded` has the three properties the ragdoll writes
        // and `plain` has none, so a test can tell a written renderer from a skipped one.
        shaded = std::make_unique<engine::Material>();
        shaded->SetColor("_DColor", engine::Color(0, 0, 0, 0));
        shaded->SetFloat("_Stencil", 0);
        shaded->SetFloat("_DissolveValue", 0);
        plain = std::make_unique<engine::Material>();
        skin = MakeObject("BodyMesh", body->transform())->AddComponent<engine::SkinnedMeshRenderer>();
        skin->SetSharedMaterial(shaded.get());
        // DressSkin applies a container's offset and scale to the root bone, so in this fixture
        // they show up on the pelvis.
        skin->SetRootBone(pelvis);
        GameObject* hatObject = MakeObject("HatMesh", body->transform());
        hatObject->SetTag("Item");
        hat = hatObject->AddComponent<engine::SkinnedMeshRenderer>();
        hat->SetSharedMaterial(plain.get());
        weapon = MakeObject("Bat", hand)->AddComponent<engine::MeshRenderer>();
        // The weapon starts from the same material as the skin. A write that went to the shared
        // object would show in `shaded` itself, which the layer test checks.
        weapon->SetSharedMaterial(shaded.get());

        controller = std::make_unique<engine::AnimatorController>();
        engine::AnimatorControllerLayer layer;
        // One state with nothing but a name is enough: the animator still writes the bones' rest
        // pose when it steps.
        layer.states.push_back({});
        layer.states.back().name = "Idle";
        controller->layers.push_back(layer);
        animator = body->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller.get());

        ragdoll = body->AddComponent<Ragdoll>();
        ragdoll->_animator = animator;
        // Each bone goes into two lists: `_bones` for the lookup by key and `_rigidbodys` for the
        // bodies that are switched between animation and physics. The Pelvis comes first, which
        // the mass test uses when it erases the first bone.
        for (auto [type, t] : {std::pair{BoneType::Pelvis, pelvis},
                               {BoneType::Body, spine},
                               {BoneType::Head, head},
                               {BoneType::RightHand, hand}}) {
            Ragdoll::Bone bone;
            bone._key = type;
            bone._transform = t;
            bone._rigidbody = t->gameObject()->GetComponent<engine::Rigidbody>();
            ragdoll->_bones.push_back(bone);
            ragdoll->_rigidbodys.emplace_back(bone._rigidbody);
        }
        ragdoll->skinMeshDatas = {{Part::Body, skin}, {Part::Hat, hat}};
        ragdoll->bodyMeshRenderer = skin;
        // Set before the body wakes, because the ragdoll copies the renderer's bounds at that
        // moment.
        skin->localBounds = engine::Bounds({0, 0.5f, 0}, {0.8f, 2, 0.5f});
        body->SetActive(true);
    }

    // The bone gets a rigid body but no collider, so physics can move it while it touches nothing.
    engine::Transform* MakeBone(const std::string& name, engine::Transform* parent, Vector3 position) {
        GameObject* go = MakeObject(name, parent);
        go->transform()->SetLocalPosition(position);
        go->AddComponent<engine::Rigidbody>();
        return go->transform();
    }
    // The material is named after the mesh with "_material" added, which is what the dressing test
    // expects to find on the renderer. The bone list may be left empty by tests that do not look
    // at binding.
    static EnemiesData::SkinContainer Container(Part part, const std::string& mesh,
                                                std::vector<std::string> bones = {}) {
        EnemiesData::SkinContainer c;
        c.part = part;
        c.mesh = mesh;
        c.material = mesh + "_material";
        c.bones = std::move(bones);
        return c;
    }
    // The strength of the flash is the alpha of `_DColor`, 0 at rest.
    float Flash() { return skin->material()->GetColor("_DColor").a; }

    GameObject* fighter = nullptr;
    Orvik::RuntimeFlow::Enemy* enemy = nullptr;
    GameObject* body = nullptr;
    engine::Transform *pelvis = nullptr, *spine = nullptr, *head = nullptr, *hand = nullptr;
    // The renderers are given bare pointers, so the fixture owns both materials for the whole
    // test.
    std::unique_ptr<engine::Material> shaded, plain;
    engine::SkinnedMeshRenderer* skin = nullptr;
    engine::SkinnedMeshRenderer* hat = nullptr;
    engine::MeshRenderer* weapon = nullptr;
    std::unique_ptr<engine::AnimatorController> controller;
    engine::Animator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;
};

TEST_F(RagdollTest, GoingLimpHandsTheBodyToPhysicsAndOneAnimatorStepAfterwardsRestoresItsPose) {
    // The fixture never sets this state: waking alone turns the animator on and makes the bodies
    // kinematic.
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(pelvis->GetComponent<engine::Rigidbody>()->isKinematic());
    ragdoll->SetActiveRagdoll(true);
    EXPECT_TRUE(ragdoll->ActiveRagdoll());
    EXPECT_FALSE(animator->enabled());
    for (auto& rb : ragdoll->_rigidbodys) EXPECT_FALSE(rb->isKinematic());
    pelvis->SetLocalPosition({2, 0.2f, 1});  // where physics dropped it
    head->SetLocalRotation(engine::Euler(80, 0, 0));
    Step();
    // The pelvis was put about 2.4 from its rest position. An animator still at work would have
    // brought it back to 0 within this step, so any distance above 1 shows it is off.
    EXPECT_GT(engine::Distance(pelvis->localPosition(), {0, 1, 0}), 1.0f);  // the animator keeps off

    ragdoll->SetActiveRagdoll(false);  // a revived hero, an enemy getting up
    EXPECT_TRUE(animator->enabled());
    for (auto& rb : ragdoll->_rigidbodys) EXPECT_TRUE(rb->isKinematic());
    // No pose is written back by hand; one animator step has to undo both the moved pelvis and the
    // turned head.
    Step();
    ExpectNear(pelvis->localPosition(), {0, 1, 0});
    ExpectNear(head->localPosition(), {0, 0.4f, 0});
    EXPECT_NEAR(engine::Angle(head->localRotation(), engine::QuaternionIdentity), 0.0f, 0.01f);
}

TEST_F(RagdollTest, AnEnemysBodyKnowsItsEnemyAndTakesItsBoundsWhenItWakes) {
    // The fixture never assigns the enemy: the ragdoll finds it on the object above the body.
    EXPECT_EQ(ragdoll->enemy.get(), enemy);
    const engine::Bounds taken = skin->bounds();
    EXPECT_EQ(ragdoll->bodyBounds.center, taken.center);
    EXPECT_EQ(ragdoll->bodyBounds.extents, taken.extents);
    // Guards against both sides being equal just because they are empty boxes.
    EXPECT_GT(ragdoll->bodyBounds.extents.x, 0.0f);
}

TEST_F(RagdollTest, ABodyDrawnOnItsBonesTakesTheUnionOfItsMeshesWithoutWhatItCarries) {
    GameObject* other = MakeObject("Enemy");
    other->AddComponent<Orvik::RuntimeFlow::Enemy>();
    GameObject* frame = MakeObject("Body", other->transform());
    frame->SetActive(false);
    // The cube mesh has sides of 1, so the scale given here is the size of the part.
    auto draw = [&](const std::string& name, engine::Transform* parent, Vector3 position, Vector3 scale) {
        GameObject* part = MakeObject(name, parent);
        part->transform()->SetLocalPosition(position);
        part->transform()->SetLocalScale(scale);
        part->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Mesh::Primitive(engine::PrimitiveType::Cube));
        part->AddComponent<engine::MeshRenderer>();
        return part;
    };
    draw("TorsoMesh", frame->transform(), {0, 1, 0}, {0.6f, 1, 0.3f});
    draw("ArmMesh", frame->transform(), {0.5f, 1, 0}, {0.2f, 0.6f, 0.2f});
    GameObject* joint = MakeObject("WeaponJoint", frame->transform());
    // The tag sits on the joint and not on the mesh below it, so the ragdoll must look at a
    // renderer's parents to leave this weapon out.
    joint->SetTag("Item");
    draw("WeaponMesh", joint->transform(), {3, 1, 0}, {2, 0.1f, 0.1f});
    auto* skinned = MakeObject("SkinWeapon", frame->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->localBounds = engine::Bounds({-3, 1, 0}, {2, 0.1f, 0.1f});
    Ragdoll* drawn = frame->AddComponent<Ragdoll>();
    // The second weapon has no tag and is known as one by its part in this list. No
    // bodyMeshRenderer is set, unlike in the fixture, so the bounds have to come from the meshes.
    drawn->skinMeshDatas = {{Part::Weapon, skinned}};
    frame->SetActive(true);

    // The torso spans x from -0.3 to 0.3 and the arm from 0.4 to 0.6, which gives -0.3 to 0.6; the
    // torso alone sets y and z. Counting the carried weapons would stretch x to 4 on one side and
    // to -4 on the other.
    ExpectNear(drawn->bodyBounds.min(), {-0.3f, 0.5f, -0.15f});
    ExpectNear(drawn->bodyBounds.max(), {0.6f, 1.5f, 0.15f});
}

TEST_F(RagdollTest, ALimpBodysPartsPassThroughEachOtherButLandOnTheStreet) {
    GameObject* street = MakeObject("Street");
    // A box 1 high centred at -0.5 has its top at y = 0, so a part at rest stands at its own
    // radius. The other physics tests use the same ground.
    street->transform()->SetPosition({0, -0.5f, 0});
    street->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    GameObject* frame = MakeObject("Body");
    frame->SetActive(false);
    Ragdoll* limp = frame->AddComponent<Ragdoll>();
    std::vector<engine::Collider*> parts;
    for (float x : {0.0f, 0.3f, 0.6f}) {  // overlapping spheres
        GameObject* part = MakeObject("Part", frame->transform());
        part->transform()->SetPosition({x, 1, 0});
        parts.push_back(part->AddComponent<engine::SphereCollider>());
        limp->_rigidbodys.emplace_back(part->AddComponent<engine::Rigidbody>());
    }
    frame->SetActive(true);

    limp->SetActiveRagdoll(true);
    app->SetFrameTime(0.02);
    // Two seconds, plenty for a drop of half a unit and for any push between the spheres to show
    // in x.
    Step(100);
    for (size_t i = 0; i < parts.size(); ++i) {
        const Vector3 p = parts[i]->transform()->position();
        EXPECT_NEAR(p.y, 0.5f, 0.05f);           // resting on the street
        // The spheres are 1 across and 0.3 apart, so a contact between them would drive them out
        // of these columns at once.
        EXPECT_NEAR(p.x, 0.3f * i, 1e-3f) << i;  // not pushed apart
    }
}

// A limp body touches the street and what lies about, but passes through the fighters' animated
// bones and through other limp bodies; animated again, its parts take back their own layers.
TEST_F(RagdollTest, ALimpBodyPassesThroughFightersAndOtherLimpBodiesButNotThroughAProp) {
    const int fighterLayer = engine::LayerMask::NameToLayer(Ragdoll::FighterLayer);
    const int limpLayer = engine::LayerMask::NameToLayer(Ragdoll::LimpLayer);
    GameObject* street = MakeObject("Street");
    street->transform()->SetPosition({0, -0.5f, 0});
    street->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    // A limp body of two parts (the second moves with the first) above each obstacle.
    auto body = [&](float x, float y, int layer) {
        GameObject* frame = MakeObject("Body");
        frame->SetActive(false);
        Ragdoll* r = frame->AddComponent<Ragdoll>();
        GameObject* part = MakeObject("Part", frame->transform());
        part->SetLayer(layer);
        part->transform()->SetPosition({x, y, 0});
        part->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        r->_rigidbodys.emplace_back(part->AddComponent<engine::Rigidbody>());
        // The hand has a collider but no rigid body and is not in `_rigidbodys`, so the change of
        // layer has to reach down from the listed body to its children.
        GameObject* hand = MakeObject("Hand", part->transform());
        hand->SetLayer(layer);
        hand->transform()->SetLocalPosition({0, 0, 0.3f});
        hand->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        frame->SetActive(true);
        return r;
    };
    Ragdoll* fighter = body(0, 0.25f, fighterLayer);  // animated: kinematic, on the street
    Ragdoll* onFighter = body(0, 1.5f, fighterLayer);
    Ragdoll* lying = body(3, 0.25f, fighterLayer);
    Ragdoll* onLying = body(3, 1.5f, fighterLayer);
    GameObject* crate = MakeObject("Crate");
    crate->transform()->SetPosition({6, 0.25f, 0});
    crate->AddComponent<engine::BoxCollider>()->SetSize({1, 0.5f, 1});
    Ragdoll* onCrate = body(6, 1.5f, fighterLayer);
    lying->SetActiveRagdoll(true);
    for (Ragdoll* r : {onFighter, onLying, onCrate}) r->SetActiveRagdoll(true);
    // Both the listed body and the child that moves with it must change layer; a hand left on the
    // old layer would still catch on fighters.
    EXPECT_EQ(onFighter->_rigidbodys[0]->gameObject()->layer(), limpLayer);
    EXPECT_EQ(onFighter->_rigidbodys[0]->transform()->GetChild(0)->gameObject()->layer(), limpLayer);
    EXPECT_EQ(fighter->_rigidbodys[0]->gameObject()->layer(), fighterLayer);

    app->SetFrameTime(0.02);
    Step(100);
    // A sphere stopped by the one below it would rest at 0.25 + 0.25 + 0.25 = 0.75, far from the
    // 0.25 of a sphere on the street. The crate's top is at 0.5, so 0.5 + 0.25 = 0.75 is right
    // there.
    auto height = [](Ragdoll* r) { return r->_rigidbodys[0]->transform()->position().y; };
    EXPECT_NEAR(height(fighter), 0.25f, 1e-4f);
    EXPECT_NEAR(height(onFighter), 0.25f, 0.05f);  // through the fighter to the street
    EXPECT_NEAR(height(onLying), 0.25f, 0.05f);    // through the other limp body
    EXPECT_NEAR(height(onCrate), 0.75f, 0.05f);    // on the crate

    // The old layer has to be remembered per object while the body is limp, for the child as well
    // as for the listed part.
    onFighter->SetActiveRagdoll(false);
    EXPECT_EQ(onFighter->_rigidbodys[0]->gameObject()->layer(), fighterLayer);
    EXPECT_EQ(onFighter->_rigidbodys[0]->transform()->GetChild(0)->gameObject()->layer(), fighterLayer);
}

// The street's floor is there for limp bodies alone: a loose ball falls through it.
TEST_F(RagdollTest, OnlyALimpBodyLandsOnTheStreetsFloor) {
    GameObject* floor = MakeObject("Floor");
    // The layer is what makes this box a floor for limp bodies alone; the boxes in the other tests
    // keep the default layer and stop loose things too.
    floor->SetLayer(engine::LayerMask::NameToLayer(Ragdoll::StreetLayer));
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    GameObject* frame = MakeObject("Body");
    frame->SetActive(false);
    Ragdoll* limp = frame->AddComponent<Ragdoll>();
    GameObject* part = MakeObject("Part", frame->transform());
    part->transform()->SetPosition({0, 1.5f, 0});
    part->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    limp->_rigidbodys.emplace_back(part->AddComponent<engine::Rigidbody>());
    frame->SetActive(true);
    limp->SetActiveRagdoll(true);
    // Same height, radius and kind of collider as the limp part, so the difference in outcome
    // comes from being limp.
    GameObject* ball = MakeObject("Ball");
    ball->transform()->SetPosition({3, 1.5f, 0});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<engine::Rigidbody>();

    app->SetFrameTime(0.02);
    // 1.2 s is ample: the part needs to drop 1.25, and the ball, with nothing to stop it, is far
    // below -1 by then.
    Step(60);
    EXPECT_NEAR(part->transform()->position().y, 0.25f, 0.05f);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

// A limp body at rest sleeps, though a part still spins in place (which would keep the world's
// own rule from ever sending it to sleep), and never while it falls; a blow wakes it, throws it,
// and it sleeps again where it lands.
TEST_F(RagdollTest, ALimpBodyAtRestSleepsAndABlowWakesAndThrowsIt) {
    GameObject* street = MakeObject("Street");
    street->transform()->SetPosition({0, -0.5f, 0});
    street->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 20});
    GameObject* frame = MakeObject("Body");
    frame->SetActive(false);
    Ragdoll* limp = frame->AddComponent<Ragdoll>();
    std::vector<engine::Rigidbody*> parts;
    for (float x : {0.0f, 0.6f}) {  // a box that slides to a stop, a ball that spins
        GameObject* part = MakeObject("Part", frame->transform());
        part->transform()->SetPosition({x, 3, 0});
        if (x == 0)
            part->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        else
            part->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        parts.push_back(part->AddComponent<engine::Rigidbody>());
        // Without angular drag a spin does not fade by itself, so the ball can still be turning
        // when the body is expected to sleep.
        parts.back()->SetAngularDrag(0);
        limp->_rigidbodys.emplace_back(parts.back());
    }
    // GetBone looks bones up by key in `_bones`, so the box is listed as the Pelvis to take the
    // blow later.
    Ragdoll::Bone bone;
    bone._key = BoneType::Pelvis;
    bone._transform = parts[0]->transform();
    bone._rigidbody = parts[0];
    limp->_bones.push_back(bone);
    frame->SetActive(true);
    limp->SetActiveRagdoll(true);
    app->SetFrameTime(0.02);
    // The body sleeps as a whole: one part still awake is enough to make this false.
    auto asleep = [&] {
        return std::all_of(parts.begin(), parts.end(), [](engine::Rigidbody* b) { return b->IsSleeping(); });
    };

    // The parts have 2.75 to fall, about 0.75 s at normal gravity, so after 0.6 s they are still
    // in the air and must be awake.
    Step(30);  // 0.6 s of falling, slow only at the top
    EXPECT_FALSE(asleep());
    // On the street by then, and still long enough to sleep.
    for (int i = 0; i < 50 && !asleep(); ++i) Step(1);
    // The loop above waits up to one more second and stops early, so the spin below is given to a
    // body that has just fallen asleep.
    ASSERT_TRUE(asleep());
    parts[1]->SetAngularVelocity({0, 3, 0});  // a turn about the vertical meets no friction
    // 0.1 s is too short for the body to be judged at rest again, so the new spin must have woken
    // it. After 40 more steps, 0.8 s, it has to sleep although the ball goes on turning.
    Step(5);
    EXPECT_FALSE(asleep());
    Step(40);
    EXPECT_TRUE(asleep());
    EXPECT_NEAR(parts[0]->transform()->position().y, 0.25f, 0.05f);

    // The force acts as an impulse, so mass times 4 gives the box 4 m/s whatever its mass is.
    limp->GetBone(BoneType::Pelvis)->AddForce({parts[0]->mass() * 4, 0, 0});
    Step(5);
    EXPECT_FALSE(asleep());
    // Five steps at 4 m/s cover at most 0.4 from x = 0; asking for 0.2 leaves room for friction
    // with the street.
    EXPECT_GT(parts[0]->transform()->position().x, 0.2f);
    // Three seconds to slide to a stop and fall asleep again.
    Step(150);
    EXPECT_TRUE(asleep());
}

// A bone without a body of its own (a hand on its forearm) is named like any other: its collider
// moves with the body above it, which takes the bone's impulses.
TEST_F(RagdollTest, ACarriedBonesImpulseThrowsTheBodyThatCarriesIt) {
    GameObject* frame = MakeObject("Body");
    frame->SetActive(false);
    Ragdoll* limp = frame->AddComponent<Ragdoll>();
    GameObject* forearm = MakeObject("LeftForeArm", frame->transform());
    forearm->transform()->SetPosition({0, 2, 0});
    forearm->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    auto* carrier = forearm->AddComponent<engine::Rigidbody>();
    // With gravity off the impulse is the one thing that moves the forearm, so its path can be
    // worked out exactly.
    carrier->SetUseGravity(false);
    GameObject* handObject = MakeObject("LeftHand", forearm->transform());
    handObject->transform()->SetLocalPosition({0, -0.3f, 0});
    auto* palm = handObject->AddComponent<engine::SphereCollider>();
    palm->SetRadius(0.05f);
    // Just the forearm is listed as a body. The LeftHand bone below names the hand's transform
    // together with the forearm's body, and that pairing sends the hand's impulses to the carrier.
    limp->_rigidbodys.emplace_back(carrier);
    Ragdoll::Bone bone;
    bone._key = BoneType::LeftHand;
    bone._transform = handObject->transform();
    bone._rigidbody = carrier;
    limp->_bones.push_back(bone);
    frame->SetActive(true);
    limp->SetActiveRagdoll(true);
    // The hand has no rigid body and is not listed, yet it changes layer along with the forearm
    // that carries it.
    EXPECT_EQ(handObject->layer(), engine::LayerMask::NameToLayer(Ragdoll::LimpLayer));

    limp->GetBone(BoneType::LeftHand)->AddForce({carrier->mass() * 2, 0, 0});  // 2 m/s along x
    app->SetFrameTime(0.02);
    // 25 steps of 0.02 s are 0.5 s, and at 2 m/s that makes the 1.0 expected along x.
    Step(25);
    EXPECT_EQ(palm->attachedRigidbody(), carrier);
    EXPECT_NEAR(forearm->transform()->position().x, 1.0f, 0.05f);
    // The offset is unchanged, so the hand kept its place and the impulse did not turn the
    // forearm.
    ExpectNear(handObject->transform()->position() - forearm->transform()->position(), {0, -0.3f, 0});
}

TEST_F(RagdollTest, DressingBindsBonesByNameTakesMeshAndMaterialAndKeepsTheRootBoneChange) {
    // "Nope" matches no bone. Its slot must stay in the list as null: dropping it would move Head
    // from index 2 to 1, and a mesh refers to its bones by index.
    auto bodyPart = Container(Part::Body, "Enemies/Fighter/Body", {"Pelvis", "Nope", "Head"});
    bodyPart.changeTransform = true;
    bodyPart.offset = {0, 0.5f, 0};
    bodyPart.scale = {2, 1, 1};
    auto second = Container(Part::Body, "Enemies/Other/Body");  // only the first of a part counts
    EnemiesData::SkinData set;
    set.containers = {bodyPart, second};
    // The hat has a mesh but the set has no Hat container, so dressing must leave this renderer
    // alone and not clear it.
    engine::Mesh* hatMesh = engine::Mesh::Named("Enemies/Fighter/Hat_0");
    hat->SetSharedMesh(hatMesh);

    ragdoll->DressSkin(set, EnemiesData::ItemID::Fighter, {});
    const std::vector<engine::Transform*> bones = skin->bones();
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[0], pelvis);
    EXPECT_EQ(bones[1], nullptr);
    EXPECT_EQ(bones[2], head);
    EXPECT_EQ(skin->sharedMesh()->name(), "Enemies/Fighter/Body");
    EXPECT_EQ(skin->sharedMaterial()->name(), "Enemies/Fighter/Body_material");
    EXPECT_EQ(hat->sharedMesh(), hatMesh);  // no Hat container: as set in the editor
    EXPECT_EQ(hat->sharedMaterial(), plain.get());
    // The offset is added to the rest position, 1 + 0.5 = 1.5, and does not replace it.
    ExpectNear(pelvis->localPosition(), {0, 1.5f, 0});
    ExpectNear(pelvis->localScale(), {2, 1, 1});
    Step(3);  // the animator's rest pose took the change
    ExpectNear(pelvis->localPosition(), {0, 1.5f, 0});
}

// The weapon is judged by its mesh name, whatever the case: "BaseballBAT" and "bat_2" count as
// bats, "Club" and "Crowbar" do not. Gangster and ArmedBandit each have their own hook, and a
// Fighter calls neither even with a bat.
TEST_F(RagdollTest, AWeaponPartTellsAGangsterOrAnArmedBanditWhetherItHoldsABat) {
    struct Case {
        EnemiesData::ItemID kind;
        const char* weaponMesh;  // null: the set has no weapon part
        int swingRoot;           // -1 untold, 0 club, 1 bat
        int banditWeapon;        // -1 untold, 0 crowbar, 1 bat
    };
    const Case cases[] = {
        {EnemiesData::ItemID::Gangster, "Weapons/BaseballBAT", 1, -1},
        {EnemiesData::ItemID::Gangster, "Weapons/Club", 0, -1},
        {EnemiesData::ItemID::ArmedBandit, "Weapons/bat_2", -1, 1},
        {EnemiesData::ItemID::ArmedBandit, "Weapons/Crowbar", -1, 0},
        {EnemiesData::ItemID::ArmedBandit, nullptr, -1, -1},
        {EnemiesData::ItemID::Fighter, "Weapons/Bat", -1, -1},
    };
    auto* held = MakeObject("WeaponMesh", body->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    // The fixture has no weapon part, so one is added; all cases dress the same ragdoll one after
    // another.
    ragdoll->skinMeshDatas.push_back({Part::Weapon, held});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponMesh ? c.weaponMesh : "(none)");
        // -1 survives only if the hook is not called. Both are reset for each case, so an earlier
        // answer cannot pass for a new one.
        int swingRoot = -1, banditWeapon = -1;
        Ragdoll::WeaponHooks ai;
        // The hooks write to locals of this pass of the loop, so they serve just for the DressSkin
        // call below.
        ai.gangsterSetSwingRoot = [&](bool isBat) { swingRoot = isBat; };
        ai.armedBanditSetWeapon = [&](bool isBat) { banditWeapon = isBat; };
        EnemiesData::SkinData set;
        set.containers = {Container(Part::Body, "Enemies/Bandit/Body")};

        if (c.weaponMesh) set.containers.push_back(Container(Part::Weapon, c.weaponMesh));
        ragdoll->DressSkin(set, c.kind, ai);
        EXPECT_EQ(swingRoot, c.swingRoot);
        EXPECT_EQ(banditWeapon, c.banditWeapon);
    }
}

TEST_F(RagdollTest, ARandomSkinComesFromTheEnemySkinTableForTheKindAndHealth) {
    ragdoll->SetRandomSkin(EnemiesData::ItemID::Fighter, 50, false, {});
    // Stops the test before the name is read if the table gave no mesh.
    ASSERT_NE(skin->sharedMesh(), nullptr);
    EXPECT_EQ(skin->sharedMesh()->name(), "Enemies/Fighter/Body");
    const std::vector<engine::Transform*> bones = skin->bones();
    // The bone names come from the table and are matched to this fighter's own transforms, in the
    // table's order.
    EXPECT_EQ(bones, (std::vector<engine::Transform*>{pelvis, spine, head}));
}

TEST_F(RagdollTest, Layer3SetsSortingOrder3EverywhereAndStencil7WhereTheMaterialHasIt) {
    ragdoll->SetLayer(3);
    EXPECT_EQ(ragdoll->Layer(), 3);
    for (engine::Renderer* r : std::vector<engine::Renderer*>{skin, hat, weapon})
        EXPECT_EQ(r->sortingOrder(), 3);
    // The skin and the weapon both take the stencil value, while the hat's material must not gain
    // a property it lacks.
    EXPECT_FLOAT_EQ(skin->sharedMaterial()->GetFloat("_Stencil"), 7);
    EXPECT_FLOAT_EQ(weapon->sharedMaterial()->GetFloat("_Stencil"), 7);
    EXPECT_NE(skin->sharedMaterial(), shaded.get());  // written to their own copies
    EXPECT_FALSE(hat->sharedMaterial()->HasProperty("_Stencil"));
    EXPECT_FLOAT_EQ(shaded->GetFloat("_Stencil"), 0);
}

TEST_F(RagdollTest, ASecondBlinkDuringAFlashRestartsItFromTheFullDamageColourAlpha) {
    ragdoll->SetLayer(0);
    ragdoll->Blink();
    Step();
    const float afterOneFrame = Flash();
    // One step is 0.1 s of a 0.3 s flash, so the alpha has to lie strictly between its ends.
    EXPECT_GT(afterOneFrame, 0.0f);
    EXPECT_LT(afterOneFrame, 1.0f);
    Step();
    EXPECT_LT(Flash(), afterOneFrame);
    // The flash is two steps old here. Had the second call let the old flash run on, the next step
    // would bring it to 0; equal to the first frame's value, it must have begun again from the
    // top.
    ragdoll->Blink();
    Step();
    EXPECT_FLOAT_EQ(Flash(), afterOneFrame);
    Step(3);  // 0.3 s in all
    EXPECT_FLOAT_EQ(Flash(), 0.0f);
    EXPECT_FALSE(hat->sharedMaterial()->HasProperty("_DColor"));
}

TEST_F(RagdollTest, APlainDissolveTakesTheWholeFighterIn0_3sAndATaggedOneOnlyTheTaggedParts) {
    auto dissolve = [](engine::Renderer* r) { return r->sharedMaterial()->GetFloat("_DissolveValue"); };
    ragdoll->SetLayer(0);
    ragdoll->Dissolve(1);
    // Two of the three steps, so the value is caught partway; the next step has to complete it.
    Step(2);
    EXPECT_GT(dissolve(skin), 0);
    EXPECT_LT(dissolve(skin), 1);
    Step();
    EXPECT_FLOAT_EQ(dissolve(skin), 1);
    EXPECT_FLOAT_EQ(dissolve(weapon), 1);
    EXPECT_EQ(hat->sharedMaterial(), plain.get());  // its material lacks the property: left alone

    ragdoll->Dissolve(0, 1, "Item");  // the items come back alone, whatever their material has
    Step(10);
    EXPECT_FLOAT_EQ(dissolve(hat), 0);
    // The untagged call skipped the hat because its material lacks the property, while the tagged
    // call writes the property regardless. The skin and the weapon stay at 1 because neither has
    // the tag.
    EXPECT_TRUE(hat->sharedMaterial()->HasProperty("_DissolveValue"));
    EXPECT_FLOAT_EQ(dissolve(skin), 1);
    EXPECT_FLOAT_EQ(dissolve(weapon), 1);
}

TEST_F(RagdollTest, TotalMassGivesBodyAndPelvisFiveThirtySecondsEachAndSharesTheRest) {
    // The fixture's 4 bodies and these 7 make 11; the empty slot brings the list to 12 entries.
    for (int i = 0; i < 7; ++i)
        ragdoll->_rigidbodys.emplace_back(
            MakeBone("Part", hand, {0, 0, 0})->GetComponent<engine::Rigidbody>());
    ragdoll->_rigidbodys.emplace_back(nullptr);   // an empty slot is skipped
    ASSERT_EQ(ragdoll->_rigidbodys.size(), 12u);  // Body, Pelvis and 9 others
    struct Case {
        float total;
        float bodyAndPelvis;
        float other;
    };
    // With a total of 64 the Body and the Pelvis get 64 * 5 / 32 = 10 each, and the other nine
    // share 64 - 20 = 44, about 4.89 each. Counting the empty slot would give 4.4. A negative
    // total works by its size, and 0 ends at 64 as well.
    for (const Case& c : {Case{64, 10, 44.0f / 9}, Case{-64, 10, 44.0f / 9}, Case{0, 10, 44.0f / 9}}) {
        SCOPED_TRACE(c.total);
        ragdoll->SetTotalMass(c.total);
        EXPECT_FLOAT_EQ(ragdoll->GetBone(BoneType::Body)->Mass(), c.bodyAndPelvis);
        EXPECT_FLOAT_EQ(ragdoll->GetBone(BoneType::Pelvis)->Mass(), c.bodyAndPelvis);
        EXPECT_FLOAT_EQ(ragdoll->GetBone(BoneType::Head)->Mass(), c.other);
        EXPECT_NEAR(ragdoll->TotalMass(), 64, 1e-3f);
    }
    ragdoll->_bones.erase(ragdoll->_bones.begin());  // no Pelvis: an even share for every body
    // The erased bone's rigid body is still in `_rigidbodys`, so 33 is shared by 11 bodies, 3
    // each.
    ragdoll->SetTotalMass(33);
    EXPECT_FLOAT_EQ(ragdoll->GetBone(BoneType::Body)->Mass(), 3);
}

TEST_F(RagdollTest, CollectingTheBodyFindsItsRigidBodiesAndNamesBonesWithoutATransform) {
    // The list and the animator are emptied so that what is found afterwards can come only from
    // the search.
    ragdoll->_rigidbodys.clear();
    ragdoll->_animator = nullptr;
    Ragdoll::Bone loose;
    loose._key = BoneType::LeftLeg;
    ragdoll->_bones.push_back(loose);
    // Limp beforehand, so the checks below show that collecting also puts the body back under the
    // animator.
    ragdoll->SetActiveRagdoll(true);
    ragdoll->CollectRigidbody();
    EXPECT_EQ(ragdoll->Animator(), animator);
    EXPECT_EQ(ragdoll->_rigidbodys.size(), 4u);
    EXPECT_FALSE(ragdoll->ActiveRagdoll());
    EXPECT_TRUE(animator->enabled());
    // The message names the object and then the key of the bone that lacks a transform.
    EXPECT_GE(LineOf("Has no bone transform at Body, LeftLeg"), 0);
}

TEST_F(RagdollTest, BonesTurnCarryAndDropItemsAndSwitchTheirWholeTrail) {
    Ragdoll::Bone* right = ragdoll->GetBone(BoneType::RightHand);
    ASSERT_NE(right, nullptr);
    // A key with no bone gives null, so callers have to check the result before using it.
    EXPECT_EQ(ragdoll->GetBone(BoneType::TopStick), nullptr);
    ragdoll->SetActiveRagdoll(true);
    right->AddTorque({0, 3, 4}, engine::ForceMode::Impulse);
    // This limit caps how fast a body may spin; adding a torque leaves it at 25.
    EXPECT_FLOAT_EQ(right->Rigidbody()->maxAngularVelocity(), 25);

    GameObject* trail = MakeObject("Trail", hand);
    auto* main = trail->AddComponent<engine::ParticleSystem>();
    // Keeps the system from starting by itself, so isPlaying() below can be credited to
    // SetEmission.
    main->main().playOnAwake = false;
    GameObject* sparks = MakeObject("Sparks", trail->transform());
    // The inner system sits on an inactive object, so switching the trail must search inactive
    // children too.
    sparks->SetActive(false);
    auto* inner = sparks->AddComponent<engine::ParticleSystem>();
    right->_particleSystem = main;
    EXPECT_TRUE(right->Emission());
    right->SetEmission(false);
    EXPECT_FALSE(right->Emission());
    EXPECT_FALSE(inner->emission().enabled);
    right->SetEmission(true);
    EXPECT_TRUE(main->isPlaying());
    EXPECT_TRUE(inner->emission().enabled);
    EXPECT_FALSE(ragdoll->GetBone(BoneType::Head)->Emission());  // no system: false

    GameObject* stick = MakeObject("Stick");
    stick->SetActive(false);
    // The position and rotation are local to the hand, and the held item becomes its child.
    GameObject* held = right->TakeItem(stick, {0, 0.1f, 0}, engine::Euler(0, 0, 90));
    EXPECT_EQ(held->transform()->parent(), hand);
    ExpectNear(held->transform()->localPosition(), {0, 0.1f, 0});
    // The world position is noted before the drop: letting go clears the parent but must not move
    // the item, whose local position would otherwise be read as a place near the origin.
    const Vector3 where = held->transform()->position();
    EXPECT_EQ(right->DropItem(), held);
    EXPECT_EQ(held->transform()->parent(), nullptr);
    ExpectNear(held->transform()->position(), where);
}

}  // namespace
