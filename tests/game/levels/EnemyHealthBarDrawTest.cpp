#include "engine/core/Scene.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gb::test {
namespace {

// The bars ride over the robots: they move after the frame's routing and before its drawing, and the
// picture must show them where they have just gone, not where they were a frame ago.
TEST(EnemyHealthBarDrawTest, EveryFrameTheBarsAreDrawnWhereTheirRobotsAreNow) {
    GameHarness h;
    h.registerScenes(testContent());
    h.store->setInt(keys::kArenaLevelNumber, 2);
    h.engine.loadScene(game::scene::arena(1));
    ui::System ui;
    const glm::vec2 viewport{1280, 720};
    auto frame = [&] {
        ui.update(h.engine, viewport);
        h.frame();
    };
    // Past the opening, with the robots coming on.
    for (int i = 0; i < 200; ++i) frame();
    int moves = 0;
    std::vector<UiRect> last;
    for (int i = 0; i < 90; ++i) {
        frame();
        ui::test::RecordingPainter painter;
        ui.draw(h.engine, painter, viewport);
        std::vector<UiRect> bars;
        for (GameObject* o : h.engine.currentScene()->objects()) {
            if (o->name() != "Track" || !o->activeInHierarchy() || o->parent()->name() != "HealthBar")
                continue;
            if (o->parent()->getComponent<ui::Element>()->opacity <= 0.0f) continue;
            bars.push_back(o->getComponent<ui::Element>()->pixelRect());
            EXPECT_TRUE(ui::test::drawnAt(painter.commands, bars.back()))
                << "frame " << i << ": a bar is not drawn where it stands";
        }
        ASSERT_FALSE(bars.empty()) << "a robot's bar is on screen";
        if (bars.size() == last.size() && (bars[0].x != last[0].x || bars[0].y != last[0].y)) ++moves;
        last = bars;
    }
    EXPECT_GT(moves, 30) << "the bars moved while they were watched";
}

// A bar floats wherever the camera's projection puts its robot, so it takes no touch: a finger that goes
// down on it turns the camera, as it would a hand's width away (a bar that took it swallowed camera drags
// over an enemy, and the same drag did or did not turn the camera by the window's shape).
TEST(EnemyHealthBarDrawTest, ATouchOnABarTurnsTheCamera) {
    GameHarness h;
    h.registerScenes(testContent());
    h.store->setInt(keys::kArenaLevelNumber, 2);
    h.engine.loadScene(game::scene::arena(1));
    ui::System ui;
    const glm::vec2 viewport{1600, 1200};
    for (int i = 0; i < 200; ++i) {
        ui.update(h.engine, viewport);
        h.frame();
    }
    ui.update(h.engine, viewport);
    int bars = 0;
    for (GameObject* o : h.engine.currentScene()->objects()) {
        if (o->name() != "HealthBar" || !o->activeInHierarchy()) continue;
        if (o->getComponent<ui::Element>()->opacity <= 0.0f) continue;
        ++bars;
        for (GameObject* part : o->children()) {
            GameObject* top =
                ui.hitTest(h.engine, part->getComponent<ui::Element>()->pixelRect().centre(), viewport);
            ASSERT_NE(top, nullptr) << part->name();
            EXPECT_EQ(top->name(), "CameraDrag") << "the bar's " << part->name() << " took the touch";
        }
    }
    EXPECT_GT(bars, 0) << "a robot's bar is on screen";
}

}  // namespace
}  // namespace gb::test
