/*
 * Destroys robots in a real arena level and checks what is left: darker paint, dead glow, dented
 * shapes and, over a boss, smoke. BossFight loads the level and picks out one boss and one
 * ordinary enemy. The look and dent tests sample the robot's shapes, kill it, let a frame pass and
 * sample again; the first sample has to come before the kill, because the wreck is made from the
 * same shapes.
 */
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/EnemyDress.h"
#include "game/enemies/WreckSmoke.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gb::GameObject;
using gb::ShapeRenderer;
using gb::game::EnemyHealth;

/// The brightness of a robot's paint and the strongest glow on it, over the shapes it wears.
struct Look {
    float meanLuminance = 0;
    float strongestGlow = 0;
};

Look lookOf(const GameObject& robot) {
    std::vector<ShapeRenderer*> meshes;
    for (const GameObject* frame : robot.getComponent<gb::game::RobotBody>()->frames)
        if (frame) frame->getComponentsInChildren(meshes);
    Look look;
    int counted = 0;
    for (const ShapeRenderer* m : meshes) {
        // See-through shapes count for neither figure, so the averages cover solid paint alone.
        if (m->material.baseColour.a < 1.0f) continue;
        const glm::vec3 c = m->material.baseColour;
        // The weights add up to 1, so white gives 1, pure green 0.7152 and pure blue 0.0722.
        look.meanLuminance += 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
        look.strongestGlow = std::max(look.strongestGlow, m->material.emissiveStrength);
        ++counted;
    }
    // A robot without solid shapes keeps zeros instead of dividing by zero.
    if (counted) look.meanLuminance /= static_cast<float>(counted);
    return look;
}

// Leaves out plumes whose removal has been requested, so one that has ended but is still listed
// does not count.
std::vector<GameObject*> smokes(gb::Scene& scene) {
    std::vector<GameObject*> out;
    for (GameObject* o : scene.objects())
        if (o->getComponent<gb::game::WreckSmoke>() && !o->destroyRequested()) out.push_back(o);
    return out;
}

struct BossFight {
    gb::test::GameHarness h;
    gb::Scene* scene = nullptr;
    EnemyHealth* boss = nullptr;
    EnemyHealth* plain = nullptr;

    BossFight() {
        h.registerScenes(gb::test::testContent());
        // Level 9: a boss and two ordinary robots.
        h.store->setInt(gb::keys::kArenaLevelNumber, 9);
        // The arena takes its level from the store as it loads, so the number has to be stored
        // first.
        h.engine.loadScene(gb::game::scene::arena(1));
        h.seconds(0.5);
        scene = h.engine.currentScene();
        for (GameObject* o : scene->objects()) {
            auto* hp = o->getComponent<EnemyHealth>();
            // With several ordinary robots the last one found is kept. A pointer stays null when
            // nothing matches, which is why the tests assert it before use.
            if (!hp || o->name() != "Enemy" || !o->activeInHierarchy()) continue;
            (o->getComponent<gb::game::EnemyDress>()->isBoss ? boss : plain) = hp;
        }
    }
    static void kill(EnemyHealth& e) {
        // Stops at the hit that destroys the robot; the cap of 1000 hits makes a robot that takes
        // no damage fail the test instead of hanging it.
        for (int i = 0; i < 1000 && !e.isDestroyed; ++i) e.takeHit(100, "PlayerHand1");
    }
};

// A destroyed robot's paint goes dark and its eyes go out; a plain wreck gives no smoke.
TEST(WreckLook, AKilledEnemyDarkensAndItsGlowGoesOutWithoutSmoke) {
    BossFight f;
    ASSERT_NE(f.plain, nullptr);
    const Look before = lookOf(f.plain->gameObject());
    // The glow must be strong at first, or its absence afterwards would prove nothing.
    ASSERT_GT(before.strongestGlow, 0.5f);
    BossFight::kill(*f.plain);
    f.h.frame();
    const Look after = lookOf(f.plain->gameObject());
    EXPECT_LT(after.meanLuminance, before.meanLuminance * 0.5f);
    EXPECT_LT(after.strongestGlow, 0.05f);
    EXPECT_TRUE(smokes(*f.scene).empty());
}

// The same pieces are dented: at least some shapes are knocked askew or squashed.
TEST(WreckLook, AWrecksPiecesAreDented) {
    BossFight f;
    ASSERT_NE(f.plain, nullptr);
    std::vector<ShapeRenderer*> meshes;
    for (const GameObject* frame : f.plain->gameObject().getComponent<gb::game::RobotBody>()->frames)
        if (frame) frame->getComponentsInChildren(meshes);
    std::vector<std::pair<glm::vec3, glm::quat>> before;
    for (const ShapeRenderer* m : meshes) before.emplace_back(m->scale, m->offsetRotation);
    BossFight::kill(*f.plain);
    f.h.frame();
    int dented = 0;
    // Index i pairs a shape with its own earlier scale and rotation, so the list is gathered once
    // and not again after the kill.
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i]->scale != before[i].first || meshes[i]->offsetRotation != before[i].second) ++dented;
    // Integer halving: of 7 shapes more than 3 must have changed, so at least 4. An empty list
    // fails too, as 0 is not above 0.
    EXPECT_GT(dented, static_cast<int>(meshes.size()) / 2);
}

// A boss's wreck smokes: a plume rises over its pelvis for a few seconds, then goes.
TEST(WreckLook, ABossWreckSmokesForAFewSecondsThenStops) {
    BossFight f;
    ASSERT_NE(f.boss, nullptr);
    BossFight::kill(*f.boss);
    f.h.seconds(1.0);
    const auto plumes = smokes(*f.scene);
    ASSERT_EQ(plumes.size(), 1u);
    const auto* smoke = plumes.front()->getComponent<gb::game::WreckSmoke>();
    EXPECT_EQ(smoke->source.get(), f.boss->wreckCentre.get());
    float shown = 0;
    float highest = 0;
    // The two maxima may come from different puffs: one must be visible enough and one must have
    // climbed.
    for (const ShapeRenderer* puff : plumes.front()->getComponents<ShapeRenderer>()) {
        shown = std::max(shown, puff->material.baseColour.a);
        highest = std::max(highest, puff->offset.y);
    }
    EXPECT_GT(shown, 0.2f);
    EXPECT_GT(highest, 1.0f);
    // This check falls about 7 seconds after the kill.
    f.h.seconds(6.0);
    EXPECT_TRUE(smokes(*f.scene).empty());
}

}  // namespace
