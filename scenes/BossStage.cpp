/*
 * Stages a boss's arrival by building a framed opening near the boss point, the parts that move in
 * it and a title overlay, all tied to one BossEntrance component. addBossEntrance finds the boss
 * in the level layout, works out which way the opening faces and passes the door object to one of
 * two leaf builders. Those record a closed and an open position for each moving part, so the
 * entrance needs no knowledge of the door's shape. The camera and the fight screen are looked up
 * by name, so they have to be in the scene beforehand.
 */
#include "scenes/BossStage.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/ui/Build.h"
#include "game/combat/SoundSource.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDress.h"
#include "game/levels/ArenaLevelData.h"
#include "game/levels/BossHealthBar.h"
#include "game/tutorials/BossEntrance.h"
#include "scenes/Decor.h"
#include "scenes/FightHud.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace gb::scenes {

namespace {

/// How far in front of its point the boss's door stands, and its opening's size (m).
constexpr float kDoorAhead = 1.7f;
constexpr float kDoorWidth = 2.6f;
constexpr float kDoorHeight = 3.4f;

/// The frame: two posts, a lintel with a warning light, and the leaves that open.
GameObject& buildDoorFrame(Scene& scene, glm::vec3 at, glm::vec3 toward) {
    GameObject& door = scene.createObject("BossDoor");
    door.transform().setPosition(at);
    door.transform().setRotation(math::lookRotation(toward));
    const Material steel = Material::metal({0.32f, 0.33f, 0.36f}, 0.4f);
    // Each post is 0.6 wide and centred 0.3 outside the opening, so its inner face lies on the
    // opening's edge: with a width of 2.6 the posts span 1.3 to 1.9 on either side. The lintel's
    // length of 3.8 reaches the outer faces of both.
    const float half = kDoorWidth / 2;
    addBox(scene, &door, "PostL", {-half - 0.3f, kDoorHeight / 2, 0}, {0.6f, kDoorHeight, 0.8f}, steel);
    addBox(scene, &door, "PostR", {half + 0.3f, kDoorHeight / 2, 0}, {0.6f, kDoorHeight, 0.8f}, steel);
    addBox(scene, &door, "Lintel", {0, kDoorHeight + 0.3f, 0}, {kDoorWidth + 1.2f, 0.6f, 0.8f}, steel);
    // The lintel is 0.8 deep, so its front face is at z = 0.4; at 0.42 the thin lamp stands just
    // proud of it instead of being buried.
    addBox(scene, &door, "Lamp", {0, kDoorHeight + 0.3f, 0.42f}, {kDoorWidth * 0.8f, 0.14f, 0.05f},
           Material::glow({1.0f, 0.22f, 0.08f}, 3.5f));
    return door;
}

/// Two leaves that slide apart into the posts.
void addDoorLeaves(Scene& scene, GameObject& door, game::BossEntrance& entrance) {
    const Material plate = Material::metal({0.45f, 0.4f, 0.36f}, 0.45f);
    const Material stripe = Material::paint({0.95f, 0.7f, 0.1f}, 0.5f);
    // A quarter of the opening, not half: each leaf is 1.3 wide and centred at 0.65 to its side,
    // so the two meet at x = 0.
    const float half = kDoorWidth / 4;
    for (int side : {-1, 1}) {
        GameObject& leaf =
            addBox(scene, &door, side < 0 ? "LeafL" : "LeafR", {side * half, kDoorHeight / 2, 0},
                   {kDoorWidth / 2, kDoorHeight, 0.25f}, plate);
        addBox(scene, &leaf, "Stripe", {0, -0.3f, 0.14f}, {kDoorWidth / 2 * 0.9f, 0.25f, 0.02f}, stripe);
        // The open position is 1.3 further out, which moves a leaf's centre from 0.65 to 1.95 and
        // its inner edge to 1.3, clear of the opening. The positions are local to the door, so the
        // slide follows the door's rotation.
        const glm::vec3 closed = leaf.transform().localPosition();
        entrance.leaves.push_back({&leaf, closed, closed + glm::vec3(side * kDoorWidth * 0.5f, 0, 0)});
    }
}

/// A portcullis of bars that rises into the lintel and drops again behind the boss.
void addGateBars(Scene& scene, GameObject& door, game::BossEntrance& entrance) {
    // Bars and rails hang from this one object, so a single leaf entry lifts the whole gate.
    GameObject& gate = scene.createObject("Gate", &door);
    gate.transform().setLocalPosition({0, kDoorHeight / 2, 0});
    const Material bars = Material::metal({0.25f, 0.24f, 0.24f}, 0.5f);
    // Seven bars give six gaps, hence the division by 6: x runs from -1.1 to 1.1 in steps of about
    // 0.37.
    for (int i = 0; i < 7; ++i)
        addBox(scene, &gate, "Bar" + std::to_string(i),
               {-kDoorWidth / 2 + 0.2f + i * (kDoorWidth - 0.4f) / 6, 0, 0}, {0.16f, kDoorHeight, 0.16f},
               bars);
    for (float y : {-1.0f, 0.4f, 1.4f})
        addBox(scene, &gate, "Rail", {0, y, 0}, {kDoorWidth, 0.14f, 0.2f}, bars);
    const glm::vec3 closed = gate.transform().localPosition();
    // The gate rises 3.23 of its 3.4, so the ends of the bars stay 0.17 below the lintel and
    // remain visible when it is open.
    entrance.leaves.push_back({&gate, closed, closed + glm::vec3(0, kDoorHeight * 0.95f, 0)});
}

void addOverlay(Scene& scene, game::BossEntrance& entrance, const std::string& name) {
    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    auto& overlay = Build::screen(scene, "BossEntranceScreen", 30);
    entrance.overlay = &overlay.gameObject();
    auto& title = Build::text(overlay.gameObject(), "BossName",
                              Place::at(anchor::kTop, {0, -120}, {1600, 200}, {0.5f, 1}), name, 150, true,
                              {1.0f, 0.35f, 0.2f, 1});
    title.outlineWidth = 8;
    entrance.nameText = &title;
    auto& hint = Build::text(overlay.gameObject(), "SkipHint",
                             Place::at(anchor::kBottom, {0, 70}, {1200, 70}, {0.5f, 0}),
                             "Tap or press any key to start", 44, false, ui::palette::kText);
    hint.outlineWidth = 3;
}

}  // namespace

