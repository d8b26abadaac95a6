/*
 * Looks through keys, mouse buttons, pad buttons and touches, and answers at the first one that
 * went down this frame.
 */
#include "game/tutorials/SkipInput.h"

#include "engine/input/Input.h"

namespace gb::game {

bool skipPressed(const Input& input) {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        if (key != Key::Escape && input.getKeyDown(key)) return true;
    }
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
        if (input.getMouseButtonDown(static_cast<MouseButton>(b))) return true;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        const auto button = static_cast<PadButton>(b);
        if (button != PadButton::B && button != PadButton::Back && input.getPadDown(button)) return true;
    }
    // Only a touch that has just begun counts, so a finger already resting on the screen does not
    // skip.
    for (const Touch& touch : input.touches())
        if (touch.phase == Touch::Phase::Began) return true;
    return false;
}

}  // namespace gb::game
