#include "engine/graphics/CameraComponent.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <typeinfo>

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

namespace {
// The key of the remembered answer of activeCamera, apart from a plain lookup of cameras.
struct EnabledCameraLookup {};
}  // namespace

CameraComponent* activeCamera(Scene& scene) {
    // Asked every frame; the answer holds until an object or component of the scene changes.
    Scene::RememberedLookup& remembered = scene.rememberedLookup(typeid(EnabledCameraLookup), false);
    if (remembered.version == scene.lookupVersion())
        return static_cast<CameraComponent*>(const_cast<void*>(remembered.found));
    CameraComponent* found = nullptr;
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (auto* c = object->getComponent<CameraComponent>(); c && c->enabled()) {
            found = c;
            break;
        }
    }
    remembered = {scene.lookupVersion(), found};
    return found;
}

}  // namespace gb
