/*
 * Checks the camera's geometry in both directions: from camera settings to frustum planes and box
 * tests, and from world points to pixels and back to points and rays. It also covers which camera
 * counts as the main one and how a renderer's visibility follows from the cameras present.
 * Expected values are worked out from the camera's pose and the screen size, with tolerances for
 * float rounding. MakeCamera builds the cameras inside the application that the base fixture runs.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/screen.h"
#include "tests/support/app_fixture.h"

using engine::Bounds;
using engine::Camera;
using engine::GeometryUtility;
using engine::Plane;
using engine::Vector3;

namespace {

class CameraTest : public AppFixture {
protected:
    // Passing false for tagged gives a camera that Camera::main() passes over although it still
    // counts among all cameras.
    Camera* MakeCamera(const Vector3& position, const Vector3& euler, bool tagged = true) {
        auto* go = MakeObject("camera");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        if (tagged) go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, FrustumPlanesComeLeftRightBottomTopNearFarWithInwardNormals) {
    Camera* cam = MakeCamera(Vector3(0), Vector3(0));
    cam->SetNearClipPlane(0.5f);
    cam->SetFarClipPlane(100);
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    EXPECT_GT(planes[0].normal.x, 0);  // left: points right, into the view
    EXPECT_LT(planes[1].normal.x, 0);
    EXPECT_GT(planes[2].normal.y, 0);
    EXPECT_LT(planes[3].normal.y, 0);
    ExpectNear(planes[4].normal, Vector3(0, 0, 1), 1e-6f);
    // A plane holds the points where dot(normal, p) + distance is zero. Near lies at z = 0.5
    // facing forward, so z - 0.5 = 0 gives -0.5; far lies at z = 100 facing back, so -z + 100 = 0
    // gives +100.
    EXPECT_NEAR(planes[4].distance, -0.5f, 1e-6f);
    ExpectNear(planes[5].normal, Vector3(0, 0, -1), 1e-6f);
    EXPECT_NEAR(planes[5].distance, 100.0f, 1e-4f);
    // Every plane has the view's centre line in front of it.
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(Vector3(0, 0, 10)), 0);
    // The portrait screen is narrower than tall: the side planes are steeper than the top ones.
    EXPECT_GT(planes[0].normal.x, planes[2].normal.y);
}

TEST_F(CameraTest, TheBoxTestCountsInsideAndCrossingAsInView) {
    // Turned to look along +x, from x = -5.
    Camera* cam = MakeCamera(Vector3(-5, 0, 0), Vector3(0, 90, 0));
    // Counted from x = -5 this puts the far plane at x = 45, so a box centred there crosses it and
    // one centred at x = 50 lies beyond. The side case works the same way: at x = 5 the depth is
    // 10, and half the view's width there is 10 * tan(30) * aspect, about 3.25 on a 1080 by 1920
    // screen. The 30 degrees are half of the vertical field of view, which this test leaves at its
    // default.
    cam->SetFarClipPlane(50);
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    struct Case {
        const char* what;
        Bounds box;
        bool visible;
    } cases[] = {
        {"ahead", Bounds(Vector3(5, 0, 0), Vector3(1)), true},
        {"behind", Bounds(Vector3(-10, 0, 0), Vector3(1)), false},
        {"beyond the far plane", Bounds(Vector3(50, 0, 0), Vector3(1)), false},
        {"crossing the far plane", Bounds(Vector3(45, 0, 0), Vector3(1, 1, 1) * 2.0f), true},
        {"around the camera (crossing near)", Bounds(Vector3(-5, 0, 0), Vector3(1)), true},
        {"off to the side", Bounds(Vector3(5, 0, 20), Vector3(1)), false},
        {"straddling the side plane",
         Bounds(Vector3(5, 0, 10 * std::tan(glm::radians(30.0f)) * cam->aspect()), Vector3(1)), true},
        {"above the view", Bounds(Vector3(5, 20, 0), Vector3(1)), false},
        {"huge, holding the whole view", Bounds(Vector3(0), Vector3(500)), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.visible) << c.what;
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTripThroughTheViewport) {
    Camera* cam = MakeCamera(Vector3(1, 2, -10), Vector3(10, 20, 0));
    // The camera draws to the middle half of the screen: with a width of 1080 that is pixels 270
    // to 810. Code that forgot the rectangle's offset or its width would fail the checks below.
    cam->SetRect(engine::Rect(0.25f, 0.0f, 0.5f, 1.0f));
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        for (const Vector3& p : {Vector3(0, 0, 0), Vector3(3, -1, 4), Vector3(-2, 5, 20)}) {
            // The z of a screen point is its depth along the view direction, and
            // ScreenToWorldPoint needs it to find the way back.
            const Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
            const engine::Ray ray = cam->ScreenPointToRay(s);
            // The ray passes through the point, from the near plane.
            const Vector3 toPoint = p - ray.origin;
            // Taking away the part of toPoint that runs along the ray leaves the shortest distance
            // from the point to the ray. This holds only for a direction of unit length.
            const Vector3 along = ray.direction * engine::Dot(toPoint, ray.direction);
            EXPECT_LT(engine::Magnitude(toPoint - along), 1e-3f) << (ortho ? "ortho" : "perspective");
            // Depth is measured along forward and not as plain distance, because the ray's origin
            // may sit off-centre on the near plane.
            EXPECT_NEAR(engine::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                        cam->nearClipPlane(), 1e-4f);
        }
    }
    // The middle of the camera's rectangle looks straight ahead; it sits at x = 0.5 of the screen.
    cam->SetOrthographic(false);
    const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.0f;
    const Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, engine::Screen::width() * 0.5f, 1e-2f);
    EXPECT_NEAR(s.y, engine::Screen::height() * 0.5f, 1e-2f);
    EXPECT_NEAR(s.z, 7.0f, 1e-4f);
    // Viewport coordinates run from 0 to 1 across the camera's own rectangle, so its middle is
    // 0.5, 0.5 wherever the rectangle lies on the screen.
    ExpectNear(cam->WorldToViewportPoint(ahead), Vector3(0.5f, 0.5f, 7.0f), 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndATargetTextureSetsThePixelSize) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera(Vector3(0), Vector3(0), false);
    Camera* first = MakeCamera(Vector3(0), Vector3(0));
    Camera* second = MakeCamera(Vector3(0), Vector3(0));
    EXPECT_EQ(Camera::main(), first);
    // Disabling takes the camera out of the running, and enabling puts it at the end of the order.
    // That is why main does not go back to the first one below.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);  // enabled again: now after the second
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    engine::RenderTexture texture(320, 200, 16);
    ui->SetTargetTexture(&texture);
    EXPECT_EQ(ui->pixelWidth(), 320);
    EXPECT_EQ(ui->pixelHeight(), 200);
    // The aspect comes from the texture, 320 / 200 = 1.6, while a camera without a target still
    // measures the screen.
    EXPECT_FLOAT_EQ(ui->aspect(), 1.6f);
    EXPECT_EQ(second->pixelWidth(), 1080);
}

TEST_F(CameraTest, RenderersAreVisibleOnlyInsideSomeCamerasView) {
    MakeCamera(Vector3(0, 0, -10), Vector3(0));
    auto* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    auto* renderer = cube->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(renderer->isVisible());
    cube->transform()->SetPosition(Vector3(0, 0, -20));
    EXPECT_FALSE(renderer->isVisible());
    // Back in view, 10 units ahead of the camera, so that the next check can fail only through the
    // disabled renderer.
    cube->transform()->SetPosition(Vector3(0, 0, 0));
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->isVisible());
}

}  // namespace
