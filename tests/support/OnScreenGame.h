#pragma once

#include "app/GameApp.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace gb::test {

/// The whole game on screen with real GL (SDL's offscreen driver on Mesa's software renderer), opened on one
/// scene and driven through its buttons as a player would. With the environment variable named by
/// `keepVariable` set to a folder, the pictures are kept there (docs/screenshots are made this way) and
/// motion is let settle in full; otherwise briefly, since software GL is slow.
class OnScreenGame {
public:
    OnScreenGame(const TempDir& dir, int width, int height, const std::string& scene = "garage",
                 std::string keepVariable = "GEARBRAWL_GARAGE_SHOTS")
        : keepVariable_(std::move(keepVariable)) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        app::Options o;
        o.dataDir = dir.path().string();
        o.logLevel = "warn";
        o.scene = scene;
        o.width = width;
        o.height = height;
        o.screenshot = (dir.path() / "unused.png").string();
        app = std::make_unique<app::GameApp>(o);
    }
    /// False when no window could be opened (or the game fell back to headless).
    bool init() {
        int code = -1;
        return app->init(code) && !app->headless();
    }
    ProgressStore& store() { return app->engine().store(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame();
    }
    void settle(int n) { frames(keeping() ? n : std::max(2, n / 5)); }
    bool keeping() const {
        const char* keep = std::getenv(keepVariable_.c_str());
        return keep && *keep;
    }
    GameObject* find(const std::string& name) { return app->engine().currentScene()->find(name); }
    GameObject* findUnder(const std::string& parent, const std::string& path) {
        GameObject* p = find(parent);
        return p ? p->findChild(path) : nullptr;
    }
    void click(GameObject* object) {
        ASSERT_NE(object, nullptr);
        auto* b = object->getComponent<ui::Button>();
        ASSERT_NE(b, nullptr) << object->name();
        b->click();
        frames(1);
    }
    UiRect rect(GameObject* object) { return object->getComponent<ui::Element>()->pixelRect(); }
    /// Comes back to the garage from a won fight as the arena leaves it: the level, its stars and the fight's
    /// pay in the store, the garage loaded to show the result.
    void returnFromWonFight(int level, int stars, int coins, int crystals) {
        ProgressStore& s = store();
        s.setInt(keys::kArenaLevelNumber, level);
        s.setInt(keys::kStarsCount, stars);
        s.setInt(keys::kFightCoinsCount, coins);
        s.setInt(keys::kFightCrystalsCount, crystals);
        app->engine().values().get<game::GarageRunFlags>().fightStarted = true;
        app->engine().loadScene(game::scene::kGarage);
    }
    /// Keeps the picture under `name` when pictures are kept.
    void shot(const std::string& name) {
        if (!keeping()) return;
        const char* keep = std::getenv(keepVariable_.c_str());
        std::filesystem::create_directories(keep);
        app->display().renderer().writePng(std::filesystem::path(keep) / name);
    }
    std::unique_ptr<app::GameApp> app;

private:
    std::string keepVariable_;
};

}  // namespace gb::test
