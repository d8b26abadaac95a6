/*
 * Checks that gb::findInScene gives the first matching component of the scene as it stands now,
 * not as an earlier lookup left it. The fixture loads an empty scene, mark puts a numbered Marker
 * on an object, and found turns the lookup's answer back into that number. The long test is one
 * chain of changes in which each expectation rests on the steps before it, so its lines can't be
 * reordered.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"

#include <gtest/gtest.h>

namespace {

struct Marker : gb::ComponentOf<Marker> {
    int id = 0;
};

struct SceneLookupTest : ::testing::Test {
    gb::Engine engine{1, gb::LogLevel::Off};
    gb::Scene* scene = nullptr;
    void SetUp() override {
        engine.registerScene(0, "s", [](gb::Scene&) {});
        engine.loadScene(0);
        scene = engine.currentScene();
    }
    Marker& mark(gb::GameObject& object, int id) {
        auto& m = object.addComponent<Marker>();
        m.id = id;
        return m;
    }
    // Gives -1 when the lookup returns null, so no Marker in a test may carry -1 as its id.
    int found(bool includeInactive = false) {
        const Marker* m = gb::findInScene<Marker>(*scene, includeInactive);
        return m ? m->id : -1;
    }
};

// A lookup asked every frame is answered from memory; each change below must still show at once.
TEST_F(SceneLookupTest, EveryChangeOfTheSceneShowsInTheNextLookup) {
    EXPECT_EQ(found(), -1);
    auto& first = scene->createObject("first");
    auto& second = scene->createObject("second");
    mark(second, 2);
    EXPECT_EQ(found(), 2);
    mark(first, 1);
    EXPECT_EQ(found(), 1) << "a component added to an earlier object";
    first.setActive(false);
    EXPECT_EQ(found(), 2) << "its object hidden";
    EXPECT_EQ(found(true), 1) << "hidden objects count when asked";
    first.setActive(true);
    EXPECT_EQ(found(), 1) << "shown again";
    auto& holder = scene->createObject("holder");
    first.setParent(&holder);
    holder.setActive(false);
    EXPECT_EQ(found(), 2) << "its parent hidden";
    // Showing the parent again makes first findable, so the 2 after destroy can only come from the
    // removal request.
    holder.setActive(true);
    scene->destroy(first);
    EXPECT_EQ(found(), 2) << "asked to go, it is no longer found in the same frame";
    engine.frame(0.0f);
    scene->destroy(second);
    engine.frame(0.0f);
    EXPECT_EQ(found(true), -1) << "removed";
    // A new object may take the removed one's memory; it is found as itself.
    mark(scene->createObject("third"), 3);
    EXPECT_EQ(found(), 3);
}

TEST_F(SceneLookupTest, ACopyOfATemplateIsFound) {
    auto& templ = scene->createObject("template");
    mark(templ, 7);
    templ.setActive(false);
    EXPECT_EQ(found(), -1);
    // A plain lookup skips the hidden template, so the 7 found here can only be the copy's Marker.
    scene->instantiate(templ).setActive(true);
    EXPECT_EQ(found(), 7);
}

}  // namespace
