/*
 * Runs the two animation components inside real engine scenes and checks what they do to the
 * objects they drive. The fixture puts two clips and a controller into the engine's shared
 * library; a test then loads a scene whose components refer to them by name, sets parameters and
 * runs frames of a fixed length. Results are read from the bones' local rotations, from the rates
 * PoseDriver reports, from the operations EventLog recorded and from the captured log. Because the
 * swing turns at a constant rate, each expected angle follows from the elapsed clip time.
 */
#include "engine/animation/AnimationComponent.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "tests/engine/animation/AnimationTestUtil.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gb {
namespace {

using test::degreesApart;
using test::makeClip;

/// Records the operations animation events call on it.
class EventLog : public ComponentOf<EventLog> {
public:
    // In the order the events fired, each with its argument as text. std::to_string prints a float
    // with six decimals, so 0.25 is recorded as "0.250000".
    std::vector<std::string> calls;
    void step() { calls.push_back("Step"); }
    void setStepSound(int n) { calls.push_back("SetStepSound " + std::to_string(n)); }
    void playSound(float t) { calls.push_back("PlaySound " + std::to_string(t)); }
    // Maps the names used in clip events to methods. The table is static, so it is built once,
    // shared by all instances, and the returned pointer stays valid.
    const OperationTable* operations() const override {
        static const OperationTable table = OperationTable()
                                                .add("Step", &EventLog::step)
                                                .add("SetStepSound", &EventLog::setStepSound)
                                                .add("PlaySound", &EventLog::playSound);
        return &table;
    }
};

/// A rotation about X of 90° per second, on `bone`.
BoneTrack swing(std::string bone) {
    // Two linear keys one second apart: at 0.25 s the bone stands at 22.5 degrees, at 0.6 s at 54.
    return BoneTrack{std::move(bone),
                     {{0, math::euler(0, 0, 0), KeyInterpolation::Linear},
                      {1, math::euler(90, 0, 0), KeyInterpolation::Linear}},
                     {}};
}

class AnimationScene : public ::testing::Test {
protected:
    Engine engine{1, LogLevel::Off};

    void SetUp() override {
        // The engine's log level is Off, yet tests count messages, so capture starts before a
        // scene can log anything.
        engine.log().startCapture();
        AnimationLibrary& lib = AnimationLibrary::shared(engine);
        lib.addClip(makeClip("test/idle", 4, true, {test::still("arm", {0, 0, 0})}));
        // The clip is 4 s long and loops. The track "." turns the object that carries the
        // animator, "arm" a descendant. "Unheard" has no entry in EventLog's table, on purpose, to
        // exercise the message for an event without a receiver.
        lib.addClip(makeClip("test/swing", 4, true, {swing("arm"), swing(".")},
                             {{0.5f, "Step", {}},
                              {1.5f, "SetStepSound", EventArg::ofInt(2)},
                              {2.5f, "Unheard", {}},
                              {3.5f, "PlaySound", EventArg::ofFloat(0.25f)}}));
        auto c = std::make_shared<AnimatorController>();
        c->name = "test/rig";
        c->parameters = {{"Swing", ParameterType::Bool, 0}};
        // One transition, from Idle to Swing, taken while the Bool is true. Nothing leads back, so
        // a rig that has entered Swing stays there, and one whose Bool is never set stays in Idle.
        c->layers = {LayerDef{"base",
                              "",
                              1,
                              {},
                              {{"Idle", "test/idle", 1}, {"Swing", "test/swing", 1}},
                              {{"Idle", "Swing", {{"Swing", ConditionOp::IsTrue, 0}}, {}, 0}}}};
        lib.addController(c);
    }

    /// Builds a scene with `build` and loads it.
    void load(std::function<void(Scene&)> build) {
        // The build function runs within loadScene, so pointers it sets through captured
        // references can be used as soon as load returns.
        engine.registerScene(0, "test", std::move(build));
        engine.loadScene(0);
    }

