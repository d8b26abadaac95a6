#pragma once

#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gb::test {

/// A hidden window and a GL renderer on it, opened once per test suite because contexts are slow to make.
/// Where no context can be had, tests fail and say why instead of skipping.
struct GlTestContext {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    static GlTestContext open(int width, int height, GlFlavour flavour = GlFlavour::Desktop33) {
        GlTestContext c;
        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = true;
        settings.vsync = false;
        settings.highDpi = false;
        settings.flavour = flavour;
        c.window = Window::open(settings, c.error);
        if (!c.window) {
            c.error = "no GL window for the render tests: " + c.error +
                      " (run with SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1)";
            return c;
        }
        const glm::ivec2 size = c.window->drawableSize();
        c.renderer = GlRenderer::create(size.x, size.y, c.error);
        if (!c.renderer) c.error = "no GL renderer for the render tests: " + c.error;
        return c;
    }
};

/// An RGBA picture read back from a renderer, with pixel access by (x, y) from the top left.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    bool read(Renderer& renderer) { return renderer.readPixels(rgba, width, height); }
    glm::ivec4 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

}  // namespace gb::test
