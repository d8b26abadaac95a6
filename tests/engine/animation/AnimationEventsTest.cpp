/*
 * Checks that clip events reach the owner's callback in the right update, through both Animator
 * and ClipPlayer. The two timing tests play the same looping clip over a table of speeds and steps
 * and compare what the callback recorded with a list worked out by plain arithmetic. The callback
 * captures the loop counter by reference, so a record carries the index of the update running at
 * that moment. The remaining tests cover event arguments, silence of a state that is fading out,
 * calls made from inside a callback, and how ClipPlayer starts, stops and holds a clip.
 */
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "tests/engine/animation/AnimationTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace gb {
namespace {

using test::makeClip;

/// An event as seen by the owner: which update delivered it.
struct Fired {
    std::string op;
    int update;
    // Lets EXPECT_EQ compare whole lists, so a missing, doubled, reordered or late event fails the
    // test.
    bool operator==(const Fired&) const = default;
};

std::shared_ptr<AnimationClip> beatClip() {
    // Event times are away from every update boundary of the cases below (multiples of 1/32 s of clip time),
    // except the one at 0, which sits on the loop boundary on purpose.
    return makeClip(
        "beat", 1, true, {test::still("arm", {0, 0, 0})},
        {{0.0f, "Start", {}}, {0.3f, "Step", EventArg::ofInt(2)}, {0.7f, "Shot", EventArg::ofFloat(0.5f)}});
}

// One state and no transitions, so playback never leaves the given clip and every recorded event
// comes from it.
std::shared_ptr<AnimatorController> oneState(const char* clip) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "one";
    c->layers = {LayerDef{"base", "", 1, {}, {{"Play", clip, 1}}, {}}};
    return c;
}

/// What should fire: each event once per pass, in the update whose playback window [from, to) holds it.
std::vector<Fired> expected(const AnimationClip& clip, float speed, float dt, int updates) {
    // The exact time stays next to the record because several events can share one update index
    // and still need ordering.
    std::vector<std::pair<double, Fired>> out;
    // Clip seconds covered by one update: a step of 2.5 s at speed 2 covers 5 s, five passes of a
    // 1 s clip.
    const double perUpdate = static_cast<double>(dt) * speed;
    // Takes in a last pass that has begun but may not finish. Three updates of 2.5 s play 7.5 s,
    // so pass 7 counts even though its later events lie beyond the end.
    for (int pass = 0; pass * clip.length < perUpdate * updates; ++pass)
        for (const AnimationEvent& e : clip.events) {
            const double when = pass * clip.length + e.time;
            // Rounding down gives the half-open window: with 0.0625 s updates the "Start" of pass
            // 1 lies at 1.0 / 0.0625 = 16 and belongs to update 16, which begins there, not to
            // update 15, which ends there.
            const int u = static_cast<int>(std::floor(when / perUpdate));
            // Drops events after the played span: "Shot" of pass 7 at 7.7 s gives 7.7 / 2.5,
            // rounded down to 3, but only updates 0 to 2 run.
            if (u < updates) out.push_back({when, {e.op, u}});
        }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Fired> fired;
    for (auto& [when, f] : out) fired.push_back(f);
    return fired;
}

struct EventCase {
    float speed;
    float dt;
    int updates;
};

// The steps and speeds are exact in binary, so their products do not blur the loop boundary at
// which "Start" sits. A new row should keep that property and keep the other event times off the
// update boundaries.
const EventCase kEventCases[] = {
    {1, 0.0625f, 40},                                     // many updates per pass
    {2, 0.0625f, 40}, {0.5f, 0.0625f, 80}, {1, 2.5f, 3},  // one update spans two and a half passes
    {2, 2.5f, 2},     {0.5f, 2.5f, 4},
};

