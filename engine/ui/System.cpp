/*
 * Keeps a laid-out copy of each shown screen's tree and uses it to route touches and keys to
 * controls and to draw. update(), draw() and hitTest() begin with refresh(), which compares the
 * copy with the live objects and rebuilds it, places it again or leaves it. nodeIndex_ and modal_
 * refer into layouts_, so they are renewed when its trees change. A touch is tied to a control
 * when it goes down, through pointers_, and live() checks that tie before later events are
 * delivered. Keys follow the touches and use a cached hit test at each control's centre.
 */
#include "engine/ui/System.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/Element.h"
#include "engine/ui/Painter.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace gb::ui {

namespace {

// Used with the component count as a cheap mark of an object's set of components; 0 stands for an
// object with none.
std::uint64_t lastSerialOf(const GameObject& object) {
    const auto& components = object.components();
    return components.empty() ? 0 : components.back()->serial();
}

}  // namespace

// A copy of the fields whose change calls for a new layout; the values must follow the order of
// Placement's fields. `modal` is among them so that switching it makes check() report a change and
// refresh() search for the modal box again.
System::Placement System::Placement::of(const Element& e) {
    return {e.anchorMin, e.anchorMax, e.pivot, e.position, e.size, e.offset, e.scale, e.opacity, e.modal};
}

// Sorts an object's components by type once and reuses the answer while handle, count and last
// serial match. The address alone is not enough, since a new object may take the place of a freed
// one. The entry is rewritten in place because node states point to it.
const System::Kinds& System::kindsOf(const GameObject& object) {
    auto [it, fresh] = kinds_.try_emplace(&object);
    Kinds& k = it->second;
    const std::size_t count = object.components().size();
    const std::uint64_t serial = lastSerialOf(object);
    if (!fresh && k.handle == object.handle() && k.components == count && k.lastSerial == serial) return k;
    k = Kinds{};
    k.handle = object.handle();
    k.components = count;
    k.lastSerial = serial;
    for (const auto& c : object.components()) {
        Component* component = c.get();
        // The first Element of the object wins; later ones are ignored.
        if (auto* e = dynamic_cast<Element*>(component); e && !k.element) k.element = e;
        if (dynamic_cast<Screen*>(component)) k.screen = true;
        if (auto* control = dynamic_cast<Control*>(component)) k.controls.push_back(control);
        if (auto* g = dynamic_cast<Drawable*>(component)) k.drawables.push_back(g);
    }
    return k;
}

// Works out again which control of the node gets touches, the first enabled one, and whether the
// node stops touches at all. An enabled control is enough for that; without one it takes an
// enabled drawable that blocks touches. Returns whether either answer changed, which tells callers
// that cached reachability is out of date.
bool System::touchFlags(NodeState& state) {
    Control* control = nullptr;
    for (Control* c : state.kinds->controls)
        if (c->enabled()) {
            control = c;
            break;
        }
    bool takes = control != nullptr;
    for (const Drawable* g : state.kinds->drawables)
        if (!takes && g->enabled() && g->blocksTouches) takes = true;
    const bool changed = control != state.control || takes != state.takesTouches;
    state.control = control;
    state.takesTouches = takes;
    return changed;
}

void System::addNode(ScreenNodes& s, Node node) {
    const GameObject& object = *node.object;
    NodeState state;
    state.handle = object.handle();
    state.components = object.components().size();
    state.lastSerial = lastSerialOf(object);
    state.kinds = &kindsOf(object);
    if (node.element) state.placement = Placement::of(*node.element);
    touchFlags(state);
    // nodes and states grow together, so one index serves both.
    s.nodes.push_back(node);
    s.states.push_back(state);
}

