/*
 * Runs tweens on a material, on a global shader value and on a camera, and checks where they end
 * and what stops them. A tween bound to an object must stop when that object goes, while a global
 * one has no owner and runs on.
 */
#include "engine/render/render_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::RenderTweens;

class RenderTweensTest : public AppFixture {};

TEST_F(RenderTweensTest, MaterialFloatAndGlobalValuesReachTheirEnds) {
    engine::Material material;
    material.SetFloat("_DissolveValue", 0);
    RenderTweens::Float(&material, "_DissolveValue", 1, 0.5f);
    engine::Shader::SetGlobalFloat("_GlobalShadeValueR", 1);
    RenderTweens::GlobalFloat("_GlobalShadeValueR", 0.25f, 0.5f);
    // Global values have no target: a scene load in between does not stop them.
    engine::SceneManager::Register("Other", [](engine::Scene) {});
    // The material belongs to the test and not to a scene, so its tween has to survive the load as
    // well.
    engine::SceneManager::LoadScene("Other");
    Step(40);
    EXPECT_FLOAT_EQ(material.GetFloat("_DissolveValue"), 1);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_GlobalShadeValueR"), 0.25f);
}

TEST_F(RenderTweensTest, ACameraDestroyedMidwayKillsItsFieldOfViewTween) {
    auto* camera = MakeObject("camera")->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    // The handle is kept because it can still be asked after the camera is gone; the camera
    // pointer must not be used after the frame that removes it.
    auto tween = RenderTweens::FieldOfView(camera, 30, 1.0f);
    Step(10);
    EXPECT_LT(camera->fieldOfView(), 60);
    engine::Destroy(camera->gameObject());
    Step(60);  // under the sanitizers: the tween must not touch the freed camera
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
