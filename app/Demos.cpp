/*
 * Maps a demo's name to a function that builds its scene: "rig" is built here, the other names are
 * left to robotDemoMode.
 */
#include "app/Demos.h"

#include "app/RigDemo.h"
#include "app/RobotDemo.h"
#include "engine/core/Scene.h"
#include "scenes/Decor.h"

namespace gb::app {
namespace {

void buildRigDemo(Scene& scene) {
    scenes::Palette palette;
    palette.floor = {0.36f, 0.42f, 0.50f};
    palette.wall = {0.22f, 0.30f, 0.42f};
    palette.accent = {0.35f, 0.75f, 1.0f};
    palette.sky = {0.55f, 0.65f, 0.78f};
    auto& set = scene.createObject("Set");
    scenes::addLighting(scene, palette, 12.0f);
    scenes::buildArenaSet(scene, set, palette, 8.0f, 1);
    scenes::addCamera(scene, {2.5f, 1.8f, 3.8f}, {0, 0.9f, 0}, 45.0f);
    auto& demo = scene.createObject("RigDemo");
    demo.addComponent<DemoReport>();
    demo.addComponent<RigDemo>();
}

}  // namespace

std::vector<std::string> demoNames() {
    // This list is kept by hand; a name added here also needs a match in demoScene.
    return {"rig", "stand", "run", "punch", "limp"};
}

SceneBuilder demoScene(const std::string& name) {
    if (name == "rig") return buildRigDemo;
    RobotDemoMode mode;
    // The mode is captured by value because the builder runs after this function has returned.
    if (robotDemoMode(name, mode)) return [mode](Scene& scene) { buildRobotDemo(scene, mode); };
    return {};
}

}  // namespace gb::app
