#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace gb {

/// One vertex of a lit mesh: position, normal and an sRGB tint that multiplies the material's base colour,
/// so a composed mesh can keep darker joints or bright bolts in a single draw.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    std::uint8_t tint[4] = {255, 255, 255, 255};
};

/// A triangle mesh on the CPU, built in code and handed to a renderer once. Triangles wind so that
/// cross(b − a, c − a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Appends `other` moved by `transform` (normals follow, also under non-uniform scale) and tinted by
    /// `tint` (sRGB, multiplied with the tint `other` already has).
    void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f),
                const glm::vec4& tint = glm::vec4(1.0f));
    /// Sets every vertex tint (sRGB, 0..1).
    void setTint(const glm::vec4& tint);
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Smallest sphere around the origin-centred box of the vertices (good enough for culling).
    void bounds(glm::vec3& centre, float& radius) const;
};

/// Matrix that carries normals through `m`: the cofactor matrix, which is the inverse transpose up to a
/// positive scale, so it stays defined for singular scales and needs no division.
glm::mat3 normalMatrix(const glm::mat3& m);

}  // namespace gb
