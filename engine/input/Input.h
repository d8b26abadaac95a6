#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace gb {

/// Keys the game reads. Kept small and named, so that tests and the autoplay bot press the same keys a person
/// does.
enum class Key : std::uint8_t {
    Escape,
    Space,
    Enter,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    F11,
    E,
    Q,
    R,
    Shift,
    Tab,
    Backspace,
    F,
    Num1,
    Num2,
    Num3,
    Num4,
    Count
};

/// Buttons of the pointer (mouse) and the gamepad.
enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };
/// Gamepad buttons; the triggers count as held past half their travel.
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftTrigger,
    RightTrigger,
    LeftStick,
    RightStick,
    Count
};

/// What the player last used: the keyboard or mouse, a finger on the screen, or a gamepad. On-screen key
/// hints show only for the first.
enum class InputDevice : std::uint8_t { KeyboardMouse, Touch, Gamepad };

/// The touch id the mouse's left button uses, so that everything driven by touches works with a mouse too.
inline constexpr std::int64_t kMouseTouchId = -1;

/// One finger (or the mouse acting as one, id kMouseTouchId) on the screen, in drawable pixels from the
/// top-left corner.
struct Touch {
    std::int64_t id = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    enum class Phase : std::uint8_t { Began, Moved, Stationary, Ended } phase = Phase::Began;
    /// Ended by releaseAll (focus lost) rather than lifted: what it was doing is abandoned, not completed.
    bool cancelled = false;
};

/// The input state of one frame, built from events only (never from device queries), so that injected
/// events from tests and the autoplay bot count exactly like a person's. Edges are kept beside the states:
/// a press and release that both fall between two frames leave the key up but its press (and release)
/// seen, so a reader that acts on presses never loses a quick tap.
class Input {
public:
    /// Starts a new frame: what was pressed or released last frame is no longer new.
    void beginFrame();

    // --- events ---
    void keyEvent(Key key, bool down);
    /// Pointer position in drawable pixels; while the left button is held the mouse's touch moves with it.
    void mouseMove(glm::vec2 windowPixels);
    /// The left button also presses and lifts the touch kMouseTouchId at the pointer position.
    void mouseButton(MouseButton button, bool down);
    void mouseWheel(float steps);
    void touchEvent(std::int64_t id, glm::vec2 windowPixels, bool down, bool up);
    void padButton(PadButton button, bool down);
    /// Left stick, each axis in [-1, 1], x to the right and y away from the player (up).
    void padStick(glm::vec2 value);
    /// Forgets everything held (focus loss: keys released while away would otherwise stick).
    void releaseAll();
    /// How many times releaseAll ran, so event translators holding state of their own know to drop it.
    std::uint32_t releaseCount() const { return releaseCount_; }
    /// Says which device the last event came from, for a translator whose events stand for another
    /// device's (a gamepad's B held as the escape key).
    void noteDevice(InputDevice device) { lastDevice_ = device; }

    // --- queries ---
    bool getKey(Key key) const { return held_[idx(key)]; }
    bool getKeyDown(Key key) const { return pressed_[idx(key)]; }
    bool getKeyUp(Key key) const { return released_[idx(key)]; }
    bool getMouseButton(MouseButton b) const { return mouseHeld_[static_cast<int>(b)]; }
    bool getMouseButtonDown(MouseButton b) const { return mousePressed_[static_cast<int>(b)]; }
    bool getMouseButtonUp(MouseButton b) const { return mouseReleased_[static_cast<int>(b)]; }
    glm::vec2 mousePosition() const { return mouse_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    /// Wheel steps this frame (positive away from the user).
    float mouseWheelDelta() const { return wheel_; }
    bool getPad(PadButton b) const { return padHeld_[static_cast<int>(b)]; }
    bool getPadDown(PadButton b) const { return padPressed_[static_cast<int>(b)]; }
    bool getPadUp(PadButton b) const { return padReleased_[static_cast<int>(b)]; }
    glm::vec2 padStick() const { return stick_; }
    /// The device of the last key, button, pointer, finger or stick event (keyboard and mouse until any).
    InputDevice lastDevice() const { return lastDevice_; }
    /// Fingers on the screen this frame, including those that lifted during it.
    const std::vector<Touch>& touches() const { return touches_; }
    /// The back key: escape, or the gamepad's B / Back.
    bool backHeld() const { return getKey(Key::Escape) || getPad(PadButton::B) || getPad(PadButton::Back); }
    /// The back key went down during this frame, even when it was let go again before the frame's end (a
    /// tap shorter than a frame, which backHeld never sees).
    bool backPressed() const {
        return getKeyDown(Key::Escape) || getPadDown(PadButton::B) || getPadDown(PadButton::Back);
    }

private:
    static constexpr int idx(Key k) { return static_cast<int>(k); }
    static constexpr int kKeys = static_cast<int>(Key::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    static constexpr int kMouseButtons = static_cast<int>(MouseButton::Count);
    static constexpr int kPadButtons = static_cast<int>(PadButton::Count);
    std::array<bool, kMouseButtons> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
    std::array<bool, kPadButtons> padHeld_{}, padPressed_{}, padReleased_{};
    glm::vec2 mouse_{0}, mouseDelta_{0}, stick_{0};
    float wheel_ = 0;
    std::uint32_t releaseCount_ = 0;
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    std::vector<Touch> touches_;
};

}  // namespace gb
