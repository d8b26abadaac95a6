#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gb {
class Engine;
class Log;
class Scene;
}  // namespace gb

namespace gb::scenes {

/// The key that stands in for one on-screen control of the fight ("Space" on the attack button).
struct KeyHint {
    /// The control's object on the fight screen, by name.
    std::string control;
    std::string key;
    /// Which edge of the control the chip sits beyond, clear of the controls next to it.
    enum class Side : std::uint8_t { Top, Bottom, Left, Right } side = Side::Top;
    /// Interface units between the control's edge and the chip; unset, the set's own gap.
    std::optional<float> gap = std::nullopt;
};

/// One row of the controls table: what the player does and how, on each kind of device.
struct ControlRow {
    std::string action;
    std::string keyboard;
    std::string gamepad;
    std::string touch;
};

/// The words of the desktop's controls, in content/layout/key_hints.json: the small key chips beside the
/// fight's buttons, the back key's chip, and the whole table of controls for anything that lists them.
/// The values here are the built-in ones, the same as the shipped file.
struct KeyHintSet {
    float fontSize = 30.0f;
    /// Interface units between a control's top edge and its chip.
    float gap = 8.0f;
    glm::vec4 chipColour{0.05f, 0.06f, 0.09f, 0.78f};
    glm::vec4 textColour{1.0f, 1.0f, 1.0f, 0.95f};
    std::vector<KeyHint> fight{{"PunchButton", "Space"},
                               {"ShootButton", "Space"},
                               {"ShoulderWeaponButton", "F", KeyHint::Side::Left, 24.0f},
                               {"ShieldButton", "Shift"},
                               {"Joystick", "W A S D"}};
    /// The back key's chip, at the fight screen's bottom left.
    std::string backKey = "Esc";
    std::string backAction = "Back";
    glm::vec2 backPosition{40.0f, 40.0f};
    std::vector<ControlRow> controls;
};

/// Reads the key hints. A missing or faulty value is logged as a warning naming the file and the field and
/// keeps its built-in value; a list with a faulty entry keeps its built-in list.
KeyHintSet loadKeyHints(const std::filesystem::path& file, Log& log);
/// The hints in content/layout/key_hints.json, read the first time they are asked for.
const KeyHintSet& keyHints(Engine& engine);

/// Shows the key chips while the player is at a keyboard and mouse, and hides them while the last input
/// was a finger or a gamepad, and always on a phone. The chips are children of their controls, so they
/// also come and go with them.
///
/// The chips are made when the scene's build ends, so that every control is there by then, whichever
/// builder made it.
class KeyHintDisplay : public ComponentOf<KeyHintDisplay> {
public:
    // Plain pointers: the fight screen and the chips hanging from its controls are fixtures of the arena.
    GameObject* fightScreen = nullptr;
    std::vector<GameObject*> chips;

    void onCreated() override;
    void onFrame() override;
    void remapReferences(const CloneMap& map) override;
    /// Whether chips are shown now (phones never, else only for the keyboard and mouse).
    bool showing() const { return showing_; }

private:
    bool showing_ = true;
};

/// A device where no keyboard is to be expected: key hints never show there.
bool isPhone(const std::string& platformName);

/// Puts a chip on each control under `fightScreen` that `hints` names, and the back key's chip on the screen
/// itself; returns the chips. Controls the screen lacks (a weapon not fitted) get none.
std::vector<GameObject*> attachKeyHints(GameObject& fightScreen, const KeyHintSet& hints);

}  // namespace gb::scenes
