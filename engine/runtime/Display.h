#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace gb {

class Input;
class Log;
class SdlInput;
class Scene;

/// What happened to the window during one event pump.
struct DisplayEvents {
    bool quit = false;
    /// The window lost or regained the focus this pump (the app pauses and mutes while it is away).
    bool focusLost = false;
    bool focusGained = false;
    /// The player pressed F11: the app flips its full-screen setting.
    bool toggleFullscreen = false;
};

/// The screen side of the app loop: a window with its renderer, or nothing at all when headless.
/// It pumps the window's events into the input, draws a scene and presents it, one frame per call.
class Display {
public:
    /// A real window with the OpenGL renderer; null with `error` set when none can be opened.
    static std::unique_ptr<Display> openWindow(const WindowSettings& settings, Log& log, std::string& error);
    /// No window: the headless renderer, which draws nothing but measures text like the real one.
    static std::unique_ptr<Display> headless();
    ~Display();

    bool isHeadless() const { return window_ == nullptr; }
    Renderer& renderer() { return *renderer_; }
    Window* window() { return window_.get(); }

    /// Feeds the window's pending events to `input`.
    DisplayEvents pumpEvents(Input& input);
    /// Draws the scene, then the interface through `drawInterface`, and shows the picture.
    void present(Scene& scene, const std::function<void(UiCanvas&)>& drawInterface);
    /// Seconds since the previous call, from the platform's high-resolution counter (0 on the first call).
    float realDelta();
    /// Switches at once (the window manager may keep the app waiting while it does).
    void setFullscreen(bool on);
    /// Switches behind a short fade: the picture dims to black over a few frames, the switch happens on
    /// the black frame, and the picture comes back at the new size. Some window systems keep the app
    /// waiting for a tenth of a second or more on a switch; the fade keeps that from showing as a freeze.
    void requestFullscreen(bool on);
    /// The fade's darkness on the next frame: 0 clear, 1 black.
    float veil() const;
    /// Frames the fade takes each way.
    static constexpr int kVeilFrames = 6;
    /// Sleeps what is left of a frame at `maxFps`, so a display without vsync does not spin the CPU.
    void limitFrameRate(float maxFps);

private:
    Display() = default;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInput> sdlInput_;
    void advanceVeil();

    std::uint64_t lastCounter_ = 0;
    std::uint64_t frameStart_ = 0;
    enum class Veil : std::uint8_t { None, Dimming, Lifting } veilPhase_ = Veil::None;
    int veilFrame_ = 0;
    bool pendingFullscreen_ = false;
};

}  // namespace gb
