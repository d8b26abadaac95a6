/*
 * Builds the camera's matrices and converts between world points and viewport pixels in both
 * directions.
 */
#include "engine/render/Camera.h"

#include "engine/core/MathUtil.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gb {

glm::mat4 Camera::view() const {
    // The rotation is normalised because a quaternion off unit length would add scale to the
    // matrix.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(world);
}

glm::mat4 Camera::projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fovY), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

std::optional<glm::vec3> Camera::worldToScreen(const glm::vec3& world, glm::vec2 size) const {
    const glm::vec4 clip = viewProjection(size.x / size.y) * glm::vec4(world, 1.0f);
    // w is the depth along the view; dividing by zero or a negative one would mirror points behind
    // the camera into the picture.
    if (clip.w <= 1e-6f) return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3((ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, clip.w);
}

glm::vec3 Camera::screenRay(glm::vec2 pixel, glm::vec2 size) const {
    const float aspect = size.x / size.y;
    const float tanHalf = std::tan(glm::radians(fovY) * 0.5f);
    const float x = (pixel.x / size.x * 2.0f - 1.0f) * tanHalf * aspect;
    // Pixel rows count downwards, hence the flip: with fovY 60, row 0 gives tan 30° = 0.577 and
    // the middle row gives 0.
    const float y = (1.0f - pixel.y / size.y * 2.0f) * tanHalf;
    return glm::normalize(rotation * glm::vec3(x, y, 1.0f));
}

Camera Camera::lookingAt(const glm::vec3& eye, const glm::vec3& target, float fovY) {
    Camera camera;
    camera.position = eye;
    camera.rotation = math::lookRotation(target - eye);
    camera.fovY = fovY;
    return camera;
}

}  // namespace gb