// Adds the active objects below a node, depth first, so parents come before their children and
// list order is draw order.
void System::visit(ScreenNodes& s, int index) {
    const GameObject& object = *s.nodes[static_cast<std::size_t>(index)].object;
    const auto& kids = object.children();
    // This reference is good only until addNode() below, which may move the states.
    NodeState& state = s.states[static_cast<std::size_t>(index)];
    state.firstChild = static_cast<std::uint32_t>(s.children.size());
    state.childCount = static_cast<std::uint32_t>(kids.size());
    // The marks of one node's children are written in one run before descending, so check() can
    // find them at firstChild + k. Inactive children are marked too, or switching one on would go
    // unnoticed.
    for (const GameObject* c : kids) s.children.push_back({c, c->handle(), c->activeSelf()});
    for (GameObject* c : kids) {
        if (!c->activeSelf()) continue;
        const Kinds& k = kindsOf(*c);
        // A screen inside a tree is a tree of its own.
        if (k.screen) continue;
        Node n;
        n.object = c;
        n.element = k.element;
        n.screen = s.screen;
        n.parent = index;
        // The parent is looked up by index for each child, since adding nodes may have moved the
        // vector.
        Layout::place(n, s.nodes[static_cast<std::size_t>(index)]);
        addNode(s, n);
        visit(s, static_cast<int>(s.nodes.size()) - 1);
    }
}

void System::buildTree(ScreenNodes& s) {
    ++counters_.treeBuilds;
    ++counters_.layouts;
    s.nodes.clear();
    s.states.clear();
    s.children.clear();
    Node root;
    root.object = &s.screen->gameObject();
    root.element = kindsOf(*root.object).element;
    root.screen = s.screen;
    Layout::placeRoot(root);
    addNode(s, root);
    visit(s, 0);
    // Remembered so that refresh() can see a resized window or a changed reference size.
    s.viewport = s.screen->viewport();
    s.reference = s.screen->referenceSize;
}

// Computes the rectangles again without touching the structure. One forward pass is enough: a
// parent has a lower index than its children, so it is already up to date when they are placed.
void System::placeAll(ScreenNodes& s) {
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        Node& n = s.nodes[i];
        if (i == 0)
            Layout::placeRoot(n);
        else
            Layout::place(n, s.nodes[static_cast<std::size_t>(n.parent)]);
        // Without this new snapshot check() would report the same change on the next call.
        if (n.element) s.states[i].placement = Placement::of(*n.element);
    }
    s.viewport = s.screen->viewport();
    s.reference = s.screen->referenceSize;
}

// Compares the cached tree with the live objects and returns the strongest change found. A
// structural difference ends the search at once, because the whole tree is then rebuilt; a moved
// rectangle outranks a changed touch flag.
System::Change System::check(ScreenNodes& s) {
    // Every object looked at here is known to be alive: the root is the listed screen's own, and each
    // other one was just found among the children of its live parent (parents come first). Within a scene
    // a handle names one object only; a scene built again may repeat addresses and handles, but not the
    // serials of the root's components.
    const GameObject& rootObject = s.screen->gameObject();
    if (s.nodes.empty() || &rootObject != s.nodes[0].object || rootObject.handle() != s.states[0].handle ||
        lastSerialOf(rootObject) != s.states[0].lastSerial)
        return Change::Tree;
    Change change = Change::None;
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        const Node& n = s.nodes[i];
        NodeState& state = s.states[i];
        const GameObject& object = *n.object;
        if (object.components().size() != state.components) return Change::Tree;
        const auto& kids = object.children();
        if (kids.size() != state.childCount) return Change::Tree;
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const ChildMark& mark = s.children[state.firstChild + k];
            const GameObject* c = kids[k];
            if (c != mark.object || c->handle() != mark.handle || c->activeSelf() != mark.active)
                return Change::Tree;
        }
        if (n.element && !(Placement::of(*n.element) == state.placement)) change = Change::Rects;
        // touchFlags() stands first so that it runs, and updates the node, even when a stronger
        // change is already known.
        if (touchFlags(state) && change == Change::None) change = Change::Touches;
    }
    return change;
}

bool System::refreshTouches() {
    bool changed = false;
    for (auto& s : layouts_)
        for (auto& state : s.states) changed = touchFlags(state) || changed;
    // The call stands left of the ||, so nodes after the first change are still updated.
    return changed;
}

