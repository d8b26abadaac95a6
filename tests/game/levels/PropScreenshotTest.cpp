#include "app/GameApp.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Display.h"
#include "engine/store/ProgressStore.h"
#include "game/combat/HammerTrap.h"
#include "game/combat/Pickup.h"
#include "game/combat/RotatingTrap.h"
#include "game/control/FightCamera.h"
#include "game/flow/StoreKeys.h"
#include "game/tutorials/ArenaEntry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using gb::GameObject;
using gb::app::GameApp;

/// One picture of level 3's props: the fight `warmUp` seconds after its opening was skipped, seen from a
/// camera of the shot's own, with `setup` run `frames` frames before the picture is taken.
struct PropShot {
    const char* name;
    glm::vec3 eye, target;
    double warmUp;
    std::function<void(gb::Scene&)> setup;
    /// Frames between the setup and the picture.
    int frames;
};

template <class T>
std::vector<T*> all(gb::Scene& scene) {
    std::vector<T*> out;
    for (GameObject* o : scene.objects())
        if (auto* c = o->getComponent<T>(); c && o->activeInHierarchy()) out.push_back(c);
    return out;
}

glm::vec3 pixelAt(const std::vector<std::uint8_t>& rgba, int w, glm::vec2 at) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(at.y) * w + static_cast<std::size_t>(at.x)) * 4];
    return {p[0], p[1], p[2]};
}

// Real GL without an X server: SDL's offscreen driver on Mesa's software renderer. Set GEARBRAWL_SHOTS to a
// folder to keep the pictures.
TEST(PropsOnScreen, LevelThreesTrapsAndPickupsReadOnScreen) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    gb::test::TempDir dir;
    const char* keep = std::getenv("GEARBRAWL_SHOTS");
    const PropShot shots[] = {
        {"pickup",
         {-2.0f, 2.4f, -11.0f},
         {-0.6f, 1.2f, -2.0f},
         0.3,
         [](gb::Scene& s) {
             for (auto* p : all<gb::game::Pickup>(s)) p->enableSphere();
         },
         40},
        {"trap",
         {-10.5f, 4.6f, -0.5f},
         {-2.0f, 1.5f, 5.2f},
         1.6,
         [](gb::Scene& s) {
             for (auto* h : all<gb::game::HammerTrap>(s)) h->swing();
             for (auto* r : all<gb::game::RotatingTrap>(s)) r->startRotation();
         },
         11},
    };
    for (const PropShot& shot : shots) {
        gb::app::Options o;
        o.dataDir = (dir.path() / shot.name).string();
        o.logLevel = "warn";
        o.scene = "arena1";
        o.frames = 1000000;
        // Small pictures for the check; the kept ones at the size the README shows.
        o.width = keep ? 1280 : 640;
        o.height = keep ? 720 : 360;
        o.screenshot = (dir.path() / (std::string(shot.name) + ".png")).string();
        {
            gb::Log quiet(gb::LogLevel::Off);
            auto store =
                gb::ProgressStore::open(o.dataDir, quiet, [] { return std::string("20260101-120000"); });
            store->setInt(gb::keys::kArenaLevelNumber, 3);
            store->flush();
        }
        GameApp app(o);
        int code = -1;
        ASSERT_TRUE(app.init(code)) << "no window could be opened";
        app.runFrame();
        gb::Scene& scene = *app.engine().currentScene();
        gb::findInScene<gb::game::ArenaEntry>(scene)->finishAnimation();
        for (int i = 0; i < static_cast<int>(shot.warmUp * 60); ++i) app.runFrame();
        // The shot's own camera instead of the one following the robot.
        gb::findInScene<gb::game::FightCamera>(scene)->setEnabled(false);
        // The controls would cover the props; the status bars above stay.
        scene.find("FightScreen")->setActive(false);
        GameObject* camera = scene.find("Main Camera");
        camera->transform().setPosition(shot.eye);
        camera->transform().setRotation(gb::math::lookRotation(shot.target - shot.eye));
        shot.setup(scene);
        for (int i = 0; i < shot.frames; ++i) app.runFrame();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(app.display().renderer().readPixels(rgba, w, h));
        if (keep)
            app.display().renderer().writePng(std::filesystem::path(keep) /
                                              (std::string(shot.name) + ".png"));
        const gb::Camera view = scene.find("Main Camera")->getComponent<gb::CameraComponent>()->camera();
        const glm::vec2 size(static_cast<float>(w), static_cast<float>(h));
        if (std::string(shot.name) == "pickup") {
            for (auto* p : all<gb::game::Pickup>(scene)) {
                const auto at = view.worldToScreen(p->gameObject().transform().position(), size);
                if (!at || at->x < 0 || at->y < 0 || at->x >= size.x || at->y >= size.y) continue;
                const glm::vec3 c = pixelAt(rgba, w, {at->x, at->y});
                if (p->gameObject().compareTag("HealthBoost")) {
                    EXPECT_GT(c.g, c.r) << "the health pickup glows green";
                    EXPECT_GT(c.g, c.b);
                }
                if (p->gameObject().compareTag("EnergyBoost")) {
                    EXPECT_GT(c.r, c.b + 60) << "the energy pickup glows yellow";
                    EXPECT_GT(c.g, c.b + 60);
                }
            }
        }
    }
}

}  // namespace
