/*
 * Assembles the fight screen and the components that run it. buildFightHud creates the screen, a
 * group for the general panels and three controllers that share one sound source, then passes them
 * all in one bundle to the builders that fill the screen. What it returns is a set of plain
 * pointers to objects in the scene, useful only as long as those objects exist. buildArenaFight
 * adds the arena's level layouts on top.
 */
#include "scenes/FightHud.h"

#include "engine/core/Scene.h"
#include "engine/ui/Build.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/SoundSource.h"
#include "game/levels/BossHealthBar.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "scenes/fight/FightHudParts.h"
#include "scenes/fight/KeyHints.h"

namespace gb::scenes {

namespace {

/// The boss's bar: a wide dark plate at the bottom of the screen with the boss's name, a hot red bar and its
/// health in figures. The top is taken by the counters and, on levels with waves, by the wave countdown.
game::BossHealthBar& buildBossBar(Scene& scene, GameObject& general) {
    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    // The component sits on an object of its own and reaches the plate through `panel`, so hiding
    // the plate does not hide the object that controls it.
    auto& bar = scene.createObject("BossBarController").addComponent<game::BossHealthBar>();
    auto& plate = Build::panel(general, "BossBar", Place::at(anchor::kBottom, {0, 36}, {900, 118}, {0.5f, 0}),
                               {0.07f, 0.05f, 0.06f, 0.82f}, 22);
    bar.panel = &plate.gameObject();
    auto& name =
        Build::text(plate.gameObject(), "BossName", Place::at(anchor::kTopLeft, {36, -8}, {560, 52}, {0, 1}),
                    "BOSS", 40, true, {1.0f, 0.45f, 0.3f, 1});
    name.align = TextAlign::Left;
    name.outlineWidth = 3;
    // addBossEntrance replaces the plain "BOSS" through this pointer with a text that includes the
    // boss's name.
    bar.nameText = &name;
    auto& figures = Build::text(plate.gameObject(), "BossHealthFigures",
                                Place::at(anchor::kTopRight, {-36, -8}, {280, 52}, {1, 1}), "", 36, true,
                                ui::palette::kText);
    figures.align = TextAlign::Right;
    bar.healthText = &figures;
    // Track and fill share one placement, so the fill covers the track exactly and the dark track
    // shows only where the fill is cut back.
    const Place track = Place::at(anchor::kBottom, {0, 16}, {830, 34}, {0.5f, 0});
    Build::image(plate.gameObject(), "BossHealthTrack", track, {0.2f, 0.08f, 0.08f, 1}, 12);
    auto& fill = Build::image(plate.gameObject(), "BossHealthFill", track, {1.0f, 0.2f, 0.1f, 1}, 12);
    fill.fillMode = FillMode::Horizontal;
    bar.fill = &fill;
    return bar;
}

}  // namespace

FightHud buildFightHud(Scene& scene) {
    FightHud hud;
    auto& sounds = scene.createObject("FightHudSounds").addComponent<game::SoundSource>();
    sounds.priority = 64;

    auto& screen = ui::Build::screen(scene, "FightHud", 5);
    auto& general = ui::Build::group(screen.gameObject(), "GeneralPanels");
    hud.generalPanels = &general.gameObject();

    auto& ui = scene.createObject("UIController").addComponent<game::FightScreenController>();
    // The object's name is spelled with a k, and a lookup by name has to use the same spelling.
    auto& victoryTracker = scene.createObject("ViktoryController").addComponent<game::VictoryTracker>();
    auto& combo = scene.createObject("ComboController").addComponent<game::ComboMeter>();
    hud.ui = &ui;
    hud.victoryTracker = &victoryTracker;
    hud.combo = &combo;
    ui.hud = &general.gameObject();
    ui.sound = &sounds;
    victoryTracker.sound = &sounds;
    combo.sound = &sounds;

    // The values are matched to the bundle's fields by position, so their order must follow its
    // declaration. The controllers and both screen objects have to exist by this point.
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
    hud.bossBar = &buildBossBar(scene, general.gameObject());
    // Key hints appear only if "FightScreen" is already in the scene, so the fight controls must
    // be built before this function is called.
    if (GameObject* controls = scene.find("FightScreen"))
        scene.createObject("KeyHints").addComponent<KeyHintDisplay>().fightScreen = controls;
    return hud;
}

FightHud buildArenaFight(Scene& scene, int arena, const game::EnemySpawnHooks& hooks) {
    // The HUD comes first, so its controllers are in the scene by the time the layouts are built.
    FightHud hud = buildFightHud(scene);
    game::buildArenaLayouts(scene, arena, hooks);
    return hud;
}

}  // namespace gb::scenes