// Brings layouts_ up to date with the enabled screens and their objects. Work is done by need: an
// unchanged interface costs the comparison alone, a moved element a new placement, and a changed
// structure a rebuild of that screen's tree.
void System::refresh(Engine& engine, glm::vec2 viewport) {
    if (relayoutEveryCall_) {
        kinds_.clear();
        layouts_.clear();
        order_.clear();
    }
    listed_ = engine.values().get<ScreenList>().screens;
    // Lowest order first, which is the draw order; hit tests walk it backwards. Being stable, the
    // sort keeps screens of equal order in the order they were enabled.
    std::stable_sort(listed_.begin(), listed_.end(),
                     [](const Screen* a, const Screen* b) { return a->sortOrder < b->sortOrder; });
    bool tree = false, rects = false;
    if (listed_ != order_) {
        // Screens that stay keep what is known of them; the pointers of those that went are never used.
        std::vector<ScreenNodes> next(listed_.size());
        for (std::size_t i = 0; i < listed_.size(); ++i) {
            next[i].screen = listed_[i];
            for (auto& old : layouts_)
                if (old.screen == listed_[i]) {
                    next[i] = std::move(old);
                    old = ScreenNodes{};
                    break;
                }
        }
        layouts_ = std::move(next);
        order_ = listed_;
        tree = true;
    }
    for (auto& s : layouts_) {
        // Set before check() and the layout below, since the root rectangle is the screen's size.
        s.screen->setViewport(viewport);
        if (!s.screen->isActiveAndEnabled()) {
            // Counts as a change on the first call after hiding only; later calls find `shown`
            // already false.
            if (s.shown) tree = true;
            s.shown = false;
            s.nodes.clear();
            s.states.clear();
            s.children.clear();
            continue;
        }
        // A screen that was hidden has no cached nodes to compare, so it is built from scratch.
        const Change change = s.shown ? check(s) : Change::Tree;
        s.shown = true;
        if (change == Change::Tree) {
            buildTree(s);
            tree = true;
        } else if (change == Change::Rects || s.viewport != s.screen->viewport() ||
                   s.reference != s.screen->referenceSize) {
            ++counters_.layouts;
            placeAll(s);
            rects = true;
        } else if (change == Change::Touches) {
            reachedStale_ = true;
        }
    }
    if (tree) {
        // The index points into the node vectors, which a rebuild may move. placeAll() writes
        // nodes in place, so a change of rectangles alone leaves the index valid.
        nodeIndex_.clear();
        for (const auto& s : layouts_)
            for (const auto& n : s.nodes) nodeIndex_[n.object] = &n;
        forgetGoneObjects();
    }
    if (tree || rects) {
        modal_ = findModal();
        // Moved or rebuilt elements may cover other controls than before, so routeKeys() has to
        // search again.
        reachedStale_ = true;
    }
}

// With 100 objects shown, nothing is dropped until the table holds more than 264 entries.
void System::forgetGoneObjects() {
    // Objects come and go (health bars, list rows); what is known of those no longer shown is dropped now
    // and then, so the table stays the size of the interface.
    if (kinds_.size() <= 2 * nodeIndex_.size() + 64) return;
    // Entries of shown objects must stay, because the node states hold pointers to them.
    for (auto it = kinds_.begin(); it != kinds_.end();)
        it = nodeIndex_.count(it->first) ? std::next(it) : kinds_.erase(it);
}

// Finds the topmost modal element by walking the screens and their nodes against the draw order,
// so of two nested or overlapping boxes the later drawn one holds the input.
System::ModalScope System::findModal() const {
    for (int s = static_cast<int>(layouts_.size()) - 1; s >= 0; --s) {
        const auto& nodes = layouts_[static_cast<std::size_t>(s)].nodes;
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
            if (nodes[static_cast<std::size_t>(i)].element &&
                nodes[static_cast<std::size_t>(i)].element->modal)
                return {s, i};
    }
    return {};
}

