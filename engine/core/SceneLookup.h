#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <typeinfo>

namespace gb {

/// The first component of type T on a live object of the scene (active ones only unless asked), for a
/// component that finds the scene's single instance of another when no reference was set up.
/// The answer is kept until the scene's objects or components change, so asking every frame walks the
/// scene only after something came, went, showed or hid.
template <class T>
T* findInScene(const Scene& scene, bool includeInactive = false) {
    Scene::RememberedLookup& remembered = scene.rememberedLookup(typeid(T), includeInactive);
    if (remembered.version == scene.lookupVersion())
        return static_cast<T*>(const_cast<void*>(remembered.found));
    T* found = nullptr;
    for (GameObject* object : scene.objects()) {
        if (object->destroyRequested() || (!includeInactive && !object->activeInHierarchy())) continue;
        if ((found = object->getComponent<T>())) break;
    }
    remembered = {scene.lookupVersion(), found};
    return found;
}

}  // namespace gb
