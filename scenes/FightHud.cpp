#include "scenes/FightHud.h"

#include "engine/core/Scene.h"
#include "engine/ui/Build.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/SoundSource.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "scenes/fight/FightHudParts.h"
#include "scenes/fight/KeyHints.h"

namespace gb::scenes {

FightHud buildFightHud(Scene& scene) {
    FightHud hud;
    auto& sounds = scene.createObject("FightHudSounds").addComponent<game::SoundSource>();
    sounds.priority = 64;

    auto& screen = ui::Build::screen(scene, "FightHud", 5);
    auto& general = ui::Build::group(screen.gameObject(), "GeneralPanels");
    hud.generalPanels = &general.gameObject();

    auto& ui = scene.createObject("UIController").addComponent<game::FightScreenController>();
    auto& victoryTracker = scene.createObject("ViktoryController").addComponent<game::VictoryTracker>();
    auto& combo = scene.createObject("ComboController").addComponent<game::ComboMeter>();
    hud.ui = &ui;
    hud.victoryTracker = &victoryTracker;
    hud.combo = &combo;
    ui.hud = &general.gameObject();
    ui.sound = &sounds;
    victoryTracker.sound = &sounds;
    combo.sound = &sounds;

    const fight::FightHudParts parts{scene,
                                     fightLayout(scene.engine()),
                                     screen.gameObject(),
                                     general.gameObject(),
                                     ui,
                                     victoryTracker,
                                     combo,
                                     hud};
    fight::buildStatusBars(parts);
    fight::buildKillBar(parts);
    fight::buildCoinCounter(parts);
    fight::buildComboBadges(parts);
    fight::buildScreenFlashes(parts);
    fight::buildEndPanels(parts);
    if (GameObject* controls = scene.find("FightScreen"))
        scene.createObject("KeyHints").addComponent<KeyHintDisplay>().fightScreen = controls;
    return hud;
}

FightHud buildArenaFight(Scene& scene, int arena, const game::EnemySpawnHooks& hooks) {
    FightHud hud = buildFightHud(scene);
    game::buildArenaLayouts(scene, arena, hooks);
    return hud;
}

}  // namespace gb::scenes