// Climbs from the node to its root looking for the modal node; the box itself counts as inside.
// With no modal box everything is in scope.
bool System::inScope(ModalScope scope, int screen, int node) const {
    if (scope.screen < 0) return true;
    if (screen != scope.screen) return false;
    const auto& nodes = layouts_[static_cast<std::size_t>(screen)].nodes;
    for (int k = node; k >= 0; k = nodes[static_cast<std::size_t>(k)].parent)
        if (k == scope.node) return true;
    return false;
}

// Finds what a touch at a window pixel lands on, topmost first. The result is a control with its
// node, or a node that merely blocks the touch, or nothing. Rectangles are tested one by one, so a
// child that sticks out of its parent can be hit there.
System::Hit System::hit(glm::vec2 pixel, ModalScope scope) {
    ++counters_.hitTests;
    // Outside the box that holds the input a touch reaches nothing, whatever lies there: the box takes it.
    const Hit byTheBox = scope.screen < 0
                             ? Hit{}
                             : Hit{nullptr,
                                   &layouts_[static_cast<std::size_t>(scope.screen)]
                                        .nodes[static_cast<std::size_t>(scope.node)],
                                   layouts_[static_cast<std::size_t>(scope.screen)].screen, true};
    for (int s = static_cast<int>(layouts_.size()) - 1; s >= 0; --s) {
        const ScreenNodes& screen = layouts_[static_cast<std::size_t>(s)];
        // Converted per screen, since reference sizes, and so scales, may differ.
        const glm::vec2 p = screen.screen->fromPixels(pixel);
        const auto& nodes = screen.nodes;
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            const Node& n = nodes[static_cast<std::size_t>(i)];
            if (!n.bounds.contains(p) || !screen.states[static_cast<std::size_t>(i)].takesTouches) continue;
            // The topmost touch-taking node decides: if it lies outside the modal box, the search
            // stops here rather than looking for something of the box underneath.
            if (!inScope(scope, s, i)) return byTheBox;
            // The nearest control at or above the node gets the touch, so an image inside a button
            // presses the button.
            for (int k = i; k >= 0; k = nodes[static_cast<std::size_t>(k)].parent)
                if (Control* c = screen.states[static_cast<std::size_t>(k)].control)
                    return {c, &nodes[static_cast<std::size_t>(k)], screen.screen, false};
            return {nullptr, &n, screen.screen, true};
        }
    }
    return byTheBox;
}

// Records for each node with controls whether it is inside the modal box and which control a touch
// at its centre would reach. That takes one hit test per such node in scope, so routeKeys() calls
// it only when the answers may have changed.
void System::findReached() {
    reachedStale_ = false;
    for (int si = 0; si < static_cast<int>(layouts_.size()); ++si) {
        ScreenNodes& s = layouts_[static_cast<std::size_t>(si)];
        for (int ni = 0; ni < static_cast<int>(s.nodes.size()); ++ni) {
            NodeState& state = s.states[static_cast<std::size_t>(ni)];
            if (state.kinds->controls.empty()) continue;
            state.inBox = inScope(modal_, si, ni);
            const glm::vec2 centre =
                s.screen->toPixels(s.nodes[static_cast<std::size_t>(ni)].bounds.centre());
            state.reached = state.inBox ? hit(centre, modal_).control : nullptr;
        }
    }
}

// Returns the captured control if it still exists, otherwise null. The stored pointer is compared
// but not followed until a match is found, and the serial tells the control from a new one at the
// same address.
Control* System::live(Engine& engine, const Capture& capture) const {
    // The scene is compared with the current one before it is used, as a replaced scene may be
    // gone.
    if (capture.scene != engine.currentScene() || !capture.scene) return nullptr;
    GameObject* object = capture.scene->resolve(capture.object);
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (c.get() == capture.control && c->serial() == capture.serial && !c->destroyed())
            return capture.control;
    return nullptr;
}

