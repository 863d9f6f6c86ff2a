#include "game/flow/screen_space.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Vector3;
using Orvik::RuntimeFlow::ScreenSpace;
using Orvik::RuntimeFlow::ScreenSpaceAnchor;
using Align = ScreenSpace::Align;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A camera at the origin looking along +z at the street plane z = 1 (the default depth).
class ScreenSpaceTest : public AppFixture {
protected:
    ScreenSpaceTest() {
        engine::GameObject* eye = MakeObject("eye");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
    }
    // Where a viewport corner's ray meets the plane z = 1 for this camera.
    Vector3 Corner(float x, float y) const { return camera->ViewportToWorldPoint({x, y, 1}); }

    engine::Camera* camera = nullptr;
    ScreenSpace space;
};

TEST_F(ScreenSpaceTest, SideOffsetsLieBeyondTheBottomCornersAtHeightZeroAndTopOffsetsBesideTheTopMiddle) {
    const Vector3 bl = Corner(0, 0), br = Corner(1, 0), top = (Corner(0, 1) + Corner(1, 1)) * 0.5f;
    ASSERT_LT(bl.y, 0.0f) << "the corners sit below the camera's height";

    ExpectNear(space.FromSpace({2, 0}, ScreenSpaceAnchor::Left, camera), {bl.x - 2, 0, 1});
    ExpectNear(space.FromSpace({2, 0}, ScreenSpaceAnchor::Right, camera), {br.x + 2, 0, 1});
    ExpectNear(space.FromSpace({2, 0.5f}, ScreenSpaceAnchor::Left), {bl.x - 2, 0.5f, 1});  // the main camera
    ExpectNear(space.FromSpace({1, -0.25f}, ScreenSpaceAnchor::Top, camera), {top.x + 1, top.y - 0.25f, 1});
    ExpectNear(space.FromSpace({2, 0}, static_cast<ScreenSpaceAnchor>(7), camera), engine::Vector3Zero);
    EXPECT_EQ(space._camera.get(), camera);

    // Without an anchor the camera plays no part: the plane at the space's own depth.
    space.depth = 4;
    camera->transform()->SetPosition({100, 50, -30});
    ExpectNear(space.FromSpace({2, 3}), {2, 3, 4});
}

TEST_F(ScreenSpaceTest, ACameraWhoseCornerRaysMissThePlaneLeavesTheAnchorsInForce) {
    const Vector3 before = space.FromSpace({2, 0}, ScreenSpaceAnchor::Right, camera);

    engine::Camera* away = MakeObject("away")->AddComponent<engine::Camera>();
    away->transform()->SetPositionAndRotation({50, 0, 0}, engine::Euler(0, 180, 0));
    ExpectNear(space.FromSpace({2, 0}, ScreenSpaceAnchor::Right, away), before);
    EXPECT_EQ(space._camera.get(), away) << "the camera is stored all the same";

    // Looking along the plane: the rays on one side run away from it.
    away->transform()->SetRotation(engine::Euler(0, 90, 0));
    ExpectNear(space.FromSpace({2, 0}, ScreenSpaceAnchor::Right, away), before);
}

TEST_F(ScreenSpaceTest, GetAlignTellsTheSideOfTheViewFromTheLastCalculate) {
    EXPECT_EQ(space.GetAlign({0, 0, 5}), Align::None) << "no camera stored";
    space.Calculate();  // without a camera: nothing
    space.CalculcateAnchors(camera);
    EXPECT_EQ(space.GetAlign({0, 0, 5}), Align::None) << "a camera, but no Calculate yet";

    space.Calculate();
    const struct {
        Vector3 point;
        Align align;
    } cases[] = {
        {{0, 0, 5}, Align::Between},
        {{-50, 0, 5}, Align::Left},
        {{50, 0, 5}, Align::Right},
        {{0, 0, -10}, Align::None},  // behind the camera: beyond both side planes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.z);
        EXPECT_EQ(space.GetAlign(c.point), c.align);
    }

    // The planes stay those of the last Calculate until it runs again.
    camera->transform()->SetPosition({100, 0, 0});
    EXPECT_EQ(space.GetAlign({0, 0, 5}), Align::Between);
    space.Calculate();
    EXPECT_EQ(space.GetAlign({0, 0, 5}), Align::Left);

    engine::DestroyImmediate(camera->gameObject());
    EXPECT_EQ(space.GetAlign({0, 0, 5}), Align::None) << "a destroyed camera counts as none";
}

}  // namespace
