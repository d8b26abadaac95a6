/*
 * Translates SDL events into calls on Input, with gamepad events passing through pads_ on the way.
 * handle is the entry point: it first drops its own held state if Input was released elsewhere,
 * then switches on the event type and converts codes and positions. Escape has several sources, so
 * their states are merged in syncEscape instead of being sent on one by one. Positions depend on
 * the sizes given to setWindowMetrics, which therefore has to be called before pointer events are
 * fed in and again after a resize. Controllers opened here are owned through opened_ and closed on
 * removal or destruction.
 */
#include "engine/input/SdlInput.h"

#include <glm/common.hpp>

#include <algorithm>

namespace gb {

SdlInput::SdlInput(const Settings& settings) : settings_(settings), pads_(settings.stickDeadZone) {}

SdlInput::~SdlInput() {
    closeControllers();
}

void SdlInput::setWindowMetrics(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // Sizes are kept at 1 or more, because toPixels divides by the window size and a window may
    // report 0.
    window_ = glm::max(windowPoints, glm::ivec2(1));
    drawable_ = glm::max(drawablePixels, glm::ivec2(1));
}

glm::vec2 SdlInput::toPixels(float x, float y) const {
    // Scales by the ratio of drawable to window: with a window 800 points wide and a drawable of
    // 1600 pixels, x = 100 becomes 200. Multiplying before dividing in float keeps fractional
    // ratios such as 1.5.
    return {x * static_cast<float>(drawable_.x) / static_cast<float>(window_.x),
            y * static_cast<float>(drawable_.y) / static_cast<float>(window_.y)};
}

// Scancodes name the physical key, so W, A, S and D keep their places on the keyboard whatever the
// layout prints on them.
std::optional<Key> SdlInput::keyFor(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::Shift;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_1:
            return Key::Num1;
        case SDL_SCANCODE_2:
            return Key::Num2;
        case SDL_SCANCODE_3:
            return Key::Num3;
        case SDL_SCANCODE_4:
            return Key::Num4;
        default:
            return std::nullopt;
    }
}

std::optional<PadButton> SdlInput::padButtonFor(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        // The triggers have no case here because SDL reports them as axes; handle passes those to
        // pads_.trigger.
        default:
            return std::nullopt;
    }
}

// Holds Key::Escape while at least one of its four sources is held. With the keyboard's escape and
// the pad's B both down, letting go of B changes nothing; the key is released when the last source
// is. The pad buttons are read back from input, so pad events must reach it before this is called.
void SdlInput::syncEscape(Input& input) {
    const bool held =
        escapeKeyHeld_ || androidBackHeld_ || input.getPad(PadButton::B) || input.getPad(PadButton::Back);
    // Without a change there is no event, so a second source neither repeats the press nor touches
    // the last device.
    if (held == input.getKey(Key::Escape)) return;
    // The escape key stands in for the gamepad's back buttons too; the device in use is the one that
    // sent the event, not the keyboard.
    const InputDevice device = input.lastDevice();
    input.keyEvent(Key::Escape, held);
    input.noteDevice(device);
}

