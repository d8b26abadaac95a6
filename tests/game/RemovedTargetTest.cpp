#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/ui/Image.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerHitSensor.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/WreckLimiter.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "game/robot/RobotBody.h"
#include "game/tutorials/ArenaEntry.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

// Each kind of object a component may refer to across trees, removed in a real arena while it is
// referred to: the holder goes on, its reference reads null, and the fight degrades the way a player would
// expect instead of reaching into a removed object (the sanitizer build runs these too).
namespace {

using gb::GameObject;
using gb::game::Enemy;
using gb::game::EnemyHealth;

class RemovedTargetTest : public ::testing::Test {
protected:
    gb::test::GameHarness h;

    /// Arena 1 on `level`, loaded, with the arena entry still running.
    void load(int level) {
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, level);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.frame();
    }
    /// Arena 1 on `level` past the entry and the new parts' hit lock: the enemies are chasing.
    void loadFight(int level) {
        load(level);
        h.seconds(3.5);
        ASSERT_EQ(gb::findInScene<gb::game::ArenaEntry>(scene()), nullptr) << "the entry is over";
    }
    gb::Scene& scene() { return *h.engine.currentScene(); }
    /// Removes an object the way the game does and lets the frame end.
    void remove(GameObject& object) {
        scene().destroy(object);
        h.frame();
    }
    std::vector<Enemy*> enemies() {
        std::vector<Enemy*> out;
        for (GameObject* object : scene().objects())
            if (auto* e = object->getComponent<Enemy>(); e && object->activeInHierarchy()) out.push_back(e);
        return out;
    }
    gb::game::EnemySpawner* spawnerOf(const GameObject& robot) {
        for (GameObject* object : scene().objects())
            if (auto* s = object->getComponent<gb::game::EnemySpawner>(); s && s->spawnedRobot() == &robot)
                return s;
        return nullptr;
    }
    static float distanceToTarget(const Enemy& e) {
        return glm::length(e.pelvisTransform->transform().position() - e.target->transform().position());
    }
    gb::game::VictoryTracker& victory() { return *gb::findInScene<gb::game::VictoryTracker>(scene()); }
    bool victoryShown() {
        GameObject* panel = scene().find("ViktoryPanel");
        return panel && panel->activeInHierarchy();
    }
    /// Hits the robot as hard as the game allows until it is destroyed.
    static void kill(EnemyHealth& hp) {
        for (int i = 0; i < 1000 && !hp.isDestroyed; ++i) hp.takeHit(100, "PlayerHand12");
        ASSERT_TRUE(hp.isDestroyed);
    }
    /// A fist of `speed` on a piece of an enemy, delivered as the physics layer delivers contacts.
    void punch(EnemyHealth& hp, const char* piece, float speed) {
        gb::Body* body = hp.gameObject().getComponent<gb::game::RobotBody>()->piece(piece);
        gb::Collision contact;
        contact.other = scene().find("PlayerRobot");
        contact.otherTag = "PlayerHand1";
        contact.relativeSpeed = speed;
        scene().sendCollisionEnter(body->gameObject(), contact);
    }
};

// A live enemy robot removed mid-fight (not killed): its spawner no longer reports it, the kill count
// does not move, and the other enemy goes on chasing the player.
TEST_F(RemovedTargetTest, AnEnemyRobotRemovedMidFightLeavesTheOtherFighting) {
    loadFight(2);
    std::vector<Enemy*> both = enemies();
    ASSERT_EQ(both.size(), 2u);
    GameObject& removed = both[0]->gameObject();
    gb::game::EnemySpawner* spawner = spawnerOf(removed);
    ASSERT_NE(spawner, nullptr);
    Enemy* other = both[1];
    gb::game::EnemySpawner* otherSpawner = spawnerOf(other->gameObject());
    ASSERT_NE(otherSpawner, nullptr);

    remove(removed);
    EXPECT_EQ(spawner->spawnedRobot(), nullptr);
    EXPECT_EQ(otherSpawner->spawnedRobot(), &other->gameObject());
    ASSERT_EQ(enemies().size(), 1u);
    const float before = distanceToTarget(*other);
    h.seconds(1.5);
    EXPECT_LT(distanceToTarget(*other), before - 0.3f) << "the other enemy runs at the player";
    EXPECT_EQ(victory().killsCount, 0) << "a removed robot is not a kill";
}

