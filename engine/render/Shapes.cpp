#include "engine/render/Shapes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace gb::shapes {
namespace {

constexpr float kPi = glm::pi<float>();

std::uint32_t addVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
    MeshVertex v;
    v.position = position;
    v.normal = normal;
    mesh.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Emits a triangle wound so that it faces the way its vertex normals point; generators then only need to
// get positions and normals right, never the corner order.
void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& pa = mesh.vertices[a].position;
    const glm::vec3& pb = mesh.vertices[b].position;
    const glm::vec3& pc = mesh.vertices[c].position;
    const glm::vec3 face = glm::cross(pb - pa, pc - pa);
    if (glm::dot(face, face) < 1e-20f) return;
    const glm::vec3 n = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void addQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(mesh, a, b, c);
    addTriangle(mesh, a, c, d);
}

// A grid of rows × columns vertices where row r, column c is at index first + r * columns + c.
void addGrid(MeshData& mesh, std::uint32_t first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const auto i = static_cast<std::uint32_t>(first + r * columns + c);
            addQuad(mesh, i, i + columns, i + columns + 1, i + 1);
        }
}

// A surface of revolution around Y from a profile of (radius, y, normal radius, normal y) points, top first.
struct ProfilePoint {
    float radius, y, nr, ny;
};

void addLathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            addVertex(mesh, {p.radius * cx, p.y, p.radius * sz},
                      glm::normalize(glm::vec3(p.nr * cx, p.ny, p.nr * sz)));
        }
    addGrid(mesh, first, static_cast<int>(profile.size()), segments + 1);
}

void addDisc(MeshData& mesh, float radius, float y, float ny, int segments) {
    const std::uint32_t centre = addVertex(mesh, {0.0f, y, 0.0f}, {0.0f, ny, 0.0f});
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        addVertex(mesh, {radius * std::cos(a), y, radius * std::sin(a)}, {0.0f, ny, 0.0f});
    }
    for (int s = 0; s < segments; ++s) addTriangle(mesh, centre, first + s, first + s + 1);
}

std::vector<ProfilePoint> hemisphereProfile(float radius, float centreY, int steps, bool top) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        // Polar angle from the top pole (0) down to the equator (π/2), or from the equator to the bottom
        // pole.
        const float phi =
            (top ? 0.0f : 0.5f * kPi) + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        const float nr = std::sin(phi), ny = std::cos(phi);
        out.push_back({radius * nr, centreY + radius * ny, nr, ny});
    }
    return out;
}

}  // namespace

MeshData box(glm::vec3 size) {
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 n(0.0f);
            n[axis] = sign;
            std::uint32_t corner[4];
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p;
                p[axis] = sign * h[axis];
                p[u] = us[k] * h[u];
                p[v] = vs[k] * h[v];
                corner[k] = addVertex(mesh, p, n);
            }
            addQuad(mesh, corner[0], corner[1], corner[2], corner[3]);
        }
    return mesh;
}

MeshData roundedBox(glm::vec3 size, float radius, int segments) {
    const glm::vec3 h = glm::max(size * 0.5f, glm::vec3(1e-4f));
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 1e-5f) return box(size);
    segments = std::max(segments, 1);
    const glm::vec3 inner = h - glm::vec3(r);
    // Each face carries its own 45° of every rounded edge (the cube-to-sphere split), so the tangent of the
    // angle spaces the samples evenly in angle once they are pushed out onto the rounding.
    auto coordinates = [&](float hi) {
        std::vector<float> c;
        for (int k = segments; k >= 1; --k)
            c.push_back(
                -(hi + r * std::tan(0.25f * kPi * static_cast<float>(k) / static_cast<float>(segments))));
        c.push_back(-hi);
        if (hi > 1e-5f) c.push_back(hi);
        for (int k = 1; k <= segments; ++k)
            c.push_back(hi +
                        r * std::tan(0.25f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
        return c;
    };
    const std::vector<float> axisCoords[3] = {coordinates(inner.x), coordinates(inner.y),
                                              coordinates(inner.z)};
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
            for (float cv : axisCoords[v])
                for (float cu : axisCoords[u]) {
                    glm::vec3 p;
                    p[axis] = sign * (inner[axis] + r);
                    p[u] = cu;
                    p[v] = cv;
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 n = glm::normalize(p - core);
                    addVertex(mesh, core + n * r, n);
                }
            addGrid(mesh, first, static_cast<int>(axisCoords[v].size()),
                    static_cast<int>(axisCoords[u].size()));
        }
    return mesh;
}

MeshData sphere(float radius, int segments) {
    segments = std::max(segments, 4);
    const int steps = std::max(segments / 4, 1);
    std::vector<ProfilePoint> profile = hemisphereProfile(radius, 0.0f, steps, true);
    std::vector<ProfilePoint> lower = hemisphereProfile(radius, 0.0f, steps, false);
    profile.insert(profile.end(), lower.begin() + 1, lower.end());
    MeshData mesh;
    addLathe(mesh, profile, segments);
    return mesh;
}

MeshData capsule(float radius, float height, int segments) {
    segments = std::max(segments, 4);
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const int steps = std::max(segments / 4, 1);
    std::vector<ProfilePoint> profile = hemisphereProfile(radius, half, steps, true);
    std::vector<ProfilePoint> lower = hemisphereProfile(radius, -half, steps, false);
    // The two equator rings are kept apart: the band between them is the straight part, normals horizontal.
    profile.insert(profile.end(), lower.begin(), lower.end());
    MeshData mesh;
    addLathe(mesh, profile, segments);
    return mesh;
}

MeshData cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshData mesh;
    addLathe(mesh, {{radius, h, 1.0f, 0.0f}, {radius, -h, 1.0f, 0.0f}}, segments);
    addDisc(mesh, radius, h, 1.0f, segments);
    addDisc(mesh, radius, -h, -1.0f, segments);
    return mesh;
}

MeshData cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Side normals lean up by the slope; the tip ring has zero radius but keeps the same normals, so
    // shading stays smooth up to the point.
    const float len = std::sqrt(radius * radius + height * height);
    const float nr = height / len, ny = radius / len;
    MeshData mesh;
    addLathe(mesh, {{0.0f, h, nr, ny}, {radius, -h, nr, ny}}, segments);
    addDisc(mesh, radius, -h, -1.0f, segments);
    return mesh;
}

MeshData plane(glm::vec2 size) {
    MeshData mesh;
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const auto a = addVertex(mesh, {-h.x, 0.0f, -h.y}, up);
    const auto b = addVertex(mesh, {h.x, 0.0f, -h.y}, up);
    const auto c = addVertex(mesh, {h.x, 0.0f, h.y}, up);
    const auto d = addVertex(mesh, {-h.x, 0.0f, h.y}, up);
    addQuad(mesh, a, b, c, d);
    return mesh;
}

}  // namespace gb::shapes
