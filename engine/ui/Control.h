#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Bounds.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace gb {
class Input;
}

namespace gb::ui {

/// One touch (or the mouse) as an interface control sees it. Positions and movements are in interface
/// units of the control's screen, y up.
struct PointerEvent {
    std::int64_t pointer = 0;
    glm::vec2 position{0.0f};
    /// Movement since the last event of this pointer.
    glm::vec2 delta{0.0f};
    /// The control's rectangle on the screen this frame.
    Bounds bounds;
    /// The tweens' scale at the control (1 unless a tween scales it or a parent).
    float scale = 1.0f;
    /// The pointer is over the control.
    bool inside = false;
};

/// Base of the components that take touches: buttons, drag areas, the joystick. A touch that starts on a
/// control belongs to it until it lifts, wherever it moves, so a drag that starts on a button never turns
/// the camera and a finger on the joystick keeps steering when it slides off.
class Control : public Component {
public:
    /// A touch started on the control; true takes it (later moves and the release come here).
    virtual bool pointerDown(const PointerEvent& event) = 0;
    virtual void pointerMove(const PointerEvent&) {}
    /// The touch lifted (or was cancelled, when focus was lost or the control went away from the screen).
    virtual void pointerUp(const PointerEvent&, bool /*cancelled*/) {}
    /// Once a frame while the control is on screen, after the touches: keys and gamepad.
    virtual void frame(const Input&, bool /*reachable*/) {}
};

}  // namespace gb::ui
