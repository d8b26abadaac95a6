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

Control* controlOn(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* control = dynamic_cast<Control*>(c.get()); control && control->enabled()) return control;
    return nullptr;
}

bool takesTouches(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<Control*>(c.get())) return true;
        if (auto* g = dynamic_cast<Drawable*>(c.get()); g && g->blocksTouches) return true;
    }
    return false;
}

}  // namespace

void System::layOut(Engine& engine, glm::vec2 viewport, std::vector<ScreenNodes>& out) const {
    std::vector<Screen*> screens = engine.values().get<ScreenList>().screens;
    std::stable_sort(screens.begin(), screens.end(),
                     [](const Screen* a, const Screen* b) { return a->sortOrder < b->sortOrder; });
    out.resize(screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        screens[i]->setViewport(viewport);
        out[i].screen = screens[i];
        if (screens[i]->isActiveAndEnabled())
            Layout::build(*screens[i], out[i].nodes);
        else
            out[i].nodes.clear();
    }
}

System::ModalScope System::findModal(const std::vector<ScreenNodes>& layouts) {
    for (int s = static_cast<int>(layouts.size()) - 1; s >= 0; --s) {
        const auto& nodes = layouts[s].nodes;
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
            if (nodes[i].element && nodes[i].element->modal) return {s, i};
    }
    return {};
}

bool System::inScope(const std::vector<ScreenNodes>& layouts, ModalScope scope, int screen, int node) {
    if (scope.screen < 0) return true;
    if (screen != scope.screen) return false;
    const auto& nodes = layouts[screen].nodes;
    for (int k = node; k >= 0; k = nodes[k].parent)
        if (k == scope.node) return true;
    return false;
}

System::Hit System::hit(const std::vector<ScreenNodes>& layouts, glm::vec2 pixel, ModalScope scope) {
    // Outside the box that holds the input a touch reaches nothing, whatever lies there: the box takes it.
    const Hit byTheBox = scope.screen < 0 ? Hit{}
                                          : Hit{nullptr, &layouts[scope.screen].nodes[scope.node],
                                                layouts[scope.screen].screen, true};
    for (int s = static_cast<int>(layouts.size()) - 1; s >= 0; --s) {
        const glm::vec2 p = layouts[s].screen->fromPixels(pixel);
        const auto& nodes = layouts[s].nodes;
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            const Node& n = nodes[i];
            if (!n.bounds.contains(p) || !takesTouches(*n.object)) continue;
            if (!inScope(layouts, scope, s, i)) return byTheBox;
            for (int k = i; k >= 0; k = nodes[k].parent)
                if (Control* c = controlOn(*nodes[k].object)) return {c, &nodes[k], layouts[s].screen, false};
            return {nullptr, &n, layouts[s].screen, true};
        }
    }
    return byTheBox;
}

Control* System::live(Engine& engine, const Capture& capture) const {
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

void System::update(Engine& engine, glm::vec2 viewport) {
    layOut(engine, viewport, layouts_);
    nodeIndex_.clear();
    for (const auto& s : layouts_)
        for (const auto& n : s.nodes) nodeIndex_[n.object] = &n;
    modal_ = findModal(layouts_);
    noteModal(engine, layouts_, modal_);
    if (!engine.hasInput()) return;
    const Input& input = engine.input();

    // Every control that held a touch must still be alive and on screen; otherwise its touch is cancelled.
    auto cancelIfGone = [&](std::optional<Capture>& capture, std::int64_t id, glm::vec2 pixel) {
        if (!capture) return;
        Control* control = live(engine, *capture);
        const Node* node = control ? nodeOf(&control->gameObject()) : nullptr;
        if (control && node && control->enabled()) return;
        if (control) {
            PointerEvent e;
            e.pointer = id;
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
                pointers_[t.id] = std::nullopt;
                continue;
            }
            std::optional<Capture> capture;
            const Hit h = hit(layouts_, t.position, modal_);
            if (h.control && h.control->pointerDown(eventFor(*h.node, t.id, t.position, {0, 0}))) {
                capture = Capture{&h.control->scene(), h.control->gameObject().handle(), h.control,
                                  h.control->serial()};
            }
            it = pointers_.emplace(t.id, capture).first;
            // Down and up within one frame (a quick click): the release follows at once, below.
            if (t.phase == Touch::Phase::Began) continue;
        }
        std::optional<Capture>& capture = it->second;
        cancelIfGone(capture, t.id, t.position);
        if (capture) {
            Control* control = capture->control;
            const Node* node = nodeOf(&control->gameObject());
            if (t.delta.x != 0.0f || t.delta.y != 0.0f)
                control->pointerMove(eventFor(*node, t.id, t.position, t.delta));
            if (t.phase == Touch::Phase::Ended) {
                if (live(engine, *capture) && (node = nodeOf(&control->gameObject())))
                    control->pointerUp(eventFor(*node, t.id, t.position, {0, 0}), t.cancelled);
            }
        }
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
    // the modal box that holds the input a control sees no keys at all (a held shortcut lets go).
    for (int si = 0; si < static_cast<int>(layouts_.size()); ++si) {
        const auto& s = layouts_[si];
        for (int ni = 0; ni < static_cast<int>(s.nodes.size()); ++ni) {
            const Node& n = s.nodes[ni];
            const bool inBox = inScope(layouts_, modal_, si, ni);
            for (const auto& c : n.object->components()) {
                auto* control = dynamic_cast<Control*>(c.get());
                if (!control || !control->enabled()) continue;
                const glm::vec2 centre = s.screen->toPixels(n.bounds.centre());
                control->frame(inBox ? input : idle_,
                               inBox && hit(layouts_, centre, modal_).control == control);
            }
        }
    }
}

void System::draw(Engine& engine, Painter& painter, glm::vec2 viewport) {
    layOut(engine, viewport, scratch_);
    for (const auto& s : scratch_) {
        const float screenScale = s.screen->scale();
        for (const auto& n : s.nodes) {
            if (n.opacity <= 0.0f) continue;
            DrawContext context{s.screen->toPixels(n.bounds), screenScale * n.world.scale, n.opacity};
            for (const auto& c : n.object->components()) {
                auto* g = dynamic_cast<Drawable*>(c.get());
                if (g && g->enabled()) g->draw(painter, context);
            }
        }
    }
}

GameObject* System::hitTest(Engine& engine, glm::vec2 pixel, glm::vec2 viewport) {
    layOut(engine, viewport, scratch_);
    const ModalScope scope = findModal(scratch_);
    noteModal(engine, scratch_, scope);
    const Hit h = hit(scratch_, pixel, scope);
    if (h.control) return &h.control->gameObject();
    return h.node ? h.node->object : nullptr;
}

void System::noteModal(const Engine& engine, const std::vector<ScreenNodes>& layouts, ModalScope scope) {
    modalEngine_ = &engine;
    modalScene_ = nullptr;
    modalObject_ = {};
    if (scope.screen < 0) return;
    const GameObject* object = layouts[scope.screen].nodes[scope.node].object;
    modalScene_ = &object->scene();
    modalObject_ = object->handle();
}

GameObject* System::topModal() const {
    if (!modalEngine_ || !modalScene_ || modalEngine_->currentScene() != modalScene_) return nullptr;
    return modalScene_->resolve(modalObject_);
}

bool System::holdsPointer(std::int64_t id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.has_value();
}

std::size_t System::heldPointers() const {
    return static_cast<std::size_t>(std::count_if(pointers_.begin(), pointers_.end(),
                                                  [](const auto& p) { return p.second.has_value(); }));
}

}  // namespace gb::ui
