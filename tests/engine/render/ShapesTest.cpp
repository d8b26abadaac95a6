/*
 * Builds meshes with the shape functions and checks their geometry on the CPU, without a GL
 * context. The parameterised test runs one set of checks over a table of closed shapes: valid
 * indices, outward triangles, unit normals and overall size. The plane has a test of its own, and
 * the composition tests append boxes under different transforms to see that winding, normals and
 * tint come out right, even under mirroring and uneven scale.
 */
#include "engine/render/Shapes.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>

namespace gb {
namespace {

struct ShapeCase {
    const char* name;
    // A function rather than a finished mesh, so the shape is built when its test runs and not
    // while the table is registered.
    std::function<MeshData()> make;
    glm::vec3 extent;  // full size along each axis
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

glm::vec3 extentOf(const MeshData& mesh) {
    // The bounds start inside out, so the first vertex replaces both. A mesh without vertices
    // would give -2e9 on each axis, which is why callers need a filled mesh.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return hi - lo;
}

class ShapeGeometry : public ::testing::TestWithParam<ShapeCase> {};

// Every shape here is convex and centred, so each triangle must face away from the centre: a wrong winding
// would be culled and leave holes, a wrong normal would be lit from inside.
TEST_P(ShapeGeometry, IsClosedOutwardAndTheRightSize) {
    const MeshData mesh = GetParam().make();
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Must come before the loops below, which use the indices to reach into the vertices without a
    // check of their own.
    for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise. A triangle with no area gives zero, so the strict comparison below
        // rejects it too.
        const glm::vec3 face = glm::cross(b - a, c - a);
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        ASSERT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << t / 3 << " faces inward";
    }
    for (const MeshVertex& v : mesh.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Normals of a convex centred shape never point back at the centre.
        ASSERT_GE(glm::dot(v.normal, v.position), -1e-4f);
    }
    const glm::vec3 extent = extentOf(mesh);
    EXPECT_NEAR(extent.x, GetParam().extent.x, 1e-4f);
    EXPECT_NEAR(extent.y, GetParam().extent.y, 1e-4f);
    EXPECT_NEAR(extent.z, GetParam().extent.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeGeometry,
    ::testing::Values(ShapeCase{"box",
                                [] {
                                    return shapes::box({2, 1, 0.5f});
                                },
                                {2, 1, 0.5f}},
                      ShapeCase{"roundedBox",
                                [] {
                                    return shapes::roundedBox({1.2f, 0.8f, 0.6f}, 0.2f);
                                },
                                {1.2f, 0.8f, 0.6f}},
                      ShapeCase{"roundedBoxFullyRound",
                                [] {
                                    // The radius is half the edge length, the limit at which the
                                    // flat faces shrink to nothing.
                                    return shapes::roundedBox({1, 1, 1}, 0.5f);
                                },
                                {1, 1, 1}},
                      ShapeCase{"sphere", [] { return shapes::sphere(0.5f, 16); }, {1, 1, 1}},
                      ShapeCase{
                          "capsule", [] { return shapes::capsule(0.25f, 2.0f, 16); }, {0.5f, 2.0f, 0.5f}},
                      ShapeCase{"cylinder", [] { return shapes::cylinder(0.5f, 3.0f, 12); }, {1, 3, 1}},
                      ShapeCase{"cone", [] { return shapes::cone(0.5f, 1.0f, 12); }, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// A flat sheet has no inside, so the test against the centre cannot serve here; the upward
// direction of the face is checked instead.
TEST(ShapeGeometry, PlaneFacesUp) {
    const MeshData mesh = shapes::plane({4, 2});
    ASSERT_EQ(mesh.triangleCount(), 2u);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
        const glm::vec3 face = glm::cross(mesh.vertices[mesh.indices[t + 1]].position - a,
                                          mesh.vertices[mesh.indices[t + 2]].position - a);
        EXPECT_GT(face.y, 0.0f);
    }
    EXPECT_NEAR(extentOf(mesh).x, 4.0f, 1e-6f);
    EXPECT_NEAR(extentOf(mesh).z, 2.0f, 1e-6f);
}

TEST(MeshComposition, MovesScalesAndKeepsTrianglesOutwardEvenWhenMirrored) {
    MeshData composed;
    composed.append(shapes::box(), glm::translate(glm::mat4(1.0f), {3, 0, 0}));
    // The negative x scale turns the box inside out: its triangles would wind the wrong way unless
    // append makes up for it. The last argument is a tint that halves green and blue.
    composed.append(shapes::box(), glm::scale(glm::mat4(1.0f), {-2, 1, 1}), {1.0f, 0.5f, 0.5f, 1.0f});
    // Each box has 6 faces with 4 vertices of their own, 24 in all.
    ASSERT_EQ(composed.vertices.size(), 48u);
    for (int part = 0; part < 2; ++part) {
        const glm::vec3 centre = part == 0 ? glm::vec3(3, 0, 0) : glm::vec3(0);
        // A box has 6 faces × 2 triangles × 3 indices = 36, so part 0 covers indices 0 to 35 and
        // part 1 covers 36 to 71.
        for (std::size_t t = part * 36; t < (part + 1) * 36u; t += 3) {
            const glm::vec3 a = composed.vertices[composed.indices[t]].position;
            const glm::vec3 b = composed.vertices[composed.indices[t + 1]].position;
            const glm::vec3 c = composed.vertices[composed.indices[t + 2]].position;
            // The centre is subtracted because the first box sits away from the origin, where the
            // plain centroid would not tell inside from outside.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
        }
    }
    // The mirrored, stretched box: its normals still point out and the tint multiplied in.
    for (std::size_t v = 24; v < 48; ++v) {
        EXPECT_GT(glm::dot(composed.vertices[v].normal, composed.vertices[v].position), 0.0f);
        // Half of 255 is 127.5, stored rounded up as 128.
        EXPECT_EQ(composed.vertices[v].tint[1], 128);
    }
    // The moved box ends at x = 3.5 and the stretched one begins at x = -1, so together they span
    // 4.5.
    EXPECT_NEAR(extentOf(composed).x, 1.0f + 3.5f, 1e-5f);
}

TEST(MeshComposition, NormalsFollowNonUniformScaleLikeTheInverseTranspose) {
    // A 45° face stretched 4× along x: its normal must lean toward y, not toward x.
    const glm::mat3 stretch = glm::mat3(glm::scale(glm::mat4(1.0f), {4, 1, 1}));
    // The inverse transpose turns (1, 1, 0) into (0.25, 1, 0), about (0.24, 0.97, 0) once
    // normalised. Multiplying by the stretch itself would give (4, 1, 0), which leans the wrong
    // way.
    const glm::vec3 n = glm::normalize(normalMatrix(stretch) * glm::normalize(glm::vec3(1, 1, 0)));
    const glm::vec3 expected = glm::normalize(glm::transpose(glm::inverse(stretch)) * glm::vec3(1, 1, 0));
    EXPECT_NEAR(glm::dot(n, expected), 1.0f, 1e-6f);
    EXPECT_GT(n.y, n.x);
}

}  // namespace
}  // namespace gb