TEST(AnimationEvents, AnimatorFiresEachEventOncePerPass) {
    AnimationLibrary lib;
    auto clip = beatClip();
    lib.addClip(clip);
    for (const EventCase& c : kEventCases) {
        Animator a(oneState("beat"), lib);
        a.setSpeed(c.speed);
        std::vector<Fired> got;
        // Declared outside the loop because the callback reads it by reference; the loop below
        // reuses it instead of declaring its own.
        int update = 0;
        a.setEventCallback([&](std::string_view op, const EventArg&) {
            got.push_back({std::string(op), update});
        });
        for (update = 0; update < c.updates; ++update) a.update(c.dt);
        EXPECT_EQ(got, expected(*clip, c.speed, c.dt, c.updates)) << "speed " << c.speed << ", dt " << c.dt;
    }
}

TEST(AnimationEvents, ClipPlayerFiresEachEventOncePerPass) {
    auto clip = beatClip();
    for (const EventCase& c : kEventCases) {
        ClipPlayer p;
        p.addClip(clip);
        p.setSpeed(c.speed);
        std::vector<Fired> got;
        int update = 0;
        p.setEventCallback([&](std::string_view op, const EventArg&) {
            got.push_back({std::string(op), update});
        });
        // Unlike the Animator, which begins in a state by itself, the player needs an explicit
        // play before updates deliver anything.
        ASSERT_TRUE(p.play("beat"));
        for (update = 0; update < c.updates; ++update) p.update(c.dt);
        EXPECT_EQ(got, expected(*clip, c.speed, c.dt, c.updates)) << "speed " << c.speed << ", dt " << c.dt;
    }
}

TEST(AnimationEvents, ArgumentsReachTheOwner) {
    AnimationLibrary lib;
    lib.addClip(makeClip("args", 1, false, {},
                         {{0.1f, "PlaySound", EventArg::ofFloat(0.25f)},
                          {0.2f, "SetStepSound", EventArg::ofInt(1)},
                          {0.3f, "Say", EventArg::ofString("hello")},
                          {0.4f, "Bare", {}}}));
    Animator a(oneState("args"), lib);
    std::vector<std::pair<std::string, EventArg>> got;
    // The operation name arrives as a view; building a std::string from it keeps the record
    // independent of the view's lifetime.
    a.setEventCallback([&](std::string_view op, const EventArg& arg) { got.emplace_back(op, arg); });
    // One step past the 1 s end delivers all four events together, so this also checks that they
    // arrive in time order.
    a.update(1.5f);
    a.update(1.5f);  // a clip that does not loop fires its events once
    const std::vector<std::pair<std::string, EventArg>> want = {{"PlaySound", EventArg::ofFloat(0.25f)},
                                                                {"SetStepSound", EventArg::ofInt(1)},
                                                                {"Say", EventArg::ofString("hello")},
                                                                {"Bare", EventArg::none()}};
    EXPECT_EQ(got, want);
}

TEST(AnimationEvents, OnlyTheCurrentStateFires) {
    AnimationLibrary lib;
    lib.addClip(makeClip("a", 1, true, {}, {{0.5f, "FromA", {}}}));
    lib.addClip(makeClip("b", 1, true, {}, {{0.5f, "FromB", {}}}));
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Go", ParameterType::Bool, 0}};
    c->layers = {LayerDef{"base",
                          "",
                          1,
                          {},
                          {{"A", "a", 1}, {"B", "b", 1}},
                          {{"A", "B", {{"Go", ConditionOp::IsTrue, 0}}, {}, 2.0f}}}};
    Animator an(c, lib);
    std::vector<std::string> got;
    an.setEventCallback([&](std::string_view op, const EventArg&) { got.emplace_back(op); });
    an.update(0.25f);
    an.setBool("Go", true);
    // The first of these updates takes the transition, so B runs from 0 to 1 s and passes its
    // event at 0.5 once. A stood at 0.25 and would pass its own 0.5 in the same span. One second
    // is half of the fade, hence still in transition.
    for (int i = 0; i < 4; ++i) an.update(0.25f);  // A keeps playing under the 2 s fade but is silent
    EXPECT_TRUE(an.isInTransition());
    EXPECT_EQ(got, std::vector<std::string>{"FromB"});
}

