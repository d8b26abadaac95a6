/*
 * Places a bar on the screen over a followed object once the frame's other work is done. It takes
 * the object's world position plus the offset, projects it through the scene's camera into the
 * screen's viewport, and converts the pixels to the screen's own units. Element, screen and camera
 * are looked up when first needed and then kept.
 */
#include "game/levels/EnemyHealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneLookup.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"

namespace gb::game {

namespace {
ui::Screen* screenAbove(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent())
        if (auto* s = o->getComponent<ui::Screen>()) return s;
    return nullptr;
}
}  // namespace

void EnemyHealthBar::onAfterFrame() {
    if (!element_) element_ = gameObject().getComponent<ui::Element>();
    if (!screen_) screen_ = screenAbove(gameObject());
    ui::Element* element = element_;
    ui::Screen* screen = screen_.get();
    const GameObject* followed = follow.get();
    if (!element || !screen || !followed) return;
    // A camera that has gone or been switched off is replaced by a new search; if none is found,
    // the bar keeps its last place and opacity.
    if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = findInScene<CameraComponent>(scene());
    const CameraComponent* camera = camera_.get();
    if (!camera) return;
    const glm::vec2 viewport = screen->viewport();
    const auto at = camera->camera().worldToScreen(followed->transform().position() + offset, viewport);
    element->opacity = at ? 1.0f : 0.0f;
    // Without a projected point there is nothing to place, so the hidden bar keeps its old
    // position until the point returns.
    if (!at) return;
    element->anchorMin = element->anchorMax = {0.0f, 0.0f};
    element->position = screen->fromPixels({at->x, at->y});
}

void EnemyHealthBar::remapReferences(const CloneMap& map) {
    map.remap(follow);
    map.remap(element_);
    map.remap(screen_);
}

}  // namespace gb::game
