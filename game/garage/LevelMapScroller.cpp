/*
 * Moves the map strip and the menu panels towards goals read from the camera rig, with critically
 * damped motion in unscaled time. onFirstUpdate() snaps both to their goals, so nothing slides in
 * at the start; onAfterFrame() then follows them, carrying velocities from frame to frame.
 */
#include "game/garage/LevelMapScroller.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Element.h"
#include "game/garage/GarageCameraRig.h"

namespace gb::game {

// With the default spacing, place 2 gives {-4800, 0}. Off the map, lastPlace_ keeps x where it
// was, so the strip only drops to y = -1500 and does not also slide sideways.
glm::vec2 LevelMapScroller::target() const {
    const int place = camera ? camera->arenaPlace() : -1;
    return {-placeSpacing * static_cast<float>(place >= 0 ? place : lastPlace_),
            place >= 0 ? 0.0f : -hiddenDrop};
}

void LevelMapScroller::onFirstUpdate() {
    if (camera && camera->arenaPlace() >= 0) lastPlace_ = camera->arenaPlace();
    if (strip) strip->offset = target();
    menuOffset_ = camera && camera->selected().name == "Focused" ? 0.0f : menuSlide;
    for (ui::Element* e : menuPanels)
        if (e) e->offset.x = menuOffset_;
}

void LevelMapScroller::onAfterFrame() {
    if (!strip) return;
    if (camera && camera->arenaPlace() >= 0) lastPlace_ = camera->arenaPlace();
    const float dt = time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const glm::vec2 goal = target();
    glm::vec2& at = strip->offset;
    at.x = math::criticallyDamped(at.x, goal.x, velocity_.x, smoothTime, dt);
    at.y = math::criticallyDamped(at.y, goal.y, velocity_.y, smoothTime, dt);
    const float menuGoal = camera && camera->selected().name == "Focused" ? 0.0f : menuSlide;
    menuOffset_ = math::criticallyDamped(menuOffset_, menuGoal, menuVelocity_, smoothTime, dt);
    for (ui::Element* e : menuPanels)
        if (e) e->offset.x = menuOffset_;
}

void LevelMapScroller::remapReferences(const CloneMap& map) {
    map.remap(camera);
    map.remap(strip);
    map.remapAll(menuPanels);
}

}  // namespace gb::game
