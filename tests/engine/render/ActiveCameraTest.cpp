#include "engine/core/Engine.h"
#include "engine/graphics/CameraComponent.h"

#include <gtest/gtest.h>

namespace {

// The listener and the picture follow the first enabled camera on a shown object, asked every frame; each
// change below must show in the very next answer.
TEST(ActiveCamera, FollowsEveryChangeOfTheCameras) {
    gb::Engine engine{1, gb::LogLevel::Off};
    engine.registerScene(0, "s", [](gb::Scene&) {});
    engine.loadScene(0);
    gb::Scene& scene = *engine.currentScene();
    EXPECT_EQ(gb::activeCamera(scene), nullptr);
    auto& firstObject = scene.createObject("first");
    auto& second = scene.createObject("second").addComponent<gb::CameraComponent>();
    EXPECT_EQ(gb::activeCamera(scene), &second);
    auto& first = firstObject.addComponent<gb::CameraComponent>();
    EXPECT_EQ(gb::activeCamera(scene), &first);
    first.setEnabled(false);
    EXPECT_EQ(gb::activeCamera(scene), &second) << "disabled";
    first.setEnabled(true);
    EXPECT_EQ(gb::activeCamera(scene), &first);
    firstObject.setActive(false);
    EXPECT_EQ(gb::activeCamera(scene), &second) << "hidden";
    firstObject.setActive(true);
    scene.destroy(firstObject);
    engine.frame(0.0f);
    EXPECT_EQ(gb::activeCamera(scene), &second) << "removed";
}

}  // namespace
