#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Painter.h"
#include "engine/ui/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace gb::ui::test {

/// A painter that writes down what it is asked to draw. Its letters are all 0.5 em wide and its lines
/// 1.2 em high, so text layout in tests does not depend on a font file.
class RecordingPainter final : public Painter {
public:
    struct Command {
        enum class Kind { Box, Icon, Text } kind;
        UiRect pixels;
        glm::vec4 colour{1.0f};
        BoxStyle box;
        UiIcon icon = UiIcon::Circle;
        FillMode fill = FillMode::None;
        float fillAmount = 1.0f;
        std::string text;
        TextStyle textStyle;
    };

    void box(const UiRect& pixels, const BoxStyle& style) override {
        commands.push_back({Command::Kind::Box,
                            pixels,
                            style.colour,
                            style,
                            UiIcon::Circle,
                            style.fill,
                            style.fillAmount,
                            {},
                            {}});
    }
    void icon(UiIcon kind, const UiRect& pixels, const glm::vec4& colour, FillMode fill,
              float amount) override {
        commands.push_back({Command::Kind::Icon, pixels, colour, {}, kind, fill, amount, {}, {}});
    }
    void text(std::string_view utf8, const UiRect& pixels, const TextStyle& style) override {
        commands.push_back({Command::Kind::Text,
                            pixels,
                            style.colour,
                            {},
                            UiIcon::Circle,
                            FillMode::None,
                            1.0f,
                            std::string(utf8),
                            style});
    }
    glm::vec2 measureText(std::string_view utf8, const TextStyle& style, float) const override {
        return {0.5f * style.size * static_cast<float>(utf8::length(utf8)), 1.2f * style.size};
    }

    std::vector<Command> commands;
};

/// A game-side component whose operations, called by name, write down that they ran.
class Recorder : public ComponentOf<Recorder> {
public:
    std::vector<std::string> calls;
    void clicked() { calls.push_back("Clicked"); }
    void pressed() { calls.push_back("Pressed"); }
    void released() { calls.push_back("Released"); }
    void startLevel(int level) { calls.push_back("StartLevel " + std::to_string(level)); }
    const OperationTable* operations() const override {
        static const OperationTable table = [] {
            OperationTable t;
            t.add("Clicked", &Recorder::clicked);
            t.add("Pressed", &Recorder::pressed);
            t.add("Released", &Recorder::released);
            t.add("StartLevel", &Recorder::startLevel);
            return t;
        }();
        return &table;
    }
};

/// An engine with injected input, one scene made by `build`, and the interface system, stepped frame by
/// frame the way the app loop does.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : engine(1, LogLevel::Off) { engine.setInput(&input); }

    /// Builds the scene and runs one frame so every component has started.
    void load(std::function<void(Scene&)> build) {
        engine.registerScene(0, "ui", std::move(build));
        engine.loadScene(0);
        step();
    }
    Scene& scene() { return *engine.currentScene(); }

    /// One frame: the interface reads this frame's input, the engine runs, the next frame's input begins.
    void step(float dt = 1.0f / 60.0f) {
        ui.update(engine, viewport);
        engine.frame(dt);
        input.beginFrame();
    }

    void runFrames(int frames, float dt) {
        for (int i = 0; i < frames; ++i) step(dt);
    }

    /// A finger (id) at a point given in interface units of a 16:9 screen.
    glm::vec2 px(glm::vec2 units) const {
        const float s = viewport.x / 1920.0f;
        return {units.x * s, viewport.y - units.y * s};
    }
    void down(std::int64_t id, glm::vec2 units) { input.touchEvent(id, px(units), true, false); }
    void move(std::int64_t id, glm::vec2 units) { input.touchEvent(id, px(units), false, false); }
    void up(std::int64_t id, glm::vec2 units) { input.touchEvent(id, px(units), false, true); }
    /// A whole tap: down in one frame, up in the next.
    void tap(glm::vec2 units, std::int64_t id = 1) {
        down(id, units);
        step();
        up(id, units);
        step();
    }

    std::vector<RecordingPainter::Command> draw() {
        RecordingPainter painter;
        ui.draw(engine, painter, viewport);
        return painter.commands;
    }

    Engine engine;
    Input input;
    System ui;
    glm::vec2 viewport{1280.0f, 720.0f};
};

/// Whether a rectangle of exactly this place and size (in pixels) is among what was drawn: a control drawn
/// where it stands this frame, not where it stood a frame ago.
inline bool drawnAt(const std::vector<RecordingPainter::Command>& drawn, const UiRect& r) {
    for (const auto& c : drawn)
        if (std::abs(c.pixels.x - r.x) < 0.01f && std::abs(c.pixels.y - r.y) < 0.01f &&
            std::abs(c.pixels.width - r.width) < 0.01f && std::abs(c.pixels.height - r.height) < 0.01f)
            return true;
    return false;
}

}  // namespace gb::ui::test
