/*
 * Loads components from hand-written template text, where keys may be left out and enums given by
 * name, and checks how they behave once they are live. The fixture stores a material, a controller
 * and a template that names both, so each test starts from the same three files. One test takes a
 * single instance through physics, drawing, animation and particles in turn. The other gives an
 * animator a controller with a missing clip and expects a logged error and an object that still
 * exists.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/engine/assets/asset_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A prop as data: a kinematic body, a solid box that starts switched off, a cube drawn with a
// material asset, an animator with a controller asset and a non-looping effect.
const char* kProp = R"({"type":"GameObject","name":"Crate","layer":8,"components":[
  {"type":"Rigidbody","mass":3,"isKinematic":true,"constraints":"FreezeRotation"},
  {"type":"BoxCollider","enabled":false,"size":[2,1,1],"center":[0,0.5,0]},
  {"type":"MeshFilter","mesh":"Cube"},
  {"type":"MeshRenderer","sortingOrder":4,"shadowCastingMode":"Off","sharedMaterials":["@materials/wood"]},
  {"type":"Animator","speed":0.5,"runtimeAnimatorController":"@animators/crate"},
  {"type":"ParticleSystem","main":{"duration":2,"loop":false,"startLifetime":{"constantMax":0.5}}}]})";

// Values are grouped by type and read back by name; _Color is the one that color() returns.
const char* kWood = R"({"type":"Material","shader":"Toon","properties":{"floats":{"_DissolveValue":0.25},
  "colors":{"_Color":[1,0.5,0,1]}}})";

// Shut leads to Opening as soon as Open is true. The duration of 0 leaves no blending time, so a
// single step is enough to arrive. States refer to clips and to each other by name, so renaming
// one means changing each place that uses it.
const char* kCrate = R"({"type":"AnimatorController",
  "parameters":[{"name":"Open","type":"Bool"}],
  "animationClips":[{"name":"shut","length":1,"isLooping":true},{"name":"open","length":0.5}],
  "layers":[{"defaultState":"Shut","states":[
    {"name":"Shut","motion":"shut","transitions":[{"destinationState":"Opening","duration":0,
      "conditions":[{"mode":"If","parameter":"Open"}]}]},
    {"name":"Opening","motion":"open","tag":"Busy"}]}]})";

class ComponentDataTest : public assets_test::AssetFixture {
protected:
    ComponentDataTest() {
        Write("materials/wood.json", kWood);
        Write("animators/crate.json", kCrate);
        Write("templates/crate.json", kProp);
    }
};

TEST_F(ComponentDataTest, PhysicsAnimationAndRenderComponentsLoadFromATemplate) {
    // Load returns the template and Instantiate makes a live object from it; the checks below look
    // at the live one.
    GameObject* crate = engine::Instantiate(engine::Assets::Load<GameObject>("templates/crate"));
    auto* body = crate->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(body->freezeRotation());
    auto* box = crate->GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(box->size(), Vector3(2, 1, 1));
    EXPECT_FALSE(
        engine::Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)));  // switched off: not in the world
    box->SetEnabled(true);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
    // The box has its centre at y = 0.5 and is 1 high, so a ray falling from y = 5 meets its top
    // at 0.5 + 0.5 = 1.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
    EXPECT_EQ(hit.rigidbody(), body);

    auto* renderer = crate->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sortingOrder(), 4);
    EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::Off);
    // The shared material is looked at before material() is called, since that call puts the
    // renderer's own copy into the slot. The reads after it therefore also show that the copy
    // keeps the asset's values.
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->shader(), "Toon");
    EXPECT_EQ(renderer->material()->GetFloat("_DissolveValue"), 0.25f);
    EXPECT_EQ(renderer->material()->color(), engine::Color(1, 0.5f, 0, 1));
    // Comparing pointers shows that the name Cube leads to the one built-in mesh and not to a new
    // mesh of the same shape.
    EXPECT_EQ(crate->GetComponent<engine::MeshFilter>()->sharedMesh(),
              engine::Mesh::Primitive(engine::PrimitiveType::Cube));
    // Half of the unit cube's width. The collider's size of 2 along x must not leak into the
    // bounds of what is drawn.
    EXPECT_NEAR(renderer->bounds().extents.x, 0.5f, 1e-6f);

    auto* animator = crate->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->speed(), 0.5f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Shut");
    animator->SetBool("Open", true);
    // The parameter is just stored by SetBool; the transition is taken when the animator next
    // updates.
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Busy"));

    auto* effect = crate->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(effect->main().duration, 2.0f);
    EXPECT_FALSE(effect->main().loop);
    // The template gives constantMax alone, and that is enough for the value constant() returns.
    EXPECT_EQ(effect->main().startLifetime.constant(), 0.5f);
    // The template says nothing about playing on awake, so this relies on the default.
    EXPECT_TRUE(effect->isPlaying());
}

TEST_F(ComponentDataTest, AFaultyControllerAssetIsReportedWhenItsAnimatorWakes) {
    // The state uses clip idle while the clip list is empty. The layer has no name either, which
    // is why the message calls it 'Base Layer'.
    Write("animators/broken.json", R"({"type":"AnimatorController","animationClips":[],
      "layers":[{"states":[{"name":"Idle","motion":"idle"}]}]})");
    Write("templates/broken.json", R"({"type":"GameObject","name":"Broken","components":[
      {"type":"Animator","runtimeAnimatorController":"@animators/broken"}]})");
    GameObject* broken = engine::Instantiate(engine::Assets::Load<GameObject>("templates/broken"));
    EXPECT_TRUE(
        engine::Log::Contains("Animator: AnimatorController 'animators/broken': layer 'Base Layer': state "
                              "'Idle' uses clip 'idle', which the controller lacks",
                              engine::LogLevel::Error));
    // Nothing of the faulty controller is taken over, not even its layer, yet the component itself
    // is there and can be asked.
    EXPECT_EQ(broken->GetComponent<engine::Animator>()->layerCount(), 0);
}

}  // namespace
