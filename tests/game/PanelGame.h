#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudio.h"
#include "engine/platform/UserSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"
#include "engine/ui/Text.h"
#include "tests/game/GameHarness.h"
#include "tests/support/TapOnScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace gb::test {

/// The real game's scenes, headless, with the interface routing injected touches and keys at a window size.
struct PanelGame : GameHarness {
    glm::vec2 viewport;
    ui::System ui;
    SilentAudio audio{engine.log()};
    UserSettings settings;

    explicit PanelGame(glm::vec2 size) : viewport(size) {
        for (const char* clip : {"warning", "refuse", "button", "star", "coin"})
            audio.addClip(silentClip(clip, 0.05f));
        engine.setAudio(&audio);
        engine.setSettings(&settings);
        registerScenes(testContent());
    }
    ~PanelGame() {
        if (Scene* s = engine.currentScene()) s->unload();
    }
    void step() {
        ui.update(engine, viewport);
        frame();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    GameObject* find(const std::string& name) const { return engine.currentScene()->find(name); }
    GameObject* find(const std::string& name, const std::string& path) const {
        GameObject* o = find(name);
        return o ? o->findChild(path) : nullptr;
    }
    /// A finger down and up on the middle of an object; the object must be what the finger lands on.
    void tap(GameObject* object) {
        tapOnScreen(engine, ui, input, viewport, object, [this] { step(); });
    }
    /// A tap on the middle of an object whatever covers it; what it lands on is returned.
    GameObject* tapThrough(GameObject* object) {
        ui.update(engine, viewport);
        const glm::vec2 at = object->getComponent<ui::Element>()->pixelRect().centre();
        GameObject* top = ui.hitTest(engine, at, viewport);
        input.touchEvent(7, at, true, false);
        step();
        input.touchEvent(7, at, false, true);
        step();
        return top;
    }
    void press(Key key) {
        input.keyEvent(key, true);
        step();
        input.keyEvent(key, false);
        step();
    }
    std::string text(const std::string& name, const std::string& path) const {
        GameObject* o = find(name, path);
        return o ? o->getComponent<ui::Text>()->text : "(missing)";
    }
};

}  // namespace gb::test
