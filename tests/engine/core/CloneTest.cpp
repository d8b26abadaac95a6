/*
 * Checks that instantiating a template object gives an independent copy, and that world poses
 * follow the parent chain. The copy takes over the fields and children, then each component's
 * remapReferences turns pointers into the template's tree into pointers into the copy's own tree.
 * The template is switched off while its scene is built, so its components sleep until a copy is
 * activated.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

struct Health : gb::ComponentOf<Health> {
    float hp = 100;
};

/// Holds references inside and outside its own tree, as a spawned robot does.
struct Limb : gb::ComponentOf<Limb> {
    gb::GameObject* root = nullptr;        // inside the copied tree
    Health* health = nullptr;              // inside the copied tree
    gb::GameObject* arenaFloor = nullptr;  // outside it: must stay
    // Copied like any other field, so a template that had already woken would hand its count on
    // and the copy would read 2 instead of 1.
    int awakes = 0;
    void onCreated() override { ++awakes; }
    // A copied pointer still aims at the template. A field left out here would let the copy reach
    // into the template, while a target outside the copied tree, such as the floor, is left as it
    // was.
    void remapReferences(const gb::CloneMap& map) override {
        map.remap(root);
        map.remap(health);
        map.remap(arenaFloor);
    }
};

TEST(CloneTest, CopyKeepsFieldsAndRemapsInnerReferences) {
    gb::Engine engine{1, gb::LogLevel::Off};
    gb::GameObject *templ = nullptr, *floor = nullptr;
    engine.registerScene(0, "s", [&](gb::Scene& s) {
        floor = &s.createObject("Floor");
        templ = &s.createObject("EnemyTemplate");
        templ->setTag("Enemy");
        auto& health = templ->addComponent<Health>();
        health.hp = 250;
        auto& arm = s.createObject("Arm", templ);
        arm.transform().setLocalPosition({0.5f, 1, 0});
        auto& limb = arm.addComponent<Limb>();
        limb.root = templ;
        limb.health = &health;
        limb.arenaFloor = floor;
        // Switched off inside the builder, before the scene starts running. The arm is inactive
        // through its parent, which keeps its Limb's count at 0.
        templ->setActive(false);
    });
    engine.loadScene(0);
    auto& scene = *engine.currentScene();
    auto& copy = scene.instantiate(*templ, glm::vec3(3, 0, 4), glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(copy.activeSelf()) << "the copy keeps the template's own flag";
    copy.setActive(true);
    auto* arm = copy.findChild("Arm");
    ASSERT_NE(arm, nullptr);
    auto* limb = arm->getComponent<Limb>();
    ASSERT_NE(limb, nullptr);
    EXPECT_EQ(limb->root, &copy);
    EXPECT_EQ(limb->health, copy.getComponent<Health>());
    EXPECT_FLOAT_EQ(limb->health->hp, 250);
    EXPECT_EQ(limb->arenaFloor, floor);
    EXPECT_EQ(limb->awakes, 1);
    EXPECT_EQ(copy.tag(), "Enemy");
    // The copy stands at x = 3 without rotation and the arm's local offset is 0.5, which gives
    // 3.5.
    EXPECT_NEAR(arm->transform().position().x, 3.5f, 1e-5f);
    EXPECT_EQ(templ->findChild("Arm")->getComponent<Limb>()->awakes, 0) << "the template itself stays asleep";
    // Changing the copy leaves the template alone.
    copy.getComponent<Health>()->hp = 1;
    EXPECT_FLOAT_EQ(templ->getComponent<Health>()->hp, 250);
}

TEST(TransformTest, WorldPoseFollowsParents) {
    gb::Engine engine{1, gb::LogLevel::Off};
    engine.registerScene(0, "s", [](gb::Scene&) {});
    engine.loadScene(0);
    auto& scene = *engine.currentScene();
    auto& parent = scene.createObject("p");
    auto& child = scene.createObject("c", &parent);
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The parent's turn takes (0, 0, 2) to (2, 0, 0), and its position adds (1, 0, 0): the child
    // ends up at (3, 0, 0).
    child.transform().setLocalPosition({0, 0, 2});
    // A quarter turn about Y takes +Z onto +X.
    EXPECT_NEAR(child.transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().z, 0.0f, 1e-5f);
    child.transform().setPosition({1, 5, 0});
    // Setting a world position works back through the parent: (1, 5, 0) less (1, 0, 0) is (0, 5,
    // 0), which a turn about Y leaves alone.
    EXPECT_NEAR(child.transform().localPosition().y, 5.0f, 1e-5f);
    EXPECT_NEAR(glm::length(child.transform().localPosition() - glm::vec3(0, 5, 0)), 0, 1e-5f);
    // Re-parenting keeps the world pose.
    child.setParent(nullptr);
    // Had the local position been kept instead, the child would now stand at (0, 5, 0), one unit
    // off.
    EXPECT_NEAR(glm::length(child.transform().position() - glm::vec3(1, 5, 0)), 0, 1e-5f);
}

}  // namespace
