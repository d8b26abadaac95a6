#pragma once

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace gb {

/// Which OpenGL flavour a window's context speaks.
enum class GlFlavour { Desktop33, Es30 };

/// How to open a window; the defaults are the game's.
struct WindowSettings {
    std::string title = "Gearbrawl";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    /// Ask for a drawable at the display's pixel density (drawableSize() may then exceed size()).
    bool highDpi = true;
    /// Keep the window off screen (screenshots and tests on a desktop).
    bool hidden = false;
#if defined(__EMSCRIPTEN__)
    GlFlavour flavour = GlFlavour::Es30;
#else
    GlFlavour flavour = GlFlavour::Desktop33;
#endif
};

/// An SDL window with its OpenGL context made current. Events and the frame loop belong to the owner, who
/// reaches SDL through sdl().
class Window {
public:
    /// Opens a window; on failure returns null and says why in `error` (no display, no GL 3.3 …).
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    /// The video driver to ask SDL for: SDL_VIDEODRIVER when set; the platform's own when a display is
    /// named (DISPLAY or WAYLAND_DISPLAY); otherwise "offscreen", which renders with EGL and needs no
    /// display. Empty means SDL's default.
    static std::string chooseVideoDriver(const char* sdlVideoDriver, const char* display,
                                         const char* waylandDisplay);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_GLContext context() const { return context_; }
    GlFlavour flavour() const { return flavour_; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen" …).
    std::string driver() const;

    /// Window size in screen units (what the mouse reports).
    glm::ivec2 size() const;
    /// Size of the picture in pixels (what the renderer draws).
    glm::ivec2 drawableSize() const;
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setVsync(bool on);
    void swap() { SDL_GL_SwapWindow(window_); }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlFlavour flavour_ = GlFlavour::Desktop33;
};

}  // namespace gb
