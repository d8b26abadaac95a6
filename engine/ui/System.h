#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Control.h"
#include "engine/ui/Layout.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gb {
class Engine;
}  // namespace gb

namespace gb::ui {

class Painter;
class Screen;

/// Runs the interface of an engine's scene: routes touches (and the mouse, which Input turns into a touch)
/// to the controls under them, gives the controls the keys and gamepad, and draws every screen. The app loop
/// calls, each frame:
///
///     input.beginFrame(); feed the window's events; ui.update(engine, drawableSize);
///     engine.frame(dt); ... ui.draw(engine, painter, drawableSize);
///
/// A touch goes to the topmost element under it that takes touches (a control, or an image that blocks
/// them), searching the screens from the highest sort order and each tree from the last drawn element. An
/// element without a control of its own hands the touch to the nearest control above it in the tree; with
/// none, the touch is simply blocked. The control that took a touch gets its moves and its release.
///
/// While an element marked `modal` is shown, the last drawn of them (the highest screen, the latest in
/// its tree) holds the input: touches reach only controls inside it (anywhere else they are blocked) and
/// every other control sees a frame with no keys or gamepad pressed, so a held shortcut lets go and none
/// fires under the box.
class System {
public:
    /// Routes this frame's input; call once per frame, after the frame's input events, before engine.frame.
    void update(Engine& engine, glm::vec2 viewportPixels);
    /// Draws every enabled screen, lowest sort order first, each in tree order.
    void draw(Engine& engine, Painter& painter, glm::vec2 viewportPixels);

    /// The object whose control would take a touch at `pixel` (or the element that would block it); null
    /// when the touch would reach nothing of the interface. Lays the screens out afresh.
    GameObject* hitTest(Engine& engine, glm::vec2 pixel, glm::vec2 viewportPixels);
    /// A control holds the touch with this id.
    bool holdsPointer(std::int64_t id) const;
    /// Touches currently held by controls.
    std::size_t heldPointers() const;
    /// The modal element holding the input since the last update or hit test; null when none is shown (or it
    /// has gone with its scene since).
    GameObject* topModal() const;

private:
    struct ScreenNodes {
        Screen* screen = nullptr;
        std::vector<Node> nodes;
    };
    struct Hit {
        Control* control = nullptr;
        const Node* node = nullptr;
        Screen* screen = nullptr;
        bool blocked = false;
    };
    /// Where the modal element holding the input sits in the laid-out screens; none when screen < 0.
    struct ModalScope {
        int screen = -1;
        int node = -1;
    };
    struct Capture {
        Scene* scene = nullptr;
        ObjectHandle object;
        Control* control = nullptr;
        std::uint64_t serial = 0;
    };

    void layOut(Engine& engine, glm::vec2 viewportPixels, std::vector<ScreenNodes>& out) const;
    /// Keys and gamepad to every control on screen (none to those outside the modal box).
    void routeKeys(const Input& input);
    static ModalScope findModal(const std::vector<ScreenNodes>& layouts);
    static bool inScope(const std::vector<ScreenNodes>& layouts, ModalScope scope, int screen, int node);
    static Hit hit(const std::vector<ScreenNodes>& layouts, glm::vec2 pixel, ModalScope scope);
    Control* live(Engine& engine, const Capture& capture) const;
    const Node* nodeOf(const GameObject* object) const;
    PointerEvent eventFor(const Node& node, std::int64_t pointer, glm::vec2 pixel,
                          glm::vec2 pixelDelta) const;

    std::vector<ScreenNodes> layouts_;
    std::vector<ScreenNodes> scratch_;
    ModalScope modal_;
    // The holder of the input, kept by handle: it may be removed before it is asked for.
    const Engine* modalEngine_ = nullptr;
    const Scene* modalScene_ = nullptr;
    ObjectHandle modalObject_;
    void noteModal(const Engine& engine, const std::vector<ScreenNodes>& layouts, ModalScope scope);
    // What the controls outside the modal element see: no key, button or touch.
    Input idle_;
    std::unordered_map<const GameObject*, const Node*> nodeIndex_;
    // Every touch seen and not yet lifted: the capture of the control that took it, or empty when the touch
    // started on no control (or its control went away).
    std::map<std::int64_t, std::optional<Capture>> pointers_;
};

}  // namespace gb::ui
