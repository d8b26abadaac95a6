/*
 * Checks how a spawner turns its settings into a robot: it draws or takes over a loadout, looks up
 * strength, reach and tempo in the enemy tables, writes the template and puts the robot on a spawn
 * point. The fixture supplies the template, the points and a hook that records the loadouts, so
 * cases can look at the numbers without examining a robot. Drawing cases call the spawner
 * directly, while placement cases activate its object, which spawns on the spot. The last cases
 * cover the limit on wrecks and a whole layout fought through to victory.
 */
#include "engine/core/ContentFile.h"
#include "engine/core/SceneLookup.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTables.h"
#include "game/enemies/SpawnPointPicker.h"
#include "game/enemies/WreckLimiter.h"
#include "game/flow/ProgramWideValues.h"
#include "game/levels/LevelLayoutBuilder.h"
#include "game/levels/VictoryTracker.h"
#include "tests/game/combat/FightFixture.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::EnemyLoadout;
using gb::game::EnemySpawner;
using gb::game::EnemyTables;
using gb::game::SpawnPointPicker;

/// Stands in for the enemy robot's fighter behaviour: counts itself into the fight's total when created.
struct CountsItself : gb::ComponentOf<CountsItself> {
    // The total is raised before the tracker refreshes its texts, so the texts already include
    // this robot. The tracker is optional.
    void onCreated() override {
        engine().values().get<gb::game::FightTotals>().enemiesCount += 1;
        if (auto* v = gb::findInScene<gb::game::VictoryTracker>(scene())) v->updateTexts();
    }
};

struct SpawnTest : ::testing::Test {
    // The pointers belong to the scene that arena loads. The recorded loadouts pile up over a
    // test, with the latest at the back.
    gb::test::FightFixture f;
    GameObject* enemyTemplate = nullptr;
    SpawnPointPicker* placement = nullptr;
    std::vector<EnemyLoadout> written;

    /// An inactive enemy template with health, spawn points at x = 0, 1, 2 … and a boss point.
    void arena(int points, const std::function<void(Scene&)>& more = {}) {
        f.load([this, points, more](Scene& s) {
            enemyTemplate = &s.createObject("EnemyTemplate");
            enemyTemplate->addComponent<gb::game::EnemyHealth>();
            // The template must stay inactive: it serves as the model for the robots and must not
            // take part in the fight itself.
            enemyTemplate->setActive(false);
            placement = &s.createObject("Placement").addComponent<SpawnPointPicker>();
            for (int i = 0; i < points; ++i) {
                auto& p = s.createObject("Point");
                // The x coordinate equals the point's index, so a robot's x tells which point it
                // was given.
                p.transform().setPosition({static_cast<float>(i), 0, 5});
                placement->positions.push_back(&p);
            }
            placement->bossPoint = &s.createObject("Boss");
            placement->bossPoint->transform().setPosition({0, 0, 12});
            // The extra objects come last because the spawners built there need the template and
            // the placement set above.
            if (more) more(s);
        });
    }
    // Call it after the template and placement exist. The spawner starts inactive by default,
    // which lets a test decide when it acts; the drawing functions can be called on it regardless.
    EnemySpawner& spawner(Scene& s, bool active = false) {
        auto& o = s.createObject("Spawner");
        o.setActive(active);
        auto& i = o.addComponent<EnemySpawner>();
        i.enemyTemplate = enemyTemplate;
        i.spawnPoints = placement;
        // The hook stores a copy of each loadout, so later draws do not change the earlier
        // records.
        i.writeTemplate = [this](EnemySpawner&, const EnemyLoadout& l) { written.push_back(l); };
        return i;
    }
};

