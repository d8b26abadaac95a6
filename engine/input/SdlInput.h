#pragma once

#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace gb {

/// Turns SDL's events into gb::Input calls. The input state is built from the events alone, never from SDL's
/// keyboard or mouse queries, so events pushed by tests or the autoplay bot count like a person's.
///
/// Positions: mouse events arrive in window points and touch events normalised to the window; both are
/// turned into drawable pixels (the GL viewport, larger than the points on a high-DPI screen) from the
/// top-left corner. The mouse's left button also acts as the touch kMouseTouchId (see Input); the copies
/// SDL itself makes (mouse events from touches, touches from the mouse) are dropped, so one tap is one
/// pointer. Escape, the phone's back key and the gamepad's B and Back buttons all hold Key::Escape.
class SdlInput {
public:
    struct Settings {
        /// Radial dead zone of the left stick, as a share of full travel.
        float stickDeadZone = Gamepads::kDefaultDeadZone;
        /// Open SDL game controllers as they are announced. Off in tests, which feed made-up device ids.
        bool openControllers = true;
    };

    SdlInput() : SdlInput(Settings{}) {}
    explicit SdlInput(const Settings& settings);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// The window's size in points and its drawable size in pixels; call at start and after every resize.
    void setWindowMetrics(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    glm::ivec2 drawableSize() const { return drawable_; }

    /// Feeds one event; true when it was an input event (translated or deliberately ignored).
    bool handle(const SDL_Event& event, Input& input);

    /// Game controllers currently known.
    std::size_t controllerCount() const { return pads_.count(); }

    /// The game's key for a keyboard scancode, if it has one.
    static std::optional<Key> keyFor(SDL_Scancode scancode);
    /// The game's pad button for an SDL game-controller button, if it has one.
    static std::optional<PadButton> padButtonFor(int sdlButton);

private:
    glm::vec2 toPixels(float windowX, float windowY) const;
    void syncEscape(Input& input);
    void closeControllers();

    Settings settings_;
    Gamepads pads_;
    glm::ivec2 window_{1, 1};
    glm::ivec2 drawable_{1, 1};
    bool escapeKeyHeld_ = false;
    bool androidBackHeld_ = false;
    std::uint32_t seenReleases_ = 0;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> opened_;
};

}  // namespace gb
