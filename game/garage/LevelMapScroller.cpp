#include "game/garage/LevelMapScroller.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Element.h"
#include "game/garage/GarageCameraRig.h"

namespace gb::game {

glm::vec2 LevelMapScroller::target() const {
    const int place = _camera ? _camera->arenaPlace() : -1;
    return {-placeSpacing * static_cast<float>(place >= 0 ? place : lastPlace_),
            place >= 0 ? 0.0f : -hiddenDrop};
}

void LevelMapScroller::onFirstUpdate() {
    if (_camera && _camera->arenaPlace() >= 0) lastPlace_ = _camera->arenaPlace();
    if (_strip) _strip->offset = target();
    menuOffset_ = _camera && _camera->selected().name == "Focused" ? 0.0f : menuSlide;
    for (ui::Element* e : _menuPanels)
        if (e) e->offset.x = menuOffset_;
}

void LevelMapScroller::onAfterFrame() {
    if (!_strip) return;
    if (_camera && _camera->arenaPlace() >= 0) lastPlace_ = _camera->arenaPlace();
    const float dt = time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const glm::vec2 goal = target();
    glm::vec2& at = _strip->offset;
    at.x = math::criticallyDamped(at.x, goal.x, velocity_.x, smoothTime, dt);
    at.y = math::criticallyDamped(at.y, goal.y, velocity_.y, smoothTime, dt);
    const float menuGoal = _camera && _camera->selected().name == "Focused" ? 0.0f : menuSlide;
    menuOffset_ = math::criticallyDamped(menuOffset_, menuGoal, menuVelocity_, smoothTime, dt);
    for (ui::Element* e : _menuPanels)
        if (e) e->offset.x = menuOffset_;
}

void LevelMapScroller::remapReferences(const CloneMap& map) {
    map.remap(_camera);
    map.remap(_strip);
    map.remapAll(_menuPanels);
}

}  // namespace gb::game
