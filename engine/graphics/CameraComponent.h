#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"

namespace gb {

class AudioSystem;

/// Makes its object the scene's camera: the first active one is the view the scene is drawn from, and the
/// ears the scene is heard with.
class CameraComponent : public ComponentOf<CameraComponent> {
public:
    float fovY = 55.0f;
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
    /// The camera at its object's current pose.
    Camera camera() const;
};

/// The scene's camera: its first active object with an enabled CameraComponent, or nullptr.
CameraComponent* activeCamera(Scene& scene);

/// Puts the listener of `audio` where the scene's camera is and turns its right ear to the picture's right;
/// a scene without a camera leaves the listener as it was. Called once a frame after the whole frame ran:
/// the fight camera and the arena entry move the camera in their after-frame hooks, so any one component's
/// hook could see it before it moved.
void hearFromCamera(Scene& scene, AudioSystem& audio);

/// The light of a scene (one per scene; the first active one counts).
class SceneLighting : public ComponentOf<SceneLighting> {
public:
    Lighting lighting;
};

}  // namespace gb
