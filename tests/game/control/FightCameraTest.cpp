// The fight camera's orbit, zoom, follow and offsets.

#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "game/control/FightCamera.h"
#include "game/control/HeavyPunchFlash.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using gb::game::FightCamera;

// A camera with the component's defaults orbiting a fixed point.
struct CameraRig {
    // The harness owns the engine and, through it, the scene. The pointers below stay null until
    // build() and are borrowed from that scene.
    gb::test::GameHarness h;
    FightCamera* cam = nullptr;
    gb::GameObject* camera = nullptr;
    gb::GameObject* target = nullptr;
    gb::GameObject* aim = nullptr;

    // Anything the camera reads as it starts, such as the stored weapon or a carried orbit, must
    // be set before this call. The registered function keeps `this`, so the rig must not be moved
    // afterwards.
    void build(bool withObjects = true) {
        h.engine.registerScene(0, "camera", [this, withObjects](gb::Scene& s) {
            target = &s.createObject("Target");
            target->transform().setPosition({1, 1, 2});
            camera = &s.createObject("Camera");
            aim = &s.createObject("Aim");
            cam = &s.createObject("Drag").addComponent<FightCamera>();
            cam->aimImage = aim;
            // Both objects exist either way; without this wiring the component does not know them,
            // and a test can still look at the camera to see that it stayed put.
            if (withObjects) {
                cam->cameraObject = camera;
                cam->target = target;
            }
        });
        h.engine.loadScene(0);
    }
    // The orbit lives in the engine's program-wide values, not in the component, so it can be read
    // or set even before a scene is built.
    gb::game::CameraOrbit& orbit() { return h.engine.values().get<gb::game::CameraOrbit>(); }
};

TEST(FightCameraTest, ANewFightStartsLevelAtTwentyEasingToTheHandsDistance) {
    CameraRig r;
    r.build();
    EXPECT_FLOAT_EQ(r.orbit().tiltAngle, 0);
    EXPECT_FLOAT_EQ(r.cam->distance, 20);
    EXPECT_FLOAT_EQ(r.cam->scrollDistance, 10.5f);
    EXPECT_FALSE(r.aim->activeSelf());
    // The target stands at z 2, and 2 - 20 = -18. The height is still the target's own 1, as no
    // frame has run.
    EXPECT_NEAR(glm::distance(r.camera->transform().position(), glm::vec3(1, 1, -18)), 0, 1e-4f)
        << "20 behind the target along the orbit, no offsets yet";
    r.h.seconds(3);
    EXPECT_NEAR(r.cam->distance, 10.5f, 0.01f);
    EXPECT_NEAR(glm::distance(r.camera->transform().position(), glm::vec3(1, 3, 2 - 10.5f)), 0, 0.02f)
        << "and 2 above it from the first frame on";
}

TEST(FightCameraTest, AGunComesCloserAndHigherAndShowsTheAim) {
    CameraRig r;
    // Stored before build(), since the zoom goal is checked right after loading, before any frame.
    r.h.store->setInt(gb::keys::kActiveWeapon, 7);
    r.build();
    const gb::game::WeaponView& view = gb::game::WeaponView::shared(r.h.engine);
    EXPECT_FLOAT_EQ(r.cam->scrollDistance, view.distance);
    EXPECT_LT(r.cam->scrollDistance, 10.5f) << "nearer than the fists' view";
    EXPECT_TRUE(r.aim->activeSelf());
    // The distance goal is there on loading, but the height offset is worked out in a frame.
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam->yOffset, view.height);
    EXPECT_GT(r.cam->yOffset, 2.0f) << "higher than the fists' view";
}

