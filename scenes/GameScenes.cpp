/*
 * Turns scene descriptions into live scenes: an intro with turning gears, the garage, and the
 * fight arenas. Registration stores a builder for each scene index, and the builders later create
 * the objects, attach components and wire them together by pointer. An arena depends on order:
 * engine-wide fight values are reset first, then come scenery, camera, robot, enemy template and
 * HUD, and the player's combat and weapons are attached once the HUD exists. The opening of the
 * fight comes last and depends on the stored level number.
 */
#include "scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Build.h"
#include "game/enemies/WreckLook.h"
#include "game/flow/DelayedSceneExit.h"
#include "game/flow/IntroController.h"
#include "game/flow/LevelLayoutSelector.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/LevelLibrary.h"
#include "game/tutorials/ArenaEntry.h"
#include "scenes/ArenaWeapons.h"
#include "scenes/BossStage.h"
#include "scenes/CameraDolly.h"
#include "scenes/Decor.h"
#include "scenes/EnemyRobot.h"
#include "scenes/FightHud.h"
#include "scenes/GarageScene.h"
#include "scenes/PlayerCombat.h"
#include "scenes/PlayerRobot.h"
#include "scenes/SaveNoticePanel.h"
#include "scenes/SettingsPanel.h"
#include "scenes/Spin.h"
#include "scenes/arena/ArenaBuilder.h"

#include <cmath>

