#include "app/desktop/view_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace desktop {
namespace {

using engine::Vector3;

// The game's perspective: left-handed, looking along +z, 60 degrees tall, portrait.
engine::Matrix4x4 Perspective() {
    return glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 100.0f);
}

TEST(ViewVolumeTest, LeavesOutOnlyWhatLiesWhollyOutsideTheView) {
    const ViewVolume volume(Perspective());
    struct Case {
        Vector3 centre;
        float radius;
        bool seen;
    } cases[] = {
        {{0, 0, 10}, 0.5f, true},      // straight ahead
        {{0, 0, -5}, 0.5f, false},     // behind the eye
        {{0, 0, 0.1f}, 0.5f, true},    // reaching past the near plane
        {{0, 0, 150}, 1.0f, false},    // beyond the far plane
        {{0, 0, 150}, 60.0f, true},    // large enough to reach back into it
        {{20, 0, 10}, 1.0f, false},    // off to the side
        {{3.4f, 0, 10}, 1.0f, true},   // its edge still inside the side plane
        {{0, 12, 10}, 1.0f, false},    // above
        {{0, -6.2f, 10}, 1.0f, true},  // its top edge showing at the bottom
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume.Sees(c.centre, c.radius), c.seen)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " radius " << c.radius;
}

TEST(ViewVolumeTest, AnOrthographicViewEndsAtItsBox) {
    const ViewVolume volume(glm::orthoLH_NO(-3.0f, 3.0f, -5.0f, 5.0f, 0.3f, 100.0f));
    EXPECT_TRUE(volume.Sees({2.9f, 4.9f, 50}, 0.01f));
    EXPECT_FALSE(volume.Sees({3.2f, 0, 50}, 0.1f));
    EXPECT_TRUE(volume.Sees({3.2f, 0, 50}, 0.3f));
}

TEST(ViewVolumeTest, DetailFollowsTheHeightOnScreenUnderEitherProjection) {
    const engine::Matrix4x4 perspective = Perspective();
    // 60 degrees tall: at a depth of sqrt(3) the view is 2 units tall, so a unit sphere fills it.
    EXPECT_NEAR(ScreenDiameter(perspective, 960, std::sqrt(3.0f), 1.0f), 960.0f, 1.0f);
    // Twice as far, half as tall.
    EXPECT_NEAR(ScreenDiameter(perspective, 960, 2 * std::sqrt(3.0f), 1.0f), 480.0f, 1.0f);
    // At or behind the eye it counts as the whole screen: never the coarsest shape.
    EXPECT_EQ(DetailFor(ScreenDiameter(perspective, 960, 0.0f, 0.1f)), 0);
    // An orthographic view 10 units tall: size does not change with depth.
    const engine::Matrix4x4 ortho = glm::orthoLH_NO(-3.0f, 3.0f, -5.0f, 5.0f, 0.3f, 100.0f);
    EXPECT_NEAR(ScreenDiameter(ortho, 960, 5.0f, 0.5f), 96.0f, 0.1f);
    EXPECT_NEAR(ScreenDiameter(ortho, 960, 80.0f, 0.5f), 96.0f, 0.1f);

    EXPECT_EQ(DetailFor(500), 0);
    EXPECT_EQ(DetailFor(60), 1);
    EXPECT_EQ(DetailFor(10), 2);
}

TEST(ViewVolumeTest, TheLargestScaleOfAModelStretchesItsSphere) {
    const engine::Matrix4x4 m =
        engine::TRS({5, 0, 0}, engine::Quaternion(glm::radians(Vector3(0, 45, 30))), {0.5f, 3, 1});
    EXPECT_NEAR(LargestScale(m), 3.0f, 1e-5f);
}

}  // namespace
}  // namespace desktop
