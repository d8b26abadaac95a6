/*
 * Computes nodes from the screen's object downwards. `local` is the rectangle before tweens,
 * `world` gathers the tweens from the root down, and `bounds` is the two combined. build() walks a
 * whole tree depth first into a list, while resolve() climbs from one object to its nearest Screen
 * and then places just that chain. Both get their rectangles from placeRoot() and place().
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"

namespace gb::ui {

namespace {

Node rootNode(Screen& screen) {
    Node n;
    n.object = &screen.gameObject();
    n.element = n.object->getComponent<Element>();
    n.screen = &screen;
    Layout::placeRoot(n);
    return n;
}

void visit(const Node& parent, int parentIndex, std::vector<Node>& out) {
    for (GameObject* c : parent.object->children()) {
        if (!c->activeSelf() || c->getComponent<Screen>()) continue;
        // Pushed before its own children are visited, so a parent's index is lower than those of
        // its children.
        out.push_back(Layout::child(parent, *c, parentIndex));
        const int index = static_cast<int>(out.size()) - 1;
        // Copy: the vector may grow while the children are visited.
        const Node self = out[index];
        visit(self, index, out);
    }
}

}  // namespace

Node Layout::child(const Node& parent, GameObject& child, int parentIndex) {
    Node n;
    n.object = &child;
    n.element = child.getComponent<Element>();
    n.screen = parent.screen;
    n.parent = parentIndex;
    place(n, parent);
    return n;
}

void Layout::placeRoot(Node& n) {
    n.local = n.screen->bounds();
    n.world = {};
    n.opacity = 1.0f;
    if (n.element) {
        // The screen's own object always covers the whole screen; only its tweens apply.
        n.world = n.element->tween(n.local);
        n.opacity = n.element->opacity;
    }
    n.bounds = n.world.apply(n.local);
}

void Layout::place(Node& n, const Node& parent) {
    if (n.element) {
        // Laid out against the parent's untweened rectangle: a parent at scale 0.5 leaves the
        // child's layout as it was, and `world` shrinks the result.
        n.local = n.element->placeIn(parent.local);
        n.world = parent.world.after(n.element->tween(n.local));
        n.opacity = parent.opacity * n.element->opacity;
    } else {
        n.local = parent.local;
        n.world = parent.world;
        n.opacity = parent.opacity;
    }
    n.bounds = n.world.apply(n.local);
}

void Layout::build(Screen& screen, std::vector<Node>& out) {
    out.clear();
    out.push_back(rootNode(screen));
    // A copy, since visit() grows `out` and a reference into it could dangle.
    const Node root = out[0];
    visit(root, 0, out);
}

std::optional<Node> Layout::resolve(const GameObject& object) {
    std::vector<GameObject*> chain;
    Screen* screen = nullptr;
    for (auto* o = const_cast<GameObject*>(&object); o; o = o->parent()) {
        if ((screen = o->getComponent<Screen>())) break;
        chain.push_back(o);
    }
    if (!screen) return std::nullopt;
    Node n = rootNode(*screen);
    // The chain was gathered from the object upwards, so it is placed in reverse. An object that
    // has the Screen itself leaves the chain empty and gets the root node.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = child(n, **it, -1);
    return n;
}

}  // namespace gb::ui