bool SdlInput::handle(const SDL_Event& e, Input& input) {
    // Compares counters rather than a flag, so a release is noticed at the next event however long
    // ago it happened, and several releases in between are handled as one.
    if (input.releaseCount() != seenReleases_) {
        // Someone else let go of everything (the app on focus loss): what this side holds is stale too.
        pads_.clearHeld();
        escapeKeyHeld_ = androidBackHeld_ = false;
        seenReleases_ = input.releaseCount();
    }
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would turn one held key into a stream of fresh presses.
            if (e.key.repeat != 0) return true;
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Scancode code = e.key.keysym.scancode;
            if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
                (code == SDL_SCANCODE_ESCAPE ? escapeKeyHeld_ : androidBackHeld_) = down;
                syncEscape(input);
                // Has to follow syncEscape, which puts back the device noted before this event.
                input.noteDevice(code == SDL_SCANCODE_ESCAPE ? InputDevice::KeyboardMouse
                                                             : InputDevice::Touch);
                return true;
            }
            // A key the game has no use for is still reported as handled.
            if (auto key = keyFor(code)) input.keyEvent(*key, down);
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL marks the mouse events it makes from touches with this id; the finger events
            // below already cover them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.mouseMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            MouseButton button;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT:
                    button = MouseButton::Left;
                    break;
                case SDL_BUTTON_RIGHT:
                    button = MouseButton::Right;
                    break;
                case SDL_BUTTON_MIDDLE:
                    button = MouseButton::Middle;
                    break;
                default:
                    // Side buttons have no counterpart in MouseButton and are swallowed.
                    return true;
            }
            // The press happens where the button event says, even when no motion event came before it.
            input.mouseMove(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // preciseY carries fractions of a step, as smooth wheels and touchpads send them.
            float steps = e.wheel.preciseY;
            // A flipped direction means the system has reversed the sign (natural scrolling);
            // turning it back keeps positive away from the user.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            input.mouseWheel(steps);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // Finger positions are shares of the window, so they scale straight to the drawable:
            // 0.5 on a drawable 1920 pixels wide gives 960. toPixels expects window points and
            // would be wrong here.
            const glm::vec2 p{e.tfinger.x * static_cast<float>(drawable_.x),
                              e.tfinger.y * static_cast<float>(drawable_.y)};
            input.touchEvent(static_cast<std::int64_t>(e.tfinger.fingerId), p, e.type == SDL_FINGERDOWN,
                             e.type == SDL_FINGERUP);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!settings_.openControllers) return true;
            // For this event `which` is a device index; every later event names the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts opens of the same controller. Closing the extra one keeps a single
                // open per entry in opened_, matched by the single close on removal or in
                // closeControllers.
                if (opened_.count(id))
                    SDL_GameControllerClose(pad);
                else
                    opened_[id] = pad;
                pads_.connect(id);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            pads_.disconnect(e.cdevice.which, input);
            // Pads that were not opened here, as with openControllers off, have no entry and need
            // no close.
            auto it = opened_.find(e.cdevice.which);
            if (it != opened_.end()) {
                SDL_GameControllerClose(it->second);
                opened_.erase(it);
            }
            // The pad that left may have been the one holding escape, so the merged state is
            // worked out again once pads_ has dealt with it.
            syncEscape(input);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (auto button = padButtonFor(e.cbutton.button)) {
                pads_.button(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN, input);
                syncEscape(input);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Axis values run from -32768 to 32767. Dividing by 32767 maps the top to exactly 1,
            // while the bottom gives about -1.00003 and is cut to -1.
            const float raw = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    pads_.leftStickAxis(e.caxis.which, false, raw, input);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    pads_.leftStickAxis(e.caxis.which, true, raw, input);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    pads_.trigger(e.caxis.which, false, raw, input);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    pads_.trigger(e.caxis.which, true, raw, input);
                    break;
                // The right stick's axes end up here and are ignored.
                default:
                    break;
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            // Other window events, such as a resize, are left to the caller.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            [[fallthrough]];
        case SDL_APP_WILLENTERBACKGROUND:
            // Keys let go while another window had the focus never send their release to us.
            input.releaseAll();
            // Clears this side at once and takes over the new release count, so the check at the
            // top of handle does not do it again on the next event.
            pads_.clearHeld();
            escapeKeyHeld_ = androidBackHeld_ = false;
            seenReleases_ = input.releaseCount();
            return true;
        default:
            return false;
    }
}

void SdlInput::closeControllers() {
    // Only closes the handles; pads_ is not told, so its count stays as it was.
    for (auto& [id, pad] : opened_) SDL_GameControllerClose(pad);
    opened_.clear();
}

}  // namespace gb
