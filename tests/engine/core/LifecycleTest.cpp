/*
 * Pins down the order in which a component hears of its own life: creation, enabling, first
 * update, frames, disabling and removal. A recorder component writes each callback as
 * "label:event" into the fixture's list, load builds scene 0 from a lambda, and the tests then
 * drive frames and compare the list. Creation and enabling already happen during the load, so
 * tests interested only in later events clear the list first. The remaining tests cover deferred
 * removal, scene changes, scaled time and the cap on physics steps.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

/// Records every callback it gets, prefixed with its label.
struct Recorder : gb::ComponentOf<Recorder> {
    Calls* calls = nullptr;
    std::string label;
    void note(const char* what) { calls->push_back(label + ":" + what); }
    void onCreated() override { note("created"); }
    void onActivated() override { note("enable"); }
    void onFirstUpdate() override { note("start"); }
    void onPhysicsStep() override { note("fixed"); }
    void onFrame() override { note("update"); }
    void onAfterFrame() override { note("late"); }
    void onDeactivated() override { note("disable"); }
    void onRemoved() override { note("destroy"); }
    void onCollisionEnter(const gb::Collision& c) override {
        // The cast cuts the fraction off, so a speed of 31.5 is recorded as 31.
        calls->push_back(label + ":hit " + std::string(c.otherTag) + " " +
                         std::to_string(int(c.relativeSpeed)));
    }
};

struct LifecycleTest : ::testing::Test {
    Calls calls;  // outlives the engine, whose teardown still reports to it
    gb::Engine engine{1, gb::LogLevel::Off};
    Recorder& add(gb::GameObject& object, std::string label) {
        auto& r = object.addComponent<Recorder>();
        r.calls = &calls;
        r.label = std::move(label);
        return r;
    }
    // Registers the builder as scene 0 and loads it at once, so the pointers a test sets inside
    // the lambda are ready when this returns.
    void load(std::function<void(gb::Scene&)> build) {
        engine.registerScene(0, "test", std::move(build));
        engine.loadScene(0);
    }
};

TEST_F(LifecycleTest, FirstFrameRunsInEngineOrder) {
    load([&](gb::Scene& s) { add(s.createObject("a"), "a"); });
    // 0.01 s is one physics step at the base step length.
    engine.frame(0.01f);
    EXPECT_EQ(calls, (Calls{"a:created", "a:enable", "a:start", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeOnCreated) {
    load([&](gb::Scene& s) {
        auto& r = s.createObject("a").addComponent<Recorder>();
        r.calls = &calls;  // set after addComponent: onCreated must not have run yet
        r.label = "late-label";
    });
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "late-label:created");
}

TEST_F(LifecycleTest, InactiveObjectsSleepAndReactivationDoesNotCreateAgain) {
    gb::GameObject* parent = nullptr;
    load([&](gb::Scene& s) {
        parent = &s.createObject("parent");
        // The child itself stays active throughout; only its parent is switched, so the test shows
        // that the state is inherited.
        add(s.createObject("child", parent), "c");
        parent->setActive(false);
    });
    engine.frame(0.01f);
    EXPECT_TRUE(calls.empty()) << "an object under an inactive parent got callbacks";
    parent->setActive(true);
    engine.frame(0.01f);
    parent->setActive(false);
    parent->setActive(true);
    engine.frame(0.0f);
    // The first six calls belong to the first frame after waking. Switching off and on then
    // reports at once, without a frame, and the last frame has no "start" because that comes only
    // once. It has no "fixed" either, as its length is zero.
    EXPECT_EQ(calls, (Calls{"c:created", "c:enable", "c:start", "c:fixed", "c:update", "c:late", "c:disable",
                            "c:enable", "c:update", "c:late"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesUntilEnabled) {
    Recorder* r = nullptr;
    load([&](gb::Scene& s) {
        r = &add(s.createObject("a"), "a");
        r->setEnabled(false);
    });
    engine.frame(0.0f);
    // A disabled component on an active object is still created, unlike one on an inactive object,
    // which gets no callback at all.
    EXPECT_EQ(calls, (Calls{"a:created"}));
    r->setEnabled(true);
    engine.frame(0.0f);
    EXPECT_EQ(calls, (Calls{"a:created", "a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, RemovalIsDeferredToTheEndOfTheFrame) {
    struct SelfRemover : gb::ComponentOf<SelfRemover> {
        int updates = 0;
        void onFrame() override {
            ++updates;
            scene().destroy(gameObject());
            scene().destroy(gameObject());  // twice: the second request is ignored
        }
    };
    gb::ObjectHandle handle;
    SelfRemover* remover = nullptr;
    load([&](gb::Scene& s) {
        auto& o = s.createObject("a");
        // Added before the recorder, so the removal is requested before the recorder's own update;
        // that "a:update" and "a:late" still arrive proves the delay.
        remover = &o.addComponent<SelfRemover>();
        add(o, "a");
        // A handle can be asked about after the object is gone, which a plain pointer cannot.
        handle = o.handle();
    });
    engine.frame(0.0f);
    EXPECT_EQ(calls,
              (Calls{"a:created", "a:enable", "a:start", "a:update", "a:late", "a:disable", "a:destroy"}));
    EXPECT_EQ(engine.currentScene()->resolve(handle), nullptr) << "a stale handle must resolve to null";
    // A new object may reuse the slot; the old handle must still not reach it.
    engine.currentScene()->createObject("b");
    EXPECT_EQ(engine.currentScene()->resolve(handle), nullptr);
}

TEST_F(LifecycleTest, DelayedRemovalCountsScaledTime) {
    gb::GameObject* object = nullptr;
    load([&](gb::Scene& s) {
        object = &s.createObject("a");
        add(*object, "a");
    });
    // The delay of 1 s is in game time; at half speed it takes 2 s of real time.
    engine.currentScene()->destroy(*object, 1.0f);
    engine.time().setTimeScale(0.5f);
    for (int i = 0; i < 100; ++i) engine.frame(0.019f);  // 1.9 s real = 0.95 s scaled
    EXPECT_NE(engine.currentScene()->find("a"), nullptr);
    // Ten more frames make 110 * 0.019 * 0.5 = 1.045 s scaled, just past the delay. The object is
    // looked up by name because its pointer is no longer valid once it is removed.
    for (int i = 0; i < 10; ++i) engine.frame(0.019f);
    EXPECT_EQ(engine.currentScene()->find("a"), nullptr);
}

TEST_F(LifecycleTest, ContactsReachOnlyActiveEnabledComponents) {
    gb::GameObject* a = nullptr;
    Recorder* second = nullptr;
    load([&](gb::Scene& s) {
        a = &s.createObject("a");
        add(*a, "a");
        second = &add(*a, "b");
    });
    engine.frame(0.0f);
    calls.clear();
    second->setEnabled(false);
    // Drops whatever the switch-off itself recorded, leaving only the contact to compare.
    calls.clear();
    gb::Collision hit;
    hit.otherTag = "PlayerHand1";
    hit.relativeSpeed = 31.5f;
    engine.currentScene()->sendCollisionEnter(*a, hit);
    EXPECT_EQ(calls, (Calls{"a:hit PlayerHand1 31"}));
}

TEST_F(LifecycleTest, SceneUnloadDisablesEverythingThenDestroys) {
    engine.registerScene(1, "next", [](gb::Scene&) {});
    load([&](gb::Scene& s) {
        add(s.createObject("a"), "a");
        add(s.createObject("b"), "b");
    });
    engine.frame(0.0f);
    calls.clear();
    engine.loadScene(1);
    EXPECT_TRUE(calls.empty()) << "the scene must change at the end of the frame, not at once";
    engine.frame(0.0f);
    // The old scene finishes a normal frame before it goes. All of its objects are disabled before
    // the first is destroyed, so no component is destroyed while another is still enabled.
    EXPECT_EQ(calls, (Calls{"a:update", "b:update", "a:late", "b:late", "a:disable", "b:disable", "a:destroy",
                            "b:destroy"}));
    EXPECT_EQ(engine.currentScene()->name(), "next");
    EXPECT_EQ(engine.loadHistory(), (std::vector<std::string>{"test", "next"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndAreCapped) {
    load([&](gb::Scene& s) { s.createObject("a"); });
    engine.time().setTimeScale(0.05f);
    engine.time().setFixedDeltaTime(0.001f);
    int steps = 0;
    // Each frame adds 0.05 / 60 s, about 0.83 ms, which is less than one step of 1 ms. The rest
    // must carry over from frame to frame, or no step would ever run.
    for (int i = 0; i < 60; ++i) {
        engine.frame(1.0f / 60);
        steps += engine.lastFrameSteps();
    }
    // One second of real time at scale 0.05 is 0.05 s of game time: 50 steps of 1 ms.
    EXPECT_NEAR(steps, 50, 1);
    // The sum below relies on normal speed and the base step of 0.01 s, so both changes made above
    // have to be undone.
    engine.time().resetScale();
    engine.frame(0.1f);
    EXPECT_EQ(engine.lastFrameSteps(), 8) << "0.1 s at 0.01 s is 10 steps, capped at 8";
    // A frame of zero length adds no time, so the two steps cut off by the cap would show here if
    // they had been kept.
    engine.frame(0.0f);
    EXPECT_LE(engine.lastFrameSteps(), 1) << "the dropped time must not come back later";
}

}  // namespace
