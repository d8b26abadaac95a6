/*
 * Draws one frame in two walks over the scene's objects: the first settles the view and the light,
 * the second submits the shapes. The order matters because beginFrame takes the camera and
 * lighting before any draw. The interface goes in after the last shape, just before endFrame.
 */
#include "engine/graphics/SceneRenderer.h"

#include "engine/core/Scene.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/render/Renderer.h"

namespace gb {

void renderScene(Scene& scene, Renderer& renderer, const std::function<void(UiCanvas&)>& drawInterface) {
    Camera camera;
    Lighting lighting;
    bool haveCamera = false, haveLight = false;
    // Camera and light are looked for separately, so they may sit on different objects; one that
    // is not found keeps its default-constructed value.
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (!haveCamera)
            if (auto* c = object->getComponent<CameraComponent>(); c && c->enabled()) {
                camera = c->camera();
                haveCamera = true;
            }
        if (!haveLight)
            if (auto* l = object->getComponent<SceneLighting>(); l && l->enabled()) {
                lighting = l->lighting;
                haveLight = true;
            }
        if (haveCamera && haveLight) break;
    }
    renderer.beginFrame(camera, lighting);
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            // Walks all components because one object may carry several ShapeRenderers.
            auto* mesh = dynamic_cast<ShapeRenderer*>(component.get());
            if (!mesh || !mesh->enabled()) continue;
            renderer.draw(mesh->meshFor(renderer), mesh->modelMatrix(), mesh->material);
        }
    }
    if (drawInterface) drawInterface(renderer.ui());
    renderer.endFrame();
}

}  // namespace gb
