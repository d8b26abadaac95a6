/*
 * Works on meshes in CPU memory: merges one into another under a transform and a tint, recolours a
 * whole mesh, and measures a bounding sphere. The merge relies on the normal matrix for
 * directions, and corrects both triangle winding and normals when the transform mirrors.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace gb {

// Scaling by (2, 1, 1) gives columns (1,0,0), (0,2,0), (0,0,2), so a normal along (1,1,0) becomes
// (1,2,0), still perpendicular to the stretched surface.
glm::mat3 normalMatrix(const glm::mat3& m) {
    return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
}

void MeshData::append(const MeshData& other, const glm::mat4& transform, const glm::vec4& tint) {
    // Taken before any vertex is added: with 24 vertices present, index 3 of the other mesh
    // becomes 27.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 nm = normalMatrix(glm::mat3(transform));
    // A mirroring transform turns triangles inside out; swapping two corners keeps them facing outward.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const MeshVertex& v : other.vertices) {
        MeshVertex out = v;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        // The cofactor carries the determinant's sign: a mirror would turn normals inward.
        const glm::vec3 n = (mirrored ? -1.0f : 1.0f) * (nm * v.normal);
        const float len = glm::length(n);
        // A flattening transform can reduce a normal to zero length; keeping the old one avoids
        // dividing by zero.
        out.normal = len > 0.0f ? n / len : v.normal;
        for (int c = 0; c < 4; ++c) {
            const float t = std::clamp(tint[c], 0.0f, 1.0f);
            out.tint[c] = static_cast<std::uint8_t>(std::lround(v.tint[c] * t));
        }
        vertices.push_back(out);
    }
    indices.reserve(indices.size() + other.indices.size());
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
}

void MeshData::setTint(const glm::vec4& tint) {
    for (MeshVertex& v : vertices)
        for (int c = 0; c < 4; ++c)
            v.tint[c] = static_cast<std::uint8_t>(std::lround(std::clamp(tint[c], 0.0f, 1.0f) * 255.0f));
}

void MeshData::bounds(glm::vec3& centre, float& radius) const {
    if (vertices.empty()) {
        centre = glm::vec3(0.0f);
        radius = 0.0f;
        return;
    }
    glm::vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The radius reaches the farthest vertex, not the box corner: a sphere of radius 0.5 gets 0.5
    // instead of about 0.87.
    centre = (lo + hi) * 0.5f;
    radius = 0.0f;
    for (const MeshVertex& v : vertices) radius = std::max(radius, glm::length(v.position - centre));
}

}  // namespace gb
