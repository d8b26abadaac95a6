/*
 * Checks the light's view-projection matrix that fitShadow computes, by pushing known world points
 * through it and looking at where they land. One test moves the camera and follows a fixed point
 * in shadow map texels; the others check that points which need shadows fall inside the -1 to 1
 * clip range, for a fixed area and for a fit to the camera's view.
 */
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gb {
namespace {

// Divides by w and maps -1 to 1 onto 0 to size: with size 2048, a coordinate of 0.5 lands on texel
// 1536.
glm::vec2 texelOf(const ShadowFit& fit, glm::vec3 world, int size) {
    const glm::vec4 clip = fit.viewProjection * glm::vec4(world, 1.0f);
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(size);
}

TEST(ShadowFit, MovingCameraShiftsTheMapOnlyByWholeTexels) {
    Lighting light;
    const int size = 2048;
    Camera cam = Camera::lookingAt({0, 8, -10}, {0, 0, 0});
    const ShadowFit first = fitShadow(cam, 16.0f / 9.0f, light, size);
    const glm::vec2 anchor = texelOf(first, {1.3f, 0.2f, -0.7f}, size);
    for (float step : {0.013f, 0.21f, 1.7f}) {
        // Each step starts from the original camera, so the moves do not add up.
        Camera moved = cam;
        moved.position += glm::vec3(step, 0.0f, step * 0.6f);
        const ShadowFit fit = fitShadow(moved, 16.0f / 9.0f, light, size);
        EXPECT_FLOAT_EQ(fit.texelWorldSize, first.texelWorldSize) << "the fitted size must not breathe";
        const glm::vec2 shift = texelOf(fit, {1.3f, 0.2f, -0.7f}, size) - anchor;
        // Measures the distance to the nearest whole number: a shift of 3.01 texels passes and 3.4
        // fails. A fractional shift would make shadow edges shimmer as the camera moves.
        EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << "step " << step;
        EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << "step " << step;
    }
}

TEST(ShadowFit, FixedAreaCoversItsSphereAndTheCastersUpstream) {
    Lighting light;
    light.shadowCentre = {5, 0, 5};
    light.shadowRadius = 12.0f;
    const ShadowFit fit = fitShadow(Camera{}, 1.5f, light, 1024);
    // Upstream along the sunlight from the area: what stands there throws its shadow into the area.
    const glm::vec3 upstream = light.shadowCentre - glm::normalize(light.sunDirection) * 40.0f;
    // Three points lie 0.1 inside the radius of 12; the upstream one is 40 units away, far outside
    // the sphere, yet must still fit.
    for (glm::vec3 p :
         {glm::vec3(5 + 11.9f, 0, 5), glm::vec3(5, 0, 5 - 11.9f), glm::vec3(5, 11.9f, 5), upstream}) {
        const glm::vec4 clip = fit.viewProjection * glm::vec4(p, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_LE(std::abs(ndc.x), 1.0f);
        EXPECT_LE(std::abs(ndc.y), 1.0f);
        EXPECT_LE(std::abs(ndc.z), 1.0f);
    }
    // A caster nearer the sun has a smaller depth than the ground it shadows.
    const glm::vec4 high = fit.viewProjection * glm::vec4(upstream, 1.0f);
    const glm::vec4 ground = fit.viewProjection * glm::vec4(5, 0, 5, 1);
    EXPECT_LT(high.z / high.w, ground.z / ground.w);
    // The diameter of 24 units is spread over 1024 texels, about 0.0234 units each.
    EXPECT_NEAR(fit.texelWorldSize, 24.0f / 1024.0f, 1e-6f);
}

TEST(ShadowFit, ViewFitCoversTheNearPartOfTheView) {
    Lighting light;
    light.shadowDistance = 30.0f;
    const Camera cam = Camera::lookingAt({0, 5, -10}, {0, 0, 10});
    const ShadowFit fit = fitShadow(cam, 16.0f / 9.0f, light, 2048);
    // The samples run along the view axis and stay below the shadow distance of 30.
    for (float d : {1.0f, 15.0f, 29.0f}) {
        const glm::vec3 p = cam.position + cam.forward() * d;
        const glm::vec4 clip = fit.viewProjection * glm::vec4(p, 1.0f);
        EXPECT_LE(std::abs(clip.x / clip.w), 1.0f) << d;
        EXPECT_LE(std::abs(clip.y / clip.w), 1.0f) << d;
    }
}

}  // namespace
}  // namespace gb
