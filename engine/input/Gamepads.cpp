/*
 * Keeps the raw state of each pad and hands Input one merged result. Button, stick and disconnect
 * events change pads_ first and publish afterwards, because publishing recomputes the merged value
 * from all pads. An event with an unknown id adds that pad, so connect need not come first.
 */
#include "engine/input/Gamepads.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace gb {

void Gamepads::connect(std::int32_t pad) {
    padFor(pad);
}

void Gamepads::disconnect(std::int32_t pad, Input& input) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == pad; });
    if (it == pads_.end()) return;
    // Copied because the erase destroys the entry; with the pad gone, a button that another pad
    // still holds stays down.
    const Pad gone = *it;
    pads_.erase(it);
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        if (gone.held[b]) publishButton(static_cast<PadButton>(b), input);
    publishStick(input);
}

void Gamepads::button(std::int32_t pad, PadButton button, bool down, Input& input) {
    const int b = static_cast<int>(button);
    if (b >= static_cast<int>(PadButton::Count)) return;
    padFor(pad).held[b] = down;
    publishButton(button, input);
}

void Gamepads::leftStickAxis(std::int32_t pad, bool vertical, float raw, Input& input) {
    Pad& p = padFor(pad);
    raw = std::clamp(raw, -1.0f, 1.0f);
    if (vertical)
        p.stick.y = -raw;  // SDL's y grows towards the player; the game's "forward" is up.
    else
        p.stick.x = raw;
    publishStick(input);
}

void Gamepads::trigger(std::int32_t pad, bool right, float travel, Input& input) {
    // Called for each movement of the trigger; publishButton drops the repeats.
    button(pad, right ? PadButton::RightTrigger : PadButton::LeftTrigger, travel > 0.5f, input);
}

void Gamepads::clearHeld() {
    for (auto& p : pads_) {
        p.held.fill(false);
        p.stick = {0, 0};
    }
}

glm::vec2 Gamepads::applyDeadZone(glm::vec2 raw, float deadZone) {
    const float length = glm::length(raw);
    if (length <= deadZone || length <= 0.0f) return {0, 0};
    // With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5. The cap matters for
    // corners such as (1, 1), whose length is about 1.41.
    const float rescaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return raw * (rescaled / length);
}

Gamepads::Pad& Gamepads::padFor(std::int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it != pads_.end()) return *it;
    pads_.push_back({});
    pads_.back().id = id;
    // The reference holds only until pads_ next grows or shrinks.
    return pads_.back();
}

void Gamepads::publishButton(PadButton button, Input& input) {
    const int b = static_cast<int>(button);
    const bool any = std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.held[b]; });
    if (any != input.getPad(button)) input.padButton(button, any);
}

void Gamepads::publishStick(Input& input) {
    glm::vec2 best{0};
    float bestLength = 0;
    for (const auto& p : pads_) {
        const glm::vec2 v = applyDeadZone(p.stick, deadZone_);
        const float l = glm::length(v);
        // On a tie the earlier pad wins; with all sticks centred, (0, 0) is published.
        if (l > bestLength) {
            best = v;
            bestLength = l;
        }
    }
    input.padStick(best);
}

}  // namespace gb
