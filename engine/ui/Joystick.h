#pragma once

#include "engine/ui/Control.h"

#include <glm/vec2.hpp>

#include <optional>

namespace gb::ui {

class Element;

/// The on-screen stick. Its reading is the handle's offset from the centre of the joystick's rectangle, in
/// interface units (x right, y up), never longer than `travel`.
///
/// Travel is 120 units: the fight's steering takes a straight direction past 80 on one axis and a diagonal
/// past 70 on both, so a straight push needs two thirds of the travel and a full diagonal push (84.9 on
/// each axis) reads as the diagonal. Make the base about 2 × travel across.
///
/// Sources, first that applies: a finger (or the mouse) that went down on the joystick; the gamepad's left
/// stick, deflection × travel (after the stick's dead zone); the keyboard, W/A/S/D (and the gamepad's
/// d-pad) as a unit direction × travel, so W alone reads (0, 120) and W+D (84.9, 84.9). With none, it reads
/// (0, 0); letting go snaps the handle back to the centre.
class Joystick : public ComponentOf<Joystick, Control> {
public:
    static constexpr float kDefaultTravel = 120.0f;

    float travel = kDefaultTravel;
    /// The element moved to show the reading; anchor it at the joystick's centre with a centred pivot.
    Element* handle = nullptr;
    bool useGamepad = true;
    bool useKeyboard = true;

    /// The handle's offset from the centre in interface units.
    glm::vec2 value() const { return value_; }
    /// The reading as a share of the travel (length ≤ 1).
    glm::vec2 normalized() const { return travel > 0.0f ? value_ / travel : glm::vec2(0.0f); }
    /// A finger holds the joystick.
    bool held() const { return finger_.has_value(); }

    /// The reading for a finger at `position` on a joystick centred at `centre` (interface units), with the
    /// tweens' scale `scale` at the joystick.
    glm::vec2 readingFor(glm::vec2 position, glm::vec2 centre, float scale = 1.0f) const;
    /// The reading from the gamepad stick or the keys alone (zero when neither is used).
    glm::vec2 readingFor(const Input& input) const;

    bool pointerDown(const PointerEvent& event) override;
    void pointerMove(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event, bool cancelled) override;
    void frame(const Input& input, bool reachable) override;
    void onDeactivated() override;
    void remapReferences(const CloneMap& map) override;

private:
    void show(glm::vec2 v);

    std::optional<std::int64_t> finger_;
    glm::vec2 value_{0.0f};
};

}  // namespace gb::ui
