#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLookup.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDress.h"
#include "game/enemies/EnemyTables.h"
#include "game/flow/LevelTable.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/ArenaLevelData.h"
#include "scenes/arena/ArenaSet.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using gb::game::ArenaLevelData;
using gb::game::EnemySpawnData;
using gb::game::LevelLayoutData;
using gb::scenes::ArenaSet;
using gb::scenes::PlayArea;
namespace levels = gb::game::levels;

// The levels a boss leads: the last of each arena and one in the middle of each later arena.
const std::set<int> kBossLevels = {9, 17, 25, 38, 50, 63, 75, 93, 111};

const gb::game::EnemyTables& enemyTables() {
    static const auto tables =
        gb::test::loadContent<gb::game::EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    return tables;
}

const ArenaLevelData& shippedLevels(int arena) {
    static std::array<ArenaLevelData, 5> loaded;
    static std::array<bool, 5> read{};
    const auto i = static_cast<std::size_t>(arena - 1);
    if (!read[i]) {
        gb::Log log(gb::LogLevel::Off);
        loaded[i] = gb::game::loadArenaLevels(gb::game::arenaLevelFile(arena), arena, enemyTables(), log);
        read[i] = true;
    }
    return loaded[i];
}

const PlayArea& playAreaOf(int arena) {
    static std::array<PlayArea, 5> areas;
    static std::array<bool, 5> read{};
    const auto i = static_cast<std::size_t>(arena - 1);
    if (!read[i]) {
        std::vector<std::string> faults;
        areas[i] = ArenaSet::read(gb::ContentReader::load(ArenaSet::fileOf(arena)), faults).playArea;
        read[i] = true;
    }
    return areas[i];
}

int lastLevelOf(int arena) {
    return arena < 5 ? levels::firstLevelOf(arena + 1) - 1 : levels::kLevelCount;
}

/// The coins a robot pays on average: a fixed robot its own, a random one the mean of the rows it can draw.
double nominalCoins(const EnemySpawnData& e) {
    if (!e.isRandom) return e.coinReward;
    double sum = 0;
    const int last = std::max(1, e.maxBodyPartCount - 1);
    for (int model = 1; model <= last; ++model) sum += enemyTables().bodyCountRow(model)->coinReward;
    return sum / last;
}

/// What a level pays on average: its robots, those of its waves and its coin pickups.
double nominalCoins(const LevelLayoutData& l) {
    double coins = 0;
    for (const auto& e : l.enemies) coins += nominalCoins(e);
    for (const auto& wave : l.waves.waves)
        for (const auto& e : wave) coins += nominalCoins(e);
    for (const auto& p : l.props.pickups)
        if (p.kind == gb::game::PickupKind::Coins) coins += p.coins;
    return coins;
}