// A wreck removed by something other than the wreck limit is an empty slot of the limit: it is no
// longer counted, and applying the limit later removes only the wrecks still standing.
TEST_F(RemovedTargetTest, AWreckRemovedByOtherMeansIsAnEmptySlotOfTheLimit) {
    loadFight(2);
    std::vector<Enemy*> both = enemies();
    ASSERT_EQ(both.size(), 2u);
    auto* limiter = gb::findInScene<gb::game::WreckLimiter>(scene());
    ASSERT_NE(limiter, nullptr);
    GameObject& first = both[0]->gameObject();
    GameObject& second = both[1]->gameObject();
    gb::game::EnemySpawner* firstSpawner = spawnerOf(first);
    ASSERT_NE(firstSpawner, nullptr);
    kill(*both[0]->health);
    h.frame();
    ASSERT_EQ(limiter->wreckCount(), 1);

    remove(first);
    EXPECT_EQ(limiter->wreckCount(), 0);
    ASSERT_EQ(limiter->wrecks.size(), 1u);
    EXPECT_EQ(limiter->wrecks[0].get(), nullptr);
    EXPECT_EQ(firstSpawner->spawnedRobot(), nullptr);

    const gb::ObjectHandle secondWreck = second.handle();
    kill(*both[1]->health);
    h.frame();
    EXPECT_EQ(limiter->wreckCount(), 1);
    limiter->maxWrecks = 0;
    limiter->removeExcessWrecks();
    h.frame();
    EXPECT_EQ(scene().resolve(secondWreck), nullptr);
    EXPECT_EQ(limiter->wreckCount(), 0);
    EXPECT_EQ(victory().killsCount, 2);
    h.seconds(2);
    EXPECT_TRUE(victoryShown()) << "both kills still win the fight";
}

// An enemy's health bar removed while the robot still fights: hits still take health (the bars simply
// are not drawn), and the kill still counts and pays.
TEST_F(RemovedTargetTest, AHealthBarRemovedBeforeDeathLeavesTheHealthWorking) {
    loadFight(1);
    ASSERT_EQ(enemies().size(), 1u);
    EnemyHealth& hp = *enemies()[0]->health;
    GameObject* bar = hp.healthBarObject.get();
    ASSERT_NE(bar, nullptr);

    remove(*bar);
    EXPECT_EQ(hp.healthBar.get(), nullptr);
    EXPECT_EQ(hp.trailingHealthBar.get(), nullptr);
    EXPECT_EQ(hp.healthBarObject.get(), nullptr);
    const float before = hp.hp;
    punch(hp, "spine2", 25);
    EXPECT_NEAR(before - hp.hp, 4, 0.01f) << "a fist on the chest takes its health as before";
    h.seconds(0.5);  // the trailing bar would ease now

    kill(hp);
    EXPECT_EQ(victory().killsCount, 1);
    EXPECT_GT(gb::findInScene<gb::game::FightScreenController>(scene())->currentCoinsCount, 0);
    h.seconds(2);
    EXPECT_TRUE(victoryShown());
}

// A hit effect removed between the hit that shows it and the delayed call that hides it: the hide
// finds nothing to touch, and the holder takes the next hit as it took the first.
class RemovedEffect;
struct EffectCase {
    const char* name;
    /// The holder's reference to the effect the hit shows.
    gb::Ref<GameObject>& (*effect)(RemovedEffect&);
    /// One hit the holder handles.
    void (*hit)(RemovedEffect&);
    /// What the hit takes from.
    float (*health)(RemovedEffect&);
};

void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovedEffect : public RemovedTargetTest, public ::testing::WithParamInterface<EffectCase> {
public:
    EnemyHealth& enemy() { return *enemies().at(0)->health; }
    gb::game::EnemyHitPart& enemyChest() {
        return *enemy()
                    .gameObject()
                    .getComponent<gb::game::RobotBody>()
                    ->piece("spine2")
                    ->gameObject()
                    .getComponent<gb::game::EnemyHitPart>();
    }
    gb::game::PlayerHealth& player() { return *gb::findInScene<gb::game::PlayerHealth>(scene()); }
    gb::game::PlayerHitSensor& playerChest() {
        return *player()
                    .gameObject()
                    .getComponent<gb::game::RobotBody>()
                    ->piece("spine2")
                    ->gameObject()
                    .getComponent<gb::game::PlayerHitSensor>();
    }
    void punchEnemy() { punch(enemy(), "spine2", 25); }
    void hitPlayer() {
        gb::Collision contact;
        contact.other = &enemy().gameObject();
        contact.otherTag = "EnemyHand1";
        contact.relativeSpeed = 20;
        scene().sendCollisionEnter(playerChest().gameObject(), contact);
    }
};