namespace gb::scenes {

// The builders run after this function has returned, so the lambdas capture the content by value;
// a reference to the caller's object could be dangling by then.
void registerGameScenes(Engine& engine, const SceneContent& content) {
    // Every scene can tell the player that progress is not being saved.
    engine.registerScene(game::scene::kIntro, "intro", [content](Scene& s) {
        buildIntro(s, content);
        addSaveNotice(s);
    });
    engine.registerScene(game::scene::kGarage, "garage", [content](Scene& s) {
        buildGarage(s, content);
        addSaveNotice(s);
    });
    for (int a = 1; a <= game::scene::kArenaCount; ++a) {
        // Arena numbers start at 1 and the array at 0, so arena 3 takes arenas[2]. The copy is
        // what the lambda keeps, which gives each arena its own setup rather than the last one of
        // the loop.
        const ArenaSetup setup = content.arenas[a - 1];
        engine.registerScene(game::scene::arena(a), "arena" + std::to_string(a), [setup](Scene& s) {
            buildArena(s, setup);
            addSaveNotice(s);
        });
    }
}

namespace {
/// A gear of the intro's backdrop: a disc with teeth round its rim, turning slowly.
GameObject& addGear(Scene& scene, GameObject& parent, glm::vec3 at, float radius, int teeth, float speed,
                    const Material& material) {
    // The gear is modelled lying flat, with its axis along Y. The 90 degree turn about X then
    // stands it up, so its face looks along Z towards the intro camera and the teeth can be laid
    // out in the local X-Z plane.
    GameObject& gear = scene.createObject("Gear", &parent);
    gear.transform().setLocalPosition(at);
    gear.transform().setLocalRotation(math::euler(90, 0, 0));
    auto& spin = gear.addComponent<Spin>();
    spin.degreesPerSecond = speed;
    auto& disc = gear.addComponent<ShapeRenderer>();
    disc.shape = ShapeDesc::cylinder();
    disc.scale = {radius * 2, 0.3f, radius * 2};
    disc.material = material;
    for (int i = 0; i < teeth; ++i) {
        // Spreads the teeth evenly over a full turn in radians. With 16 teeth, tooth 0 sits on
        // local +Z and tooth 4 at a quarter turn, on +X.
        const float a = 6.2831853f * i / teeth;
        auto& tooth = gear.addComponent<ShapeRenderer>();
        tooth.shape = ShapeDesc::roundedBox({1, 1, 1}, 0.15f);
        tooth.offset = {std::sin(a) * radius, 0, std::cos(a) * radius};
        // The same angle in degrees turns the tooth's Z side outwards from the hub. Sine on X and
        // cosine on Z match a rotation about Y; swapping them would leave the teeth skewed to the
        // rim.
        tooth.offsetRotation = math::euler(0, a * 57.29578f, 0);
        // The tooth is centred on the rim, so half its depth is sunk in the disc. At radius 2.6 it
        // is 0.832 deep and stands out by about 0.42.
        tooth.scale = {radius * 0.28f, 0.3f, radius * 0.32f};
        tooth.material = material;
    }
    auto& hub = gear.addComponent<ShapeRenderer>();
    hub.shape = ShapeDesc::cylinder();
    // Thicker than the disc (0.42 against 0.3), so the hub shows in front of the gear's face
    // instead of lying hidden inside it.
    hub.scale = {radius * 0.5f, 0.42f, radius * 0.5f};
    hub.material = Material::metal({0.75f, 0.72f, 0.68f}, 0.3f);
    return gear;
}
}  // namespace

void buildIntro(Scene& scene, const SceneContent& content) {
    Palette stage;
    stage.floor = {0.12f, 0.12f, 0.15f};
    stage.wall = {0.16f, 0.16f, 0.2f};
    stage.accent = {1.0f, 0.55f, 0.15f};
    stage.sky = {0.05f, 0.06f, 0.09f};
    auto& set = scene.createObject("IntroSet");
    auto& light = addLighting(scene, stage, 14.0f);
    light.getComponent<SceneLighting>()->lighting.sunDirection =
        glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));
    Material floor = Material::paint(stage.floor, 0.6f);
    floor.tileSize = 1.0f;
    floor.castsShadow = false;
    // Centred a quarter unit down with a thickness of half a unit, which puts the floor's top at
    // height 0, where the stripe and the stage stand.
    addBox(scene, &set, "Floor", {0, -0.25f, 0}, {40, 0.5f, 40}, floor);
    addBox(scene, &set, "Backdrop", {0, 10, 9}, {40, 20, 0.5f}, Material::paint(stage.wall, 0.7f));
    const Material brass = Material::metal({0.78f, 0.55f, 0.25f}, 0.35f);
    const Material steel = Material::metal({0.55f, 0.58f, 0.62f}, 0.3f);
    // Speed falls as the radius grows, so the rims move at nearly the same pace: 2.6 × 12, 1.6 ×
    // 19.5 and 3.0 × 10.4 all give 31.2, and 1.1 × 28 gives 30.8. The first two gears touch, their
    // centres about 4.2 apart, so they turn opposite ways, as do the last two. Change a radius and
    // its speed together.
    addGear(scene, set, {-4.2f, 4.6f, 8.3f}, 2.6f, 14, 12, brass);
    addGear(scene, set, {-0.4f, 6.4f, 8.4f}, 1.6f, 10, -19.5f, steel);
    addGear(scene, set, {4.6f, 4.0f, 8.3f}, 3.0f, 16, -10.4f, brass);
    addGear(scene, set, {1.9f, 2.2f, 8.4f}, 1.1f, 8, 28, steel);
    addBox(scene, &set, "Stripe", {0, 0.02f, 2.5f}, {14, 0.04f, 0.25f}, Material::glow(stage.accent, 2.5f));
    addShape(scene, &set, "Stage", ShapeDesc::cylinder(), {0, 0.1f, 3}, {5, 0.2f, 5}, steel);
    auto& camera = addCamera(scene, {0, 3.2f, -7.5f}, {0, 3.0f, 4}, 50.0f);
    auto& dolly = camera.addComponent<CameraDolly>();
    dolly.from = {-1.6f, 2.4f, -9.0f};
    dolly.to = {0.4f, 3.4f, -6.8f};
    dolly.lookAt = {0, 3.0f, 4};
    // The camera move and the intro controller below are given the same duration; changing one
    // alone would put them out of step.
    dolly.seconds = content.introTime;
    auto& controller = scene.createObject("StartCutScene").addComponent<game::IntroController>();
    controller.seconds = content.introTime;
    controller.isTesting = content.introIsTesting;

    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    auto& screen = Build::screen(scene, "IntroInterface");
    auto& titleGroup = Build::group(screen.gameObject(), "Title",
                                    Place::at(anchor::kTop, {0, -150}, {1600, 420}, {0.5f, 1}));
    Build::animator(titleGroup.gameObject(), "PopIn");
    auto& title =
        Build::text(titleGroup.gameObject(), "Name", Place::at(anchor::kTop, {0, 0}, {1600, 230}, {0.5f, 1}),
                    "GEARBRAWL", 200, true, {1.0f, 0.78f, 0.32f, 1});
    title.outlineWidth = 8;
    auto& tagline = Build::text(titleGroup.gameObject(), "Tagline",
                                Place::at(anchor::kTop, {0, -250}, {1400, 80}, {0.5f, 1}),
                                "Build your robot. Win the brawl.", 56, false, ui::palette::kText);
    tagline.outlineWidth = 3;
    Build::button(screen.gameObject(), "SkipButton",
                  Place::at(anchor::kBottomRight, {-60, 60}, {320, 130}, {1, 0}), "Skip",
                  ui::palette::kButtonWarm)
        .bind(controller, "SkipButton");
    buildSettingsPanel(screen.gameObject());
}

void buildGarage(Scene& scene, const SceneContent& content) {
    buildGarageScene(scene, content);
}

