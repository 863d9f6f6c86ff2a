/*
 * Steps two small components on otherwise empty objects and reads back the local scale that each
 * of them writes.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/core/continiously.h"
#include "game/core/scale_by_position.h"
#include "tests/support/app_fixture.h"

namespace {

class SmallComponentsTest : public AppFixture {};

TEST_F(SmallComponentsTest, ScaleByPositionSetsTheHeightFromDepthAndTreatsAZeroLengthAsOne) {
    auto* object = MakeObject("lamp");
    object->transform()->SetPosition({0, 0, 4});
    auto* scale = object->AddComponent<ScaleByPosition>();
    scale->dependence = engine::AnimationCurve::Linear(0, 0, 10, 10);
    // The zero is replaced by 1 in the field itself, which keeps the division by it defined. The
    // curve maps 0 to 10 onto itself and so does not alter the result.
    scale->ZLengthMul = 0;
    scale->ZOffset = 1;
    scale->Mul = 2;
    Step();
    EXPECT_FLOAT_EQ(scale->ZLengthMul, 1);
    EXPECT_FLOAT_EQ(object->transform()->localScale().y, 10) << "(4 / 1 + 1) x 2";
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1);
}

TEST_F(SmallComponentsTest, ContiniouslyPulsesWhileEnabledAndReturnsToRestWhenDisabled) {
    auto* object = MakeObject("badge");
    auto* pulse = object->AddComponent<DefaultNamespace::Continiously>();
    bool moved = false;
    // Stops at the first frame with a changed scale, so the test need not know when a pulse
    // begins.
    for (int frame = 0; frame < 120 && !moved; ++frame) {
        Step();
        moved = object->transform()->localScale() != engine::Vector3(1, 1, 1);
    }
    EXPECT_TRUE(moved);
    // Disabled in the middle of a pulse; the rest scale must be back at once, without a frame in
    // between.
    pulse->SetEnabled(false);
    EXPECT_EQ(object->transform()->localScale(), engine::Vector3(1, 1, 1));
    Step(60);
    EXPECT_EQ(object->transform()->localScale(), engine::Vector3(1, 1, 1)) << "no pulse after disabling";
}

}  // namespace
