#include "engine/render/DrawList.h"

#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace gb {
namespace {

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// A camera at the origin looking down +Z and a sun view that covers a wide box around the origin.
struct Scene {
    Camera camera;
    glm::mat4 viewProjection;
    glm::mat4 sun = glm::orthoLH_NO(-50.0f, 50.0f, -50.0f, 50.0f, -50.0f, 50.0f);
    Scene() {
        camera.position = glm::vec3(0);
        camera.farPlane = 100.0f;
        viewProjection = camera.viewProjection(16.0f / 9.0f);
    }
    void finish(DrawList& list, bool shadows = true) const {
        list.finish(viewProjection, camera.position, camera.forward(), shadows, sun);
    }
};

Material opaque() {
    return Material::paint({0.5f, 0.5f, 0.5f});
}
Material seeThrough(float alpha) {
    Material m = opaque();
    m.baseColour.a = alpha;
    return m;
}

std::uint32_t total(const std::vector<DrawRun>& runs) {
    std::uint32_t n = 0;
    for (const DrawRun& r : runs) n += r.count;
    return n;
}

TEST(DrawList, ThousandsOfObjectsBecomeOneRunPerMesh) {
    DrawList list;
    for (int i = 0; i < 2000; ++i)
        list.add(static_cast<std::uint32_t>(i % 3), glm::vec3(0), 0.1f,
                 at({0.2f * static_cast<float>(i % 40 - 20), 0.0f, 10.0f + static_cast<float>(i / 40)}),
                 opaque());
    Scene().finish(list);
    ASSERT_EQ(list.opaqueRuns().size(), 3u);
    EXPECT_EQ(total(list.opaqueRuns()), 2000u);
    for (const DrawRun& run : list.opaqueRuns())
        for (std::uint32_t k = run.first; k < run.first + run.count; ++k) {
            // The instance's translation (the matrix's last column, stored across the rows' w) is one of
            // this run's objects: positions were laid out so that mesh = i % 3.
            const glm::vec3 t(list.instances()[k].row0.w, list.instances()[k].row1.w,
                              list.instances()[k].row2.w);
            const int i = static_cast<int>(std::lround(t.x * 5.0f)) + 20 +
                          40 * static_cast<int>(std::lround(t.z - 10.0f));
            ASSERT_EQ(static_cast<std::uint32_t>(i % 3), run.mesh);
        }
}

TEST(DrawList, CullsWhatTheCameraCannotSeeButKeepsItsShadow) {
    DrawList list;
    list.add(0, glm::vec3(0), 1.0f, at({0, 0, 10}), opaque());    // ahead
    list.add(0, glm::vec3(0), 1.0f, at({0, 0, -10}), opaque());   // behind, inside the sun's box
    list.add(0, glm::vec3(0), 1.0f, at({0, 0, -500}), opaque());  // behind and far outside everything
    Material noShadow = opaque();
    noShadow.castsShadow = false;
    list.add(1, glm::vec3(0), 1.0f, at({0, 0, -10}), noShadow);  // behind, casts nothing
    Scene().finish(list);
    EXPECT_EQ(list.visibleCount(), 1);
    EXPECT_EQ(total(list.opaqueRuns()), 1u);
    EXPECT_EQ(list.shadowCasterCount(), 2);
    EXPECT_EQ(total(list.shadowRuns()), 2u);
    EXPECT_EQ(list.instances().size(), 2u);
}

TEST(DrawList, ShadowsOffLeavesNoCasters) {
    DrawList list;
    list.add(0, glm::vec3(0), 1.0f, at({0, 0, 10}), opaque());
    list.add(0, glm::vec3(0), 1.0f, at({0, 0, -10}), opaque());
    Scene().finish(list, false);
    EXPECT_TRUE(list.shadowRuns().empty());
    EXPECT_EQ(total(list.opaqueRuns()), 1u);
}

TEST(DrawList, CameraAndSunRunsShareInstancesOfBothKinds) {
    // Per mesh: casters outside the view, casters in view, then non-casters in view.
    DrawList list;
    Material noShadow = opaque();
    noShadow.castsShadow = false;
    list.add(0, glm::vec3(0), 1.0f, at({1, 0, 10}), noShadow);
    list.add(0, glm::vec3(0), 1.0f, at({2, 0, -10}), opaque());
    list.add(0, glm::vec3(0), 1.0f, at({3, 0, 12}), opaque());
    Scene().finish(list);
    ASSERT_EQ(list.opaqueRuns().size(), 1u);
    ASSERT_EQ(list.shadowRuns().size(), 1u);
    const DrawRun view = list.opaqueRuns()[0], sun = list.shadowRuns()[0];
    EXPECT_EQ(view.count, 2u);
    EXPECT_EQ(sun.count, 2u);
    // They overlap in exactly the visible caster.
    EXPECT_EQ(sun.first + sun.count - view.first, 1u);
    EXPECT_FLOAT_EQ(list.instances()[view.first].row0.w, 3.0f);
}

TEST(DrawList, TransparentObjectsComeFarToNearAfterOpaqueOnes) {
    DrawList list;
    list.add(0, glm::vec3(0), 0.5f, at({0, 0, 5}), seeThrough(0.5f));
    list.add(1, glm::vec3(0), 0.5f, at({0, 0, 20}), seeThrough(0.5f));
    list.add(0, glm::vec3(0), 0.5f, at({0, 0, 12}), seeThrough(0.5f));
    list.add(2, glm::vec3(0), 0.5f, at({0, 0, 8}), opaque());
    list.add(2, glm::vec3(0), 0.5f, at({0, 0, 9}), seeThrough(0.0f));  // invisible: dropped
    Scene().finish(list);
    EXPECT_EQ(list.transparentCount(), 3);
    // Far to near is mesh 1, then mesh 0 twice, which share a run.
    ASSERT_EQ(list.transparentRuns().size(), 2u);
    EXPECT_EQ(list.transparentRuns()[0].mesh, 1u);
    EXPECT_EQ(list.transparentRuns()[1].count, 2u);
    float previous = 1e9f;
    for (const DrawRun& run : list.transparentRuns()) {
        EXPECT_GT(run.first, list.opaqueRuns()[0].first);
        for (std::uint32_t k = run.first; k < run.first + run.count; ++k) {
            const float z = list.instances()[k].row2.w;
            EXPECT_LT(z, previous);
            previous = z;
        }
    }
    EXPECT_TRUE(list.shadowRuns().size() == 1u && list.shadowRuns()[0].mesh == 2u);
}

TEST(DrawList, MirroredInstancesGetTheirOwnRun) {
    DrawList list;
    list.add(0, glm::vec3(0), 0.5f, at({0, 0, 5}), opaque());
    list.add(0, glm::vec3(0), 0.5f, glm::scale(at({1, 0, 5}), {-1, 1, 1}), opaque());
    Scene().finish(list);
    ASSERT_EQ(list.opaqueRuns().size(), 2u);
    EXPECT_NE(list.opaqueRuns()[0].mirrored, list.opaqueRuns()[1].mirrored);
}

TEST(DrawList, ScaledBoundsStillCullCorrectly) {
    // A unit mesh scaled 20× whose centre is off to the side still reaches into view.
    DrawList list;
    list.add(0, glm::vec3(0), 0.5f, glm::scale(at({25, 0, 10}), glm::vec3(40.0f)), opaque());
    Scene().finish(list, false);
    EXPECT_EQ(list.visibleCount(), 1);
}

TEST(DrawList, PacksColoursInLinearLight) {
    DrawList list;
    Material m = Material::paint({1.0f, 0.5f, 0.0f});
    m.emissive = {1, 1, 1};
    m.emissiveStrength = 2.0f;
    list.add(0, glm::vec3(0), 0.5f, at({0, 0, 5}), m);
    Scene().finish(list);
    const InstanceData& d = list.instances()[0];
    EXPECT_NEAR(d.colour.r, 1.0f, 1e-3f);
    EXPECT_NEAR(d.colour.g, 0.214f, 0.005f);  // sRGB 0.5 is about 21 % of the light of 1.0
    EXPECT_NEAR(d.colour.b, 0.0f, 1e-6f);
    EXPECT_NEAR(d.emissive.r, 2.0f, 2e-3f);
}

}  // namespace
}  // namespace gb
