#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"

namespace gb {

/// Makes its object the scene's camera: the first active one is the view the scene is drawn from.
class CameraComponent : public ComponentOf<CameraComponent> {
public:
    float fovY = 55.0f;
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
    /// The camera at its object's current pose.
    Camera camera() const;
};

/// The light of a scene (one per scene; the first active one counts).
class SceneLighting : public ComponentOf<SceneLighting> {
public:
    Lighting lighting;
};

}  // namespace gb
