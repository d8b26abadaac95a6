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

class Drawable;
class Element;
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
    /// How often the costly parts ran, for tests and benchmarks (like the renderer's frame statistics).
    struct Counters {
        /// Trees walked afresh (a screen's objects shown, hidden, added, moved or given components).
        std::uint64_t treeBuilds = 0;
        /// Screens whose rectangles were worked out again (a size, place, tween or the window changed).
        std::uint64_t layouts = 0;
        /// Searches for the element under a point: one per touch that starts, and one per control each
        /// time what lies over the controls may have changed.
        std::uint64_t hitTests = 0;
    };

    /// Routes this frame's input; call once per frame, after the frame's input events, before engine.frame.
    void update(Engine& engine, glm::vec2 viewportPixels);
    /// Draws every enabled screen, lowest sort order first, each in tree order.
    void draw(Engine& engine, Painter& painter, glm::vec2 viewportPixels);

    /// The object whose control would take a touch at `pixel` (or the element that would block it); null
    /// when the touch would reach nothing of the interface. Lays the screens out again if they changed.
    GameObject* hitTest(Engine& engine, glm::vec2 pixel, glm::vec2 viewportPixels);
    /// A control holds the touch with this id.
    bool holdsPointer(std::int64_t id) const;
    /// Touches currently held by controls.
    std::size_t heldPointers() const;
    /// The modal element holding the input since the last update or hit test; null when none is shown (or it
    /// has gone with its scene since).
    GameObject* topModal() const;

    const Counters& counters() const { return counters_; }
    /// For measuring: forget everything known of the trees and lay out and search them afresh at every
    /// call, as if everything had changed.
    void setRelayoutEveryCall(bool on) { relayoutEveryCall_ = on; }

private:
    /// The fields of an element that place it, as they were when it was last laid out.
    struct Placement {
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, position{0.0f}, size{0.0f}, offset{0.0f};
        float scale = 1.0f, opacity = 1.0f;
        bool modal = false;
        bool operator==(const Placement&) const = default;
        static Placement of(const Element& element);
    };
    /// The interface components of one object, sorted once: finding them again by type every frame was
    /// the interface's main cost. Valid while the object keeps its handle and number of components
    /// (components are only ever added).
    struct Kinds {
        ObjectHandle handle;
        std::size_t components = 0;
        std::uint64_t lastSerial = 0;
        Element* element = nullptr;
        bool screen = false;
        std::vector<Control*> controls;
        std::vector<Drawable*> drawables;
    };
    /// A child as it was when its parent was laid out.
    struct ChildMark {
        const GameObject* object = nullptr;
        ObjectHandle handle;
        bool active = false;
    };
    /// What one laid-out node was made from, and what touches find on it.
    struct NodeState {
        ObjectHandle handle;
        std::size_t components = 0;
        std::uint64_t lastSerial = 0;
        Placement placement;
        std::uint32_t firstChild = 0, childCount = 0;
        const Kinds* kinds = nullptr;
        // The first enabled control (the one a touch goes to) and whether anything on it takes touches.
        Control* control = nullptr;
        bool takesTouches = false;
        // For objects with controls: whether a touch at the centre reaches it, and whether it is inside
        // the modal box holding the input.
        Control* reached = nullptr;
        bool inBox = true;
    };
    struct ScreenNodes {
        Screen* screen = nullptr;
        bool shown = false;
        glm::vec2 viewport{0.0f}, reference{0.0f};
        std::vector<Node> nodes;
        std::vector<NodeState> states;
        std::vector<ChildMark> children;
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
    enum class Change : std::uint8_t { None, Touches, Rects, Tree };

    /// Brings the laid-out screens up to date with the scene, doing only the work something changed.
    void refresh(Engine& engine, glm::vec2 viewportPixels);
    /// What changed in one screen's tree since it was laid out (the touch flags are brought up to date).
    Change check(ScreenNodes& s);
    /// The touch flags alone, for every screen; true when one changed.
    bool refreshTouches();
    void buildTree(ScreenNodes& s);
    void visit(ScreenNodes& s, int index);
    void addNode(ScreenNodes& s, Node node);
    static void placeAll(ScreenNodes& s);
    static bool touchFlags(NodeState& state);
    const Kinds& kindsOf(const GameObject& object);
    void forgetGoneObjects();
    void findReached();
    /// Keys and gamepad to every control on screen (none to those outside the modal box).
    void routeKeys(const Input& input);
    ModalScope findModal() const;
    bool inScope(ModalScope scope, int screen, int node) const;
    Hit hit(glm::vec2 pixel, ModalScope scope);
    Control* live(Engine& engine, const Capture& capture) const;
    const Node* nodeOf(const GameObject* object) const;
    PointerEvent eventFor(const Node& node, std::int64_t pointer, glm::vec2 pixel,
                          glm::vec2 pixelDelta) const;

    std::vector<ScreenNodes> layouts_;
    std::vector<Screen*> order_;
    std::vector<Screen*> listed_;
    // A change to what takes touches since the controls' reach was last found.
    bool reachedStale_ = true;
    std::unordered_map<const GameObject*, Kinds> kinds_;
    ModalScope modal_;
    // The holder of the input, kept by handle: it may be removed before it is asked for.
    const Engine* modalEngine_ = nullptr;
    const Scene* modalScene_ = nullptr;
    ObjectHandle modalObject_;
    void noteModal(const Engine& engine, ModalScope scope);
    // What the controls outside the modal element see: no key, button or touch.
    Input idle_;
    std::unordered_map<const GameObject*, const Node*> nodeIndex_;
    // Every touch seen and not yet lifted: the capture of the control that took it, or empty when the touch
    // started on no control (or its control went away).
    std::map<std::int64_t, std::optional<Capture>> pointers_;
    Counters counters_;
    bool relayoutEveryCall_ = false;
};

}  // namespace gb::ui
