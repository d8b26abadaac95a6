#include "engine/graphics/CameraComponent.h"

#include "engine/core/GameObject.h"

namespace gb {

Camera CameraComponent::camera() const {
    Camera c;
    c.position = gameObject().transform().position();
    c.rotation = gameObject().transform().rotation();
    c.fovY = fovY;
    c.nearPlane = nearPlane;
    c.farPlane = farPlane;
    return c;
}

}  // namespace gb
