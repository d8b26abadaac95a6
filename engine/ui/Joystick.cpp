/*
 * Turns a finger, the gamepad or the keys into one offset kept within `travel`, stored in value_
 * and shown by moving the handle. pointerDown() claims a finger, and until pointerUp() or
 * deactivation releases it, frame() leaves the reading alone. Changes to value_ go through show(),
 * so the handle and the reading stay together.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Element.h"

#include <glm/geometric.hpp>

namespace gb::ui {

glm::vec2 Joystick::readingFor(glm::vec2 position, glm::vec2 centre, float scale) const {
    // A finger 180 units right of the centre at tween scale 1.5 reads 120, which is the offset in
    // the joystick's own unscaled frame.
    glm::vec2 v = (position - centre) / (scale > 0.0f ? scale : 1.0f);
    const float length = glm::length(v);
    if (length > travel && length > 0.0f) v *= travel / length;
    return v;
}

glm::vec2 Joystick::readingFor(const Input& input) const {
    if (useGamepad) {
        glm::vec2 stick = input.padStick();
        const float length = glm::length(stick);
        // Deflection 0.5 gives half the travel; a corner push such as (1, 1), length 1.41, is cut
        // back to the full travel.
        if (length > 0.0f) return stick * (travel / std::max(1.0f, length));
    }
    glm::vec2 dir{0.0f};
    if (useKeyboard) {
        dir.x += (input.getKey(Key::D) ? 1.0f : 0.0f) - (input.getKey(Key::A) ? 1.0f : 0.0f);
        dir.y += (input.getKey(Key::W) ? 1.0f : 0.0f) - (input.getKey(Key::S) ? 1.0f : 0.0f);
    }
    if (useGamepad) {
        dir.x += (input.getPad(PadButton::DPadRight) ? 1.0f : 0.0f) -
                 (input.getPad(PadButton::DPadLeft) ? 1.0f : 0.0f);
        dir.y += (input.getPad(PadButton::DPadUp) ? 1.0f : 0.0f) -
                 (input.getPad(PadButton::DPadDown) ? 1.0f : 0.0f);
    }
    // W and d-pad up together add to 2, so each axis is cut to 1 before the direction is taken.
    dir = glm::clamp(dir, glm::vec2(-1.0f), glm::vec2(1.0f));
    if (dir.x == 0.0f && dir.y == 0.0f) return {0.0f, 0.0f};
    return glm::normalize(dir) * travel;
}

bool Joystick::pointerDown(const PointerEvent& event) {
    // A second finger on a held stick is swallowed: it must not turn the camera behind either.
    if (held()) return true;
    finger_ = event.pointer;
    show(readingFor(event.position, event.bounds.centre(), event.scale));
    return true;
}

void Joystick::pointerMove(const PointerEvent& event) {
    // An empty finger_ differs from any pointer id, so this also drops moves while nothing is
    // held.
    if (finger_ != event.pointer) return;
    show(readingFor(event.position, event.bounds.centre(), event.scale));
}

void Joystick::pointerUp(const PointerEvent& event, bool) {
    if (finger_ != event.pointer) return;
    finger_.reset();
    show({0.0f, 0.0f});
}

void Joystick::frame(const Input& input, bool) {
    if (!held()) show(readingFor(input));
}

void Joystick::onDeactivated() {
    finger_.reset();
    show({0.0f, 0.0f});
}

void Joystick::remapReferences(const CloneMap& map) {
    map.remap(handle);
}

void Joystick::show(glm::vec2 v) {
    value_ = v;
    if (handle) handle->position = v;
}

}  // namespace gb::ui
