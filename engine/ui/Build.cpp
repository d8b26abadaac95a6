/*
 * Assembles ready-made interface objects for scene builders. Apart from screens and animators,
 * each builder goes through child(), which creates the object and gives it an Element laid out
 * from a Place before the main component is added. Button and joystick then call the simpler
 * builders on their own new object, so each is a small tree whose parts can be found by child
 * name. Callers get references to the main components and may adjust their fields afterwards.
 */
#include "engine/ui/Build.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <cassert>

namespace gb::ui {

// The anchors span the whole parent, so size is the difference from the parent's size and position
// is the shift of the centre. Negative margins reach outside: fill(-4, -10, -4, 2) gives size (8,
// 8) and position (0, -6), which is 8 units larger each way and centred 6 units lower.
Place Place::fill(float left, float bottom, float right, float top) {
    Place p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.pivot = {0.5f, 0.5f};
    p.size = {-(left + right), -(bottom + top)};
    p.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return p;
}

// Using the anchor as the pivot lets offsets read as insets: with anchor (1, 1) and position (-20,
// -20), the top right corner sits 20 units in from the parent's.
Place Place::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return at(anchor, position, size, anchor);
}

Place Place::at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    Place p;
    p.anchorMin = p.anchorMax = anchor;
    p.pivot = pivot;
    p.position = position;
    p.size = size;
    return p;
}

// Copies the values once; changing the Place afterwards does not move the element.
void Place::applyTo(Element& e) const {
    e.anchorMin = anchorMin;
    e.anchorMax = anchorMax;
    e.pivot = pivot;
    e.position = position;
    e.size = size;
}

namespace {
GameObject& child(GameObject& parent, std::string name, const Place& place) {
    GameObject& o = parent.scene().createObject(std::move(name), &parent);
    place.applyTo(o.addComponent<Element>());
    return o;
}
}  // namespace

Screen& Build::screen(Scene& scene, std::string name, int sortOrder) {
    GameObject& o = scene.createObject(std::move(name));
    o.addComponent<Element>().stretch();
    Screen& s = o.addComponent<Screen>();
    s.sortOrder = sortOrder;
    return s;
}

Element& Build::group(GameObject& parent, std::string name, const Place& place) {
    // The lookup cannot come back null, because child() has just added the Element.
    return *child(parent, std::move(name), place).getComponent<Element>();
}

// Same as image() apart from the faint border, which is why the two have separate defaults for
// colour and radius.
Image& Build::panel(GameObject& parent, std::string name, const Place& place, glm::vec4 color, float radius) {
    Image& img = child(parent, std::move(name), place).addComponent<Image>();
    img.color = color;
    img.radius = radius;
    img.borderWidth = 3.0f;
    img.borderColor = {1.0f, 1.0f, 1.0f, 0.08f};
    return img;
}

Image& Build::image(GameObject& parent, std::string name, const Place& place, glm::vec4 color, float radius) {
    Image& img = child(parent, std::move(name), place).addComponent<Image>();
    img.color = color;
    img.radius = radius;
    return img;
}

Image& Build::icon(GameObject& parent, std::string name, const Place& place, UiIcon kind, glm::vec4 color) {
    Image& img = child(parent, std::move(name), place).addComponent<Image>();
    img.icon = kind;
    img.color = color;
    img.blocksTouches = false;
    return img;
}

Text& Build::text(GameObject& parent, std::string name, const Place& place, std::string value, float fontSize,
                  bool bold, glm::vec4 color) {
    Text& t = child(parent, std::move(name), place).addComponent<Text>();
    t.text = std::move(value);
    t.fontSize = fontSize;
    t.bold = bold;
    t.color = color;
    return t;
}

Button& Build::button(GameObject& parent, std::string name, const Place& place, std::string label,
                      glm::vec4 color, float radius) {
    GameObject& o = child(parent, std::move(name), place);
    Button& b = o.addComponent<Button>();
    // The shadow sticks out 4 units at each side, so its radius grows by the same 4 to keep the
    // corners parallel to the body's.
    Image& shadow = image(o, "Shadow", Place::fill(-4, -10, -4, 2), palette::kShadow, radius + 4.0f);
    shadow.softness = 10.0f;
    // It reaches past the button's own rectangle, so it must not catch touches meant for what lies
    // around the button.
    shadow.blocksTouches = false;
    Image& body = image(o, "Body", Place::fill(), color, radius);
    body.bottomColor = glm::vec4(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a);
    body.borderWidth = 3.0f;
    body.borderColor = {1.0f, 1.0f, 1.0f, 0.22f};
    // The button's own object carries no drawable, so without this link no look would show. Only
    // the body is tinted; shadow and label keep their colours.
    b.look = &body;
    // An empty label creates no "Label" child at all, so code that looks it up must allow for its
    // absence.
    if (!label.empty()) {
        Text& t = text(o, "Label", Place::fill(24, 12, 24, 12), std::move(label), 46.0f, true);
        t.outlineWidth = 2.5f;
        t.outlineColor = {0.0f, 0.0f, 0.0f, 0.35f};
    }
    return b;
}

Joystick& Build::joystick(GameObject& parent, std::string name, const Place& place, float travel) {
    GameObject& o = child(parent, std::move(name), place);
    Joystick& j = o.addComponent<Joystick>();
    j.travel = travel;
    // All parts scale with travel: at 120 the base is 300 across, the ring 240 and the handle 126.
    // The ring's radius therefore equals the travel.
    const float baseSide = 2.5f * travel;
    Image& base = icon(o, "Base", Place::at(anchor::kCentre, {0, 0}, {baseSide, baseSide}), UiIcon::Circle,
                       {1.0f, 1.0f, 1.0f, 0.16f});
    base.blocksTouches = false;
    Image& ring = icon(o, "Ring", Place::at(anchor::kCentre, {0, 0}, {2.0f * travel, 2.0f * travel}),
                       UiIcon::Circle, {0.0f, 0.0f, 0.0f, 0.18f});
    ring.blocksTouches = false;
    Image& handle = icon(o, "Handle", Place::at(anchor::kCentre, {0, 0}, {1.05f * travel, 1.05f * travel}),
                         UiIcon::Circle, {1.0f, 1.0f, 1.0f, 0.78f});
    j.handle = handle.gameObject().getComponent<Element>();
    return j;
}

DragArea& Build::dragArea(GameObject& parent, std::string name, const Place& place) {
    return child(parent, std::move(name), place).addComponent<DragArea>();
}

Animator& Build::animator(GameObject& object, std::string playOnEnable) {
    // An object that already has an Element keeps its placement; only a newly added one is
    // stretched.
    if (!object.getComponent<Element>()) object.addComponent<Element>().stretch();
    Animator& a = object.addComponent<Animator>();
    a.playOnEnable = std::move(playOnEnable);
    return a;
}

Element& Build::element(const GameObject& object) {
    Element* e = object.getComponent<Element>();
    // The assert disappears in builds with NDEBUG, so passing an object that has an Element is the
    // caller's duty.
    assert(e && "not an interface object made by Build");
    return *e;
}

}  // namespace gb::ui
