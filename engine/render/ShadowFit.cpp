#include "engine/render/ShadowFit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace gb {

ShadowFit fitShadow(const Camera& camera, float aspect, const Lighting& lighting, int mapSize) {
    glm::vec3 centre = lighting.shadowCentre;
    float radius = lighting.shadowRadius;
    if (radius <= 0.0f) {
        // The bounding sphere of the view slice [near, shadowDistance]: its radius depends only on the lens,
        // so it does not breathe as the camera turns.
        const float far = std::max(lighting.shadowDistance, camera.nearPlane + 1.0f);
        const float tanY = std::tan(glm::radians(camera.fovY) * 0.5f);
        const float tanX = tanY * aspect;
        const float diag2 = tanX * tanX + tanY * tanY;
        // Centre on the view axis at distance d equidistant from the near and far corners.
        const float n = camera.nearPlane;
        float d = 0.5f * (n + far) * (1.0f + diag2);
        d = std::min(d, far);
        const float farR = std::sqrt((far - d) * (far - d) + far * far * diag2);
        const float nearR = std::sqrt((d - n) * (d - n) + n * n * diag2);
        radius = std::max(farR, nearR);
        centre = camera.position + camera.forward() * d;
    }
    radius = std::ceil(radius * 4.0f) / 4.0f;

    glm::vec3 toSun = -glm::normalize(lighting.sunDirection);
    if (!std::isfinite(toSun.x)) toSun = glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 up =
        std::abs(toSun.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Casters up to this far behind the receivers still throw shadows into the fitted area.
    const float depthReach = radius + 60.0f;
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), -toSun, up);
    glm::vec3 lightSpaceCentre = glm::vec3(view * glm::vec4(centre, 1.0f));
    // Snap the centre to whole texels in the light's plane.
    const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    lightSpaceCentre.x = std::floor(lightSpaceCentre.x / texel) * texel;
    lightSpaceCentre.y = std::floor(lightSpaceCentre.y / texel) * texel;
    const glm::mat4 projection = glm::orthoLH_NO(
        lightSpaceCentre.x - radius, lightSpaceCentre.x + radius, lightSpaceCentre.y - radius,
        lightSpaceCentre.y + radius, lightSpaceCentre.z - depthReach, lightSpaceCentre.z + radius);
    ShadowFit fit;
    fit.viewProjection = projection * view;
    fit.texelWorldSize = texel;
    return fit;
}

}  // namespace gb
