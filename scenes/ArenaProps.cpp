/*
 * Adds the props of an arena to objects that already exist: pickups and traps under each level's
 * layout, fist sounds and a knockdown sensor on the player, and one punch image shared by the
 * enemies' health components. The steps depend on different inputs, so a missing layout root,
 * player body or HUD panel skips only its own part. Enemies get their knockdown sensor through a
 * separate call.
 */
#include "scenes/ArenaWeapons.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/Knockdown.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PunchImage.h"
#include "game/combat/PunchSound.h"
#include "game/combat/SoundSource.h"
#include "game/flow/LevelLayoutSelector.h"
#include "game/flow/LevelTable.h"
#include "game/levels/LevelLibrary.h"
#include "game/robot/RobotBody.h"
#include "scenes/FightHud.h"
#include "scenes/PlayerRobot.h"
#include "scenes/props/PropBuilders.h"
#include "scenes/props/PropTuning.h"

namespace gb::scenes {
namespace {

/// Each level's pickups and traps go into its layout object, so they show only when that level is played.
void buildLevelProps(Scene& scene, GameObject& arenaRoot, const PropTuning& tuning) {
    const auto* selector = arenaRoot.getComponent<game::LevelLayoutSelector>();
    GameObject* layouts = scene.find("LevelLayouts");
    if (!selector || !layouts) return;
    const game::ArenaLevelData& data = game::LevelLibrary::arena(scene.engine(), selector->arenaNumber);
    const int first = game::levels::firstLevelOf(selector->arenaNumber);
    for (const game::LevelLayoutData& level : data.levels) {
        // Layout children are matched by position, so their order must follow the level numbers:
        // if the arena's first level is 11, level 13 uses child 2.
        const auto index = static_cast<std::size_t>(level.level - first);
        // A level below the first would wrap to a huge index in the cast; it is skipped here, as
        // are levels without props and those with no layout child, before the index is used.
        if (level.props.empty() || level.level < first || index >= layouts->children().size()) continue;
        GameObject& layout = *layouts->children()[index];
        GameObject& props = scene.createObject("Props", &layout);
        for (const game::PickupData& pickup : level.props.pickups)
            props::buildPickup(scene, props, pickup, tuning);
        for (const game::TrapData& trap : level.props.traps) props::buildTrap(scene, props, trap, tuning);
    }
}

/// The player's fists smack what they hit, and the robot can be knocked down.
void dressPlayer(const PlayerRobotParts& player, const PropTuning& tuning) {
    game::RobotBody& body = *player.body;
    // Both fists play through this one source on the robot's own object; a hand the robot lacks is
    // passed over.
    auto* sound = body.gameObject().getComponent<game::SoundSource>();
    for (const char* hand : {"handR", "handL"})
        if (Body* piece = body.piece(hand))
            piece->gameObject().addComponent<game::PunchSound>().sound = sound;
    // Linking the sensor to PlayerHealth is what sets the player's apart; addEnemyProps leaves
    // that field as the builder made it.
    props::addKnockdownSensor(body, tuning).playerHealth =
        body.gameObject().getComponent<game::PlayerHealth>();
}

}  // namespace

void addArenaProps(Scene& scene, GameObject& arenaRoot, const PlayerRobotParts& player, const FightHud& hud) {
    const PropTuning& tuning = PropTuning::shared(scene.engine());
    buildLevelProps(scene, arenaRoot, tuning);
    if (player.body) dressPlayer(player, tuning);
    // The punch image needs a panel to hang on. The level props and the player's sensor are
    // already in place by now, so they do not depend on the HUD.
    if (!hud.generalPanels) return;
    // Handed only to health components whose punchFlash has not been set, so a link made earlier
    // is kept.
    game::PunchImage& punch = props::buildPunchImage(scene, *hud.generalPanels);
    // The enemy template was built before the fight screen; its copies are made later and keep this.
    for (GameObject* object : scene.objects())
        if (auto* hp = object->getComponent<game::EnemyHealth>(); hp && !hp->punchFlash.wasSet())
            hp->punchFlash = &punch;
}

// Works on the one robot it is given and does not use the enemy's root object.
void addEnemyProps(Scene& scene, GameObject&, game::RobotBody& enemy) {
    props::addKnockdownSensor(enemy, PropTuning::shared(scene.engine()));
}

}  // namespace gb::scenes