TEST(AnimationEvents, CallbackMaySetParameters) {
    AnimationLibrary lib;
    lib.addClip(makeClip("a", 1, true, {}, {{0.5f, "Done", {}}}));
    lib.addClip(makeClip("b", 1, true, {}));
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Next", ParameterType::Trigger, 0}};
    c->layers = {LayerDef{"base",
                          "",
                          1,
                          {},
                          {{"A", "a", 1}, {"B", "b", 1}},
                          {{"A", "B", {{"Next", ConditionOp::TriggerSet, 0}}, {}, 0}}}};
    Animator an(c, lib);
    // The event at 0.5 fires inside the 0.6 s update. If the nested update ran, the state time
    // would read 1.6 instead of 0.6.
    an.setEventCallback([&](std::string_view, const EventArg&) {
        an.setTrigger("Next");
        an.update(1.0f);  // ignored: no update inside an update
    });
    an.update(0.6f);
    // Transitions are chosen before time advances, so a trigger set by an event is acted on in the
    // next update, not in the one that fired it.
    EXPECT_EQ(an.currentState(), "A");
    EXPECT_NEAR(an.stateTime(), 0.6, 1e-6);
    an.update(0.1f);
    EXPECT_EQ(an.currentState(), "B");
}

TEST(ClipPlayer, PlaysByNameAndHoldsTheEnd) {
    Log log(LogLevel::Off);
    // Capturing works with the level at Off, which keeps the expected complaints out of the test
    // output.
    log.startCapture();
    ClipPlayer p(&log);
    p.addClip(makeClip("open", 0.5f, false,
                       {{"lid",
                         {{0, math::euler(0, 0, 0), KeyInterpolation::Linear},
                          {0.5f, math::euler(-100, 0, 0), KeyInterpolation::Linear}},
                         {}}},
                       {{0.5f, "Opened", {}}}));
    p.addClip(makeClip("spin", 1, true,
                       {{"lid",
                         {{0, math::euler(0, 0, 0), KeyInterpolation::Linear},
                          {0.5f, math::euler(0, 120, 0), KeyInterpolation::Linear}},
                         {}}}));
    int opened = 0;
    p.setEventCallback([&](std::string_view op, const EventArg&) { opened += op == "Opened"; });

    EXPECT_FALSE(p.play("close"));
    // The repeated request fails again but adds no second log line.
    EXPECT_FALSE(p.play("close"));
    EXPECT_EQ(test::linesContaining(log, "no clip \"close\""), 1u);
    EXPECT_FALSE(p.isPlaying());

    ASSERT_TRUE(p.play("open"));
    const int lid = p.boneIndex("lid");
    p.update(0.25f);
    EXPECT_TRUE(p.isPlaying("open"));
    // The lid turns -100° in 0.5 s, which is -200° per second about X.
    EXPECT_NEAR(p.pose()[static_cast<std::size_t>(lid)].angularVelocity.x, glm::radians(-200.0f), 1e-3f);
    // An event placed at the clip's length must fire here, although in a looping clip the end of a
    // window belongs to the next update.
    p.update(0.25f);  // lands exactly on the end: the end event fires and the clip stops
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(p.isPlaying());
    p.update(0.25f);
    EXPECT_EQ(opened, 1);
    const BonePose& held = p.pose()[static_cast<std::size_t>(lid)];
    EXPECT_LT(test::degreesApart(held.rotation, math::euler(-100, 0, 0)), 0.01f);
    // The last pose is held as a still one: the rotation stays, while the speed of the finished
    // motion must not linger.
    EXPECT_EQ(glm::length(held.angularVelocity), 0);

    ASSERT_TRUE(p.play("spin"));
    p.setSpeed(2);
    p.update(0.125f);
    EXPECT_TRUE(p.isPlaying("spin"));
    // 0.125 s at speed 2 is 0.25 clip seconds, half way to the 120° key at 0.5 s. The index found
    // while "open" played still names the same bone.
    EXPECT_LT(test::degreesApart(p.pose()[static_cast<std::size_t>(lid)].rotation, math::euler(0, 60, 0)),
              0.01f);
}

}  // namespace
}  // namespace gb
