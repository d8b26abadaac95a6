#include "app/RobotDemo.h"

#include "app/Demos.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "game/combat/PlayerHealth.h"
#include "game/control/AttackInput.h"
#include "game/control/FightCamera.h"
#include "game/control/PelvisSteering.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/RobotBody.h"
#include "scenes/GameScenes.h"

#include <algorithm>

namespace gb::app {
namespace {

constexpr double kSettleSeconds = 0.5;
// The running robot is watched from behind, as the fight's chase view does (front is away from the camera);
// the others from in front and to their left, while they keep facing the arena's far end.
constexpr float kChaseHeading = -35.0f, kFrontHeading = 145.0f, kViewTilt = 12.0f, kViewDistance = 6.5f;

game::RobotBody* bodyOf(GameObject* robot) {
    return robot ? robot->getComponent<game::RobotBody>() : nullptr;
}

}  // namespace

bool robotDemoMode(const std::string& name, RobotDemoMode& mode) {
    if (name == "stand")
        mode = RobotDemoMode::Stand;
    else if (name == "run")
        mode = RobotDemoMode::Run;
    else if (name == "punch")
        mode = RobotDemoMode::Punch;
    else if (name == "limp")
        mode = RobotDemoMode::Limp;
    else
        return false;
    return true;
}

void buildRobotDemo(Scene& scene, RobotDemoMode mode) {
    const scenes::SceneContent content =
        scenes::loadSceneContent(contentDir() / "scenes.json", scene.engine().log());
    scenes::buildArena(scene, content.arenas[0]);
    auto& demo = scene.createObject("RobotDemo");
    demo.addComponent<DemoReport>();
    demo.addComponent<RobotDemo>().mode = mode;
}

void RobotDemo::onFirstUpdate() {
    robot_ = scene().find("PlayerRobot");
    game::RobotBody* body = bodyOf(robot_.get());
    if (!body || !body->pelvis()) {
        log().error("Robot demo: the arena has no player robot");
        return;
    }
    start_ = body->pelvis()->position();
    // Demos look at the robot's body on a full battery: the starting battery would empty in a few seconds.
    for (GameObject* object : scene().objects())
        if (auto* hp = object->getComponent<game::PlayerHealth>()) hp->energyDrainRate = 0;
    // A closer three-quarter view than the fight's, so the robot's motion reads in a window or a screenshot.
    if (GameObject* drag = scene().find("CameraDrag"))
        if (auto* camera = drag->getComponent<game::FightCamera>()) {
            auto& orbit = engine().values().get<game::CameraOrbit>();
            orbit.lookAngle = mode == RobotDemoMode::Run ? kChaseHeading : kFrontHeading;
            orbit.tiltAngle = kViewTilt;
            orbit.rotation = game::FightCamera::orbit(orbit.tiltAngle, orbit.lookAngle);
            camera->scrollDistance = kViewDistance;
        }
    if (mode != RobotDemoMode::Run)
        if (auto* steering = body->pelvis()->gameObject().getComponent<game::PelvisSteering>()) {
            GameObject& facing = scene().createObject("DemoFacing");
            facing.transform().setPosition(start_ + glm::vec3(0, 0, 6));
            steering->target = &facing;
        }
    if (mode == RobotDemoMode::Run && engine().hasInput()) engine().input().keyEvent(Key::W, true);
    if (mode == RobotDemoMode::Punch)
        if (auto* punch = body->gameObject().getComponent<game::AttackInput>()) punch->setPunchHeld(true);
}

void RobotDemo::onPhysicsStep() {
    game::RobotBody* body = bodyOf(robot_.get());
    if (!body || !body->pelvis()) return;
    // The robot first settles into its stance from the rest pose it is built in; then the hands are timed,
    // and a limp robot loses its springs as a broken one does in a fight.
    if (time().time() < kSettleSeconds) return;
    if (mode == RobotDemoMode::Limp) body->setAllSprings(0);
    const glm::vec3 pelvisVelocity = body->pelvis()->velocity();
    for (const char* hand : {"handL", "handR"})
        if (Body* h = body->piece(hand))
            maxHandSpeed_ = std::max(maxHandSpeed_, glm::length(h->velocity() - pelvisVelocity));
}

float RobotDemo::pelvisHeight() const {
    game::RobotBody* body = bodyOf(robot_.get());
    return body && body->pelvis() ? body->pelvis()->position().y : 0.0f;
}

float RobotDemo::tiltDegrees() const {
    game::RobotBody* body = bodyOf(robot_.get());
    if (!body || !body->pelvis()) return 0;
    return math::angleBetween(body->pelvis()->rotation() * math::kUp, math::kUp);
}

float RobotDemo::distance() const {
    game::RobotBody* body = bodyOf(robot_.get());
    if (!body || !body->pelvis()) return 0;
    const glm::vec3 p = body->pelvis()->position();
    return glm::length(glm::vec2(p.x - start_.x, p.z - start_.z));
}

void RobotDemo::onAfterFrame() {
    if (auto* report = gameObject().getComponent<DemoReport>()) {
        report->values["pelvis_height"] = pelvisHeight();
        report->values["tilt_deg"] = tiltDegrees();
        report->values["distance"] = distance();
        report->values["max_hand_speed"] = maxHandSpeed_;
    }
}

}  // namespace gb::app