void buildArena(Scene& scene, const ArenaSetup& arena) {
    // These values belong to the engine and outlive a scene, so they are cleared by hand. Without
    // this a restarted fight would begin with the last one's statistics, and with its weapon and
    // boss flags from the two resets further down.
    scene.engine().values().get<game::FightStats>() = {};
    // However the last scene ended, a fight starts in normal time and not aiming.
    scene.engine().time().resetScale();
    scene.engine().values().get<game::ShoulderWeaponFlags>() = {};
    scene.engine().values().get<game::BossEntranceFlags>() = {};
    auto& root = scene.createObject("Arena");
    const ArenaSet& set = ArenaSet::shared(scene.engine(), arena.arena);
    buildArenaScenery(scene, root, set);
    addCamera(scene, {0, 9, -17}, {0, 1, 0}, 55.0f);
    // Every arena keeps the square fight walls of the outer bound; a smaller play area walls itself in.
    const PlayerRobotParts player =
        buildPlayerRobot(scene, root, PlayArea::kMaxReach, set.playArea.playerSpawn);
    root.addComponent<game::WreckLook>();
    auto& exit = root.addComponent<game::DelayedSceneExit>();
    exit.delaySeconds = arena.backKeyDelay;
    auto& layouts = scene.createObject("LevelLayouts", &root);
    auto& selector = root.addComponent<game::LevelLayoutSelector>();
    selector.arenaNumber = arena.arena;
    for (int i = 0; i < arena.layouts; ++i) {
        auto& layout = scene.createObject("Layout" + std::to_string(i + 1), &layouts);
        // Layouts start inactive and are handed to the selector in order, so list index 0 is
        // "Layout1". Keep that order, since the selector is given nothing else to tell them apart
        // by.
        layout.setActive(false);
        selector.layouts.push_back(&layout);
    }
    // Stays at its defaults when the robot has no body, as the enemy template needs one to be
    // built against; the fight is still built with these empty hooks.
    game::EnemySpawnHooks enemies;
    if (player.body) enemies = buildEnemyTemplate(scene, root, *player.body);
    const FightHud hud = buildArenaFight(scene, arena.arena, enemies);
    // The attach calls follow the HUD because they take pointers from it or look up "FightScreen"
    // by name. Called earlier, the gun would find no screen and not be fitted.
    attachPlayerCombat(scene, player, hud);
    attachPlayerGun(scene, player, hud);
    attachPlayerPlasma(scene, player, hud);
    attachPlayerShield(scene, player, hud);
    addArenaProps(scene, root, player, hud);
    // A boss level opens with the boss's own entrance instead of the arena entry.
    Engine& engine = scene.engine();
    // Without a store the level counts as 0, and the lookup may then give null. The test below
    // therefore checks the layout before reading its boss, and a boss that has no entrance point
    // falls back to the ordinary arena entry.
    const int level = engine.hasStore() ? engine.store().getInt(keys::kArenaLevelNumber) : 0;
    const game::LevelLayoutData* layout = game::LevelLibrary::arena(engine, arena.arena).find(level);
    if (layout && levelBoss(*layout) && layout->bossPoint)
        addBossEntrance(scene, hud, *layout, set.playArea.playerSpawn);
    else
        addArenaEntry(scene, hud);
}

void addArenaEntry(Scene& scene, const FightHud& hud) {
    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    // Made last, so its camera move runs after the fight camera has placed itself each frame.
    auto& entry = scene.createObject("ArenaEntry").addComponent<game::ArenaEntry>();
    // The list takes just the panels that exist, so it holds no null entries.
    if (GameObject* controls = scene.find("FightScreen")) entry.interfaceScreens.push_back(controls);
    if (hud.generalPanels) entry.interfaceScreens.push_back(hud.generalPanels);
    // Both lookups go by object name, so renaming the camera or its target elsewhere must be
    // matched here.
    entry.cameraObject = scene.find("Main Camera");
    entry.focus = scene.find("CameraTarget");
    // Order 30 draws this screen above the aiming panel and target markers, which use 8 and 9.
    auto& overlay = Build::screen(scene, "ArenaEntryScreen", 30);
    entry.overlay = &overlay.gameObject();
    auto& number =
        Build::text(overlay.gameObject(), "LevelNumber", Place::at(anchor::kCentre, {0, 120}, {1400, 220}),
                    "", 170, true, {1.0f, 0.82f, 0.35f, 1});
    number.outlineWidth = 8;
    // The text is created empty and handed to the entry component, which knows it through this
    // pointer.
    entry.levelText = &number;
    auto& hint = Build::text(overlay.gameObject(), "SkipHint",
                             Place::at(anchor::kBottom, {0, 70}, {1200, 70}, {0.5f, 0}),
                             "Tap or press any key to start", 44, false, ui::palette::kText);
    hint.outlineWidth = 3;
}

}  // namespace gb::scenes
