#include "engine/graphics/CameraComponent.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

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

void hearFromCamera(Scene& scene, AudioSystem& audio) {
    const CameraComponent* camera = activeCamera(scene);
    if (!camera) return;
    const Camera view = camera->camera();
    // Hits on the left of the picture are heard on the left.
    audio.setListener(view.position, view.right());
}

CameraComponent* activeCamera(Scene& scene) {
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (auto* c = object->getComponent<CameraComponent>(); c && c->enabled()) return c;
    }
    return nullptr;
}

}  // namespace gb
