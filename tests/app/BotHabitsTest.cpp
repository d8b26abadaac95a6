#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/RobotBody.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// What a frame of the fight looks like from the player's robot: where it is and how fast it goes, and the
/// nearest standing enemy (on the floor's plane).
struct Sight {
    double seconds = 0;
    glm::vec3 me{0};
    glm::vec3 velocity{0};
    std::optional<float> nearest;
    /// The unit direction to the nearest enemy.
    glm::vec3 toNearest{0};
    bool attackHeld = false;
};

Sight look(gb::app::GameApp& app) {
    Sight s;
    gb::Scene& scene = *app.engine().currentScene();
    s.seconds = app.engine().time().time();
    s.attackHeld = app.engine().input().getPad(gb::PadButton::X);
    gb::GameObject* root = scene.find("PlayerRobot");
    auto* robot = root ? root->getComponent<gb::game::RobotBody>() : nullptr;
    if (!robot || !robot->pelvis()) return s;
    s.me = robot->pelvis()->position();
    s.velocity = robot->pelvis()->velocity();
    s.me.y = s.velocity.y = 0;
    for (gb::GameObject* o : scene.objects()) {
        auto* enemy = o->getComponent<gb::game::Enemy>();
        if (!enemy || !o->activeInHierarchy() || !enemy->pelvisTransform) continue;
        if (enemy->health && enemy->health->isDestroyed) continue;
        glm::vec3 to = enemy->pelvisTransform->transform().position() - s.me;
        to.y = 0;
        const float d = glm::length(to);
        if (d > 1e-4f && (!s.nearest || d < *s.nearest)) {
            s.nearest = d;
            s.toNearest = to / d;
        }
    }
    return s;
}

struct Fight {
    bool victory = false;
    double seconds = 0;
    gb::game::FightStats stats;
    gb::app::BotTuning tuning;
    glm::vec3 lastAt{0};
};

/// The whole fight of `level` played by the bot in the real arena, `watch` called after every frame.
Fight play(int level, std::uint32_t seed, const std::string& loadout, std::optional<int> upgrades,
           const std::function<void(gb::app::GameApp&, const Sight&)>& watch = {}) {
    gb::test::TempDir dir;
    gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), level, seed, 90, loadout, upgrades));
    int code = -1;
    if (!app.init(code)) return {};
    Fight r;
    while (app.runFrame()) {
        const Sight s = look(app);
        r.lastAt = s.me;
        if (watch) watch(app, s);
    }
    auto* bot = gb::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
    r.victory = bot && bot->victory();
    if (bot) r.tuning = bot->tuning;
    r.seconds = app.engine().time().time();
    r.stats = app.engine().values().get<gb::game::FightStats>();
    return r;
}

struct WeaponCase {
    const char* name;
    std::string loadout;
    /// Whether the bot runs to the enemy (a club or fists) rather than letting it come (a gun).
    bool closesIn;
};

void PrintTo(const WeaponCase& c, std::ostream* os) {
    *os << c.name;
}

class BotRangeTest : public ::testing::TestWithParam<WeaponCase> {};