bool hasBoss(const LevelLayoutData& l) {
    return std::any_of(l.enemies.begin(), l.enemies.end(), [](const auto& e) { return e.isBoss; });
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, HasRobotsStandingInsideItsArenaAndABossWhereThePlanSaysSo) {
    const int level = GetParam();
    const int arena = levels::arenaOfLevel(level);
    const ArenaLevelData& data = shippedLevels(arena);
    ASSERT_TRUE(data.errors.empty()) << data.errors.front();
    const LevelLayoutData* l = data.find(level);
    ASSERT_NE(l, nullptr) << "level " << level << " has no layout in arena " << arena << "'s file";

    ASSERT_FALSE(l->enemies.empty()) << "nothing to fight at the start";
    std::size_t ordinary = 0;
    for (const auto& e : l->enemies) {
        EXPECT_GE(e.hp, 1);
        if (!e.isBoss) ++ordinary;
    }
    // Each ordinary robot takes a point of its own; one without a point never appears.
    EXPECT_GE(l->spawnPoints.size(), ordinary);
    EXPECT_EQ(hasBoss(*l), kBossLevels.count(level) == 1);

    const PlayArea& area = playAreaOf(arena);
    std::vector<std::pair<const char*, glm::vec3>> points;
    for (const glm::vec3& p : l->spawnPoints) points.emplace_back("spawn point", p);
    if (l->bossPoint) points.emplace_back("boss point", *l->bossPoint);
    for (const auto& t : l->props.traps) points.emplace_back("trap", t.position);
    for (const auto& p : l->props.pickups) points.emplace_back("pickup", p.position);
    for (const auto& [what, p] : points)
        EXPECT_TRUE(area.contains(p, PlayArea::kSpawnMargin))
            << "level " << level << ": a " << what << " at (" << p.x << ", " << p.z << ") is not on arena "
            << arena << "'s floor inside its walls";
    // A trap under the player's start would strike before the first step.
    for (const auto& t : l->props.traps)
        EXPECT_GE(
            glm::length(glm::vec2(t.position.x - area.playerSpawn.x, t.position.z - area.playerSpawn.z)),
            3.0f)
            << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, levels::kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

class ShippedArenaLevels : public ::testing::TestWithParam<int> {};

// Later levels pay more: a crowd of random robots may pay above the curve, so the levels after it never
// pay less; a boss is a peak over the level before it.
TEST_P(ShippedArenaLevels, PayMoreLevelByLevelWithBossesAsPeaks) {
    const int arena = GetParam();
    double previous = 0;
    for (int level = levels::firstLevelOf(arena); level <= lastLevelOf(arena); ++level) {
        const LevelLayoutData* l = shippedLevels(arena).find(level);
        ASSERT_NE(l, nullptr) << "level " << level;
        const double coins = nominalCoins(*l);
        if (hasBoss(*l)) {
            EXPECT_GT(coins, 1.5 * previous) << "level " << level;
            continue;
        }
        EXPECT_GE(coins + 1, previous) << "level " << level;
        previous = coins;
    }
}

// The arena's first robots are a little easier than the last ones of the arena before (the player has
// bought parts since), and its last ordinary robots are the hardest it has.
TEST_P(ShippedArenaLevels, StrengthRisesInsideTheArenaAndDropsAtItsStart) {
    const int arena = GetParam();
    auto strongest = [](const LevelLayoutData& l) {
        int hp = 0;
        for (const auto& e : l.enemies)
            if (!e.isRandom && !e.isBoss) hp = std::max(hp, e.hp);
        return hp;
    };
    const ArenaLevelData& data = shippedLevels(arena);
    int first = 0;
    for (int level = levels::firstLevelOf(arena); first == 0; ++level) first = strongest(*data.find(level));
    int last = 0;
    for (int level = lastLevelOf(arena); level > levels::firstLevelOf(arena) && last == 0; --level)
        last = strongest(*data.find(level));
    EXPECT_GT(last, first);
    const ArenaLevelData& before = shippedLevels(arena - 1);
    int previousLast = 0;
    for (int level = lastLevelOf(arena - 1); previousLast == 0; --level)
        previousLast = strongest(*before.find(level));
    EXPECT_LT(first, previousLast * 1.0) << "the arena's start is no step down";
    EXPECT_GT(first, previousLast / 2) << "the arena's start is far too easy";
    // A random robot's parts get better level by level.
    int bound = 0;
    for (const auto& l : data.levels) {
        int best = 0;
        for (const auto& e : l.enemies)
            if (e.isRandom) best = std::max(best, e.maxBodyPartCount);
        EXPECT_GE(best == 0 ? bound : best, bound) << "level " << l.level;
        bound = std::max(bound, best);
    }
    // The boss of the arena's last level outlasts every ordinary robot of the arena, twice over.
    for (const auto& e : data.find(lastLevelOf(arena))->enemies)
        if (e.isBoss) {
            EXPECT_GT(e.hp, 2 * last);
        }
}

INSTANTIATE_TEST_SUITE_P(Arenas, ShippedArenaLevels, ::testing::Values(2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Arena" + std::to_string(info.param);
                         });

// Each arena's lesson is in its levels: guns in the desert yard, waves at neon night, traps and pickups in
// the toxic plant, all of them in the volcano forge.
TEST(ShippedLevels, EachArenaTeachesItsOwnThingAndItsLastLevelsTestIt) {
    auto count = [](int arena, auto&& has) {
        int n = 0;
        for (const auto& l : shippedLevels(arena).levels) n += has(l) ? 1 : 0;
        return n;
    };
    auto guns = [](const LevelLayoutData& l) {
        return std::any_of(l.enemies.begin(), l.enemies.end(),
                           [](const auto& e) { return e.armament == gb::game::EnemyArmament::Gun; });
    };
    auto waves = [](const LevelLayoutData& l) { return !l.waves.waves.empty(); };
    auto traps = [](const LevelLayoutData& l) { return !l.props.traps.empty(); };
    auto healthPickups = [](const LevelLayoutData& l) {
        return std::any_of(l.props.pickups.begin(), l.props.pickups.end(),
                           [](const auto& p) { return p.kind == gb::game::PickupKind::Health; });
    };
    EXPECT_GE(count(2, guns), 14);
    EXPECT_EQ(count(2, waves), 0) << "waves are arena 3's lesson";
    EXPECT_EQ(count(3, waves), 25);
    EXPECT_EQ(count(3, traps), 0) << "traps are arena 4's lesson";
    EXPECT_EQ(count(4, traps), 25);
    EXPECT_EQ(count(4, healthPickups), 25);
    EXPECT_GE(count(5, waves), 30);
    EXPECT_GE(count(5, traps), 20);
    // Arena 4 shows every kind of trap, and its last level has them all.
    std::set<gb::game::TrapKind> kinds;
    for (const auto& t : shippedLevels(4).find(75)->props.traps) kinds.insert(t.kind);
    EXPECT_EQ(kinds.size(), 4u);
    // The first gunner of arena 2 stands alone, far off.
    const LevelLayoutData& firstGunner = *shippedLevels(2).find(11);
    ASSERT_EQ(firstGunner.enemies.size(), 1u);
    EXPECT_EQ(firstGunner.enemies[0].armament, gb::game::EnemyArmament::Gun);
    for (const glm::vec3& p : firstGunner.spawnPoints) EXPECT_GE(p.z, 8.0f);
    // The last levels of arena 5 before the final boss are crowds: ten robots or more, several with guns.
    for (int level = 105; level <= 110; ++level) {
        const LevelLayoutData& l = *shippedLevels(5).find(level);
        std::size_t robots = l.enemies.size();
        int gunners = 0;
        for (const auto& e : l.enemies) gunners += e.armament == gb::game::EnemyArmament::Gun ? 1 : 0;
        for (const auto& wave : l.waves.waves) {
            robots += wave.size();
            for (const auto& e : wave) gunners += e.armament == gb::game::EnemyArmament::Gun ? 1 : 0;
        }
        EXPECT_GE(robots, 10u) << "level " << level;
        EXPECT_GE(gunners, 3) << "level " << level;
    }
    // The final level is a duel with the boss: a couple of escorts at the start and small waves, never a
    // crowd that buries the boss (and the frame) under a dozen robots.
    const LevelLayoutData& last = *shippedLevels(5).find(111);
    int bosses = 0;
    for (const auto& e : last.enemies) bosses += e.isBoss ? 1 : 0;
    EXPECT_EQ(bosses, 1);
    EXPECT_LE(last.enemies.size(), 3u);
    for (const auto& wave : last.waves.waves) EXPECT_LE(wave.size(), 2u);
}

// In the real arena a level of each new arena starts with its robots standing on its floor inside its
// walls, the boss among them where there is one.
class ShippedLevelScene : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelScene, StartsWithItsRobotsStandingInTheArena) {
    const int level = GetParam();
    const int arena = levels::arenaOfLevel(level);
    gb::test::GameHarness h;
    h.registerScenes(gb::test::testContent());
    h.store->setInt(gb::keys::kArenaLevelNumber, level);
    h.engine.loadScene(gb::game::scene::arena(arena));
    h.seconds(1.5);
    const LevelLayoutData& layout = *shippedLevels(arena).find(level);
    std::vector<gb::game::Enemy*> robots;
    for (gb::GameObject* o : h.engine.currentScene()->objects())
        if (auto* e = o->getComponent<gb::game::Enemy>(); e && o->activeInHierarchy()) robots.push_back(e);
    ASSERT_EQ(robots.size(), layout.enemies.size());
    const PlayArea& area = playAreaOf(arena);
    int bosses = 0;
    for (gb::game::Enemy* e : robots) {
        ASSERT_NE(e->pelvisTransform, nullptr);
        const glm::vec3 p = e->pelvisTransform->transform().position();
        EXPECT_TRUE(area.contains(glm::vec3(p.x, 0, p.z), 1.0f)) << "(" << p.x << ", " << p.z << ")";
        EXPECT_GT(p.y, 0.7f) << "a robot lies on the floor at (" << p.x << ", " << p.z << ")";
        EXPECT_LT(p.y, 1.6f) << "a robot floats at (" << p.x << ", " << p.z << ")";
        if (auto* dress = e->gameObject().getComponent<gb::game::EnemyDress>(); dress && dress->isBoss)
            ++bosses;
    }
    EXPECT_EQ(bosses, hasBoss(layout) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelScene, ::testing::Values(10, 38, 51, 111),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
