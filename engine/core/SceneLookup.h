#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace gb {

/// The first component of type T on a live object of the scene (active ones only unless asked), for a
/// component that finds the scene's single instance of another when no reference was set up.
template <class T>
T* findInScene(const Scene& scene, bool includeInactive = false) {
    for (GameObject* object : scene.objects()) {
        if (object->destroyRequested() || (!includeInactive && !object->activeInHierarchy())) continue;
        if (T* found = object->getComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace gb
