/*
 * Ties an SDL window, its OpenGL renderer and the SDL input translator into one object that the
 * app loop drives, or holds just a headless renderer, in which case events, drawing, full-screen
 * changes and frame limiting return early. Window size changes reach both the input translator and
 * the renderer, whether they come from an event or from setFullscreen(). A requested full-screen
 * switch is only recorded; present() then moves the fade one step after each swap, so the switch
 * happens only if frames keep being presented.
 */
#include "engine/runtime/Display.h"

#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessRenderer.h"

namespace gb {

// The window comes first because the renderer needs its current OpenGL context. If the renderer
// fails, the local window is destroyed on return and `error` carries the renderer's reason.
std::unique_ptr<Display> Display::openWindow(const WindowSettings& settings, Log& log, std::string& error) {
    auto window = Window::open(settings, error);
    if (!window) return nullptr;
    const glm::ivec2 pixels = window->drawableSize();
    auto renderer = GlRenderer::create(pixels.x, pixels.y, error);
    if (!renderer) return nullptr;
    log.infof("Window open on the {} video driver: {}", window->driver(), renderer->description());
    std::unique_ptr<Display> d(new Display());
    d->sdlInput_ = std::make_unique<SdlInput>();
    d->sdlInput_->setWindowMetrics(window->size(), pixels);
    d->window_ = std::move(window);
    d->renderer_ = std::move(renderer);
    return d;
}

std::unique_ptr<Display> Display::headless() {
    std::unique_ptr<Display> d(new Display());
    d->renderer_ = std::make_unique<HeadlessRenderer>();
    return d;
}

Display::~Display() {
    // The renderer's GL objects go before the context that owns them.
    renderer_.reset();
    sdlInput_.reset();
    window_.reset();
}

DisplayEvents Display::pumpEvents(Input& input) {
    DisplayEvents out;
    if (!window_) return out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.focusLost = true;
                    // Keys released while the window is away never arrive; do not leave them held.
                    input.releaseAll();
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.focusGained = true;
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                           event.window.event == SDL_WINDOWEVENT_RESIZED) {
                    const glm::ivec2 pixels = window_->drawableSize();
                    sdlInput_->setWindowMetrics(window_->size(), pixels);
                    renderer_->resize(pixels.x, pixels.y);
                }
                break;
            case SDL_KEYDOWN:
                // Key repeat is ignored so that holding F11 asks for one toggle, not a stream of
                // them. The event still goes on to the input below.
                if (event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat)
                    out.toggleFullscreen = true;
                sdlInput_->handle(event, input);
                break;
            default:
                sdlInput_->handle(event, input);
                break;
        }
    }
    return out;
}

void Display::setFullscreen(bool on) {
    if (!window_) return;
    window_->setFullscreen(on);
    const glm::ivec2 pixels = window_->drawableSize();
    sdlInput_->setWindowMetrics(window_->size(), pixels);
    renderer_->resize(pixels.x, pixels.y);
}

void Display::requestFullscreen(bool on) {
    if (!window_) return;
    // Recorded even in mid-fade, so the latest request wins. If it ends up matching the window's
    // current mode, the fade still runs but the switch is skipped.
    pendingFullscreen_ = on;
    if (veilPhase_ == Veil::None && window_->fullscreen() == on) return;
    // A change asked while the picture comes back dims it again from where it is.
    veilPhase_ = Veil::Dimming;
}

float Display::veil() const {
    // Smoothstep easing: frame 1 of 6 gives about 0.07, frame 3 gives 0.5 and frame 6 gives 1.
    const float t = static_cast<float>(veilFrame_) / static_cast<float>(kVeilFrames);
    return t * t * (3.0f - 2.0f * t);
}

void Display::advanceVeil() {
    if (veilPhase_ == Veil::Dimming) {
        // Runs after the swap, so reaching 6 here means black is drawn by the next present(). The
        // call after that one finds the count full, switches, and falls through to lift to 5 at
        // once, leaving a single black frame.
        if (veilFrame_ < kVeilFrames) {
            ++veilFrame_;
            return;
        }
        // The black frame is on screen: whatever wait the switch brings shows as black, not as a freeze.
        if (window_->fullscreen() != pendingFullscreen_) setFullscreen(pendingFullscreen_);
        veilPhase_ = Veil::Lifting;
    }
    if (veilPhase_ == Veil::Lifting && --veilFrame_ <= 0) {
        veilFrame_ = 0;
        veilPhase_ = Veil::None;
    }
}

void Display::present(Scene& scene, const std::function<void(UiCanvas&)>& drawInterface) {
    if (!window_) return;
    const float darkness = veil();
    if (darkness <= 0.0f) {
        renderScene(scene, *renderer_, drawInterface);
    } else {
        renderScene(scene, *renderer_, [&](UiCanvas& canvas) {
            if (drawInterface) drawInterface(canvas);
            // Drawn last so that the darkness covers the interface as well as the scene.
            const glm::vec2 size(renderer_->size());
            canvas.rect(UiRect{0, 0, size.x, size.y}, {0.0f, 0.0f, 0.0f, darkness});
        });
    }
    window_->swap();
    advanceVeil();
}

void Display::limitFrameRate(float maxFps) {
    if (!window_ || maxFps <= 0) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (frameStart_ != 0) {
        const double spent = static_cast<double>(now - frameStart_) / frequency;
        // At 60 fps with 5 ms spent, about 11.67 ms are left and the delay is cut to 11 whole
        // milliseconds.
        const double left = 1.0 / maxFps - spent;
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
    // Read again after the sleep, so the wait does not count as time spent in the next frame.
    frameStart_ = SDL_GetPerformanceCounter();
}

float Display::realDelta() {
    // The gap is not capped: after a long stall the caller gets the whole of it.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float dt = lastCounter_ == 0
                         ? 0.0f
                         : static_cast<float>(static_cast<double>(now - lastCounter_) /
                                              static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    return dt;
}

}  // namespace gb
