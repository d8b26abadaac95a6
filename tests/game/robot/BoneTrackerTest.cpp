// The pieces of every robot in a real fight copy their animated bones: after each frame, each tracked
// joint's drive aims at the bone's rotation of the last physics step and spins at the bone's played rate,
// whether the bone moved this step or was held (a single-key bone, a clip switched under it).

#include "engine/animation/PoseDriver.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ScenePhysics.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/BoneTracker.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gb::game::BoneTracker;

float turnBetween(glm::quat a, glm::quat b) {
    return 1.0f - std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
}

TEST(BoneTrackerTest, EveryTrackedJointAimsAtItsBoneInARealFight) {
    gb::test::GameHarness h;
    h.registerScenes(gb::test::testContent());
    h.store->setInt(gb::keys::kArenaLevelNumber, 9);
    h.engine.loadScene(gb::game::scene::arena(1));
    h.frame();
    gb::Scene& scene = *h.engine.currentScene();
    const gb::PhysicsWorld& world = gb::ScenePhysics::of(scene)->world();

    int checked = 0, held = 0, moved = 0;
    std::vector<glm::quat> last;
    for (int frame = 0; frame < 360; ++frame) {
        h.frame();
        std::vector<glm::quat> now;
        for (gb::GameObject* object : scene.objects()) {
            const BoneTracker* tracker = object->getComponent<BoneTracker>();
            if (!tracker || !tracker->joint || !tracker->target || !object->activeInHierarchy()) continue;
            const gb::ConfigurableJoint& joint = *tracker->joint;
            const glm::quat goal =
                BoneTracker::targetFor(tracker->target->transform().localRotation(), tracker->startRotation);
            ASSERT_EQ(joint.targetRotation(), goal) << object->name() << " at frame " << frame;
            EXPECT_LT(turnBetween(world.targetRotation(joint.joint()), goal), 1e-6f)
                << "the drive itself, " << object->name() << " at frame " << frame;
            const gb::BonePose* pose = gb::PoseDriver::drivenPose(*tracker->target);
            const glm::vec3 spin = pose && pose->animated ? pose->angularVelocity : glm::vec3(0);
            EXPECT_EQ(joint.targetAngularVelocity(), spin) << object->name() << " at frame " << frame;
            EXPECT_LT(glm::length(world.targetAngularVelocity(joint.joint()) - spin), 1e-6f)
                << object->name();
            const std::size_t i = now.size();
            now.push_back(goal);
            if (i < last.size()) ++(last[i] == goal ? held : moved);
            ++checked;
        }
        last = now;
    }
    EXPECT_GT(checked, 360 * 14) << "the player's robot and the enemies' were checked";
    EXPECT_GT(held, 0) << "some bones were held between frames";
    EXPECT_GT(moved, held) << "most bones moved";
}

}  // namespace
