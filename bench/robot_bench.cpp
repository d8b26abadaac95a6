// One physics step of the fight's robots with every game component attached: the player's robot (models,
// assembly, drive, steering, camera) and 30 robots of the same build with the same drive, all punching in
// a walled arena. The same robots stand in BM_PhysicsStep_Layer and BM_PhysicsStep_RawBullet
// (physics_bench.cpp), so the three compare like for like.

#include <btBulletDynamicsCommon.h>
#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ScenePhysics.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotFactory.h"
#include "scenes/Decor.h"
#include "scenes/PlayerRobot.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRobots = 31;
constexpr float kStep = 0.01f;
constexpr int kWarmUpSteps = 100;

glm::vec3 robotPosition(int i) {
    return {float(i % 6) * 3.0f - 7.5f, 0, float(i / 6) * 3.0f - 7.5f};
}

// What an enemy's behaviour does to its robot every physics step while it stands in reach and attacks: the
// legs stand, the upper body punches at the attack tempo, and the pelvis drive faces the target.
class Brawler : public gb::ComponentOf<Brawler> {
public:
    gb::game::RobotBody* body = nullptr;
    void onPhysicsStep() override {
        if (!body) return;
        body->legsAnimator->setBool(kRun, false);
        body->legsAnimator->setSpeed(1.5f);
        body->bodyAnimator->setBool(kPunch, true);
        body->bodyAnimator->setSpeed(1.5f);
        const glm::vec3 to = glm::vec3(0, 0, 20) - body->pelvis()->position();
        body->pelvisJoint()->setTargetRotation(glm::inverse(gb::math::lookRotation({to.x, 0, to.z})));
    }

private:
    static constexpr std::uint32_t kRun = gb::Animator::stringToHash("Run");
    static constexpr std::uint32_t kPunch = gb::Animator::stringToHash("Punch");
};

struct GameFight {
    gb::test::TempDir dir;
    gb::Engine engine{1, gb::LogLevel::Off};
    std::unique_ptr<gb::ProgressStore> store;
    std::vector<gb::game::RobotBody*> robots;

    GameFight() {
        store =
            gb::ProgressStore::open(dir.path(), engine.log(), [] { return std::string("20260101-120000"); });
        engine.setStore(store.get());
        engine.registerScene(0, "fight", [this](gb::Scene& scene) {
            gb::GameObject& root = scene.createObject("Arena");
            gb::scenes::addCamera(scene, {0, 9, -17}, {0, 1, 0});
            const gb::scenes::PlayerRobotParts player =
                gb::scenes::buildPlayerRobot(scene, root, 16.0f, robotPosition(0));
            robots.push_back(player.body);
            const gb::game::RobotBuild& build = gb::game::RobotBuild::shared(scene.engine());
            for (int i = 1; i < kRobots; ++i) {
                gb::game::RobotSpawn spawn;
                spawn.name = "Robot" + std::to_string(i);
                spawn.position = robotPosition(i);
                gb::game::RobotBody* body = gb::game::RobotFactory::build(scene, nullptr, build, spawn);
                body->gameObject().addComponent<Brawler>().body = body;
                robots.push_back(body);
            }
        });
        engine.loadScene(0);
        engine.values().get<gb::game::DriveFlags>().punch = true;
    }

    // One frame of exactly one physics step: components, the step, contacts, then the frame's updates.
    void advance() { engine.frame(kStep); }
};

void BM_PhysicsStep_Game(benchmark::State& state) {
    GameFight fight;
    for (int i = 0; i < kWarmUpSteps; ++i) fight.advance();
    for (auto _ : state) {
        fight.advance();
        benchmark::ClobberMemory();
    }
    state.counters["bodies"] = double(fight.robots.size() * fight.robots.front()->pieces.size());
    double height = 0;
    for (const gb::game::RobotBody* r : fight.robots) height += r->pelvis()->position().y;
    state.counters["pelvis_y"] = height / double(fight.robots.size());
    auto& bw = gb::ScenePhysics::of(*fight.engine.currentScene())->world().bulletWorld();
    state.counters["constraints"] = bw.getNumConstraints();
    state.counters["manifolds"] = bw.getDispatcher()->getNumManifolds();
    state.counters["objects"] = bw.getNumCollisionObjects();
}
BENCHMARK(BM_PhysicsStep_Game)->Unit(benchmark::kMicrosecond)->MinTime(1.5);

}  // namespace
