/*
 * Checks four small helpers by what they leave on a transform, a material or in a return value:
 * scaling by depth, a scale pulse, the visible height of a camera and a material fade. The ones
 * that work over time are driven by stepping frames; the camera calculation needs no step.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/core/utility/camera_extension.h"
#include "game/core/utility/continiously.h"
#include "game/core/utility/particle_system_extension.h"
#include "game/core/utility/scale_by_position.h"
#include "tests/support/app_fixture.h"

namespace {

class SmallComponentsTest : public AppFixture {};

TEST_F(SmallComponentsTest, ScaleByPositionSetsTheHeightFromDepthAndTreatsAZeroLengthAsOne) {
    auto* object = MakeObject("lamp");
    object->transform()->SetPosition({0, 0, 4});
    auto* scale = object->AddComponent<ScaleByPosition>();
    // The line from (0, 0) to (10, 10) returns its input, so 4 / 1 + 1 = 5 stays 5 on the curve
    // and Mul doubles it to 10.
    scale->dependence = engine::AnimationCurve::Linear(0, 0, 10, 10);
    scale->ZLengthMul = 0;
    scale->ZOffset = 1;
    scale->Mul = 2;
    Step();
    // The component writes the replacement back to its field, so the division by length does not
    // meet a zero.
    EXPECT_FLOAT_EQ(scale->ZLengthMul, 1);
    EXPECT_FLOAT_EQ(object->transform()->localScale().y, 10) << "(4 / 1 + 1) x 2";
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1);
}

TEST_F(SmallComponentsTest, ContiniouslyPulsesWhileEnabledAndReturnsToRestWhenDisabled) {
    auto* object = MakeObject("badge");
    auto* pulse = object->AddComponent<DefaultNamespace::Continiously>();
    bool moved = false;
    // Waits up to 120 frames for a pulse to show and stops in the middle of it, so that disabling
    // has a changed scale to undo.
    for (int frame = 0; frame < 120 && !moved; ++frame) {
        Step();
        moved = object->transform()->localScale() != engine::Vector3(1, 1, 1);
    }
    EXPECT_TRUE(moved);
    pulse->SetEnabled(false);
    // Read before another Step: disabling itself must restore the scale, not some later frame.
    EXPECT_EQ(object->transform()->localScale(), engine::Vector3(1, 1, 1));
    Step(60);
    EXPECT_EQ(object->transform()->localScale(), engine::Vector3(1, 1, 1)) << "no pulse after disabling";
}

TEST_F(SmallComponentsTest, TheFrustrumHeightFollowsTheVerticalFieldOfView) {
    auto* camera = MakeObject("camera")->AddComponent<engine::Camera>();
    ASSERT_FLOAT_EQ(camera->fieldOfView(), 60);
    // 2 x 10 x tan(60 / 2 degrees) = 11.547.
    EXPECT_NEAR(CameraExtension::GetFrustrumHeight(*camera, 10), 11.547f, 1e-3f);
}

TEST_F(SmallComponentsTest, AnEffectFadesItsMaterialsAlphaAndKeepsItsColour) {
    auto* object = MakeObject("fx");
    auto* system = object->AddComponent<engine::ParticleSystem>();
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    engine::Material material;
    material.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
    renderer->SetSharedMaterial(&material);
    ParticleSystemExtension::FadeOutV2(system, 0.5f);
    // At 1/60 s a frame, 40 frames last about 0.67 s, enough for the 0.5 s fade to finish.
    Step(40);
    engine::Color faded = renderer->material()->GetColor("_Color");
    EXPECT_FLOAT_EQ(faded.a, 0);
    // The fade must write back the colour it read with just the alpha changed.
    EXPECT_FLOAT_EQ(faded.g, 0.4f);
    ParticleSystemExtension::FadeInV2(system, 0.5f);
    Step(40);
    EXPECT_FLOAT_EQ(renderer->material()->GetColor("_Color").a, 1);
}

}  // namespace
