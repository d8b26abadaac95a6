/*
 * Keeps what is held down and what changed during the current frame. An event is compared with the
 * held state, recorded as a press or release only when it changes that state, and then stored.
 * beginFrame has to run before a frame's events are fed in, or their edges are wiped before a
 * reader sees them. The left mouse button also passes through touchEvent, so touch readers see it
 * as a finger.
 */
#include "engine/input/Input.h"

#include <glm/common.hpp>

#include <algorithm>

namespace gb {

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    padPressed_.fill(false);
    padReleased_.fill(false);
    mouseDelta_ = {0, 0};
    wheel_ = 0;
    // An ended touch stays listed until here, so readers have the rest of its last frame to see
    // it.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == Touch::Phase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = Touch::Phase::Stationary;
        t.delta = {0, 0};
    }
}

void Input::keyEvent(Key key, bool down) {
    const int i = idx(key);
    if (i >= kKeys) return;
    lastDevice_ = InputDevice::KeyboardMouse;
    // A repeated down while the key is held makes no new press. held_ is written last because both
    // tests need the old state.
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
}

void Input::mouseMove(glm::vec2 p) {
    if (p != mouse_) lastDevice_ = InputDevice::KeyboardMouse;
    // Moves add up: going from x 10 to 14 and then to 11 gives 4 - 3 = 1 for the frame.
    mouseDelta_ += p - mouse_;
    mouse_ = p;
    if (mouseHeld_[static_cast<int>(MouseButton::Left)]) {
        // Only a touch that is still down follows the pointer: a move must not start a new touch.
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [](const Touch& t) { return t.id == kMouseTouchId; });
        if (it != touches_.end() && it->phase != Touch::Phase::Ended)
            touchEvent(kMouseTouchId, p, false, false);
    }
}

void Input::mouseButton(MouseButton button, bool down) {
    const int i = static_cast<int>(button);
    if (i >= kMouseButtons) return;
    lastDevice_ = InputDevice::KeyboardMouse;
    const bool was = mouseHeld_[i];
    if (down && !was) mousePressed_[i] = true;
    if (!down && was) mouseReleased_[i] = true;
    mouseHeld_[i] = down;
    if (button == MouseButton::Left && down != was) touchEvent(kMouseTouchId, mouse_, down, !down);
}

void Input::mouseWheel(float steps) {
    lastDevice_ = InputDevice::KeyboardMouse;
    wheel_ += steps;
}

void Input::touchEvent(std::int64_t id, glm::vec2 p, bool down, bool up) {
    if (id != kMouseTouchId) lastDevice_ = InputDevice::Touch;
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    // An id not in the list is added whatever the flags say, and ended at once if up is set. A
    // repeated down for a listed id leaves its position and delta alone.
    if (down || it == touches_.end()) {
        if (it == touches_.end()) {
            touches_.push_back({id, p, {0, 0}, Touch::Phase::Began, false});
            it = touches_.end() - 1;
        }
        if (up) it->phase = Touch::Phase::Ended;
        return;
    }
    it->delta += p - it->position;
    it->position = p;
    // A touch that began this frame stays Began while it moves, so a motion in the same frame does
    // not hide its start.
    if (up)
        it->phase = Touch::Phase::Ended;
    else if (it->phase != Touch::Phase::Began)
        it->phase = Touch::Phase::Moved;
}

void Input::padButton(PadButton button, bool down) {
    const int i = static_cast<int>(button);
    if (i >= kPadButtons) return;
    lastDevice_ = InputDevice::Gamepad;
    if (down && !padHeld_[i]) padPressed_[i] = true;
    if (!down && padHeld_[i]) padReleased_[i] = true;
    padHeld_[i] = down;
}

void Input::padStick(glm::vec2 value) {
    // Only a push counts: a stick at rest (inside its dead zone) says nothing of what the player uses.
    if (value != glm::vec2(0)) lastDevice_ = InputDevice::Gamepad;
    stick_ = glm::clamp(value, glm::vec2(-1), glm::vec2(1));
}

void Input::releaseAll() {
    ++releaseCount_;
    // Letting go on focus loss is no use of the keyboard.
    const InputDevice device = lastDevice_;
    // Going through the event methods leaves readers a release edge for what was held, and lifts
    // the mouse's touch.
    for (int i = 0; i < kKeys; ++i)
        if (held_[i]) keyEvent(static_cast<Key>(i), false);
    for (int i = 0; i < kMouseButtons; ++i)
        if (mouseHeld_[i]) mouseButton(static_cast<MouseButton>(i), false);
    for (int i = 0; i < kPadButtons; ++i)
        if (padHeld_[i]) padButton(static_cast<PadButton>(i), false);
    stick_ = {0, 0};
    // Runs after the mouse loop so that the mouse's touch is marked cancelled as well.
    for (auto& t : touches_) {
        t.phase = Touch::Phase::Ended;
        t.cancelled = true;
    }
    lastDevice_ = device;
}

}  // namespace gb
