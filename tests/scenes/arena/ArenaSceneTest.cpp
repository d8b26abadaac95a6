#include "engine/core/Scene.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/Body.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "scenes/arena/ArenaSet.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

using gb::GameObject;
using gb::scenes::ArenaSet;

struct ArenaScene {
    gb::test::GameHarness h;
    gb::Scene* scene = nullptr;

    explicit ArenaScene(int arena) {
        h.registerScenes(gb::test::testContent());
        h.engine.loadScene(gb::game::scene::arena(arena));
        h.frame();
        scene = h.engine.currentScene();
    }
    const gb::Lighting& lighting() const {
        return scene->find("Lighting")->getComponent<gb::SceneLighting>()->lighting;
    }
};

class ArenaSceneSet : public ::testing::TestWithParam<int> {};

// The arena the game builds wears its own set: the light, sky and fog of its file, every prop of it, and
// the player's robot standing on its floor inside its walls.
TEST_P(ArenaSceneSet, BuildsItsOwnLightAndDecorAndPutsThePlayerOnItsFloor) {
    const int arena = GetParam();
    ArenaScene a(arena);
    ASSERT_NE(a.scene, nullptr);
    const ArenaSet& set = ArenaSet::shared(a.h.engine, arena);
    EXPECT_EQ(set.name.empty(), false);
    const gb::Lighting& light = a.lighting();
    EXPECT_EQ(light.skyColour, set.lighting.skyColour);
    EXPECT_EQ(light.horizonColour, set.lighting.horizonColour);
    EXPECT_EQ(light.sunDirection, set.lighting.sunDirection);
    EXPECT_FLOAT_EQ(light.fogEnd, set.lighting.fogEnd);
    GameObject* decor = a.scene->find("ArenaDecor");
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->getComponents<gb::ShapeRenderer>().size(), set.props.size());
    EXPECT_GT(set.props.size(), 20u);
    a.h.seconds(1.0);
    const GameObject* player = a.scene->find("PlayerRobot");
    ASSERT_NE(player, nullptr);
    const auto* body = player->getComponent<gb::game::RobotBody>();
    ASSERT_NE(body, nullptr);
    const glm::vec3 pelvis = body->pelvis()->gameObject().transform().position();
    EXPECT_GT(set.playArea.insideDistance({pelvis.x, pelvis.z}), 2.0f);
    EXPECT_GT(pelvis.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaSceneSet, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Arena" + std::to_string(info.param);
                         });

// No two arenas share a sky and a sun: each is told apart by its light, not only its paint.
TEST(ArenaScenes, EachArenaHasALightOfItsOwn) {
    std::set<std::tuple<float, float, float, float, float>> seen;
    for (int arena = 1; arena <= 5; ++arena) {
        ArenaScene a(arena);
        const gb::Lighting& l = a.lighting();
        seen.insert({l.skyColour.r, l.skyColour.g, l.sunDirection.x, l.sunColour.g, l.fogStart});
    }
    EXPECT_EQ(seen.size(), 5u);
}

// A smaller play area walls itself in: a heavy ball thrown hard at each wall of every arena stays inside.
TEST_P(ArenaSceneSet, ItsWallsKeepAThrownBodyIn) {
    const int arena = GetParam();
    ArenaScene a(arena);
    const ArenaSet& set = ArenaSet::shared(a.h.engine, arena);
    std::vector<gb::Body*> balls;
    for (int k = 0; k < 8; ++k) {
        const float heading = 6.2831853f * static_cast<float>(k) / 8.0f;
        // Built hidden, so its body takes its collider when it is shown.
        GameObject& ball = a.scene->createObject("Ball");
        ball.setActive(false);
        ball.transform().setPosition({std::sin(heading) * 2.0f, 0.6f, std::cos(heading) * 2.0f});
        auto& body = ball.addComponent<gb::Body>();
        body.mass = 30;
        body.colliders.push_back(gb::ColliderSettings::sphere(0.5f));
        balls.push_back(&body);
        ball.setActive(true);
        a.h.frame();
        body.setVelocity({std::sin(heading) * 20.0f, 0, std::cos(heading) * 20.0f});
    }
    a.h.seconds(2.0);
    for (gb::Body* ball : balls) {
        const glm::vec3 p = ball->gameObject().transform().position();
        EXPECT_GT(set.playArea.insideDistance({p.x, p.z}), 0.0f)
            << "arena " << arena << " at " << p.x << ", " << p.z;
    }
}

}  // namespace
