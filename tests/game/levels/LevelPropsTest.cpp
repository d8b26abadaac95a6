#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/HammerTrap.h"
#include "game/combat/Knockdown.h"
#include "game/combat/Pickup.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/RotatingTrap.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "scenes/props/PropBuilders.h"
#include "scenes/props/PropTuning.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gb::GameObject;
using gb::game::TrapData;
using gb::game::TrapKind;

struct Arena {
    gb::test::GameHarness h;
    gb::Scene* scene = nullptr;
    gb::game::RobotBody* robot = nullptr;

    explicit Arena(int level) {
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, level);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.seconds(0.5);
        scene = h.engine.currentScene();
        robot = scene->find("PlayerRobot")->getComponent<gb::game::RobotBody>();
    }
    template <class T>
    std::vector<T*> shown() const {
        std::vector<T*> out;
        for (GameObject* o : scene->objects())
            if (auto* c = o->getComponent<T>(); c && o->activeInHierarchy()) out.push_back(c);
        return out;
    }
    gb::game::PlayerHealth& health() { return *robot->gameObject().getComponent<gb::game::PlayerHealth>(); }
    /// A trap of the real builder standing at `at` on the floor, built hidden and then shown as a scene's
    /// are.
    GameObject& trapAt(TrapKind kind, glm::vec3 at) {
        TrapData d;
        d.kind = kind;
        d.position = {at.x, 0, at.z};
        GameObject& holder = scene->createObject("TestTraps");
        holder.setActive(false);
        GameObject& trap =
            gb::scenes::props::buildTrap(*scene, holder, d, gb::scenes::PropTuning::shared(h.engine));
        holder.setActive(true);
        return trap;
    }
    gb::game::EnemyHealth* standingEnemy() const {
        for (auto* e : shown<gb::game::EnemyHealth>())
            if (e->gameObject().name() == "Enemy" && !e->isDestroyed) return e;
        return nullptr;
    }
};

// Level 3's layout holds a hammer, a rotating trap and three pickups; they are built into that layout
// alone, so no other level of the arena shows them.
TEST(LevelProps, LevelThreesTrapsAndPickupsShowOnLevelThreeOnly) {
    Arena three(3);
    EXPECT_EQ(three.shown<gb::game::HammerTrap>().size(), 1u);
    EXPECT_EQ(three.shown<gb::game::RotatingTrap>().size(), 1u);
    const auto pickups = three.shown<gb::game::Pickup>();
    ASSERT_EQ(pickups.size(), 3u);
    std::vector<std::string> kinds;
    for (auto* p : pickups) kinds.push_back(p->gameObject().tag());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "HealthBoost"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "EnergyBoost"), kinds.end());
    GameObject* layouts = three.scene->find("LevelLayouts");
    for (std::size_t i = 0; i < layouts->children().size(); ++i)
        EXPECT_EQ(layouts->children()[i]->findChild("Props") != nullptr, i == 2) << "layout " << i + 1;

    for (int level : {1, 4}) {
        Arena other(level);
        EXPECT_TRUE(other.shown<gb::game::HammerTrap>().empty()) << "level " << level;
        EXPECT_TRUE(other.shown<gb::game::Pickup>().empty()) << "level " << level;
    }
}

