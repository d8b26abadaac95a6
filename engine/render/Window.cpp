/*
 * Opens an SDL window with an OpenGL context of the requested flavour and wraps its size,
 * fullscreen and swap settings. Opening runs in a fixed order: video driver, context attributes,
 * window, context, version check, then vsync. A failing step fills in the error text and returns
 * null, and once the Window object exists its destructor releases whatever was created so far.
 */
#include "engine/render/Window.h"

#include "engine/render/GlApi.h"

#include <cstdlib>

namespace gb {

// An explicit driver wins, then any display leaves the choice to SDL, signalled by an empty
// string. Null and empty variables both count as unset, so DISPLAY="" alone still selects the
// offscreen driver.
std::string Window::chooseVideoDriver(const char* sdlVideoDriver, const char* display,
                                      const char* waylandDisplay) {
    const auto set = [](const char* v) { return v && *v; };
    if (set(sdlVideoDriver)) return sdlVideoDriver;
    if (set(display) || set(waylandDisplay)) return "";
    return "offscreen";
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
    // Left to itself with no display, SDL tries one driver after another and prints each failure.
    const std::string driver = chooseVideoDriver(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                                 std::getenv("WAYLAND_DISPLAY"));
    // The hint must be set before the video subsystem starts, since that is when SDL picks its
    // driver.
    if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video") +
                (driver.empty() ? "" : " with driver '" + driver + "'") + ": " + SDL_GetError();
        return nullptr;
    }

    // The object is created only after SDL video has started, because its destructor quits that
    // subsystem. Failing earlier must not trigger that call.
    std::unique_ptr<Window> window(new Window());
    window->flavour_ = settings.flavour;
    // SDL keeps these attributes globally, so they are reset to drop values left by an earlier
    // window. They must be set before the window is created, because SDL uses them to choose its
    // pixel format.
    SDL_GL_ResetAttributes();
    const bool es = settings.flavour == GlFlavour::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own multisampled buffers, so the window needs neither depth nor samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!window->window_) {
        // The message is built before returning, while SDL's error text and driver name are still
        // available; the return destroys the window object and shuts video down.
        error = std::string("cannot open a window (driver '") + SDL_GetCurrentVideoDriver() +
                "'): " + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("cannot create an OpenGL ") + (es ? "ES 3.0" : "3.3 core") +
                " context (driver '" + SDL_GetCurrentVideoDriver() + "'): " + SDL_GetError() +
                ". Software rendering needs Mesa: libgl1-mesa-dri, libegl1 and libegl-mesa0.";
        return nullptr;
    }
    // Creating the context also made it current, which the version query needs. Versions are
    // encoded as ten times the major number plus the minor, so 3.3 is 33.
    const int version = gl::version();
    // The first test rejects a mismatch in either direction: a desktop context when ES was
    // requested, or an ES context when desktop was.
    if (gl::isDesktop() == es || version < (es ? 30 : 33)) {
        error = std::string("the OpenGL context is ") + (gl::isDesktop() ? "desktop " : "ES ") +
                std::to_string(version / 10) + "." + std::to_string(version % 10) + ", but " +
                (es ? "ES 3.0" : "3.3 core") + " is needed";
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow context creation.
    window->setVsync(settings.vsync);
    return window;
}

// The context goes before the window it draws to, and both checks allow for an opening that
// stopped halfway. The final call balances the successful start in open; SDL counts these, so
// other users of video keep it running.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::driver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// This is the size in pixels to render at. It can exceed size() on a high-density display when
// highDpi was requested.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::setFullscreen(bool on) {
    // Desktop fullscreen covers the screen at its present resolution, without switching the
    // display mode.
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    // The desktop fullscreen flag includes this bit, so the test recognises the mode set above.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setVsync(bool on) {
    // Adaptive vsync lets a late frame through at once instead of waiting a whole refresh.
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // An interval of -1 requests adaptive vsync; where the driver refuses it, ordinary vsync is
    // used instead.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

}  // namespace gb
