#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Health : gb::ComponentOf<Health> {
    float hp = 100;
};
struct Armour : gb::ComponentOf<Armour, Health> {};

/// Holds one reference of each kind, as a robot's health holds its bar, its effects and its wreck root.
struct Holder : gb::ComponentOf<Holder> {
    gb::Ref<gb::GameObject> object;
    gb::Ref<Health> health;
    gb::Ref<gb::Component> anyComponent;
    std::vector<gb::Ref<gb::GameObject>> list;
    void remapReferences(const gb::CloneMap& map) override {
        map.remap(object);
        map.remap(health);
        map.remap(anyComponent);
        map.remapAll(list);
    }
};

struct RefTest : ::testing::Test {
    gb::Engine engine{1, gb::LogLevel::Off};
    gb::Scene* scene = nullptr;
    void SetUp() override {
        engine.registerScene(0, "s", [](gb::Scene&) {});
        engine.loadScene(0);
        engine.frame(0);
        scene = engine.currentScene();
    }
};

// A removed target, whether removed itself or with an ancestor, and whether it is the object or a
// component on it, resolves to null from the end of the frame; a target in another branch stays.
struct RemovalCase {
    const char* name;
    const char* referenced;  // the object whose self or component is referenced
    bool component;          // reference a component on it rather than the object
    const char* removed;     // the object removed
    bool goes;               // the reference resolves to null afterwards
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefRemovalTest : public RefTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RefRemovalTest, ResolvesToNullOnceTheTargetIsGone) {
    const RemovalCase c = GetParam();
    // Robot ─┬─ Bar ── Fill
    //        └─ Pelvis
    auto& robot = scene->createObject("Robot");
    auto& bar = scene->createObject("Bar", &robot);
    scene->createObject("Fill", &bar);
    scene->createObject("Pelvis", &robot);
    for (gb::GameObject* o : scene->objects()) o->addComponent<Health>();
    auto& holder = scene->createObject("Holder").addComponent<Holder>();

    gb::GameObject* target = scene->find(c.referenced);
    ASSERT_NE(target, nullptr);
    Health* health = target->getComponent<Health>();
    if (c.component) {
        holder.health = health;
        holder.anyComponent = health;
    } else {
        holder.object = target;
        holder.list = {target};
    }
    scene->destroy(*scene->find(c.removed));
    EXPECT_TRUE(c.component ? holder.health.get() == health : holder.object.get() == target)
        << c.name << ": the object is still there until the frame ends";
    engine.frame(0);

    if (c.component) {
        EXPECT_EQ(holder.health.get(), c.goes ? nullptr : health) << c.name;
        EXPECT_EQ(holder.anyComponent.get(), c.goes ? nullptr : health) << c.name;
        EXPECT_EQ(static_cast<bool>(holder.health), !c.goes) << c.name;
    } else {
        EXPECT_EQ(holder.object.get(), c.goes ? nullptr : target) << c.name;
        EXPECT_EQ(holder.list[0].get(), c.goes ? nullptr : target) << c.name;
        EXPECT_EQ(holder.object == nullptr, c.goes) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefRemovalTest,
    ::testing::Values(RemovalCase{"object removed", "Bar", false, "Bar", true},
                      RemovalCase{"child of a removed object", "Fill", false, "Bar", true},
                      RemovalCase{"grandchild of a removed root", "Fill", false, "Robot", true},
                      RemovalCase{"component of a removed object", "Bar", true, "Bar", true},
                      RemovalCase{"component under a removed object", "Fill", true, "Robot", true},
                      RemovalCase{"sibling of a removed object", "Pelvis", false, "Bar", false},
                      RemovalCase{"component of a sibling", "Pelvis", true, "Bar", false},
                      RemovalCase{"parent of a removed object", "Robot", false, "Bar", false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The slot of a removed object is handed to the next new one; an old reference must not take the
// newcomer for its target.
TEST_F(RefTest, ANewObjectInTheFreedSlotIsNotTheOldTarget) {
    auto& old = scene->createObject("Old");
    old.addComponent<Health>();
    gb::Ref<gb::GameObject> object = old;
    gb::Ref<Health> health = old.getComponent<Health>();
    const gb::ObjectHandle was = old.handle();
    scene->destroy(old);
    engine.frame(0);
    auto& newcomer = scene->createObject("New");
    newcomer.addComponent<Health>();
    ASSERT_EQ(newcomer.handle().index, was.index) << "the fixture must reuse the slot";
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(health.get(), nullptr);
    EXPECT_TRUE(object.wasSet()) << "set once, gone since";
}

TEST_F(RefTest, ADelayedRemovalKeepsTheTargetUntilItIsDue) {
    auto& effect = scene->createObject("Effect");
    gb::Ref<gb::GameObject> ref = effect;
    scene->destroy(effect, 0.5f);
    engine.frame(0.25f);
    EXPECT_EQ(ref.get(), &effect);
    engine.frame(0.3f);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(RefTest, UnloadingTheSceneLeavesEveryReferenceNull) {
    gb::Ref<gb::GameObject> ref = scene->createObject("Thing");
    scene->unload();
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(RefTest, AnEmptyReferenceAndNullAreTheSame) {
    gb::Ref<gb::GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.wasSet());
    EXPECT_EQ(none.get(), nullptr);
    gb::Ref<gb::GameObject> cleared = scene->createObject("Thing");
    cleared = nullptr;
    EXPECT_FALSE(cleared.wasSet());
}

TEST_F(RefTest, AReferenceToADerivedComponentConvertsToItsBase) {
    auto& armour = scene->createObject("Plate").addComponent<Armour>();
    gb::Ref<Armour> derived = armour;
    gb::Ref<Health> base = derived;
    EXPECT_EQ(base.get(), &armour);
    scene->destroy(armour.gameObject());
    engine.frame(0);
    EXPECT_EQ(base.get(), nullptr);
}

// Copying a template re-points references into the copied tree at the copies and leaves those outside
// it alone, as with plain pointers; a reference whose target had already gone stays null.
TEST_F(RefTest, CopiesOfATemplatePointIntoTheirOwnTree) {
    auto& floor = scene->createObject("Floor");
    auto& gone = scene->createObject("Gone");
    auto& templ = scene->createObject("Template");
    auto& bar = scene->createObject("Bar", &templ);
    auto& health = bar.addComponent<Health>();
    auto& holder = templ.addComponent<Holder>();
    holder.object = bar;
    holder.health = health;
    holder.anyComponent = health;
    holder.list = {&bar, &floor, &gone};
    templ.setActive(false);
    scene->destroy(gone);
    engine.frame(0);

    gb::GameObject& copy = scene->instantiate(templ);
    auto* copied = copy.getComponent<Holder>();
    gb::GameObject* copyBar = copy.findChild("Bar");
    ASSERT_NE(copyBar, nullptr);
    EXPECT_EQ(copied->object.get(), copyBar);
    EXPECT_EQ(copied->health.get(), copyBar->getComponent<Health>());
    EXPECT_EQ(copied->anyComponent.get(), copyBar->getComponent<Health>());
    ASSERT_EQ(copied->list.size(), 3u);
    EXPECT_EQ(copied->list[0].get(), copyBar);
    EXPECT_EQ(copied->list[1].get(), &floor) << "outside the copied tree";
    EXPECT_EQ(copied->list[2].get(), nullptr);
    EXPECT_EQ(holder.object.get(), &bar) << "the template keeps its own";

    // Each copy's references live and die with that copy alone.
    scene->destroy(*copyBar);
    engine.frame(0);
    EXPECT_EQ(copied->object.get(), nullptr);
    EXPECT_EQ(copied->health.get(), nullptr);
    EXPECT_EQ(holder.object.get(), &bar);
    EXPECT_EQ(holder.health.get(), &health);
}

}  // namespace
