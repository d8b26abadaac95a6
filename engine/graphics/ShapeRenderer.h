#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshId.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gb {

class Renderer;

/// A shape made in code, described by its kind and sizes so any renderer can make (and share) its mesh.
struct ShapeDesc {
    enum class Kind : std::uint8_t { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane };
    Kind kind = Kind::Box;
    /// Rounded box: its size and corner radius; capsule: radius and height (x, y).
    glm::vec3 size{1.0f};
    float radius = 0.1f;

    static ShapeDesc box() { return {Kind::Box, glm::vec3(1), 0}; }
    static ShapeDesc roundedBox(glm::vec3 size, float radius) { return {Kind::RoundedBox, size, radius}; }
    static ShapeDesc sphere() { return {Kind::Sphere, glm::vec3(1), 0}; }
    static ShapeDesc capsule(float radius, float height) {
        return {Kind::Capsule, glm::vec3(radius, height, 0), 0};
    }
    static ShapeDesc cylinder() { return {Kind::Cylinder, glm::vec3(1), 0}; }
    static ShapeDesc cone() { return {Kind::Cone, glm::vec3(1), 0}; }
    static ShapeDesc plane() { return {Kind::Plane, glm::vec3(1), 0}; }
};

/// Draws a shape at its object with a material; shown while the object is active and the component enabled.
/// The offset places the shape inside the object (a visual can be smaller than its collider, say).
class ShapeRenderer : public ComponentOf<ShapeRenderer> {
public:
    ShapeDesc shape;
    Material material;
    glm::vec3 offset{0.0f};
    glm::quat offsetRotation{1, 0, 0, 0};
    /// Scale of the shape (box: its edge lengths; sphere: its diameter).
    glm::vec3 scale{1.0f};

    /// The mesh of this shape in `renderer`, made on first use.
    MeshId meshFor(Renderer& renderer);
    glm::mat4 modelMatrix() const;

private:
    Renderer* madeFor_ = nullptr;
    MeshId mesh_;
};

}  // namespace gb