TEST_P(RemovedEffect, TheHolderTakesTheNextHitAsTheFirst) {
    const EffectCase c = GetParam();
    loadFight(1);
    ASSERT_EQ(enemies().size(), 1u);
    gb::Ref<GameObject>& effect = c.effect(*this);
    GameObject* shown = effect.get();
    ASSERT_NE(shown, nullptr);

    const float start = c.health(*this);
    c.hit(*this);
    const float firstLoss = start - c.health(*this);
    ASSERT_GT(firstLoss, 0.0f);
    EXPECT_TRUE(shown->activeSelf()) << "the hit shows the effect";
    remove(*shown);
    EXPECT_EQ(effect.get(), nullptr);
    h.seconds(0.5);  // the delayed hide falls due

    const float before = c.health(*this);
    c.hit(*this);
    EXPECT_NEAR(before - c.health(*this), firstLoss, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, RemovedEffect,
    ::testing::Values(
        EffectCase{"EnemySpark",
                   [](RemovedEffect& t) -> gb::Ref<GameObject>& { return t.enemyChest().lightHitEffect; },
                   [](RemovedEffect& t) { t.punchEnemy(); }, [](RemovedEffect& t) { return t.enemy().hp; }},
        EffectCase{"PlayerSpark",
                   [](RemovedEffect& t) -> gb::Ref<GameObject>& { return t.playerChest().handHitEffect; },
                   [](RemovedEffect& t) { t.hitPlayer(); },
                   [](RemovedEffect& t) { return t.player().health; }}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

// The blast effect removed before the robot dies: the death goes on without it (the kill counts, the
// robot lies as a wreck) and the fight is won.
TEST_F(RemovedTargetTest, ABlastRemovedBeforeDeathLeavesTheDeathWhole) {
    loadFight(1);
    ASSERT_EQ(enemies().size(), 1u);
    EnemyHealth& hp = *enemies()[0]->health;
    GameObject* blast = hp.explosionEffect.get();
    ASSERT_NE(blast, nullptr);

    remove(*blast);
    EXPECT_EQ(hp.explosionEffect.get(), nullptr);
    kill(hp);
    h.frame();
    EXPECT_EQ(victory().killsCount, 1);
    EXPECT_EQ(gb::findInScene<gb::game::WreckLimiter>(scene())->wreckCount(), 1);
    h.seconds(2);
    EXPECT_TRUE(victoryShown());
}

// The arena entry's overlay removed while the entry runs: the entry still sweeps the camera in, ends on
// time, brings the fight screens back and releases the enemies.
TEST_F(RemovedTargetTest, AnEntryWhoseOverlayWentEndsOnTime) {
    load(1);
    auto* entry = gb::findInScene<gb::game::ArenaEntry>(scene());
    ASSERT_NE(entry, nullptr);
    GameObject* overlay = entry->overlay.get();
    ASSERT_NE(overlay, nullptr);
    h.seconds(0.5);

    remove(*overlay);
    EXPECT_EQ(entry->overlay.get(), nullptr);
    EXPECT_EQ(entry->levelText.get(), nullptr) << "the level number went with its overlay";
    const float seconds = entry->seconds;
    h.seconds(seconds);
    EXPECT_EQ(gb::findInScene<gb::game::ArenaEntry>(scene()), nullptr) << "the entry removes itself";
    GameObject* controls = scene().find("FightScreen");
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->activeInHierarchy());
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_TRUE(enemies()[0]->introFinished);
}

// The player's robot removed mid-fight, as the enemies and the HUD see it: the enemies stop running and
// attacking, the camera's orbit point stays where the robot was, and a kill still wins the fight without the
// victory pose.
TEST_F(RemovedTargetTest, WithThePlayersRobotGoneTheEnemiesStand) {
    loadFight(2);
    GameObject* player = scene().find("PlayerRobot");
    ASSERT_NE(player, nullptr);
    std::vector<Enemy*> both = enemies();
    ASSERT_EQ(both.size(), 2u);
    ASSERT_TRUE(both[0]->legsAnimator->getBool("Run")) << "the fixture needs an enemy on the run";
    ASSERT_TRUE(victory().playerAnimator);

    remove(*player);
    EXPECT_FALSE(victory().playerAnimator);
    h.seconds(0.5);
    for (Enemy* e : both) {
        EXPECT_EQ(e->target.get(), nullptr);
        EXPECT_FALSE(e->legsAnimator->getBool("Run"));
        EXPECT_FALSE(e->bodyAnimator->getBool("Punch"));
    }
    GameObject* orbitPoint = scene().find("CameraTarget");
    ASSERT_NE(orbitPoint, nullptr);
    const glm::vec3 orbitAt = orbitPoint->transform().position();
    h.seconds(0.5);
    EXPECT_EQ(orbitPoint->transform().position(), orbitAt)
        << "the camera's orbit point has nothing to follow";

    for (Enemy* e : both) kill(*e->health);
    h.seconds(2);
    EXPECT_TRUE(victoryShown());
}

}  // namespace