const Node* System::nodeOf(const GameObject* object) const {
    auto it = nodeIndex_.find(object);
    return it == nodeIndex_.end() ? nullptr : it->second;
}

// Builds the event in the units of the node's screen. Bounds and scale include the tweens, which
// lets a control such as the joystick undo the scale itself.
PointerEvent System::eventFor(const Node& node, std::int64_t pointer, glm::vec2 pixel,
                              glm::vec2 pixelDelta) const {
    PointerEvent e;
    e.pointer = pointer;
    e.position = node.screen->fromPixels(pixel);
    e.delta = node.screen->deltaFromPixels(pixelDelta);
    e.bounds = node.bounds;
    e.scale = node.world.scale;
    e.inside = node.bounds.contains(e.position);
    return e;
}

// Runs one frame of input: refreshes the layout, delivers touches, cancels those that vanished,
// then passes on the keys. Keys come last so that a control sees this frame's touches first; the
// joystick, for example, ignores keys while a finger holds it.
void System::update(Engine& engine, glm::vec2 viewport) {
    refresh(engine, viewport);
    noteModal(engine, modal_);
    if (!engine.hasInput()) return;
    const Input& input = engine.input();

    // Every control that held a touch must still be alive and on screen; otherwise its touch is cancelled.
    auto cancelIfGone = [&](std::optional<Capture>& capture, std::int64_t id, glm::vec2 pixel) {
        if (!capture) return;
        Control* control = live(engine, *capture);
        const Node* node = control ? nodeOf(&control->gameObject()) : nullptr;
        if (control && node && control->enabled()) return;
        // A control that is alive but hidden or disabled is told that its touch was cancelled; one
        // that is gone gets no call.
        if (control) {
            PointerEvent e;
            e.pointer = id;
            // Without a node there is no rectangle to report, so the event carries just the
            // pointer id.
            if (node) e = eventFor(*node, id, pixel, {0, 0});
            control->pointerUp(e, true);
        }
        capture.reset();
    };

    for (const Touch& t : input.touches()) {
        auto it = pointers_.find(t.id);
        if (it == pointers_.end()) {
            // A touch first seen moving began before this interface was there: it belongs to the world.
            if (t.phase != Touch::Phase::Began && t.phase != Touch::Phase::Ended) {
                // The empty capture is remembered, so later frames do not try the touch on a
                // control that slides under it.
                pointers_[t.id] = std::nullopt;
                continue;
            }
            std::optional<Capture> capture;
            // An earlier touch of this frame may have switched a control on or off.
            if (refreshTouches()) reachedStale_ = true;
            const Hit h = hit(t.position, modal_);
            // A control may refuse the touch by returning false; the touch is then stored without
            // a capture and no control gets its later events.
            if (h.control && h.control->pointerDown(eventFor(*h.node, t.id, t.position, {0, 0}))) {
                capture = Capture{&h.control->scene(), h.control->gameObject().handle(), h.control,
                                  h.control->serial()};
            }
            it = pointers_.emplace(t.id, capture).first;
            // Down and up within one frame (a quick click): the release follows at once, below.
            if (t.phase == Touch::Phase::Began) continue;
        }
        std::optional<Capture>& capture = it->second;
        // A handler run earlier in this frame may have disabled or destroyed the control, so the
        // capture is checked for each touch before use. If it survives, its object has a node.
        cancelIfGone(capture, t.id, t.position);
        if (capture) {
            Control* control = capture->control;
            const Node* node = nodeOf(&control->gameObject());
            if (t.delta.x != 0.0f || t.delta.y != 0.0f)
                control->pointerMove(eventFor(*node, t.id, t.position, t.delta));
            if (t.phase == Touch::Phase::Ended) {
                // Checked again because pointerMove() just above may have destroyed the control.
                if (live(engine, *capture) && (node = nodeOf(&control->gameObject())))
                    control->pointerUp(eventFor(*node, t.id, t.position, {0, 0}), t.cancelled);
            }
        }
        // Erased last, since `capture` refers into this entry.
        if (t.phase == Touch::Phase::Ended) pointers_.erase(it);
    }

    // Touches that vanished without an end (the input was reset) are cancelled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const bool present = std::any_of(input.touches().begin(), input.touches().end(),
                                         [&](const Touch& t) { return t.id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // A touch that no control had taken has nobody to tell and is just forgotten.
        if (it->second)
            if (Control* control = live(engine, *it->second)) {
                PointerEvent e;
                e.pointer = it->first;
                control->pointerUp(e, true);
            }
        it = pointers_.erase(it);
    }

    routeKeys(input);
}

