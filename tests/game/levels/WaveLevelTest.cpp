#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/ui/Text.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SpawnClearance.h"
#include "game/enemies/WaveManager.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/VictoryTracker.h"
#include "tests/game/GameHarness.h"
#include "tests/support/AutoplayOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using gb::GameObject;
using gb::game::Enemy;
using gb::game::WaveManager;

/// Level 6 of arena 1 in the real arena: one robot at the start and two waves of one.
struct WaveLevelTest : ::testing::Test {
    gb::test::GameHarness h;
    gb::game::VictoryTracker* tracker = nullptr;

    void play(int level) {
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, level);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.frame();
        tracker = gb::findInScene<gb::game::VictoryTracker>(*h.engine.currentScene());
    }
    gb::Scene& scene() { return *h.engine.currentScene(); }
    std::vector<Enemy*> robots() {
        std::vector<Enemy*> out;
        for (GameObject* o : scene().objects())
            if (auto* e = o->getComponent<Enemy>(); e && o->activeInHierarchy() && !o->destroyRequested())
                out.push_back(e);
        return out;
    }
    std::vector<Enemy*> standing() {
        std::vector<Enemy*> out;
        for (Enemy* e : robots())
            if (!e->health->isDestroyed) out.push_back(e);
        return out;
    }
    static void destroy(Enemy& e) {
        for (int i = 0; i < 1000 && !e.health->isDestroyed; ++i) e.health->takeHit(100, "PlayerHand1");
    }
    /// The floor distance from a robot's pelvis to the nearest physical piece of any other robot.
    float clearance(const Enemy& robot) {
        const glm::vec3 at = robot.pelvisTransform->transform().position();
        float nearest = std::numeric_limits<float>::max();
        for (GameObject* o : scene().objects()) {
            if (!o->activeInHierarchy() || o->isDescendantOf(robot.gameObject())) continue;
            if (!o->compareTag(gb::game::tags::kPlayer) && !o->compareTag(gb::game::tags::kEnemy)) continue;
            if (!o->getComponent<gb::Body>()) continue;
            const glm::vec3 p = o->transform().position();
            nearest = std::min(nearest, glm::length(glm::vec2(p.x - at.x, p.z - at.z)));
        }
        return nearest;
    }
    /// Runs until a robot of a wave appears (or `limit` seconds pass) and returns it.
    Enemy* nextWaveRobot(double limit, std::size_t known) {
        const double end = h.engine.time().time() + limit;
        while (h.engine.time().time() < end) {
            clearestPoint = 0;
            for (GameObject* o : scene().objects())
                if (o->activeInHierarchy() && o->name().rfind("SpawnPoint", 0) == 0)
                    clearestPoint = std::max(clearestPoint, gb::game::distanceToNearestRobot(scene(), *o));
            h.frame();
            const auto all = robots();
            if (all.size() > known) return all.back();
        }
        return nullptr;
    }
    bool won() { return h.engine.values().get<gb::game::FightTotals>().isWon; }
    /// How far the level's clearest spawn point (the other levels' layouts are there, switched off) lay from
    /// every robot and wreck piece just before the last robot nextWaveRobot found appeared.
    float clearestPoint = 0;
};

TEST_F(WaveLevelTest, WaveRobotsCountFromTheStartEnterClearOfOthersAndTheFightIsWonOnlyWithThem) {
    play(6);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->enemiesCount(), 3.0f) << "one robot and the two waves' robots";
    EXPECT_EQ(tracker->killCountText->text, "0/3");
    auto* manager = gb::findInScene<WaveManager>(scene());
    ASSERT_NE(manager, nullptr);
    h.seconds(4);  // the arena entry is over and the fight screen shows
    EXPECT_TRUE(manager->display->activeInHierarchy());
    EXPECT_EQ(manager->waveCountText->text, "wawe 0/2");

    // The robot of the start goes down long before the first wave: the fight is not won.
    ASSERT_EQ(standing().size(), 1u);
    destroy(*standing().front());
    h.seconds(2);
    EXPECT_FALSE(won());
    EXPECT_FALSE(tracker->victoryPanel->activeSelf());

    for (int wave = 1; wave <= 2; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        Enemy* robot = nextWaveRobot(30, robots().size());
        ASSERT_NE(robot, nullptr);
        EXPECT_TRUE(robot->isFromWave);
        EXPECT_NEAR(h.engine.time().time(), 22.0 * wave, 0.5);
        // At a point clear of the player's robot and the wrecks; where the wrecks of robots destroyed on
        // arrival cover every point, at the clearest one.
        EXPECT_GE(clearance(*robot), std::min(2.4f, clearestPoint - 0.1f))
            << "it enters clear of the player's robot and the wrecks (the clearest point was "
            << clearestPoint << " m clear)";
        EXPECT_EQ(manager->waveCountText->text, "wawe " + std::to_string(wave) + "/2");
        h.frame();
        EXPECT_TRUE(robot->introFinished) << "the fight has begun for it";
        EXPECT_EQ(tracker->enemiesCount(), 3.0f) << "counted by the wave, not again by itself";
        EXPECT_EQ(manager->timerObject->activeSelf(), wave < 2) << "the timer goes with the last wave";
        destroy(*robot);
        h.seconds(1.5);
        EXPECT_EQ(won(), wave == 2);
        EXPECT_EQ(tracker->victoryPanel->activeSelf(), wave == 2);
    }
    EXPECT_EQ(tracker->killsCount, 3);
}

TEST_F(WaveLevelTest, ALevelWithoutWavesHasNoManagerAndShowsNoWaveDisplay) {
    play(1);
    h.seconds(4);
    EXPECT_EQ(tracker->enemiesCount(), 1.0f);
    EXPECT_EQ(gb::findInScene<WaveManager>(scene()), nullptr);
    GameObject* otherLevelsDisplay = scene().find("WavePanel");
    ASSERT_NE(otherLevelsDisplay, nullptr) << "level 6's display is built with its layout";
    EXPECT_FALSE(otherLevelsDisplay->activeInHierarchy());
}

// The bot plays the wave level as a person would: it wins once the wave robots are down too.
TEST(WaveLevelBotTest, TheBotWinsTheWaveLevelInMostSeeds) {
    int wins = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        gb::test::TempDir dir;
        gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), 6, seed, 240));
        int code = -1;
        ASSERT_TRUE(app.init(code));
        while (app.runFrame()) {
        }
        gb::Scene& scene = *app.engine().currentScene();
        auto* bot = gb::findInScene<gb::app::AutoplayBot>(scene);
        auto* tracker = gb::findInScene<gb::game::VictoryTracker>(scene);
        ASSERT_NE(tracker, nullptr);
        EXPECT_EQ(tracker->enemiesCount(), 3.0f) << "seed " << seed;
        if (!bot || !bot->victory()) continue;
        ++wins;
        EXPECT_EQ(tracker->killsCount, 3) << "seed " << seed;
        EXPECT_GT(app.engine().time().time(), 44.0) << "not before the second wave came";
    }
    EXPECT_GE(wins, 2);
}

}  // namespace
