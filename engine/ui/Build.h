#pragma once

#include "engine/render/UiStyle.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

namespace gb::ui {

/// A placement for Build: anchors, pivot, position and size as Element takes them.
struct Place {
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, position{0.0f}, size{0.0f};

    /// Fills the parent with margins.
    static Place fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// A fixed size at an anchor point, pivot on the same point of itself.
    static Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    static Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot);
    void applyTo(Element& element) const;
};

/// Colours of the game's interface: flat, rounded, slightly see-through panels and bold labels.
namespace palette {
inline constexpr glm::vec4 kPanel{0.09f, 0.11f, 0.16f, 0.88f};
inline constexpr glm::vec4 kPanelLight{0.18f, 0.21f, 0.28f, 0.92f};
/// The card of a box that opens over other panels: solid, so nothing behind shows through its words.
inline constexpr glm::vec4 kPanelSolid{0.09f, 0.11f, 0.16f, 1.0f};
inline constexpr glm::vec4 kButton{0.16f, 0.52f, 0.93f, 1.0f};
inline constexpr glm::vec4 kButtonWarm{0.98f, 0.58f, 0.14f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextDim{0.72f, 0.76f, 0.84f, 1.0f};
inline constexpr glm::vec4 kCoin{1.0f, 0.8f, 0.2f, 1.0f};
inline constexpr glm::vec4 kCrystal{0.3f, 0.9f, 1.0f, 1.0f};
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.35f};
}  // namespace palette

/// Makes interface objects in one line each, for scene builders. Every call adds a child object with an
/// Element placed as asked and returns its main component; `element(c)` reaches the placement.
///
///     auto& hud = ui::Build::screen(scene, "FightHud");
///     auto& panel = ui::Build::panel(hud.gameObject(), "VictoryPanel", Place::at(anchor::kCentre, {}, {900,
///     600})); ui::Build::animator(panel.gameObject(), "Open"); ui::Build::button(panel.gameObject(), "Next",
///     Place::at(anchor::kBottom, {0, 60}, {420, 130}), "Next")
///         .bind(uiController, "NextButton");
class Build {
public:
    /// A screen at the root of the scene, filling the window.
    static Screen& screen(Scene& scene, std::string name = "Interface", int sortOrder = 0);
    /// An empty element (a group to place or show and hide together).
    static Element& group(GameObject& parent, std::string name, const Place& place = Place::fill());
    /// A rounded, see-through panel that blocks touches to what lies under it.
    static Image& panel(GameObject& parent, std::string name, const Place& place,
                        glm::vec4 color = palette::kPanel, float radius = 32.0f);
    /// A plain rectangle (rounded when radius > 0).
    static Image& image(GameObject& parent, std::string name, const Place& place, glm::vec4 color,
                        float radius = 0.0f);
    /// A procedural icon; icons do not block touches.
    static Image& icon(GameObject& parent, std::string name, const Place& place, UiIcon kind,
                       glm::vec4 color);
    static Text& text(GameObject& parent, std::string name, const Place& place, std::string value,
                      float fontSize = 40.0f, bool bold = false, glm::vec4 color = palette::kText);
    /// A rounded button with a drop shadow and a bold label (a child "Label"; the body is "Body").
    static Button& button(GameObject& parent, std::string name, const Place& place, std::string label,
                          glm::vec4 color = palette::kButton, float radius = 28.0f);
    /// The on-screen stick: a translucent base ("Base") 2.5 × travel across and a handle ("Handle").
    static Joystick& joystick(GameObject& parent, std::string name, const Place& place,
                              float travel = 120.0f);
    /// A drag area over the place, drawing nothing.
    static DragArea& dragArea(GameObject& parent, std::string name, const Place& place = Place::fill());
    /// An animator on an object, playing `playOnEnable` whenever it is shown (empty: none).
    static Animator& animator(GameObject& object, std::string playOnEnable = {});

    /// The placement of a built component's object.
    static Element& element(const GameObject& object);
};

}  // namespace gb::ui
