/*
 * Checks what renderers keep for themselves and what they share: materials, property blocks,
 * meshes, blend shapes and bones, along with settings that belong to a scene or to the whole
 * application. Two tests leave the fixture aside and build two applications in a row to show that
 * global state starts afresh. The last part watches the render system's list of drawn components
 * while objects are switched, moved and destroyed within a single frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/exception.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/app_fixture.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Shader;
using engine::Vector3;

namespace {

class RendererTest : public AppFixture {};

TEST_F(RendererTest, MaterialGivesTheRendererItsOwnCopyOnFirstAccessAndSharedMaterialStaysTheAsset) {
    Material skin("Toon");
    skin.SetName("Skin");
    skin.SetColor(Color::red);
    skin.SetFloat("_DissolveValue", 0.0f);
    auto* a = engine::CreatePrimitive(engine::PrimitiveType::Capsule)->GetComponent<MeshRenderer>();
    auto* b = engine::CreatePrimitive(engine::PrimitiveType::Capsule)->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(&skin);
    b->SetSharedMaterial(&skin);

    // The first call copies the shared material, puts the copy into this renderer's slot and
    // returns it. Changes through it stay with this renderer, while the other one goes on using
    // skin.
    Material* own = a->material();
    EXPECT_NE(own, &skin);
    EXPECT_EQ(own->name(), "Skin (Instance)");
    EXPECT_EQ(own->shader(), "Toon");
    EXPECT_EQ(a->material(), own);        // made once
    EXPECT_EQ(a->sharedMaterial(), own);  // the slot now holds the copy
    own->SetFloat("_DissolveValue", 0.75f);
    own->SetColor(own->color().WithAlpha(0.5f));
    EXPECT_EQ(skin.GetFloat("_DissolveValue"), 0.0f);
    EXPECT_EQ(skin.color(), Color::red);
    EXPECT_EQ(b->sharedMaterial(), &skin);
    EXPECT_TRUE(own->HasProperty("_DissolveValue"));
    EXPECT_FALSE(own->HasProperty("_RimBlur"));
    // A property that was not set reads as 0, the same as one set to 0; HasProperty tells the two
    // apart.
    EXPECT_EQ(own->GetFloat("_RimBlur"), 0.0f);
    own->SetTextureOffset("_MainTex", engine::Vector2(0.25f, 0));
    // The main texture's offset is the one stored under _MainTex, so a value set by name is seen
    // through the shortcut.
    EXPECT_EQ(own->mainTextureOffset(), engine::Vector2(0.25f, 0));
    // Equal names give the same id whatever string type they come in, and an id can stand in for
    // the name in a getter.
    EXPECT_EQ(Shader::PropertyToID("_DissolveValue"), Shader::PropertyToID(std::string("_DissolveValue")));
    EXPECT_EQ(own->GetFloat(Shader::PropertyToID("_DissolveValue")), 0.75f);
}

TEST_F(RendererTest, PropertyBlocksAndGlobalValuesLeaveMaterialsAlone) {
    auto* r = engine::CreatePrimitive(engine::PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    engine::MaterialPropertyBlock block;
    // The renderer fills the caller's block. One that was given no block leaves it empty.
    r->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_DColor", Color::white);
    block.SetFloat("_Stencil", 3);
    r->SetPropertyBlock(block);
    // Emptying the caller's block shows that the renderer holds its own copy of the values: the
    // next read brings them back.
    block.Clear();
    r->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_Stencil"), 3.0f);
    EXPECT_EQ(block.GetColor("_DColor"), Color::white);
    EXPECT_FALSE(r->sharedMaterial()->HasProperty("_Stencil"));
    // Overrides sit on the renderer, so it still uses the default material itself and no copy was
    // made for it.
    EXPECT_EQ(r->sharedMaterial(), engine::DefaultMaterial());

    EXPECT_EQ(Shader::GetGlobalFloat("_GlobalShadeValueR"), 0.0f);
    Shader::SetGlobalFloat("_GlobalShadeValueR", 0.4f);
    EXPECT_EQ(Shader::GetGlobalFloat("_GlobalShadeValueR"), 0.4f);
    EXPECT_EQ(Shader::IDToName(Shader::PropertyToID("_GlobalShadeValueR")), "_GlobalShadeValueR");
}

// This is a plain TEST because it needs to decide when an application begins and ends; the fixture
// would already have one running.
TEST(RendererGlobalsTest, GlobalShaderValuesBelongToTheApplication) {
    // The echo setting outlives both applications, so it is turned on again at the end for the
    // tests that follow.
    engine::Log::SetEcho(false);
    {
        engine::Application app;
        Shader::SetGlobalColor("_Tint", Color::blue);
        EXPECT_EQ(Shader::GetGlobalColor("_Tint"), Color::blue);
    }
    engine::Application app;
    // The scope above has ended the first application, so the value it set is gone and an unset
    // colour reads as Color().
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), Color());
    engine::Log::SetEcho(true);
}

TEST_F(RendererTest, BoundsFollowTheMeshThroughTheTransform) {
    auto* go = engine::CreatePrimitive(engine::PrimitiveType::Capsule);
    go->transform()->SetPosition(Vector3(1, 2, 3));
    // Scale works in the mesh's own axes, before the rotation. Half sizes of 0.5, 1, 0.5 become
    // 1.5, 1, 0.5, and the quarter turn about z then swaps x and y to give 1, 1.5, 0.5.
    go->transform()->SetLocalScale(Vector3(3, 1, 1));
    go->transform()->SetEulerAngles(Vector3(0, 0, 90));  // the 2-tall capsule lies along x
    const engine::Bounds b = go->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);  // the tripled width now stands along y
    EXPECT_NEAR(b.extents.z, 0.5f, 1e-5f);
    auto* filter = go->GetComponent<engine::MeshFilter>();
    // As with material(), asking for the mesh swaps the shared one for a copy of this filter's
    // own, and the built-in capsule stays as it is.
    engine::Mesh* own = filter->mesh();
    EXPECT_NE(own, engine::Mesh::Primitive(engine::PrimitiveType::Capsule));
    EXPECT_EQ(filter->sharedMesh(), own);
}

TEST_F(RendererTest, BlendShapeWeightsAreKeptByIndexWithinTheMesh) {
    auto* go = MakeObject("body");
    auto* skin = go->AddComponent<engine::SkinnedMeshRenderer>();
    engine::Mesh mesh;
    // Weights go by position in this list: Smile is 0, Blink is 1, and 2 is already out of range.
    mesh.blendShapeNames = {"Smile", "Blink"};
    skin->SetSharedMesh(&mesh);
    skin->SetBlendShapeWeight(1, 100);
    EXPECT_EQ(skin->GetBlendShapeWeight(1), 100.0f);
    EXPECT_EQ(skin->GetBlendShapeWeight(0), 0.0f);
    // An index past the end is logged as an error and nothing is stored; reading it gives 0 and
    // does not throw.
    skin->SetBlendShapeWeight(2, 50);
    EXPECT_EQ(skin->GetBlendShapeWeight(2), 0.0f);
    EXPECT_TRUE(engine::Log::Contains("blend shape index 2 is out of range", engine::LogLevel::Error));
    auto* hips = MakeObject("hips", go->transform());
    skin->SetRootBone(hips->transform());
    skin->SetBones({hips->transform()});
    EXPECT_EQ(skin->bones().size(), 1u);
    // The skin refers to the bone but does not keep it alive. Once the bone is destroyed both
    // references read as null, and its entry stays in the list, so the other indices would not
    // shift.
    engine::DestroyImmediate(hips);
    EXPECT_EQ(skin->rootBone(), nullptr);
    EXPECT_EQ(skin->bones()[0], nullptr);
}

TEST_F(RendererTest, RenderSettingsBelongToTheActiveScene) {
    engine::SceneManager::Register("Street", [](engine::Scene) {});
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    engine::RenderSettings::SetFogEndDistance(40);
    const engine::Scene first = engine::SceneManager::GetActiveScene();
    // Loading additively keeps the first scene and its settings, so the test can return to them
    // later.
    engine::SceneManager::LoadScene("Street", engine::LoadSceneMode::Additive);
    Step();
    const engine::Scene street = engine::SceneManager::GetSceneByName("Street");
    ASSERT_TRUE(engine::SceneManager::SetActiveScene(street));
    // The second scene starts with default settings and takes nothing over from the scene that was
    // active before.
    EXPECT_FALSE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::RenderSettings::fogMode(), engine::FogMode::ExponentialSquared);
    // Setters write to the active scene, which is Street at this point. Of() reads the value back
    // further down, when the first scene is active again.
    engine::RenderSettings::SetFogColor(Color::black);
    engine::SceneManager::SetActiveScene(first);
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 40.0f);
    EXPECT_EQ(engine::RenderSettings::Of(street).fogColor, Color::black);
}

TEST_F(RendererTest, RenderTexturesRefuseSizesAndDepthsTheyCannotHave) {
    engine::RenderTexture ok(512, 256, 16);
    EXPECT_EQ(ok.depth(), 16);
    ok.SetAntiAliasing(8);
    EXPECT_EQ(ok.antiAliasing(), 8);
    // Bad arguments make the constructor throw: a width of 0 here, and a depth of 8 in the next
    // line where 16 was accepted above.
    EXPECT_THROW(engine::RenderTexture(0, 10), engine::Exception);
    EXPECT_THROW(engine::RenderTexture(10, 10, 8), engine::Exception);
    EXPECT_THROW(ok.SetAntiAliasing(3), engine::Exception);
    // The refused value of 3 leaves the earlier setting in place.
    EXPECT_EQ(ok.antiAliasing(), 8);
}

TEST(ScreenTest, APortraitPhoneByDefaultSettableAndResetBetweenApplications) {
    engine::Log::SetEcho(false);
    {
        engine::Application app;
        EXPECT_EQ(engine::Screen::width(), 1080);
        EXPECT_EQ(engine::Screen::height(), 1920);
        EXPECT_EQ(engine::Screen::safeArea(), engine::Rect(0, 0, 1080, 1920));
        engine::Screen::SetResolution(1920, 1080);
        // In landscape this leaves 80 pixels free on each side: 80 + 1760 + 80 = 1920. Until it is
        // set, the safe area is the whole screen.
        engine::Screen::SetSafeArea(engine::Rect(80, 0, 1760, 1080));
        EXPECT_EQ(engine::Screen::safeArea().x, 80.0f);
    }
    engine::Application app;
    // Both the resolution and the safe area are back at their defaults, because the first
    // application ended with its scope.
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::safeArea().width, 1080.0f);
    engine::Log::SetEcho(true);
}

}  // namespace

namespace {

using engine::detail::RenderSystem;

// Compares addresses and does not read through the pointer, so a test may also ask about a
// component that is already destroyed. Lights and particle systems share the list with the
// renderers.
bool Drawn(const engine::Component* c) {
    const auto& drawn = RenderSystem::Get().Drawn();
    return std::find(drawn.begin(), drawn.end(), c) != drawn.end();
}

class DrawnListTest : public AppFixture {};

TEST_F(DrawnListTest, FollowsEnableDisableAndDestroyWithinOneFrame) {
    auto renderer = [](const char* name) {
        auto* go = engine::CreatePrimitive(engine::PrimitiveType::Cube);
        go->SetName(name);
        return go->GetComponent<MeshRenderer>();
    };
    MeshRenderer* a = renderer("a");
    MeshRenderer* b = renderer("b");
    MeshRenderer* c = renderer("c");
    auto* light = MakeObject("light")->AddComponent<engine::Light>();
    auto* particles = MakeObject("particles")->AddComponent<engine::ParticleSystem>();
    auto* parked = MakeObject("parked");
    parked->SetActive(false);
    MeshRenderer* inside =
        engine::CreatePrimitive(engine::PrimitiveType::Sphere)->GetComponent<MeshRenderer>();
    // The sphere is created active and so is drawn at first. Moving it below an inactive parent
    // must take it off the list although its own switches stay on.
    inside->transform()->SetParent(parked->transform());
    for (const engine::Component* shown :
         std::initializer_list<const engine::Component*>{a, b, c, light, particles})
        EXPECT_TRUE(Drawn(shown));
    EXPECT_FALSE(Drawn(inside)) << "under an inactive parent";

    // All in one frame: off and on again, switched off, destroyed now and at the frame's end.
    a->SetEnabled(false);
    EXPECT_FALSE(Drawn(a));
    a->SetEnabled(true);
    light->SetEnabled(false);
    // Destroy leaves the object in place until the frame ends, whereas DestroyImmediate in the
    // next line acts at once. The checks below run before any step and so see both.
    engine::Destroy(b->gameObject());
    engine::DestroyImmediate(particles);
    c->gameObject()->SetActive(false);
    parked->SetActive(true);
    EXPECT_TRUE(Drawn(a));
    EXPECT_TRUE(Drawn(b)) << "alive until the removal at the end of the frame";
    EXPECT_FALSE(Drawn(c));
    EXPECT_FALSE(Drawn(light));
    EXPECT_FALSE(Drawn(particles));
    EXPECT_TRUE(Drawn(inside));
    const auto& order = RenderSystem::Get().Drawn();
    EXPECT_EQ(order.back(), inside) << "joins in the order enabled";
    // Leaving and joining again in the same frame must not leave a second entry behind, or the
    // renderer would be drawn twice.
    EXPECT_EQ(std::count(order.begin(), order.end(), a), 1);

    // Taken while b is still alive, so that it can be asked afterwards; the plain pointer must not
    // be followed once the step is done.
    engine::Ref<MeshRenderer> gone(b);
    Step();
    EXPECT_FALSE(gone);
    const auto& after = RenderSystem::Get().Drawn();
    // The light and c still exist but are switched off, while b and the particles are gone. The
    // order is part of the check: a joined before the sphere's parent was switched on.
    EXPECT_EQ(after, (std::vector<engine::Component*>{a, inside}));
}

}  // namespace
