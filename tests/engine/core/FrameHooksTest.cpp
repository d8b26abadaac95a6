/*
 * Checks which components get the per-frame hooks, and in what order. The test components append
 * to one list of calls owned by the fixture; add wires a component to that list, and frame clears
 * it, runs one frame of zero length and returns a copy. Tests compare the whole list, so a hook
 * that is missing, extra or out of place fails alike. Several tests run a frame first and ignore
 * its result, so that new components have started before the order is compared.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

/// Notes each per-frame hook, and runs an action from its frame hook when given one.
struct Ticker : gb::ComponentOf<Ticker> {
    // The hooks use this pointer unchecked, so it must be set before the first frame; add does
    // that.
    Calls* calls = nullptr;
    std::string label;
    std::function<void(Ticker&)> onTick;
    void onPhysicsStep() override { calls->push_back(label + ":fixed"); }
    void onFrame() override {
        calls->push_back(label + ":update");
        if (onTick) onTick(*this);
    }
    void onAfterFrame() override { calls->push_back(label + ":late"); }
};

/// Has no per-frame hook of its own; its frames come from the class it extends.
struct QuietTicker : gb::ComponentOf<QuietTicker, Ticker> {};

/// Overrides its frame hook where no outside class can see it.
class HiddenTicker : public gb::ComponentOf<HiddenTicker> {
public:
    Calls* calls = nullptr;

private:
    void onFrame() override { calls->push_back("hidden:update"); }
};

/// Keeps every per-frame hook empty.
struct Idle : gb::ComponentOf<Idle> {};

struct FrameHooksTest : ::testing::Test {
    Calls calls;
    gb::Engine engine{1, gb::LogLevel::Off};
    gb::Scene* scene = nullptr;

    void SetUp() override {
        // The scene must be registered before it is loaded. This first load takes effect at once,
        // so the current scene can be fetched right after it.
        engine.registerScene(0, "test", [](gb::Scene&) {});
        engine.loadScene(0);
        scene = engine.currentScene();
    }
    template <class T = Ticker>
    T& add(gb::GameObject& object, std::string label) {
        auto& t = object.addComponent<T>();
        t.calls = &calls;
        t.label = std::move(label);
        return t;
    }
    /// One frame without a physics step, and what it called.
    Calls frame() {
        calls.clear();
        engine.frame(0.0f);
        return calls;
    }
};

TEST_F(FrameHooksTest, AComponentAddedLaterRunsInItsObjectsPlaceNotAtTheEnd) {
    auto& first = scene->createObject("first");
    add(first, "a");
    add(scene->createObject("second"), "b");
    frame();
    add(first, "c");
    add(scene->createObject("third"), "d");
    frame();  // the newcomers start here
    // Calls are grouped by object, not by when a component was added: "c" came after "b" but runs
    // beside "a". The late hooks form a second pass, after the updates of all objects.
    EXPECT_EQ(frame(), (Calls{"a:update", "c:update", "b:update", "d:update", "a:late", "c:late", "b:late",
                              "d:late"}));
}

TEST_F(FrameHooksTest, HooksInheritedOrHiddenStillRun) {
    auto& object = scene->createObject("o");
    object.addComponent<Idle>();
    add<QuietTicker>(object, "quiet");
    // Wired by hand because add also sets a label, which this type lacks.
    object.addComponent<HiddenTicker>().calls = &calls;
    frame();
    EXPECT_EQ(frame(), (Calls{"quiet:update", "hidden:update", "quiet:late"}));
    // The copy takes over the calls pointer as well, so it reports to the same list; only its
    // label is changed to tell the two apart.
    auto& copy = scene->instantiate(object);
    copy.getComponent<QuietTicker>()->label = "copy";
    frame();
    EXPECT_EQ(frame(), (Calls{"quiet:update", "hidden:update", "copy:update", "hidden:update", "quiet:late",
                              "copy:late"}));
}

TEST_F(FrameHooksTest, HidingItsObjectSilencesTheRestOfItForThatFrame) {
    auto& object = scene->createObject("o");
    bool hide = true;
    // Captures the flag by reference, so clearing it later turns the same hook harmless for the
    // second half of the test.
    add(object, "hider").onTick = [&hide](Ticker& t) {
        if (hide) t.gameObject().setActive(false);
    };
    add(object, "after");
    add(scene->createObject("other"), "other");
    // The hider loses its own late hook too, while the other object is untouched.
    EXPECT_EQ(frame(), (Calls{"hider:update", "other:update", "other:late"}));
    hide = false;
    object.setActive(true);
    EXPECT_EQ(frame(), (Calls{"hider:update", "after:update", "other:update", "hider:late", "after:late",
                              "other:late"}));
}

TEST_F(FrameHooksTest, RemovedObjectsAreGoneAndSpawnsWaitForTheirStart) {
    add(scene->createObject("doomed"), "doomed");
    int ticks = 0;
    add(scene->createObject("spawner"), "spawner").onTick = [this, &ticks](Ticker&) {
        // Only the first tick spawns and destroys; later ones just count.
        if (++ticks != 1) return;
        add(scene->createObject("spawned"), "spawned");
        scene->destroy(*scene->find("doomed"));
    };
    // The doomed object was updated before the spawner and keeps its late hook, because removal
    // waits for the end of the frame. The spawned one gets nothing until the next frame.
    EXPECT_EQ(frame(), (Calls{"doomed:update", "spawner:update", "doomed:late", "spawner:late"}));
    EXPECT_EQ(frame(), (Calls{"spawner:update", "spawned:update", "spawner:late", "spawned:late"}));
    calls.clear();
    // Calls the engine directly because frame() passes zero time, which gives no physics step;
    // 0.01 s gives one.
    engine.frame(0.01f);
    EXPECT_EQ(calls, (Calls{"spawner:fixed", "spawned:fixed", "spawner:update", "spawned:update",
                            "spawner:late", "spawned:late"}));
}

}  // namespace
