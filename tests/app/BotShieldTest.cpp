#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/RobotBody.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

struct ShieldFightResult {
    bool victory = false;
    gb::game::FightStats stats;
    /// At the first raise: how far the nearest standing enemy was beyond its own reach (m).
    float firstRaiseBeyondReach = 1e9f;
};

/// How far the nearest standing enemy is beyond its reach of the player's robot.
float nearestBeyondReach(gb::Scene& scene) {
    gb::GameObject* root = scene.find("PlayerRobot");
    auto* robot = root ? root->getComponent<gb::game::RobotBody>() : nullptr;
    if (!robot || !robot->pelvis()) return 1e9f;
    const glm::vec3 me = robot->pelvis()->position();
    float best = 1e9f;
    for (gb::GameObject* o : scene.objects()) {
        auto* enemy = o->getComponent<gb::game::Enemy>();
        if (!enemy || !o->activeInHierarchy() || !enemy->pelvisTransform) continue;
        if (enemy->health && enemy->health->isDestroyed) continue;
        const float d = glm::length(enemy->pelvisTransform->transform().position() - me);
        best = std::min(best, d - enemy->distanceToPunch * enemy->reachScale);
    }
    return best;
}

/// The whole fight of `level` played by the bot with the starting robot and the shield, two upgrades on
/// every row, as `--loadout 0,0,0,0,0,-1,0,0 --upgrades 2` asks.
ShieldFightResult playWithShield(int level, std::uint32_t seed) {
    gb::test::TempDir dir;
    gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), level, seed, 120, "0,0,0,0,0,-1,0,0", 2));
    int code = -1;
    if (!app.init(code)) return {};
    ShieldFightResult r;
    while (app.runFrame()) {
        const auto& stats = app.engine().values().get<gb::game::FightStats>();
        if (stats.shieldUses == 1 && r.firstRaiseBeyondReach > 1e8f)
            r.firstRaiseBeyondReach = nearestBeyondReach(*app.engine().currentScene());
    }
    auto* bot = gb::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
    r.victory = bot && bot->victory();
    r.stats = app.engine().values().get<gb::game::FightStats>();
    return r;
}

// Three robots come at it on level 4: the bot taps the shield when one of them is in reach and swinging,
// not before, in every seed.
TEST(BotShieldTest, TheBotRaisesTheShieldWhenABlowIsComingOnLevelFour) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const ShieldFightResult r = playWithShield(4, seed);
        EXPECT_GE(r.stats.shieldUses, 1) << "seed " << seed;
        EXPECT_LT(r.firstRaiseBeyondReach, 0.6f) << "seed " << seed << ": raised with every enemy far away";
    }
}

}  // namespace