TEST(FightCameraTest, TheHeightOffsetSwitchesOneFrameAfterTheGun) {
    CameraRig r;
    r.build();
    // Distance 4 and height 3, chosen apart from the fists' 10.5 and 2 so that each switch shows.
    r.cam->weaponView = {4.0f, 3.0f};
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam->yOffset, 2.0f);
    ASSERT_TRUE(r.cam->callOperation("SetWeaponUsing"));
    EXPECT_FLOAT_EQ(r.cam->yOffset, 2.0f);
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam->yOffset, 3.0f);
    // The wheel's range is 10 to 30, so a limited goal would read 10 here.
    EXPECT_FLOAT_EQ(r.cam->scrollDistance, 4.0f) << "not limited by the zoom range";
    ASSERT_TRUE(r.cam->callOperation("SetHandUsing"));
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam->yOffset, 2.0f);
}

TEST(FightCameraTest, TiltStopsAtTheRangeAndHeadingAccumulates) {
    CameraRig r;
    r.build();
    // Half a degree per unit: -400 would tilt by 200 and is cut to 85. The next drag asks for 85 -
    // 500 = -415 and is cut to -85.
    r.cam->orbitBy({0, -400});
    EXPECT_FLOAT_EQ(r.orbit().tiltAngle, 85) << "dragging down tilts the view down, up to 85";
    r.cam->orbitBy({0, 1000});
    EXPECT_FLOAT_EQ(r.orbit().tiltAngle, -85);
    // Ten drags of 200 units at half a degree each make 1000, nearly three turns.
    for (int i = 0; i < 10; ++i) r.cam->orbitBy({200, 0});
    EXPECT_FLOAT_EQ(r.orbit().lookAngle, 1000) << "the heading is never wrapped";
    // Compares the stored rotation with one built from the two angles, so that the angles and the
    // rotation cannot drift apart.
    EXPECT_NEAR(gb::math::angleBetween(r.orbit().rotation, FightCamera::orbit(-85, 1000)), 0, 1e-3f);
}

TEST(FightCameraTest, TheHeadingIsKeptForTheNextFightAndTheTiltStartsAfresh) {
    CameraRig first;
    first.build();
    // Turns the heading by 30 degrees and the tilt by 20; the tilt is moved so that one wrongly
    // kept would show.
    first.cam->orbitBy({60, -40});
    const float heading = first.orbit().lookAngle;
    CameraRig second;
    // Must come before build(), because starting the camera is what resets the tilt and keeps the
    // heading.
    second.orbit() = first.orbit();  // what the program carries from one arena to the next
    second.build();
    EXPECT_FLOAT_EQ(second.orbit().lookAngle, heading);
    EXPECT_FLOAT_EQ(second.orbit().tiltAngle, 0);
}

TEST(FightCameraTest, TheRotationEasesAndStopsOnceWithinTheGoal) {
    CameraRig r;
    r.build();
    r.cam->orbitBy({180, 0});  // 90 degrees
    r.h.frame();
    // The angle still to go: a third of 90 gone leaves about 60, well inside the bounds of 40 and
    // 80.
    const float afterOne = gb::math::angleBetween(r.camera->transform().rotation(), r.orbit().rotation);
    EXPECT_GT(afterOne, 40) << "a third of the way per frame at 60 frames and speed 20";
    EXPECT_LT(afterOne, 80);
    r.h.seconds(2);
    const glm::quat settled = r.camera->transform().rotation();
    // The absolute value is needed because q and -q are the same rotation. The bound allows about
    // 0.16 degrees.
    EXPECT_GT(std::fabs(glm::dot(settled, r.orbit().rotation)), 0.999999f);
    r.h.frame();
    // Compared exactly, without a tolerance, so that a blend still creeping towards the goal would
    // be caught.
    EXPECT_EQ(r.camera->transform().rotation(), settled) << "no more blending once within the goal";
}

TEST(FightCameraTest, TheWheelZoomsWithinTheRange) {
    CameraRig r;
    r.build();
    // At 60 frames per second one unit is about 16.7, and 10.5 - 16.7 falls below 10. The later -3
    // adds 50 to that 10 and is cut to 30.
    r.h.input.mouseWheel(1);
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam->scrollDistance, 10) << "10.5 less 1000 per unit per second clamps to the minimum";
    r.h.input.mouseWheel(-3);
    r.h.frame();
    EXPECT_FLOAT_EQ(r.cam->scrollDistance, 30);
}