// Level 1's robot starts some 10 m away. Fists and a club run to it; a gun stands and lets it come while it
// shoots. Counted: how far the bot itself travels toward the enemy while the two are more than 3 m apart.
TEST_P(BotRangeTest, TheBotFightsAtItsWeaponsRange) {
    const WeaponCase& c = GetParam();
    float travelledToward = 0;
    const Fight r = play(1, 2, c.loadout, 2, [&](gb::app::GameApp&, const Sight& s) {
        if (s.nearest && *s.nearest > 3.0f) travelledToward += glm::dot(s.velocity, s.toNearest) / 60.0f;
    });
    EXPECT_GT(r.stats.hitsDealt, 0);
    EXPECT_TRUE(r.victory);
    if (c.closesIn) {
        EXPECT_GT(travelledToward, 3.0f);
    } else {
        EXPECT_LT(travelledToward, 1.0f);
        EXPECT_GE(r.stats.shots, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, BotRangeTest,
                         ::testing::Values(WeaponCase{"fists", "0,0,0,0,-1,-1,0,-1", true},
                                           WeaponCase{"club", "0,0,0,0,0,-1,0,-1", true},
                                           WeaponCase{"gun", "0,0,0,0,7,-1,0,-1", false}),
                         gb::test::PrintedName{});

// Every blow the bot starts must reach: within the next 0.4 s the nearest enemy is inside the fists' reach
// (with a little slack for the arm's own length). A bot that held the attack from afar, or struck at an
// enemy behind it, would fail. Level 2's two robots come at it together.
TEST(BotHabitsTest, TheBotDoesNotSwingAtAnEnemyOutOfReach) {
    struct Press {
        double at;
        float closest;
    };
    std::vector<Press> presses;
    bool held = false;
    const Fight r = play(2, 1, "", std::nullopt, [&](gb::app::GameApp&, const Sight& s) {
        const float d = s.nearest.value_or(1e9f);
        if (s.attackHeld && !held) presses.push_back({s.seconds, d});
        held = s.attackHeld;
        for (Press& p : presses)
            if (s.seconds - p.at < 0.4) p.closest = std::min(p.closest, d);
    });
    ASSERT_GE(presses.size(), 3u);
    int reached = 0;
    for (const Press& p : presses)
        if (p.closest <= r.tuning.fistsReach + 0.3f) ++reached;
    EXPECT_GE(reached * 10, static_cast<int>(presses.size()) * 9)
        << reached << " of " << presses.size() << " blows reached";
    EXPECT_GT(r.stats.hitsDealt, 0);
}

// Hurt (its health set low once the fight begins), the bot trades a few blows and then backs away from
// the enemy for a while; at full health it only steps back from a clinch that lands nothing. Counted: the
// seconds it runs away from an enemy less than 4 m off, over five fights of level 1 each way: whether one
// fight's clinch happens to last is chance, and so is how long a hurt bot's enemy keeps after it.
TEST(BotHabitsTest, TheBotBacksOffWhenItsHealthIsLow) {
    const auto awaySeconds = [](bool hurt, std::uint32_t seed) {
        double away = 0;
        bool lowered = false;
        play(1, seed, "", std::nullopt, [&](gb::app::GameApp& app, const Sight& s) {
            if (hurt && !lowered && s.nearest && *s.nearest < 4.0f) {
                auto* hp = gb::findInScene<gb::game::PlayerHealth>(*app.engine().currentScene());
                if (hp) hp->health = hp->fullHealth() * 0.2f;
                lowered = true;
            }
            if (s.nearest && *s.nearest < 4.0f && glm::dot(s.velocity, s.toNearest) < -1.0f) away += 1.0 / 60;
        });
        return away;
    };
    std::vector<double> healthy, hurt;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        healthy.push_back(awaySeconds(false, seed));
        hurt.push_back(awaySeconds(true, seed));
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + 2, v.end());
        return v[2];
    };
    EXPECT_GT(median(hurt), 0.8);
    EXPECT_GT(median(hurt), median(healthy) + 0.5) << "healthy " << median(healthy);
}

// Three robots on level 5, with the crowd, the flank and the target choice in play: the same seed plays
// the same fight twice, to the frame.
TEST(BotHabitsTest, TheSameSeedPlaysTheSameFightTwice) {
    const Fight a = play(5, 4, "2,2,2,2,3,-1,0,-1", 1);
    const Fight b = play(5, 4, "2,2,2,2,3,-1,0,-1", 1);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.stats.hitsDealt, b.stats.hitsDealt);
    EXPECT_EQ(a.stats.hitsTaken, b.stats.hitsTaken);
    EXPECT_EQ(a.stats.damageTaken, b.stats.damageTaken);
    EXPECT_EQ(a.lastAt, b.lastAt);
}

}  // namespace