void System::routeKeys(const Input& input) {
    // Keys and gamepad, for every control on screen; `reachable` says no element covers its centre. Outside
    // the modal box that holds the input a control sees no keys at all (a held shortcut lets go). What lies
    // over each control is searched again only when something that takes touches changed.
    if (refreshTouches() || reachedStale_) findReached();
    for (const auto& s : layouts_) {
        for (const auto& state : s.states) {
            // Each enabled control on a node gets its frame, but `reachable` can be true for one
            // of them at most, the one the hit test returned.
            for (Control* control : state.kinds->controls) {
                if (!control->enabled()) continue;
                control->frame(state.inBox ? input : idle_, state.inBox && state.reached == control);
            }
        }
    }
}

// Refreshes once more so that changes made since update() are drawn in the same frame, then draws
// screens and nodes from back to front.
void System::draw(Engine& engine, Painter& painter, glm::vec2 viewport) {
    refresh(engine, viewport);
    for (const auto& s : layouts_) {
        const float screenScale = s.screen->scale();
        for (std::size_t i = 0; i < s.nodes.size(); ++i) {
            const Node& n = s.nodes[i];
            // Only the drawing is skipped; hit() does not look at opacity, so a fully faded
            // element still takes touches.
            if (n.opacity <= 0.0f) continue;
            // At 1280×720 with the default reference size the screen scale is 0.667; under a tween
            // scale of 1.5 a 24-unit radius is drawn 24 pixels wide.
            const DrawContext context{s.screen->toPixels(n.bounds), screenScale * n.world.scale, n.opacity};
            for (Drawable* g : s.states[i].kinds->drawables)
                if (g->enabled()) g->draw(painter, context);
        }
    }
}

// Returns the object of the control at the pixel, or else the object that blocks it, which is the
// modal box for a point outside that box. Null means that the interface leaves the point free.
GameObject* System::hitTest(Engine& engine, glm::vec2 pixel, glm::vec2 viewport) {
    refresh(engine, viewport);
    noteModal(engine, modal_);
    const Hit h = hit(pixel, modal_);
    if (h.control) return &h.control->gameObject();
    return h.node ? h.node->object : nullptr;
}

// Keeps the modal box as scene and handle rather than as a node pointer, since topModal() may be
// called after the object or the layout has changed. update() and hitTest() renew it; draw() does
// not.
void System::noteModal(const Engine& engine, ModalScope scope) {
    modalEngine_ = &engine;
    modalScene_ = nullptr;
    modalObject_ = {};
    if (scope.screen < 0) return;
    const GameObject* object =
        layouts_[static_cast<std::size_t>(scope.screen)].nodes[static_cast<std::size_t>(scope.node)].object;
    modalScene_ = &object->scene();
    modalObject_ = object->handle();
}

GameObject* System::topModal() const {
    // The stored scene is compared with the current one before it is used, so a box of a scene
    // that was left counts as none.
    if (!modalEngine_ || !modalScene_ || modalEngine_->currentScene() != modalScene_) return nullptr;
    return modalScene_->resolve(modalObject_);
}

// True when a control holds the touch; a touch that belongs to the world has an entry too, but an
// empty one.
bool System::holdsPointer(std::int64_t id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.has_value();
}

std::size_t System::heldPointers() const {
    return static_cast<std::size_t>(std::count_if(pointers_.begin(), pointers_.end(),
                                                  [](const auto& p) { return p.second.has_value(); }));
}

}  // namespace gb::ui
