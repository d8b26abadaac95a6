/*
 * Turns touches, a shortcut key or pad button, and scripted clicks into press, release and click
 * actions. Every route goes through press() and release(), and holder_ records who holds the
 * button: a pointer's id or kShortcut. While it is set, other pointers and the shortcut cannot
 * press. The look is not stored but worked out again from the current state by refreshLook().
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Drawable.h"

namespace gb::ui {

namespace {
void runAll(const std::vector<Action>& actions) {
    // An action may change the button's own lists (a panel rebinding itself); run a copy.
    const std::vector<Action> copy = actions;
    for (const auto& a : copy) a();
}
}  // namespace

Button& Button::bind(Component& target, std::string operation, OperationArg argument) {
    clickActions.push_back(Action::call(target, std::move(operation), std::move(argument)));
    return *this;
}
Button& Button::bindPress(Component& target, std::string operation, OperationArg argument) {
    pressActions.push_back(Action::call(target, std::move(operation), std::move(argument)));
    return *this;
}
Button& Button::bindRelease(Component& target, std::string operation, OperationArg argument) {
    releaseActions.push_back(Action::call(target, std::move(operation), std::move(argument)));
    return *this;
}
Button& Button::onClick(std::function<void()> fn) {
    clickActions.push_back(Action::function(std::move(fn)));
    return *this;
}
Button& Button::onPress(std::function<void()> fn) {
    pressActions.push_back(Action::function(std::move(fn)));
    return *this;
}
Button& Button::onRelease(std::function<void()> fn) {
    releaseActions.push_back(Action::function(std::move(fn)));
    return *this;
}

// Disabling a held button does not end the hold: lifting still runs the release actions, so they
// stay paired with the press, but no click follows.
void Button::setInteractable(bool value) {
    interactable = value;
    refreshLook();
}

void Button::click() {
    if (!interactable || held()) return;
    press(kShortcut);
    release(true);
}

// The holder is set before the actions run, so an action that calls click() on this same button is
// turned away instead of recursing.
void Button::press(std::int64_t holder) {
    holder_ = holder;
    hover_ = true;
    refreshLook();
    runAll(pressActions);
}

void Button::release(bool clicked) {
    holder_.reset();
    hover_ = false;
    refreshLook();
    runAll(releaseActions);
    // Tested after the release actions, so one of them can still prevent the click by disabling
    // the button.
    if (clicked && interactable) runAll(clickActions);
}

bool Button::pointerDown(const PointerEvent& event) {
    // Taken even when it does nothing, so the touch cannot fall through to the camera behind.
    if (interactable && !held()) press(event.pointer);
    return true;
}

void Button::pointerMove(const PointerEvent& event) {
    // Stops a second finger, which pointerDown() took without making it the holder. An empty
    // holder_ also compares unequal to any pointer id.
    if (holder_ != event.pointer) return;
    hover_ = event.inside;
    refreshLook();
}

void Button::pointerUp(const PointerEvent& event, bool cancelled) {
    if (holder_ != event.pointer) return;
    release(!cancelled && event.inside);
}

void Button::frame(const Input& input, bool reachable) {
    const bool keyDown =
        (shortcutKey && input.getKeyDown(*shortcutKey)) || (shortcutPad && input.getPadDown(*shortcutPad));
    const bool keyHeld =
        (shortcutKey && input.getKey(*shortcutKey)) || (shortcutPad && input.getPad(*shortcutPad));
    // A key lifted while the button is covered releases it without a click. Pressing needs a fresh
    // keyDown, so a key already held when the button becomes reachable does nothing.
    if (holder_ == kShortcut && !keyHeld)
        release(reachable);
    else if (keyDown && reachable && interactable && !held())
        press(kShortcut);
    // Runs each frame so that direct writes to interactable or the tints show up too.
    refreshLook();
}

void Button::onDeactivated() {
    // Hidden while held: a touch is cancelled by the interface system on its next frame; a key hold ends
    // now, so a held action (the attack) never outlives its button.
    if (holder_ == kShortcut) release(false);
    hover_ = false;
    refreshLook();
}

void Button::remapReferences(const CloneMap& map) {
    map.remap(look);
    for (auto* list : {&pressActions, &releaseActions, &clickActions})
        for (auto& a : *list) a.remapReferences(map);
}

Drawable* Button::lookDrawable() const {
    // Once a look has been set, the fallback is never used, even if get() yields null;
    // refreshLook() then leaves everything untinted.
    if (look.wasSet()) return look.get();
    return gameObject().getComponent<Drawable>();
}

void Button::refreshLook() {
    Drawable* g = lookDrawable();
    if (!g) return;
    g->tint = !interactable ? disabledTint : showsPressed() ? pressedTint : normalTint;
}

}  // namespace gb::ui
