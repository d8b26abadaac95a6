#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/physics/ScenePhysics.h"
#include "engine/ui/Image.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/HitBurst.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WreckLimiter.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/EnemyHealthBar.h"
#include "game/robot/RobotBody.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using gb::Body;
using gb::GameObject;

/// Arena 1 on a level, as the game builds it (real templates, HUD and physics), with nobody at the
/// player's controls: the enemies come to the player's robot and stand at its side.
struct RealArena {
    gb::test::TempDir dir;
    std::unique_ptr<gb::app::GameApp> app;

    explicit RealArena(int level) {
        gb::app::Options o;
        o.headless = true;
        o.dataDir = dir.path().string();
        o.logLevel = "off";
        o.scene = "arena1";
        o.seconds = 120;
        app = std::make_unique<gb::app::GameApp>(o);
        int code = -1;
        if (!app->init(code)) return;
        app->engine().store().setInt(gb::keys::kArenaLevelNumber, level);
        app->engine().loadScene(app->engine().sceneIndexOf("arena1"));
        app->runFrame();
    }
    gb::Scene& scene() { return *app->engine().currentScene(); }
    double now() { return app->engine().time().time(); }
    /// Frames until `done` holds or `seconds` more have passed; whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const double end = now() + seconds;
        while (!done()) {
            if (now() > end || !app->runFrame()) return false;
        }
        return true;
    }
    void run(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    std::vector<gb::game::Enemy*> enemies() {
        std::vector<gb::game::Enemy*> out;
        for (GameObject* object : scene().objects())
            if (auto* e = object->getComponent<gb::game::Enemy>(); e && object->activeInHierarchy())
                out.push_back(e);
        return out;
    }
    gb::game::RobotBody* playerBody() {
        auto* hp = gb::findInScene<gb::game::PlayerHealth>(scene());
        return hp ? hp->gameObject().getComponent<gb::game::RobotBody>() : nullptr;
    }
    static float flatDistance(glm::vec3 a, glm::vec3 b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
};

/// Hits the robot as hard as the game allows until it is destroyed.
void destroy(gb::game::EnemyHealth& hp) {
    for (int i = 0; i < 1000 && !hp.isDestroyed; ++i) hp.takeHit(100, "PlayerHand12");
    ASSERT_TRUE(hp.isDestroyed);
}

std::vector<glm::vec3> velocities(const std::vector<Body*>& bodies) {
    std::vector<glm::vec3> out;
    for (Body* b : bodies) out.push_back(b ? b->velocity() : glm::vec3(0));
    return out;
}

// An enemy killed at the player's side: its blast goes off where the wreck lies (not where the robot was
// spawned), scatters the wreck's own pieces and leaves the player's robot untouched, although the
// player's pieces are well inside its radius.
TEST(EnemyDeathTest, TheBlastGoesOffAtTheWrecksPelvisAndScattersOnlyTheWreck) {
    RealArena arena(1);
    gb::game::RobotBody* player = arena.playerBody();
    ASSERT_NE(player, nullptr);
    gb::game::Enemy* enemy = nullptr;
    ASSERT_TRUE(arena.runUntil(
        [&] {
            const auto all = arena.enemies();
            enemy = all.empty() ? nullptr : all.front();
            return enemy && RealArena::flatDistance(enemy->pelvisTransform->transform().position(),
                                                    player->pelvis()->position()) < 2.6f;
        },
        40))
        << "the enemy never came to the player's side";
    gb::game::EnemyHealth& hp = *enemy->health;
    GameObject& root = hp.gameObject();
    const auto* wreck = root.getComponent<gb::game::RobotBody>();
    ASSERT_NE(wreck, nullptr);
    const glm::vec3 pelvis = wreck->pelvis()->gameObject().transform().position();
    ASSERT_GT(RealArena::flatDistance(pelvis, root.transform().position()), 1.0f)
        << "the fixture needs a robot that has walked away from its spawn point";

    GameObject* blast = hp.explosionEffect.get();
    ASSERT_NE(blast, nullptr);
    auto* burst = blast->getComponent<gb::game::HitBurst>();
    ASSERT_NE(burst, nullptr);
    ASSERT_GT(burst->pushForce, 0.0f);
    // The player's pieces are within the blast's reach, so only the blast's own rule can spare them.
    const auto inReach = gb::ScenePhysics::of(arena.scene())->overlapSphere(pelvis, burst->pushRadius, false);
    const auto isPlayers = [&](const Body* b) {
        return std::find(player->pieces.begin(), player->pieces.end(), b) != player->pieces.end();
    };
    ASSERT_TRUE(std::any_of(inReach.begin(), inReach.end(), isPlayers));

    const auto playerBefore = velocities(player->pieces);
    const auto wreckBefore = velocities(wreck->pieces);
    destroy(hp);
    // The blast pushes the moment it is shown; no physics step has run since.
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_LT(glm::length(blast->transform().position() - pelvis), 1e-4f) << "at the wreck's pelvis";
    const auto playerAfter = velocities(player->pieces);
    for (std::size_t i = 0; i < playerAfter.size(); ++i)
        EXPECT_EQ(glm::length(playerAfter[i] - playerBefore[i]), 0.0f)
            << "player piece " << player->names[i] << " was pushed";
    const auto wreckAfter = velocities(wreck->pieces);
    int flung = 0;
    for (std::size_t i = 0; i < wreckAfter.size(); ++i) {
        const glm::vec3 gained = wreckAfter[i] - wreckBefore[i];
        const glm::vec3 away = wreck->pieces[i]->position() - (pelvis - glm::vec3(0, burst->pushUpwards, 0));
        if (glm::length(gained) > 0.5f && glm::dot(gained, away) > 0) ++flung;
    }
    EXPECT_GE(flung, static_cast<int>(wreckAfter.size()) / 2) << "the wreck's pieces fly apart";
}

// The real enemy robot destroyed in a real arena: its health bar goes at once, the trailing bar and the
// bar's follower are not touched again, and when the wreck limit then removes the whole wreck the fight
// goes on without anything reaching into it (the sanitizer build runs this too).
TEST(EnemyDeathTest, AWreckAndItsHealthBarGoCleanly) {
    RealArena arena(1);
    ASSERT_TRUE(arena.runUntil([&] { return !arena.enemies().empty(); }, 10));
    gb::game::EnemyHealth& hp = *arena.enemies().front()->health;
    GameObject& root = hp.gameObject();
    const gb::ObjectHandle wreck = root.handle();
    auto* bar = hp.healthBarObject.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(hp.trailingHealthBar.get(), nullptr);
    const gb::ObjectHandle barHandle = bar->handle();
    auto* follower = bar->getComponentInChildren<gb::game::EnemyHealthBar>(true);
    ASSERT_NE(follower, nullptr);
    ASSERT_TRUE(follower->follow);
    arena.run(8);  // into the fight, with the trailing bar easing every frame

    hp.takeHit(55, "PlayerHand1");  // a hit first, so the trailing bar has somewhere to go
    destroy(hp);
    arena.run(0.1);
    EXPECT_EQ(arena.scene().resolve(barHandle), nullptr) << "the bar goes with the robot's life";
    EXPECT_EQ(hp.healthBar.get(), nullptr);
    EXPECT_EQ(hp.trailingHealthBar.get(), nullptr);
    EXPECT_NE(arena.scene().resolve(wreck), nullptr) << "the wreck stays until the limit removes it";
    arena.run(2);

    // The wreck limit takes the wreck away, with everything of the robot's own.
    auto* limiter = gb::findInScene<gb::game::WreckLimiter>(arena.scene());
    ASSERT_NE(limiter, nullptr);
    limiter->maxWrecks = 0;
    limiter->removeExcessWrecks();
    arena.run(0.1);
    EXPECT_EQ(arena.scene().resolve(wreck), nullptr);
    EXPECT_EQ(limiter->wreckCount(), 0);
    arena.run(3);
    EXPECT_NE(arena.app->engine().currentScene(), nullptr);
}

}  // namespace
