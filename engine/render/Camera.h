#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace gb {

/// A perspective camera in the engine's left-handed world (Y up, +Z forward, +X right): it looks along
/// its rotated +Z, so +X of the world appears on the right of the picture when it looks down +Z.
struct Camera {
    glm::vec3 position{0.0f, 2.0f, -6.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical field of view in degrees.
    float fovY = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 300.0f;

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

    /// World to camera space (camera space is left-handed too: +Z ahead).
    glm::mat4 view() const;
    /// Camera space to clip space, depth −1..1 as OpenGL wants it.
    glm::mat4 projection(float aspect) const;
    glm::mat4 viewProjection(float aspect) const { return projection(aspect) * view(); }

    /// Where a world point lands on a viewport of `size` pixels (origin top left, y down); z is the distance
    /// along the view direction. Empty for points behind the camera.
    std::optional<glm::vec3> worldToScreen(const glm::vec3& world, glm::vec2 size) const;
    /// Direction of the ray from the camera through a pixel (origin top left), normalised.
    glm::vec3 screenRay(glm::vec2 pixel, glm::vec2 size) const;

    /// Places the camera at `eye` looking at `target`.
    static Camera lookingAt(const glm::vec3& eye, const glm::vec3& target, float fovY = 60.0f);
};

}  // namespace gb
