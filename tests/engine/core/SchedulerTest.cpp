/*
 * Drives the engine by hand in frames of fixed length and checks when delayed calls and coroutines
 * run on scaled time. Clocked notes the clock at each call and each resumption, and the tests
 * compare those notes with the delays asked for. The fixture loads the scene before each test,
 * which fills c and object; both belong to that scene and must not be used once another is loaded.
 */
#include "engine/core/Engine.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Clocked : gb::ComponentOf<Clocked> {
    std::vector<std::pair<std::string, double>> fired;
    void ping() { fired.push_back({"Ping", time().time()}); }
    void pong() { fired.push_back({"Pong", time().time()}); }
    void cancelPong() { cancelInvoke("Pong"); }
    // One static table serves every Clocked, as its entries are member functions not tied to an
    // object. Its strings are the names that invoke, isInvoking and cancelInvoke are given.
    const gb::OperationTable* operations() const override {
        static const gb::OperationTable table = gb::OperationTable()
                                                    .add("Ping", &Clocked::ping)
                                                    .add("Pong", &Clocked::pong)
                                                    .add("CancelPong", &Clocked::cancelPong);
        return &table;
    }
    std::vector<double> marks;
    // Leaves a mark on entry and one after each of the three waits, so marks.size() tells how far
    // the routine has come: 1 during the first wait, 4 once it is done.
    gb::Routine steps() {
        marks.push_back(time().time());
        co_await gb::WaitForSeconds{1.0};
        marks.push_back(time().time());
        co_await gb::NextFrame{};
        marks.push_back(time().time());
        co_await gb::NextFixedStep{};
        marks.push_back(time().time());
    }
};

struct SchedulerTest : ::testing::Test {
    gb::Engine engine{1, gb::LogLevel::Off};
    Clocked* c = nullptr;
    gb::GameObject* object = nullptr;
    void SetUp() override {
        engine.log().startCapture();
        engine.registerScene(0, "s", [&](gb::Scene& s) {
            object = &s.createObject("o");
            c = &object->addComponent<Clocked>();
        });
        engine.registerScene(1, "other", [](gb::Scene&) {});
        engine.loadScene(0);
    }
    void frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

struct ScaleCase {
    float scale;
    float delay;
    int framesBefore;  // frames of 10 ms after which the call must not have fired yet
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "scale " << c.scale << " delay " << c.delay << " s";
}

class ScaledDelay : public SchedulerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledDelay, DelayedCallsCountScaledTime) {
    const auto p = GetParam();
    engine.time().setTimeScale(p.scale);
    c->invoke("Ping", p.delay);
    // Stops one frame short of the due frame; the two frames after it leave room for rounding.
    // With 50 frames, 49 must stay silent and 51 must have fired exactly once.
    frames(p.framesBefore - 1);
    EXPECT_TRUE(c->fired.empty()) << "fired early at scale " << p.scale;
    EXPECT_TRUE(c->isInvoking("Ping"));
    frames(2);
    ASSERT_EQ(c->fired.size(), 1u);
    EXPECT_GE(c->fired[0].second, p.delay - 1e-6);
}

// framesBefore is the delay divided by the scaled frame: 0.5 s / (0.01 s × 0.1) = 500, and 0.2 s /
// (0.01 s × 0.05) = 400.
INSTANTIATE_TEST_SUITE_P(TimeScales, ScaledDelay,
                         ::testing::Values(ScaleCase{1.0f, 0.5f, 50}, ScaleCase{0.1f, 0.5f, 500},
                                           ScaleCase{0.05f, 0.2f, 400}, ScaleCase{0.05f, 1.0f, 2000}),
                         gb::test::PrintedName());

TEST_F(SchedulerTest, TimeScaleZeroFreezesDelayedCallsAndRoutines) {
    c->invoke("Ping", 0.05f);
    c->startRoutine(c->steps());
    engine.time().setTimeScale(0);
    frames(500);
    EXPECT_TRUE(c->fired.empty());
    EXPECT_EQ(c->marks.size(), 1u);
}

TEST_F(SchedulerTest, CallsFireInDueOrderAndCancelWorksWithinAPass) {
    c->invoke("Pong", 0.02f);
    c->invoke("Ping", 0.01f);
    // Frames end at 0.01 s and 0.02 s, so CancelPong and Pong come due in the same pass. The
    // earlier due time must go first, although Pong was asked for before it.
    c->invoke("CancelPong", 0.015f);
    frames(5);
    ASSERT_EQ(c->fired.size(), 1u);
    EXPECT_EQ(c->fired[0].first, "Ping");
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirRate) {
    // The first call comes after 0.1 s and the rest 0.25 s apart; a fifth would fall at 1.1 s,
    // past the frames run here.
    c->invokeRepeating("Ping", 0.1f, 0.25f);
    frames(100);  // 1 s: at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(c->fired.size(), 4u);
}

TEST_F(SchedulerTest, UnknownOperationIsLoggedNotScheduled) {
    c->invoke("NoSuchThing", 0.1f);
    EXPECT_FALSE(c->isInvoking("NoSuchThing"));
    EXPECT_FALSE(engine.log().captured().empty());
}

TEST_F(SchedulerTest, RoutineWaitsScaledSecondsThenAFrameThenAStep) {
    engine.time().setTimeScale(0.1f);
    c->startRoutine(c->steps());
    ASSERT_EQ(c->marks.size(), 1u) << "a routine runs at once up to its first wait";
    frames(999);  // 9.99 s real = 0.999 s scaled
    EXPECT_EQ(c->marks.size(), 1u);
    // A sum of many 1 ms steps can land just below 1 s, so the wait may end a frame or two late.
    for (int i = 0; i < 3 && c->marks.size() < 2; ++i) frames(1);
    ASSERT_EQ(c->marks.size(), 2u);
    EXPECT_NEAR(c->marks[1] - c->marks[0], 1.0, 0.002);
    frames(1);
    EXPECT_EQ(c->marks.size(), 3u);
    // The last wait is a physics step: at scale 0.1 a 10 ms frame adds 1 ms, so ten frames make one step.
    frames(9);
    EXPECT_EQ(c->marks.size(), 4u);
    EXPECT_EQ(engine.currentScene()->runningRoutines(), 0u);
}

TEST_F(SchedulerTest, DeactivationStopsRoutinesAndHiddenCallsAreDropped) {
    c->startRoutine(c->steps());
    c->invoke("Ping", 0.1f);
    object->setActive(false);
    EXPECT_EQ(engine.currentScene()->runningRoutines(), 0u);
    // These frames last 0.2 s and pass the call's due time of 0.1 s. The 20 frames after the
    // object is shown again prove that the call was dropped, not put off.
    frames(20);
    object->setActive(true);
    frames(20);
    EXPECT_TRUE(c->fired.empty());
}

TEST_F(SchedulerTest, CallsAndRoutinesDieWithTheirScene) {
    c->invoke("Ping", 0.5f);
    c->startRoutine(c->steps());
    engine.loadScene(1);
    frames(200);
    EXPECT_EQ(engine.currentScene()->name(), "other");
    EXPECT_EQ(engine.currentScene()->pendingInvocations(), 0u);
}

TEST_F(SchedulerTest, RemovedComponentsCallsAreCancelled) {
    c->invoke("Ping", 0.05f);
    engine.currentScene()->destroy(*object);
    // One frame is 0.01 s and the call is due at 0.05 s, so an empty queue means it was cancelled,
    // not fired.
    frames(1);
    EXPECT_EQ(engine.currentScene()->pendingInvocations(), 0u);
}

}  // namespace
