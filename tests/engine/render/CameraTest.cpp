/*
 * Checks the camera's projection both ways, from world to screen and from a pixel back to a ray.
 * One parameterized test repeats the same checks from several poses relative to the camera's own
 * axes; the plain tests then pin down what those cannot, namely the handedness in world axes, the
 * depth range and the aim of lookingAt.
 */
#include "engine/render/Camera.h"

#include "engine/core/MathUtil.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

// The centre is (640, 360), and y grows downward, so "above" means a smaller y.
const glm::vec2 kScreen(1280.0f, 720.0f);

struct ViewCase {
    const char* name;
    Camera camera;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraProjection : public ::testing::TestWithParam<ViewCase> {};

// The same checks from several camera poses: what lies ahead is in the middle, what lies to the camera's
// right is on the right half, what lies above is on the upper half. A mirrored projection fails the second.
TEST_P(CameraProjection, PutsPointsWhereTheEyeExpects) {
    const Camera& cam = GetParam().camera;
    const glm::vec3 ahead = cam.position + cam.forward() * 10.0f;
    const auto centre = cam.worldToScreen(ahead, kScreen);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640.0f, 0.01f);
    EXPECT_NEAR(centre->y, 360.0f, 0.01f);
    // The third component is the distance ahead in world units, not a depth between 0 and 1.
    EXPECT_NEAR(centre->z, 10.0f, 1e-3f);

    const auto right = cam.worldToScreen(ahead + cam.right() * 2.0f, kScreen);
    ASSERT_TRUE(right);
    // The offset is 360 / tan(fovY / 2) * 2 / 10 pixels. The widest pose, 75 degrees, gives the
    // smallest, about 94, so x is about 734 there and the bound of 700 holds for each pose.
    EXPECT_GT(right->x, 700.0f);
    EXPECT_NEAR(right->y, 360.0f, 0.01f);

    const auto above = cam.worldToScreen(ahead + cam.up() * 2.0f, kScreen);
    ASSERT_TRUE(above);
    EXPECT_LT(above->y, 300.0f);

    // A point behind the camera has no place on the screen, so the result is empty.
    EXPECT_FALSE(cam.worldToScreen(cam.position - cam.forward() * 3.0f, kScreen));

    // The ray through a pixel comes back to the same pixel.
    const glm::vec2 pixel(1000.0f, 150.0f);
    const auto back = cam.worldToScreen(cam.position + cam.screenRay(pixel, kScreen) * 7.0f, kScreen);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, pixel.x, 0.05f);
    EXPECT_NEAR(back->y, pixel.y, 0.05f);
}

Camera pose(glm::vec3 position, glm::quat rotation, float fov = 60.0f) {
    Camera c;
    c.position = position;
    c.rotation = rotation;
    c.fovY = fov;
    return c;
}

// GoogleTest builds test names from these, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraProjection,
    ::testing::Values(ViewCase{"identity", pose({0, 0, 0}, glm::quat(1, 0, 0, 0))},
                      ViewCase{"turnedRight", pose({2, 1, -3}, math::euler(0, 90, 0), 45.0f)},
                      ViewCase{"lookingDown", pose({0, 10, -6}, math::euler(50, 0, 0))},
                      ViewCase{"rolled", pose({-4, 2, 5}, math::euler(10, 200, 30), 75.0f)}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// Uses fixed world axes, because a camera whose right() was itself mirrored could still agree with
// its own projection.
TEST(CameraProjection, WorldPlusXIsOnTheRightWhenLookingDownPlusZ) {
    const Camera cam = Camera::lookingAt({0, 0, -5}, {0, 0, 0});
    const auto p = cam.worldToScreen({1, 0, 0}, kScreen);
    ASSERT_TRUE(p);
    EXPECT_GT(p->x, 640.0f);
    const auto up = cam.worldToScreen({0, 1, 0}, kScreen);
    ASSERT_TRUE(up);
    EXPECT_LT(up->y, 360.0f);
}

TEST(CameraProjection, DepthRunsFromNearToFarPlane) {
    Camera cam;
    cam.position = glm::vec3(0);
    cam.nearPlane = 0.5f;
    cam.farPlane = 100.0f;
    const glm::mat4 vp = cam.viewProjection(16.0f / 9.0f);
    // The camera looks down +Z from the origin, so z is the distance ahead, and the two planes
    // must land on -1 and 1 after the division by w.
    const glm::vec4 nearClip = vp * glm::vec4(0, 0, 0.5f, 1);
    const glm::vec4 farClip = vp * glm::vec4(0, 0, 100.0f, 1);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-4f);
}

TEST(CameraProjection, LookingAtFacesTheTarget) {
    const Camera cam = Camera::lookingAt({3, 4, -2}, {0, 1, 2});
    EXPECT_NEAR(glm::dot(cam.forward(), glm::normalize(glm::vec3(0, 1, 2) - glm::vec3(3, 4, -2))), 1.0f,
                1e-5f);
    // The direction alone would also fit a camera hanging upside down.
    EXPECT_GT(cam.up().y, 0.0f);
}

}  // namespace
}  // namespace gb
