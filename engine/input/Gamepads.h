#pragma once

#include "engine/input/Input.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace gb {

/// The connected gamepads merged into one: a button is held while any pad holds it, and the left stick is the
/// one pushed furthest. Pads are told apart by an id of the caller's choice (SDL's joystick instance id), so
/// a pad pulled out mid-press releases exactly what it held.
class Gamepads {
public:
    /// Stick deflection (0..1 of full travel) under which the stick reads as centred.
    static constexpr float kDefaultDeadZone = 0.2f;

    explicit Gamepads(float deadZone = kDefaultDeadZone) : deadZone_(deadZone) {}

    /// A pad appeared (nothing is held yet).
    void connect(std::int32_t pad);
    /// A pad went away: what it held is released and its stick no longer counts.
    void disconnect(std::int32_t pad, Input& input);
    void button(std::int32_t pad, PadButton button, bool down, Input& input);
    /// One axis of the left stick, raw in [-1, 1], SDL's orientation (y grows downwards).
    void leftStickAxis(std::int32_t pad, bool vertical, float raw, Input& input);
    /// A trigger's travel in [0, 1]; past half it counts as a held button.
    void trigger(std::int32_t pad, bool right, float travel, Input& input);
    /// Forgets everything held without sending releases (Input::releaseAll already did).
    void clearHeld();

    std::size_t count() const { return pads_.size(); }
    float deadZone() const { return deadZone_; }

    /// A raw stick position with a radial dead zone: inside it reads 0, outside it the reading is rescaled so
    /// it grows from 0 at the dead zone's edge to 1 at full travel, keeping the direction. Never longer
    /// than 1.
    static glm::vec2 applyDeadZone(glm::vec2 raw, float deadZone);

private:
    struct Pad {
        std::int32_t id = 0;
        glm::vec2 stick{0};  // raw, y up
        std::array<bool, static_cast<int>(PadButton::Count)> held{};
    };
    Pad& padFor(std::int32_t id);
    void publishButton(PadButton button, Input& input);
    void publishStick(Input& input);

    float deadZone_;
    std::vector<Pad> pads_;
};

}  // namespace gb
