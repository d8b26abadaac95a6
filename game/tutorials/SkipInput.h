#pragma once

namespace gb {
class Input;
}

namespace gb::game {

/// Whether the player asked to cut a cutscene short this frame: a tap, a click, or any key or pad button
/// but the back keys (Escape, B, Back), which keep their own meaning.
bool skipPressed(const Input& input);

}  // namespace gb::game