// The hammer's head really lands on a robot: the player's robot under it loses health by the hammer's
// share of its full health, and so does an enemy.
TEST(LevelProps, TheHammerStrikesTheRobotsUnderIt) {
    Arena a(3);
    gb::game::PlayerHealth& hp = a.health();
    const float before = hp.health;
    auto* hammer =
        a.trapAt(TrapKind::Hammer, a.robot->pelvis()->position()).getComponent<gb::game::HammerTrap>();
    a.h.frame();
    hammer->swing();
    a.h.seconds(0.6);
    EXPECT_LT(hp.health, before);
    EXPECT_GE(before - hp.health, hp.fullHealth() / 20 * 0.5f - 1e-4f)
        << "at least a light hit of the hammer";

    gb::game::EnemyHealth* enemy = a.standingEnemy();
    ASSERT_NE(enemy, nullptr);
    auto* body = enemy->gameObject().getComponent<gb::game::RobotBody>();
    const float enemyBefore = enemy->hp;
    a.h.seconds(2.0);  // past the new parts' lock, which the hammer ignores anyway
    auto* overEnemy =
        a.trapAt(TrapKind::Hammer, body->pelvis()->position()).getComponent<gb::game::HammerTrap>();
    a.h.frame();
    overEnemy->swing();
    a.h.seconds(0.6);
    EXPECT_LE(enemy->hp, enemyBefore - enemy->maxHp / 20 * 1.5f + 1e-3f)
        << "each part it lands on takes 7.5 %";
}

// The rotating trap's sweeping arm knocks a robot down where it stands.
TEST(LevelProps, TheRotatingTrapKnocksTheRobotDown) {
    Arena a(3);
    auto* knockdown = a.robot->pelvis()->gameObject().getComponent<gb::game::Knockdown>();
    ASSERT_NE(knockdown, nullptr);
    const glm::vec3 at = a.robot->pelvis()->position();
    auto* rotator =
        a.trapAt(TrapKind::Rotator, at + glm::vec3(1.5f, 0, 0)).getComponent<gb::game::RotatingTrap>();
    a.h.frame();
    rotator->startRotation();
    bool down = false;
    for (int i = 0; i < 60 && !down; ++i) {
        a.h.frame();
        down = knockdown->isDown();
    }
    EXPECT_TRUE(down);
}

// The saw's blade, racing along its slot, cuts the player's robot standing over it.
TEST(LevelProps, TheSawCutsThePlayersRobot) {
    Arena a(1);
    gb::game::PlayerHealth& hp = a.health();
    const float before = hp.health;
    a.trapAt(TrapKind::Saw, a.robot->pelvis()->position());
    a.h.seconds(1.5);
    EXPECT_LT(hp.health, before);
}

// The snare holds the player's robot standing in it: pushed, the robot barely moves.
TEST(LevelProps, TheSnareHoldsThePlayersRobot) {
    Arena free(1);
    Arena held(1);
    held.trapAt(TrapKind::Snare, held.robot->pelvis()->position());
    held.h.seconds(0.2);
    float moved[2] = {};
    Arena* arenas[2] = {&free, &held};
    for (int i = 0; i < 2; ++i) {
        gb::Body* pelvis = arenas[i]->robot->pelvis();
        const glm::vec3 start = pelvis->position();
        for (int step = 0; step < 50; ++step) {
            pelvis->addForce({3000, 0, 0});
            arenas[i]->h.frame(0.01f);
        }
        moved[i] = glm::length(pelvis->position() - start);
    }
    EXPECT_LT(moved[1], moved[0] * 0.5f) << "free " << moved[0] << " m, held " << moved[1] << " m";
}

// Level 3's own health pickup, once shown, fills a battered robot's health when the robot runs into it.
TEST(LevelProps, LevelThreesHealthPickupRestoresTheRobot) {
    Arena a(3);
    gb::game::Pickup* health = nullptr;
    for (auto* p : a.shown<gb::game::Pickup>())
        if (p->gameObject().compareTag("HealthBoost")) health = p;
    ASSERT_NE(health, nullptr);
    gb::game::PlayerHealth& hp = a.health();
    hp.health = hp.fullHealth() * 0.25f;
    hp.updateHealthBar();
    health->enableSphere();
    health->gameObject().transform().setPosition(a.robot->pelvis()->position());
    a.h.seconds(0.1);
    EXPECT_TRUE(health->isTaken());
    EXPECT_FLOAT_EQ(hp.health, hp.fullHealth());
    EXPECT_EQ(a.h.engine.values().get<gb::game::FightStats>().pickups, 1);
}

}  // namespace