TEST(SpawnTables, StrengthRowsReachAndTempoByModelAndWeaponNumber) {
    // Every cell different, so a row taken from a neighbour shows.
    EnemyTables t;
    // Values are offset by the row number: model 7 has 107 health and a drag value of 3 + 7 = 10.
    for (int m = 0; m < EnemyTables::kBodyModels; ++m)
        t.bodyRows[m] = {100 + m, 200 + m, 1.0f + m, 2.0f + m, 3.0f + m};
    for (int c = 0; c < EnemyTables::kClubs; ++c) t.clubReaches[c] = 10.0f + c;
    for (int g = 0; g < EnemyTables::kGuns; ++g) t.gunRows[g] = {20.0f + g, 0.5f + g};
    struct Case {
        int number;
        std::optional<int> hp;
        std::optional<float> clubReach;
        std::optional<std::pair<float, float>> gun;
    };
    // Models are looked up by their number from 0, clubs by number minus 1 and guns by number
    // minus 8. So weapon 7 is club row 6 with reach 16, and weapon 8 is gun row 0 with 20 and 0.5.
    // Numbers -1 and 25 lie just outside the models and give nothing.
    const Case cases[] = {
        {-1, {}, {}, {}},    {0, 100, {}, {}},           {1, 101, 10.0f, {}},
        {7, 107, 16.0f, {}}, {8, 108, {}, {{20, 0.5f}}}, {14, 114, {}, {{26, 6.5f}}},
        {15, 115, {}, {}},   {24, 124, {}, {}},          {25, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto row = t.bodyCountRow(c.number);
        EXPECT_EQ(row ? std::optional<int>(row->hp) : std::nullopt, c.hp) << c.number;
        if (row) {
            EXPECT_EQ(row->maxDragValue, 3.0f + c.number) << c.number;
        }
        EXPECT_EQ(t.clubReach(c.number), c.clubReach) << c.number;
        EXPECT_EQ(t.gunRow(c.number), c.gun) << c.number;
    }
}

TEST_F(SpawnTest, RandomLoadoutsAreMatchingSetsWithinTheirBounds) {
    arena(0);
    const auto tables = gb::test::loadContent<EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    auto& i = spawner(f.scene());
    i.weapon = true;
    i.hand = false;
    // Upper bounds are exclusive: 10 gives models 1 to 9 and 15 gives guns 8 to 14.
    i.maxBodyPartCount = 10;
    i.maxWeaponCount = 15;
    std::set<int> models, guns;
    // With 300 draws over nine models and seven guns, a value that never turns up points to a
    // wrong range rather than to bad luck.
    for (int n = 0; n < 300; ++n) {
        i.initializeRandomData();
        const EnemyLoadout& l = written.back();
        EXPECT_EQ(l.headNum, l.bodyNum);
        EXPECT_EQ(l.pelvisNum, l.bodyNum);
        EXPECT_EQ(l.handsNum, l.bodyNum);
        models.insert(l.bodyNum);
        guns.insert(*l.weaponsNum);
        // Everything follows the drawn numbers' rows.
        EXPECT_EQ(l.hp, tables.bodyCountRow(l.bodyNum)->hp);
        // A gun row holds the reach first and the animation tempo second.
        EXPECT_EQ(l.distanceToPunch, tables.gunRow(*l.weaponsNum)->first);
        EXPECT_EQ(l.punchMaxSpeedAnimator, tables.gunRow(*l.weaponsNum)->second);
    }
    EXPECT_EQ(models, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(guns, (std::set<int>{8, 9, 10, 11, 12, 13, 14}));
    // The health also reaches the template's own component, where the last loadout written is the
    // one that stays.
    EXPECT_EQ(f.scene().find("EnemyTemplate")->getComponent<gb::game::EnemyHealth>()->hp, written.back().hp);
}

TEST_F(SpawnTest, BoundsAtTheLowEndAndTheArmamentRules) {
    arena(0);
    const auto tables = gb::test::loadContent<EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    auto& i = spawner(f.scene());
    // Here the bound equals the lowest number, so the range is empty. The draw then gives the
    // lower end: model 1 and weapon 8.
    i.maxBodyPartCount = 1;
    i.maxWeaponCount = 8;
    i.maxClubCount = 8;
    i.hand = false;
    i.weapon = true;
    i.initializeRandomData();
    EXPECT_EQ(written.back().bodyNum, 1);
    EXPECT_EQ(*written.back().weaponsNum, 8);
    // The armament flags select the weapon range: guns before, clubs from here on, and neither
    // flag further down, where the reach is the spawner's own value.
    i.weapon = false;
    i.club = true;
    std::set<int> clubs;
    for (int n = 0; n < 200; ++n) {
        i.initializeRandomData();
        clubs.insert(*written.back().weaponsNum);
        EXPECT_EQ(written.back().distanceToPunch, *tables.clubReach(*written.back().weaponsNum));
    }
    EXPECT_EQ(clubs, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    i.club = false;
    i.distanceToPunch = 6;
    i.initializeRandomData();
    EXPECT_FALSE(written.back().weaponsNum.has_value()) << "no flag: the template keeps its weapon";
    EXPECT_EQ(written.back().distanceToPunch, 6);
}

TEST_F(SpawnTest, TheRandomPathAlwaysDrawsThreeNumbersInOrder) {
    arena(0);
    auto& i = spawner(f.scene());
    i.maxBodyPartCount = 20;
    i.maxClubCount = 8;
    i.maxWeaponCount = 15;
    // A second generator with the same seed repeats the draws by hand, so the expected model needs
    // no fixed number.
    gb::Random mirror(99);
    f.engine.random().seed(99);
    i.initializeRandomData();  // bare-handed: c and g are drawn all the same
    const int r = mirror.range(1, 20);
    // The results are dropped; the calls only move the mirror forward as far as the spawner's club
    // and gun draws do. Leaving one out would shift each later number.
    mirror.range(1, 8);
    mirror.range(8, 15);
    EXPECT_EQ(written.back().bodyNum, r);
    // Equal next values show that both generators have advanced equally far.
    EXPECT_EQ(f.engine.random().nextU32(), mirror.nextU32()) << "one seed, the same robots";
}

TEST_F(SpawnTest, StartHealthNeverStaysAtZero) {
    arena(0);
    auto& i = spawner(f.scene());
    // A start health of 0 is replaced by the health of the model's row in the tables.
    i.hp = 0;
    i.bodyNum = 3;
    i.initializeData();
    EXPECT_EQ(written.back().hp, 60) << "model 3's health";
    // Models are now drawn from 1 to 39 while the tables end at 24, so numbers from 25 on find no
    // row to take health from.
    i.maxBodyPartCount = 40;  // draws beyond the table keep the spawner's own numbers
    for (int n = 0; n < 100; ++n) {
        // Set anew in each pass, so that health from an earlier draw cannot hide a failure.
        i.hp = -5;
        i.initializeRandomData();
        EXPECT_GT(written.back().hp, 0);
    }
}

TEST_F(SpawnTest, OrdinaryRobotsTakeDifferentPointsAndReuseOneWhenTheyRunOut) {
    std::vector<EnemySpawner*> spawners;
    arena(3, [&](Scene& s) {
        for (int n = 0; n < 4; ++n) spawners.push_back(&spawner(s));
    });
    std::set<float> xs;
    for (int n = 0; n < 3; ++n) {
        // Activation spawns at once, so the robot can be read without running a frame.
        spawners[n]->gameObject().setActive(true);
        GameObject* robot = spawners[n]->spawnedRobot();
        ASSERT_NE(robot, nullptr);
        EXPECT_TRUE(robot->activeSelf());
        xs.insert(robot->transform().position().x);
    }
    // Three distinct values prove that a point is used up when it is taken.
    EXPECT_EQ(xs, (std::set<float>{0, 1, 2}));
    spawners[3]->gameObject().setActive(true);
    EXPECT_TRUE(f.engine.log().contains("Transform array is empty."));
    ASSERT_NE(spawners[3]->spawnedRobot(), nullptr) << "a counted robot must appear";
    EXPECT_EQ(xs.count(spawners[3]->spawnedRobot()->transform().position().x), 1u);
    // The three robots have emptied the list, so even index 0 is invalid. The call logs this
    // instead of failing.
    placement->removePositionAt(0);
    EXPECT_TRUE(f.engine.log().contains("Invalid index for removing from Transform array."));
    // A spawner acts once.
    spawners[0]->gameObject().setActive(false);
    spawners[0]->gameObject().setActive(true);
    // Four spawners gave four loadouts; switching the first one off and on added none.
    EXPECT_EQ(written.size(), 4u);
}

TEST_F(SpawnTest, TheBossPointIsNeverUsedUp) {
    std::vector<EnemySpawner*> bosses;
    arena(1, [&](Scene& s) {
        for (int n = 0; n < 2; ++n) {
            bosses.push_back(&spawner(s));
            bosses.back()->isBoss = true;
        }
    });
    for (auto* b : bosses) b->gameObject().setActive(true);
    for (auto* b : bosses) EXPECT_EQ(b->spawnedRobot()->transform().position(), glm::vec3(0, 0, 12));
    // The one ordinary point is still there, so bosses neither take it nor shorten the list.
    EXPECT_EQ(placement->positions.size(), 1u);
}

TEST_F(SpawnTest, TheWreckLimitRemovesTheOldestInOrderOfDeath) {
    arena(0);
    auto& limiter = f.scene().createObject("Wrecks").addComponent<gb::game::WreckLimiter>();
    limiter.maxWrecks = 2;
    std::vector<GameObject*> wrecks;
    for (int n = 0; n < 4; ++n) {
        wrecks.push_back(&f.scene().createObject("Wreck" + std::to_string(n)));
        f.scene().createObject("Piece", wrecks.back());
    }
    // Gives one digit per wreck in order of creation, 1 while the scene still finds it by name.
    // "0111" means that only the first is gone.
    const auto alive = [&] {
        std::string s;
        for (int n = 0; n < 4; ++n) s += f.scene().find("Wreck" + std::to_string(n)) ? '1' : '0';
        return s;
    };
    limiter.addWreck(*wrecks[0]);
    limiter.addWreck(*wrecks[1]);
    f.frame();
    EXPECT_EQ(alive(), "1111");
    limiter.addWreck(*wrecks[2]);
    f.frame();
    EXPECT_EQ(alive(), "0111") << "the third wreck removes the first";
    // The list now begins with the empty slot of the first wreck. That slot must not count as a
    // removal, otherwise three wrecks would stay standing.
    limiter.addWreck(*wrecks[3]);
    f.frame();
    EXPECT_EQ(alive(), "0011") << "the fourth removes the second";
    EXPECT_EQ(limiter.wrecks.size(), 4u) << "removed entries stay as empty slots";
    EXPECT_EQ(limiter.wreckCount(), 2);
}

TEST_F(SpawnTest, ALayoutWithMoreRobotsThanPointsCanBeWon) {
    gb::game::LevelLayoutData level;
    level.level = 1;
    // Two points for four robots, so two of the robots must share a point with others. If a robot
    // were counted but never placed, the fight could not be won.
    level.spawnPoints = {{-3, 0, 6}, {3, 0, 6}};
    level.enemies.resize(4);
    gb::game::VictoryTracker* victoryTracker = nullptr;
    // The total is program-wide and outlives a scene, so it is reset before the load that counts
    // the robots.
    f.engine.values().get<gb::game::FightTotals>().enemiesCount = 0;
    f.load([&](Scene& s) {
        victoryTracker = &s.createObject("Viktory").addComponent<gb::game::VictoryTracker>();
        victoryTracker->victoryPanel = &s.createObject("ViktoryPanel");
        victoryTracker->victoryPanel->setActive(false);
        auto& robot = s.createObject("EnemyTemplate");
        robot.addComponent<gb::game::EnemyHealth>();
        robot.addComponent<CountsItself>();
        robot.setActive(false);
        auto& layout = s.createObject("Layout1");
        // The layout is inactive while it is built, so its spawners act only once all of them
        // exist and it is switched on below.
        layout.setActive(false);
        gb::game::EnemySpawnHooks hooks;
        hooks.enemyTemplate = &robot;
        gb::game::buildLevelLayout(s, layout, level, hooks);
        layout.setActive(true);
    });
    EXPECT_EQ(f.engine.values().get<gb::game::FightTotals>().enemiesCount, 4);
    std::vector<gb::game::EnemyHealth*> enemies;
    // Spawned robots bear the template's name, so only the active flag tells them from the
    // template itself.
    for (GameObject* o : f.scene().objects())
        if (o->name() == "EnemyTemplate" && o->activeSelf())
            if (auto* hp = o->getComponent<gb::game::EnemyHealth>()) enemies.push_back(hp);
    ASSERT_EQ(enemies.size(), 4u);
    for (auto* e : enemies) {
        // Positive health is required first, because the loop below ends only when the robot
        // reports itself destroyed.
        ASSERT_GT(e->hp, 0);
        while (!e->isDestroyed) e->takeHit(60, "Dubina7");
    }
    // Time has to pass between the last robot's fall and the check, as the panel need not appear
    // in the same frame.
    f.seconds(1.3);
    EXPECT_TRUE(victoryTracker->victoryPanel->activeSelf());
}

}  // namespace