TEST(FightCameraTest, WithoutCameraOrTargetNothingMoves) {
    CameraRig r;
    r.build(false);
    EXPECT_FLOAT_EQ(r.cam->distance, 20) << "the means are still taken";
    // With both objects wired this drag would turn the heading by 50; the orbit has to stay
    // untouched without them.
    r.cam->orbitBy({100, 100});
    EXPECT_FLOAT_EQ(r.orbit().lookAngle, 0);
    r.h.frame();
    EXPECT_EQ(r.camera->transform().position(), glm::vec3(0));
}

TEST(FightCameraTest, FollowPositionAddsWorldOffsets) {
    // Needs no engine or scene: the position follows from the arguments and the three fields set
    // here.
    FightCamera c;
    c.distance = 4;
    c.yOffset = 2;
    c.xOffset = 1;
    // Turned by 90 degrees, forward is +x, so 4 behind takes x from 1 to -3. The side offset is
    // along the world's axis and makes it -4.
    const glm::vec3 p = c.followPosition({1, 1, 1}, gb::math::euler(0, 90, 0));
    EXPECT_NEAR(glm::distance(p, glm::vec3(1 - 4 - 1, 3, 1)), 0, 1e-5f)
        << "behind along the turned view, then 2 up and 1 to the world's left";
}

TEST(FightCameraTest, AFaultyWeaponViewFileKeepsTheBuiltInValuesAndNamesTheField) {
    gb::test::TempDir dir;
    const auto file = dir.path() / "camera.json";
    // One field of the wrong type, one good and one unknown. The temporary stream closes at the
    // end of the statement, so the text is on disk before it is loaded.
    std::ofstream(file) << R"({"weaponView": {"distance": "near", "height": 3.5, "tilt": 4}})";
    gb::Log log(gb::LogLevel::Off);
    // Capturing works although the level is Off, which keeps the expected warnings out of the
    // test's output.
    log.startCapture();
    const gb::game::WeaponView view = gb::game::WeaponView::load(file, log);
    EXPECT_FLOAT_EQ(view.distance, gb::game::WeaponView{}.distance);
    EXPECT_FLOAT_EQ(view.height, 3.5f) << "the good field is still read";
    EXPECT_TRUE(
        log.contains("camera.json: field 'weaponView.distance': must be a number, not \"near\"; the built-in "
                     "value is kept"));
    EXPECT_TRUE(
        log.contains("camera.json: field 'weaponView.tilt': unknown field (known: distance, height); "
                     "the built-in value is kept"));
    // A file that is not there gives the built-in values too.
    EXPECT_FLOAT_EQ(gb::game::WeaponView::load(dir.path() / "absent.json", log).height,
                    gb::game::WeaponView{}.height);
}

TEST(HeavyPunchFlashTest, RestartsTheRegisteredFlash) {
    gb::test::GameHarness h;
    gb::GameObject* flash = nullptr;
    h.engine.registerScene(0, "hud", [&](gb::Scene& s) {
        flash = &s.createObject("Flash");
        s.createObject("Hud").addComponent<gb::game::HeavyPunchFlash>().flash = flash;
    });
    h.engine.loadScene(0);
    // Called with the engine alone; the component made in the scene is found through it.
    gb::game::HeavyPunchFlash::play(h.engine);
    EXPECT_TRUE(flash->activeSelf());
    // Put out by hand, so the last check cannot pass on what the first play left behind.
    flash->setActive(false);
    gb::game::HeavyPunchFlash::play(h.engine);
    EXPECT_TRUE(flash->activeSelf()) << "hidden and shown again, which replays its animation";
}

}  // namespace