    /// robot → torso → arm, with an animator on the robot.
    static AnimatorComponent& addRig(Scene& s, GameObject*& robot) {
        // Hands the root back through the reference parameter and the animator as the result. The
        // controller is looked up by name later, so a build function may still replace
        // controllerName after this call.
        robot = &s.createObject("robot");
        GameObject& torso = s.createObject("torso", robot);
        s.createObject("arm", &torso);
        auto& a = robot->addComponent<AnimatorComponent>();
        a.controllerName = "test/rig";
        robot->addComponent<EventLog>();
        return a;
    }
};

TEST_F(AnimationScene, AnimatorMovesBoneObjectsInScaledTime) {
    GameObject* robot = nullptr;
    AnimatorComponent* anim = nullptr;
    load([&](Scene& s) { anim = &addRig(s, robot); });
    GameObject* arm = robot->findDescendant("arm");
    // Parameters can be set by hash, as here, or by name, as in the tests below.
    anim->setBool(Animator::stringToHash("Swing"), true);
    engine.time().setTimeScale(0.5f);
    // 5 frames * 0.1 s * time scale 0.5 = 0.25 s, and 0.25 * 90 = 22.5 degrees.
    test::runFrames(engine, 5, 0.1f);  // 0.25 s of game time
    EXPECT_EQ(anim->animator().currentState(), "Swing");
    EXPECT_NEAR(anim->animator().stateTime(), 0.25, 1e-5);
    EXPECT_LT(degreesApart(arm->transform().localRotation(), math::euler(22.5f, 0, 0)), 0.01f);
    EXPECT_LT(degreesApart(robot->transform().localRotation(), math::euler(22.5f, 0, 0)), 0.01f);  // bone "."
    EXPECT_EQ(anim->boneObject("arm"), arm);

    // A physics piece that copies the arm finds its rate through the arm object.
    const BonePose* p = PoseDriver::drivenPose(*arm);
    ASSERT_NE(p, nullptr);
    // The rate is per second of game time, so the time scale of 0.5 leaves it at 90 degrees.
    EXPECT_NEAR(p->angularVelocity.x, glm::radians(90.0f), 1e-3f);
    EXPECT_EQ(PoseDriver::drivenPose(*robot->findDescendant("torso")), nullptr);  // no clip plays the torso

    // Unlike the time scale, the animator's own speed does change the reported rate. The next
    // frame adds 0.1 * 0.5 * 2 = 0.1 s of clip time, from 0.25 to 0.35, and the rate doubles to
    // 180 degrees.
    anim->setSpeed(2);
    test::runFrames(engine, 1, 0.1f);
    EXPECT_NEAR(anim->animator().stateTime(), 0.35, 1e-5);
    EXPECT_NEAR(PoseDriver::drivenPose(*arm)->angularVelocity.x, glm::radians(180.0f), 1e-3f);
}

TEST_F(AnimationScene, EventsCallTheReceiversOperations) {
    GameObject* robot = nullptr;
    AnimatorComponent* anim = nullptr;
    load([&](Scene& s) { anim = &addRig(s, robot); });
    anim->setBool("Swing", true);
    test::runFrames(engine, 45, 0.1f);  // 4.5 s: one pass and a bit
    // The events at 0.5, 1.5 and 3.5 s fire in the first pass. The clip wraps at 4 s, so Step
    // comes again at 4.5 s.
    EXPECT_EQ(robot->getComponent<EventLog>()->calls,
              (std::vector<std::string>{"Step", "SetStepSound 2", "PlaySound 0.250000", "Step"}));
    // The second pass ends before 2.5 s, so the unanswered event has come up only once.
    EXPECT_EQ(test::linesContaining(engine.log(), "Animation event \"Unheard\" on \"robot\""), 1u);
}

TEST_F(AnimationScene, PhysicsStepModeAdvancesWithTheSteps) {
    GameObject* robot = nullptr;
    AnimatorComponent* anim = nullptr;
    load([&](Scene& s) {
        anim = &addRig(s, robot);
        anim->updateInPhysicsStep = true;
    });
    anim->setBool("Swing", true);
    test::runFrames(engine, 3, 0.05f);
    // 3 frames of 0.05 s make 0.15 s, which is 15 physics steps of 0.01 s. The animator's clock
    // must show the same sum.
    EXPECT_EQ(engine.time().fixedStepCount(), 15u);
    EXPECT_NEAR(anim->animator().stateTime(), 15 * 0.01, 1e-4);
}

TEST_F(AnimationScene, CopiesAnimateTheirOwnBones) {
    GameObject* robot = nullptr;
    AnimatorComponent* anim = nullptr;
    load([&](Scene& s) {
        anim = &addRig(s, robot);
        // Set to an object inside the robot, to show below that a copy refers to its own torso and
        // not to the original's.
        anim->skeletonRoot = robot->findDescendant("torso");
        anim->setSpeed(0.5f);
    });
    GameObject& copy = engine.currentScene()->instantiate(*robot);
    auto* copyAnim = copy.getComponent<AnimatorComponent>();
    ASSERT_NE(copyAnim, nullptr);
    EXPECT_EQ(copyAnim->skeletonRoot, copy.findDescendant("torso"));
    EXPECT_EQ(copyAnim->speed(), 0.5f);
    // Only the copy gets the parameter. If the two shared bones or state, the original's arm would
    // leave its identity rotation.
    copyAnim->setBool("Swing", true);
    test::runFrames(engine, 10, 0.1f);  // 1 s at half speed
    EXPECT_LT(degreesApart(copy.findDescendant("arm")->transform().localRotation(), math::euler(45, 0, 0)),
              0.01f);
    EXPECT_LT(degreesApart(robot->findDescendant("arm")->transform().localRotation(), glm::quat(1, 0, 0, 0)),
              0.01f);
}

TEST_F(AnimationScene, AnimationComponentPlaysClipsByName) {
    GameObject* door = nullptr;
    AnimationComponent* anim = nullptr;
    load([&](Scene& s) {
        door = &s.createObject("door");
        s.createObject("arm", door);
        door->addComponent<EventLog>();
        anim = &door->addComponent<AnimationComponent>();
        // Clips are listed by full library name, but the part after the slash is enough to name
        // one, as defaultClip and the calls below do.
        anim->clips = {"test/idle", "test/swing"};
        anim->defaultClip = "idle";
    });
    // Nothing has called play yet: the default clip starts by itself.
    test::runFrames(engine, 1, 0.1f);
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_TRUE(anim->isPlaying("test/idle"));

    EXPECT_TRUE(anim->play("swing"));
    test::runFrames(engine, 6, 0.1f);
    EXPECT_TRUE(anim->isPlaying("swing"));
    EXPECT_LT(degreesApart(door->findDescendant("arm")->transform().localRotation(), math::euler(54, 0, 0)),
              0.01f);
    // After 0.6 s the event at 0.5 s has fired and the one at 1.5 s has not.
    EXPECT_EQ(door->getComponent<EventLog>()->calls, std::vector<std::string>{"Step"});
    EXPECT_NEAR(PoseDriver::drivenPose(*door)->angularVelocity.x, glm::radians(90.0f), 1e-4f);

    // An unknown name returns false and leaves the current clip running.
    EXPECT_FALSE(anim->play("close"));
    EXPECT_TRUE(anim->isPlaying("swing"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationScene, MissingControllerIsLoggedAndHarmless) {
    GameObject* robot = nullptr;
    AnimatorComponent* anim = nullptr;
    load([&](Scene& s) {
        anim = &addRig(s, robot);
        anim->controllerName = "test/nothing";
    });
    anim->setBool("Swing", true);
    test::runFrames(engine, 3, 0.1f);
    // Three frames give one message: the failed lookup is not reported again each frame.
    EXPECT_EQ(test::linesContaining(engine.log(), "no controller \"test/nothing\""), 1u);
    EXPECT_TRUE(anim->animator().pose().empty());
}

TEST_F(AnimationScene, HumanoidRigFollowsTheFighterController) {
    // The shipped demo: a 15-bone skeleton of plain objects under a root, driven by the fighter controller.
    const char* parents[][2] = {{"pelvis", ""},         {"torso", "pelvis"},        {"head", "torso"},
                                {"upperArmL", "torso"}, {"lowerArmL", "upperArmL"}, {"handL", "lowerArmL"},
                                {"upperArmR", "torso"}, {"lowerArmR", "upperArmR"}, {"handR", "lowerArmR"},
                                {"thighL", "pelvis"},   {"shinL", "thighL"},        {"footL", "shinL"},
                                {"thighR", "pelvis"},   {"shinR", "thighR"},        {"footR", "shinR"}};
    GameObject* root = nullptr;
    AnimatorComponent* anim = nullptr;
    load([&](Scene& s) {
        root = &s.createObject("rig");
        // The table lists every parent before its children, because findDescendant can only find
        // objects already created. An empty parent name means the root.
        for (auto& [bone, parent] : parents)
            s.createObject(bone, *parent ? root->findDescendant(parent) : root);
        anim = &root->addComponent<AnimatorComponent>();
        // This controller is not one the fixture adds.
        anim->controllerName = "humanoid/fighter";
    });
    anim->setBool("Punch", true);
    test::runFrames(engine, 12, 1.0f / 60);  // 0.2 s: the fist is out
    // No frame runs after this, so the rotations read below are still those of the punch.
    anim->setBool("Punch", false);
    const glm::quat upperArm = root->findDescendant("upperArmR")->transform().localRotation();
    EXPECT_LT(degreesApart(upperArm, math::euler(-88, 0, 4)), 8.0f);
    // A null pose would mean that no clip plays the bone, so each of the 15 must have one, not
    // just the punching arm.
    for (auto& [bone, parent] : parents)
        EXPECT_NE(PoseDriver::drivenPose(*root->findDescendant(bone)), nullptr) << bone;
}

}  // namespace
}  // namespace gb
