#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

/// Meshes generated in code, centred on the origin with Y up. Every robot, prop and floor is built from
/// these, alone or composed with MeshData::append.
namespace gb::shapes {

/// Box with flat faces.
MeshData box(glm::vec3 size = glm::vec3(1.0f));
/// Box whose edges and corners are rounded by `radius` (clamped to half the smallest side);
/// `segments` is the number of steps over each 45° of a rounded edge.
MeshData roundedBox(glm::vec3 size, float radius, int segments = 3);
/// Sphere of `radius`, `segments` steps around (half as many from pole to pole).
MeshData sphere(float radius = 0.5f, int segments = 24);
/// Capsule along Y: `height` is the full length including both caps (at least 2 × radius).
MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// Cylinder along Y with flat caps.
MeshData cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// Cone along Y, base at −height/2, tip at +height/2.
MeshData cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// Flat rectangle in the XZ plane facing +Y (seen only from above).
MeshData plane(glm::vec2 size = glm::vec2(1.0f));

}  // namespace gb::shapes
