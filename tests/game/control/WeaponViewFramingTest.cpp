// The fight camera with a gun in the real arena: the player's robot as the game builds it stays whole in the
// picture, head to feet, with the ground it aims at above its head, from a level look to the steepest one
// down; looking up as far as the orbit goes, its head and the aim stay in the picture.

#include "app/Loadout.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/physics/Body.h"
#include "game/control/FightCamera.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "game/weapons/PlayerGun.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace gb::test {
namespace {

struct View {
    const char* what;
    float tilt;
    glm::vec2 size;
    /// Feet and all: looking up from below the robot's shoulders, the soles leave the picture first and the
    /// ground ahead sinks behind the robot, while its head and the aim stay in sight.
    bool whole = true;
};
void PrintTo(const View& v, std::ostream* os) {
    *os << v.what;
}

class WeaponViewFraming : public ::testing::TestWithParam<View> {};

TEST_P(WeaponViewFraming, TheRobotStaysWholeInThePictureWithItsAimAboveIt) {
    const View& v = GetParam();
    GameHarness h;
    app::Loadout loadout;
    loadout.models = {0, 0, 0, 0, 7, -1, 0, -1};
    app::applyLoadout(*h.store, loadout);
    h.store->setInt(keys::kArenaLevelNumber, 1);
    h.registerScenes(testContent());
    h.engine.loadScene(game::scene::arena(1));
    h.frame();
    h.seconds(3.5);  // past the arena's entry
    Scene& scene = *h.engine.currentScene();
    auto* cam = findInScene<game::FightCamera>(scene);
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->aimingWeapon) << "a fitted gun starts in hand";
    const float tilt = h.engine.values().get<game::CameraOrbit>().tiltAngle;
    cam->orbitBy({0, (tilt - v.tilt) / cam->rotationSensitivity});
    h.seconds(2.0);  // the rotation eased and the distance settled

    auto* lens = cam->cameraObject->getComponent<CameraComponent>();
    ASSERT_NE(lens, nullptr);
    const Camera camera = lens->camera();
    const auto& robot = *scene.find("PlayerRobot")->getComponent<game::RobotBody>();
    const Transform& head = robot.piece("head")->gameObject().transform();
    const Transform& pelvis = robot.pelvis()->gameObject().transform();
    // The top of the head's dome, and the soles.
    const glm::vec3 top = head.position() + head.rotation() * glm::vec3(0, 0.48f, 0);
    const glm::vec3 leftSole =
        robot.piece("footL")->gameObject().transform().position() - glm::vec3(0, 0.12f, 0);
    const glm::vec3 rightSole =
        robot.piece("footR")->gameObject().transform().position() - glm::vec3(0, 0.12f, 0);
    // Where the gun points: 8 m out along its barrel (a gun fight's distance), level with the muzzle.
    auto* gun = findInScene<game::PlayerGun>(scene);
    ASSERT_TRUE(gun && gun->muzzle);
    const Transform& muzzle = gun->muzzle->transform();
    glm::vec3 barrel = muzzle.forward();
    barrel.y = 0;
    const glm::vec3 aim = muzzle.position() + glm::normalize(barrel) * 8.0f;

    const float margin = v.size.y * 0.03f;
    const auto inside = [&](const char* name, glm::vec3 world) -> std::optional<glm::vec3> {
        const auto at = camera.worldToScreen(world, v.size);
        EXPECT_TRUE(at.has_value()) << name << " is behind the camera";
        if (!at) return std::nullopt;
        EXPECT_GE(at->x, margin) << name;
        EXPECT_LE(at->x, v.size.x - margin) << name;
        EXPECT_GE(at->y, margin) << name << " is cut by the top edge";
        EXPECT_LE(at->y, v.size.y - margin) << name << " is cut by the bottom edge";
        return at;
    };
    const auto headAt = inside("the head", top);
    inside("the pelvis", pelvis.position());
    const auto aimAt = inside("the aim 8 m ahead", aim);
    if (!v.whole) return;
    inside("the left foot", leftSole);
    inside("the right foot", rightSole);
    if (headAt && aimAt) {
        EXPECT_LT(aimAt->y, headAt->y) << "the aim shows above the head, not behind the robot";
    }
}

INSTANTIATE_TEST_SUITE_P(Tilts, WeaponViewFraming,
                         ::testing::Values(View{"the start tilt at 1280x720", 20, {1280, 720}},
                                           View{"looking up as far as it goes", -10, {1280, 720}, false},
                                           View{"looking level", 0, {1280, 720}},
                                           View{"looking down as far as it goes", 50, {1280, 720}},
                                           View{"the start tilt on a tall phone", 20, {1080, 1920}},
                                           View{"the start tilt at 1920x1080", 20, {1920, 1080}}),
                         PrintedName());

}  // namespace
}  // namespace gb::test
