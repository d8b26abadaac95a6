#include "scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/flow/ArenaLVLController.h"
#include "game/flow/ChangeScene.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StartCutScene.h"
#include "scenes/Decor.h"

namespace gb::scenes {

void registerGameScenes(Engine& engine, const SceneContent& content) {
    engine.registerScene(game::scene::kIntro, "intro", [content](Scene& s) { buildIntro(s, content); });
    engine.registerScene(game::scene::kGarage, "garage", [content](Scene& s) { buildGarage(s, content); });
    for (int a = 1; a <= game::scene::kArenaCount; ++a) {
        const ArenaSetup setup = content.arenas[a - 1];
        engine.registerScene(game::scene::arena(a), "arena" + std::to_string(a),
                             [setup](Scene& s) { buildArena(s, setup); });
    }
}

void buildIntro(Scene& scene, const SceneContent& content) {
    auto& controller = scene.createObject("StartCutScene").addComponent<game::StartCutScene>();
    controller.time = content.introTime;
    controller.isTesting = content.introIsTesting;
}

void buildGarage(Scene& scene, const SceneContent&) {
    scene.createObject("Garage");
}

void buildArena(Scene& scene, const ArenaSetup& arena) {
    auto& root = scene.createObject("Arena");
    constexpr float kHalfSize = 16.0f;
    addLighting(scene, arena.palette, kHalfSize * 1.5f);
    buildArenaSet(scene, root, arena.palette, kHalfSize, arena.arena);
    addCamera(scene, {0, 9, -17}, {0, 1, 0}, 55.0f);
    auto& exit = root.addComponent<game::ChangeScene>();
    exit._enableTime = arena.backKeyDelay;
    auto& layouts = scene.createObject("LevelLayouts", &root);
    auto& selector = root.addComponent<game::ArenaLVLController>();
    selector._arenaLVLNum = arena.arena;
    for (int i = 0; i < arena.layouts; ++i) {
        auto& layout = scene.createObject("Layout" + std::to_string(i + 1), &layouts);
        layout.setActive(false);
        selector._lvlsLayouts.push_back(&layout);
    }
}

}  // namespace gb::scenes
