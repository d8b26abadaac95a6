#pragma once

#include "engine/ui/Bounds.h"

#include <optional>
#include <vector>

namespace gb {
class GameObject;
}

namespace gb::ui {

class Element;
class Screen;

/// One visible object of an interface tree after layout.
struct Node {
    GameObject* object = nullptr;
    /// Its placement; null for an object without one, which takes its parent's rectangle.
    Element* element = nullptr;
    Screen* screen = nullptr;
    /// Its rectangle in its own frame, and the mapping of that frame onto the screen (parent tweens and its
    /// own).
    Bounds local;
    Xform world;
    /// Its rectangle on the screen in interface units.
    Bounds bounds;
    /// Product of the opacities from the screen down to it.
    float opacity = 1.0f;
    /// Index of the parent node in the same list, −1 for the screen's own object.
    int parent = -1;
};

/// Lays interface trees out. Draw order is tree order: a parent before its children, earlier siblings
/// before later ones; so children cover their parent and later siblings cover earlier ones.
class Layout {
public:
    /// Every active object under `screen`'s object, the object itself first, in draw order. Objects with a
    /// Screen of their own below it are separate trees and are left out with everything under them.
    static void build(Screen& screen, std::vector<Node>& out);
    /// The layout of one object (active or not) of an interface tree; empty when no Screen is above it.
    static std::optional<Node> resolve(const GameObject& object);
    /// The node of `child` inside a parent node.
    static Node child(const Node& parent, GameObject& child, int parentIndex);
    /// Sets the rectangle, mapping and opacity of a node whose object, element and screen are already
    /// known: the screen's own object (`placeRoot`) or one inside `parent`.
    static void placeRoot(Node& node);
    static void place(Node& node, const Node& parent);
};

}  // namespace gb::ui