// The result points into `level.enemies`, so it is valid only while that list lives unchanged.
const game::EnemySpawnData* levelBoss(const game::LevelLayoutData& level) {
    for (const game::EnemySpawnData& robot : level.enemies)
        if (robot.isBoss) return &robot;
    return nullptr;
}

void addBossEntrance(Scene& scene, const FightHud& hud, const game::LevelLayoutData& level,
                     glm::vec3 playerSpawn) {
    const game::EnemySpawnData* boss = levelBoss(level);
    // Both a boss and a boss point are needed; without either nothing is built and the HUD's boss
    // bar keeps its initial text.
    if (!boss || !level.bossPoint) return;
    const game::BossEntranceContent& content = game::bossEntrances(scene.engine());
    const std::string name = boss->bossName.empty() ? content.defaultName : boss->bossName;
    if (hud.bossBar) hud.bossBar->bossName = name;
    if (hud.bossBar && hud.bossBar->nameText) hud.bossBar->nameText->setText("BOSS \u2014 " + name);

    const glm::vec3 point = *level.bossPoint;
    glm::vec3 toward = playerSpawn - point;
    // Height is dropped so the door stands upright however high the player spawns. For a point (0,
    // 0, 10) and a spawn (0, 2, 0), `toward` becomes (0, 0, -1) and the door stands on y = 0 at z
    // = 8.3.
    toward.y = 0;
    // A spawn within a millimetre of the boss point leaves no direction, and normalizing a zero
    // vector gives NaN, so a fixed direction takes over.
    toward = glm::dot(toward, toward) > 1e-6f ? glm::normalize(toward) : -math::kForward;
    GameObject& door = buildDoorFrame(scene, glm::vec3(point.x, 0, point.z) + toward * kDoorAhead, toward);
    auto& sound = door.addComponent<game::SoundSource>();
    sound.placed = true;
    sound.volume = 0.85f;

    auto& entrance = scene.createObject("BossEntrance").addComponent<game::BossEntrance>();
    // Any other value, an empty one included, gets the sliding door.
    const bool gate = boss->entrance == "gate";
    entrance.script = gate ? content.gate : content.door;
    if (gate)
        addGateBars(scene, door, entrance);
    else
        addDoorLeaves(scene, door, entrance);
    if (GameObject* controls = scene.find("FightScreen")) entrance.interfaceScreens.push_back(controls);
    if (hud.generalPanels) entrance.interfaceScreens.push_back(hud.generalPanels);
    entrance.cameraObject = scene.find("Main Camera");
    entrance.bossPoint = point;
    entrance.towardPlayer = toward;
    // The callback holds a Ref and tests it at every call, so a clip is skipped when there is no
    // source left to play it.
    Ref<game::SoundSource> source = &sound;
    entrance.playSound = [source](std::string_view clip) {
        if (game::SoundSource* s = source.get()) s->playOnce(clip);
    };
    Scene* where = &scene;
    // Searched anew at each call, since the robot may not have spawned when the entrance is built.
    // The activity test matters: writeLoadout sets `isBoss` on the hidden enemy template too, and
    // without the test that template could be returned instead of the spawned copy.
    entrance.findBoss = [where]() -> GameObject* {
        for (GameObject* object : where->objects()) {
            if (object->destroyRequested() || !object->activeInHierarchy()) continue;
            const auto* dress = object->getComponent<game::EnemyDress>();
            const auto* enemy = object->getComponent<game::Enemy>();
            if (dress && dress->isBoss && enemy) return enemy->pelvisTransform;
        }
        return nullptr;
    };
    addOverlay(scene, entrance, "BOSS \u2014 " + name);
}

}  // namespace gb::scenes
