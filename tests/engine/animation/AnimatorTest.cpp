/*
 * Drives the Animator through its public calls and checks states, weights, poses and log lines.
 * Most tests share a library of still poses and one controller, and follow the same path: build an
 * Animator, set parameters, update, read the result. An update first picks a transition from the
 * parameters and the time reached so far, then advances time and fades. Inputs therefore take
 * effect in the next update, and an exit time is acted on one update after it is reached. Some
 * tests change the controller by list position, so the order in fighterController matters to them.
 */
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace gb {
namespace {

using test::degreesApart;
using test::makeClip;
using test::still;

// The value matters for the comparing operators; bool and trigger conditions leave it at 0.
ConditionDef is(const char* p, ConditionOp op, float v = 0) {
    return ConditionDef{p, op, v};
}

/// Static poses, one per state, so a blend can be checked against a plain slerp.
AnimationLibrary poseLibrary() {
    AnimationLibrary lib;
    lib.addClip(makeClip("idle", 1, true, {still("arm", {0, 0, 0}), still("leg", {10, 0, 0})}));
    lib.addClip(makeClip("run", 1, true, {still("arm", {-90, 0, 0}), still("leg", {-30, 0, 0})}));
    // Keys the arm alone, does not loop and lasts 0.5 s; the exit-time and rest-pose tests rely on
    // these three facts.
    lib.addClip(makeClip("hit", 0.5f, false, {still("arm", {0, 0, 60})}));
    // These four share one pose, since the tests that reach them look at the state name and not at
    // the bones.
    for (const char* n : {"three", "high", "low", "fast"})
        lib.addClip(makeClip(n, 1, true, {still("arm", {0, 45, 0})}));
    return lib;
}

// Builds a new object on each call, so a test may edit its controller without affecting the
// others.
std::shared_ptr<AnimatorController> fighterController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "fighter";
    c->parameters = {{"Run", ParameterType::Bool, 0},
                     {"Level", ParameterType::Int, 0},
                     {"Blend", ParameterType::Float, 0},
                     {"Hit", ParameterType::Trigger, 0}};
    LayerDef base;
    base.name = "base";
    base.states = {{"Idle", "idle", 1}, {"Run", "run", 1},   {"Three", "three", 1}, {"High", "high", 1},
                   {"Low", "low", 1},   {"Fast", "fast", 1}, {"Hit", "hit", 1}};
    // Order carries meaning. Rows leaving the same state are tried from the top, so Idle to Run
    // wins over Idle to Three, while the any-state row goes before them wherever it stands. Other
    // tests edit rows 0 and 6 by index, so new rows belong at the end. The last row has no
    // condition and leaves after an exit time of 1.0, one full pass of the clip.
    base.transitions = {
        {"Idle", "Run", {is("Run", ConditionOp::IsTrue)}, {}, 0.2f},
        {"Run", "Idle", {is("Run", ConditionOp::IsFalse)}, {}, 0.2f},
        {"Idle", "Three", {is("Level", ConditionOp::Equals, 3)}, {}, 0},
        {"Idle", "High", {is("Level", ConditionOp::Greater, 5)}, {}, 0},
        {"Idle", "Low", {is("Level", ConditionOp::Less, 0)}, {}, 0},
        {"Idle", "Fast", {is("Blend", ConditionOp::Greater, 0.5f)}, {}, 0},
        {AnimatorController::kAnyState, "Hit", {is("Hit", ConditionOp::TriggerSet)}, {}, 0},
        {"Hit", "Idle", {}, 1.0f, 0},
    };
    c->layers = {base};
    return c;
}

struct TransitionCase {
    const char* name;
    const char* start;
    std::function<void(Animator&)> set;
    const char* expected;
};

TEST(Animator, TransitionsFollowParameters) {
    const AnimationLibrary lib = poseLibrary();
    // Most rows change one input. The bound rows, 5 for "greater than 5" and 0.5 for "greater than
    // 0.5", check that the comparison is strict. The last row writes an int to a bool parameter,
    // which must leave it false.
    const TransitionCase cases[] = {
        {"nothing set stays", "Idle", [](Animator&) {}, "Idle"},
        {"bool true", "Idle", [](Animator& a) { a.setBool("Run", true); }, "Run"},
        {"bool false", "Run", [](Animator& a) { a.setBool("Run", false); }, "Idle"},
        {"bool still true", "Run", [](Animator& a) { a.setBool("Run", true); }, "Run"},
        {"int equals", "Idle", [](Animator& a) { a.setInteger("Level", 3); }, "Three"},
        {"int not equal", "Idle", [](Animator& a) { a.setInteger("Level", 4); }, "Idle"},
        {"int greater", "Idle", [](Animator& a) { a.setInteger("Level", 6); }, "High"},
        {"int greater is strict", "Idle", [](Animator& a) { a.setInteger("Level", 5); }, "Idle"},
        {"int less", "Idle", [](Animator& a) { a.setInteger("Level", -1); }, "Low"},
        {"float greater", "Idle", [](Animator& a) { a.setFloat("Blend", 0.6f); }, "Fast"},
        {"float at the bound", "Idle", [](Animator& a) { a.setFloat("Blend", 0.5f); }, "Idle"},
        {"trigger from any state", "Run", [](Animator& a) { a.setTrigger("Hit"); }, "Hit"},
        {"any state beats own", "Idle",
         [](Animator& a) {
             a.setTrigger("Hit");
             a.setBool("Run", true);
         },
         "Hit"},
        {"first listed wins", "Idle",
         [](Animator& a) {
             a.setBool("Run", true);
             a.setInteger("Level", 3);
         },
         "Run"},
        {"reset trigger", "Idle",
         [](Animator& a) {
             a.setTrigger("Hit");
             a.resetTrigger("Hit");
         },
         "Idle"},
        {"wrong parameter kind", "Idle", [](Animator& a) { a.setInteger("Run", 1); }, "Idle"},
    };
    for (const TransitionCase& c : cases) {
        // A new Animator per row, so parameters and triggers do not carry over to the next case.
        Animator a(fighterController(), lib);
        a.play(c.start);
        c.set(a);
        // One short update is enough even for transitions with a 0.2 s fade, because the
        // destination counts as the current state from the moment the fade begins.
        a.update(0.01f);
        EXPECT_EQ(a.currentState(), c.expected) << c.name;
    }
}

TEST(Animator, TriggerIsConsumedWhenTaken) {
    const AnimationLibrary lib = poseLibrary();
    Animator a(fighterController(), lib);
    a.setTrigger("Hit");
    a.update(0.1f);
    EXPECT_EQ(a.currentState(), "Hit");
    // A trigger can be read like a bool: true while it waits, false once a transition has used it.
    EXPECT_FALSE(a.getBool("Hit"));
    // An any-state transition never re-enters the state it leads to: the trigger waits instead.
    a.setTrigger("Hit");
    a.update(0.1f);
    EXPECT_EQ(a.currentState(), "Hit");
    EXPECT_TRUE(a.getBool("Hit"));
    // Two updates of 0.1 s add up. A restart of the state would have put the time back to 0.1.
    EXPECT_NEAR(a.stateTime(), 0.2, 1e-6);
}

TEST(Animator, ExitTimeWaitsForTheClip) {
    const AnimationLibrary lib = poseLibrary();
    Animator a(fighterController(), lib);
    a.play("Hit");  // 0.5 s clip, leaves to Idle after one full pass
    for (int i = 0; i < 5; ++i) {
        a.update(0.1f);
        // The fifth update begins at 0.4 s, or 0.8 of the clip, so it may not leave yet even
        // though it ends at 1.0. The sixth begins at 1.0 and does.
        EXPECT_EQ(a.currentState(), "Hit") << "update " << i;
    }
    EXPECT_NEAR(a.normalizedTime(), 1.0, 1e-6);
    a.update(0.1f);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST(Animator, CrossFadeWeightsAndPose) {
    const AnimationLibrary lib = poseLibrary();
    Animator a(fighterController(), lib);
    a.setBool("Run", true);
    const int arm = a.boneIndex("arm");
    ASSERT_GE(arm, 0);
    const glm::quat idleArm = math::euler(0, 0, 0), runArm = math::euler(-90, 0, 0);
    // A 0.2 s fade in 0.05 s updates.
    for (int i = 1; i <= 3; ++i) {
        a.update(0.05f);
        // The update that takes the transition also advances the fade, so the first pass already
        // shows 0.05 / 0.2 = 0.25 and not 0.
        const float w = 0.25f * i;
        EXPECT_TRUE(a.isInTransition());
        EXPECT_NEAR(a.stateWeight("Run"), w, 1e-5f);
        EXPECT_NEAR(a.stateWeight("Idle"), 1 - w, 1e-5f);
        const BonePose& p = a.pose()[static_cast<std::size_t>(arm)];
        EXPECT_LT(degreesApart(p.rotation, math::slerp(idleArm, runArm, w)), 0.01f);
        // Both poses are still, so all motion is the blend's: 90° over the 0.2 s fade.
        EXPECT_NEAR(p.angularVelocity.x, glm::radians(-90.0f) / 0.2f, 1e-3f);
    }
    // The fourth step completes the 0.2 s. The old state then has no weight left, and the velocity
    // that came from blending must vanish with the fade.
    a.update(0.05f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_FLOAT_EQ(a.stateWeight("Run"), 1);
    EXPECT_FLOAT_EQ(a.stateWeight("Idle"), 0);
    EXPECT_NEAR(glm::length(a.pose()[static_cast<std::size_t>(arm)].angularVelocity), 0, 1e-6f);
}

TEST(Animator, InterruptedFadeKeepsWeightsSummingToOne) {
    const AnimationLibrary lib = poseLibrary();
    auto c = fighterController();
    // Row 6 is the any-state row to Hit; without a duration it would cut at once and leave no mix
    // to check.
    c->layers[0].transitions[6].duration = 0.1f;  // any → Hit fades too
    Animator a(c, lib);
    a.setBool("Run", true);
    a.update(0.1f);  // Idle 0.5, Run 0.5
    a.setTrigger("Hit");
    a.update(0.05f);  // the Hit fade starts from that mix and is halfway
    EXPECT_EQ(a.currentState(), "Hit");
    // 0.05 of 0.1 s gives Hit one half. The earlier mix is frozen at 0.5 and 0.5 and scaled by the
    // other half, giving 0.25 each; if the first fade went on, Run would outweigh Idle.
    EXPECT_NEAR(a.stateWeight("Hit"), 0.5f, 1e-5f);
    EXPECT_NEAR(a.stateWeight("Idle"), 0.25f, 1e-5f);
    EXPECT_NEAR(a.stateWeight("Run"), 0.25f, 1e-5f);
    // The destination's own transitions wait for the fade; any-state ones would not.
    a.update(0.05f);
    EXPECT_EQ(a.stateWeight("Hit"), 1.0f);
    EXPECT_FALSE(a.isInTransition());
}

TEST(Animator, SpeedScalesTimeFadesAndRates) {
    AnimationLibrary lib;
    // Arm turns 90° about X per clip second.
    lib.addClip(makeClip("swing", 1, true,
                         {{"arm",
                           {{0, math::euler(0, 0, 0), KeyInterpolation::Linear},
                            {1, math::euler(90, 0, 0), KeyInterpolation::Linear}},
                           {}}}));
    auto c = std::make_shared<AnimatorController>();
    c->layers = {LayerDef{"base", "", 1, {}, {{"Swing", "swing", 1.5f}}, {}}};
    Animator a(c, lib);
    a.setSpeed(2);
    a.update(0.1f);
    EXPECT_NEAR(a.stateTime(), 0.3, 1e-6);  // 0.1 s × animator 2 × state 1.5
    // The reported rate follows playback: 90° per clip second at three times the speed is 270° per
    // second.
    EXPECT_NEAR(a.pose()[0].angularVelocity.x, glm::radians(90.0f) * 3, 1e-3f);
    // Negative speeds are clamped to 0. Time then stands still and the pose reports no motion,
    // although the clip has a slope at this point.
    a.setSpeed(-1);
    EXPECT_EQ(a.speed(), 0);
    a.update(0.1f);
    EXPECT_NEAR(a.stateTime(), 0.3, 1e-6);
    EXPECT_NEAR(glm::length(a.pose()[0].angularVelocity), 0, 1e-6f);
}

TEST(Animator, HashesReachTheSameParameterAsNames) {
    // Checked while compiling, so the hash must stay usable in constant expressions, and a change
    // of its result stops the build. Hashes kept by game code depend on it.
    static_assert(Animator::stringToHash("") == 2166136261u);
    static_assert(Animator::stringToHash("a") == 0xe40c292cu);
    const AnimationLibrary lib = poseLibrary();
    Animator a(fighterController(), lib);
    const std::uint32_t run = Animator::stringToHash("Run"), level = Animator::stringToHash("Level"),
                        blend = Animator::stringToHash("Blend"), hit = Animator::stringToHash("Hit");
    a.setBool(run, true);
    EXPECT_TRUE(a.getBool("Run"));
    a.setBool("Run", false);
    EXPECT_FALSE(a.getBool(run));
    a.setInteger(level, 7);
    EXPECT_EQ(a.getInteger("Level"), 7);
    a.setFloat("Blend", 0.25f);
    EXPECT_EQ(a.getFloat(blend), 0.25f);
    // Game code keeps hashes in plain ints; they reach the same parameter.
    const int runAsInt = static_cast<int>(run);
    a.setBool(runAsInt, true);
    EXPECT_TRUE(a.getBool("Run"));
    a.setTrigger(hit);
    EXPECT_TRUE(a.getBool("Hit"));
    a.update(0.01f);
    // "Run" is true as well at this point; the any-state row is tried first, so the trigger
    // decides.
    EXPECT_EQ(a.currentState(), "Hit");
}

TEST(Animator, ParametersAreFoundByHashInSmallAndLargeControllers) {
    // A few parameters are found by a scan, many through the table; either way each hash reaches its own.
    const AnimationLibrary lib = poseLibrary();
    for (int count : {1, 16, 17, 40}) {
        auto c = fighterController();
        c->parameters.clear();
        for (int i = 0; i < count; ++i)
            c->parameters.push_back({"Flag" + std::to_string(i), ParameterType::Int, 0});
        // The conditions of these rows name the parameters removed just above.
        c->layers[0].transitions.clear();
        Animator a(c, lib);
        // Written by hash and read back by name below. The values i + 1 are distinct and never 0,
        // so neither a mix-up between two parameters nor an untouched one can pass.
        for (int i = 0; i < count; ++i)
            a.setInteger(Animator::stringToHash("Flag" + std::to_string(i)), i + 1);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(a.getInteger("Flag" + std::to_string(i)), i + 1) << count << " parameters, #" << i;
        // The first name not in use must not be matched to an existing parameter.
        EXPECT_FALSE(a.hasParameter(Animator::stringToHash("Flag" + std::to_string(count))));
    }
}

TEST(Animator, UnknownParameterLogsOnceAndChangesNothing) {
    Log log(LogLevel::Off);
    log.startCapture();
    const AnimationLibrary lib = poseLibrary();
    Animator a(fighterController(), lib, &log);
    // Three rounds of the same mistakes, while the counts below ask for one log line per mistake;
    // otherwise a wrong name used every frame would flood the log.
    for (int i = 0; i < 3; ++i) {
        a.setBool("Rnu", true);
        // Here the Animator knows the hash but no name, so the message can give just the number.
        a.setTrigger(Animator::stringToHash("Jump"));
        a.setFloat("Run", 1);  // wrong kind
    }
    a.update(0.01f);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FALSE(a.getBool("Run"));
    EXPECT_EQ(test::linesContaining(log, "no parameter \"Rnu\""), 1u);
    EXPECT_EQ(
        test::linesContaining(log, fmt::format("no parameter with hash {}", Animator::stringToHash("Jump"))),
        1u);
    EXPECT_EQ(test::linesContaining(log, "parameter \"Run\" is a bool, not a float"), 1u);
}

TEST(Animator, OverrideLayerCoversItsMaskedBones) {
    AnimationLibrary lib = poseLibrary();
    lib.addClip(makeClip("wave", 1, true, {still("arm", {0, 0, 90}), still("leg", {0, 0, 90})}));
    auto c = fighterController();
    // The state's clip keys arm and leg, but the mask lists the arm alone. At weight 0.5 the arm
    // ends half way between the 0° of idle and the 90° of wave, which is 45°.
    c->layers.push_back(LayerDef{"upper", "", 0.5f, {"arm"}, {{"Wave", "wave", 1}}, {}});
    Animator a(c, lib);
    a.update(0.01f);
    const BonePose& arm = a.pose()[static_cast<std::size_t>(a.boneIndex("arm"))];
    const BonePose& leg = a.pose()[static_cast<std::size_t>(a.boneIndex("leg"))];
    EXPECT_LT(degreesApart(arm.rotation, math::euler(0, 0, 45)), 0.01f);
    EXPECT_LT(degreesApart(leg.rotation, math::euler(10, 0, 0)), 0.01f);  // outside the mask
    a.setLayerWeight(1, 0);
    a.update(0.01f);
    // The pose is fetched again after the update instead of reusing the reference taken above. At
    // weight 0 the layer leaves the base pose untouched.
    EXPECT_LT(
        degreesApart(a.pose()[static_cast<std::size_t>(a.boneIndex("arm"))].rotation, math::euler(0, 0, 0)),
        0.01f);
}

TEST(Animator, BonesNoStateKeysStayAtRestInBlends) {
    const AnimationLibrary lib = poseLibrary();
    Animator a(fighterController(), lib);
    a.play("Hit");  // keys only the arm
    a.update(0.01f);
    // The leg has an index because the idle and run clips key it. The state playing now does not,
    // so the bone must report the identity rotation and not a value left from another state.
    const BonePose& leg = a.pose()[static_cast<std::size_t>(a.boneIndex("leg"))];
    EXPECT_FALSE(leg.animated);
    EXPECT_LT(degreesApart(leg.rotation, glm::quat(1, 0, 0, 0)), 1e-4f);
}

TEST(Animator, InvalidControllerOrMissingClipIsSafe) {
    Log log(LogLevel::Off);
    log.startCapture();
    const AnimationLibrary lib = poseLibrary();
    auto bad = fighterController();
    bad->layers[0].transitions[0].to = "Rnu";
    // An unknown state name rejects the whole controller: no layers and an empty pose. Setters and
    // updates must still be callable on such an Animator.
    Animator broken(bad, lib, &log);
    EXPECT_TRUE(test::linesContaining(log, "layers[0].transitions[0].to: unknown state \"Rnu\""));
    broken.setBool("Run", true);
    broken.update(0.1f);
    EXPECT_TRUE(broken.pose().empty());
    EXPECT_EQ(broken.layerCount(), 0u);

    auto missing = fighterController();
    missing->layers[0].states[1].clip = "sprint";
    // A missing clip is milder than a bad state name: it is logged, but the states and transitions
    // keep working.
    Animator a(missing, lib, &log);
    EXPECT_TRUE(test::linesContaining(log, "state \"Run\" plays unknown clip \"sprint\""));
    a.setBool("Run", true);
    // Three seconds, well past the 0.2 s fade. Run leaves only when its bool turns false or the
    // trigger is set, so the Animator stays there without a clip.
    for (int i = 0; i < 30; ++i) a.update(0.1f);
    EXPECT_EQ(a.currentState(), "Run");
}

}  // namespace
}  // namespace gb
