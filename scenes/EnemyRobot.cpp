/*
 * Makes a single hidden enemy robot and the callbacks that turn it into live enemies.
 * buildEnemyTemplate has the factory build the body, then adds health, hit parts, dress, Enemy and
 * the rest; later steps take pointers to what earlier ones made, so their order matters. The hooks
 * it returns share that one template: one overwrites its loadout, the other copies it. A loadout
 * therefore has to be written before the copy it is meant for, and the next one written replaces
 * it.
 */
#include "scenes/EnemyRobot.h"

#include "scenes/ArenaWeapons.h"
#include "scenes/FightHud.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "game/enemies/BossWalk.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDress.h"
#include "game/robot/LegsFriction.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotFactory.h"
#include "game/tutorials/BossEntrance.h"
#include "game/weapons/EnemyGun.h"

namespace gb::scenes {
namespace {

/// The player's striking tags as every enemy part accepts them: fists and clubs first (they push the part),
/// then the gun and shoulder shots (they count without the push).
std::vector<std::string> playerPunchTags() {
    namespace tags = game::tags;
    std::vector<std::string> out;
    // Tag numbers run from 1 up to and including the count, here and in addDress.
    for (int i = 1; i <= tags::kPlayerHandCount; ++i)
        out.push_back(tags::numbered(tags::kPlayerHandPrefix, i));
    for (int i = 1; i <= tags::kClubCount; ++i) out.push_back(tags::numbered(tags::kClubPrefix, i));
    for (int i = 1; i <= tags::kWeaponBulletCount; ++i)
        out.push_back(tags::numbered(tags::kWeaponBulletPrefix, i));
    for (int i = 1; i <= tags::kShoulderWeaponBulletCount; ++i)
        out.push_back(tags::numbered(tags::kShoulderWeaponBulletPrefix, i));
    return out;
}

/// The robot's health: which joints give way, and how hard a blow must be to break them.
game::EnemyHealth& addHealth(GameObject& root, game::RobotBody& body, const game::RobotBuild& build) {
    auto& hp = root.addComponent<game::EnemyHealth>();
    hp.joints = body.drivenJoints();
    hp.rightArmJoint = body.joint("upperArmR");
    hp.leftArmJoint = body.joint("upperArmL");
    // The foot fields take the thigh joints, at the top of the leg, just as the arm fields take
    // the upper arm joints.
    hp.rightFootJoint = body.joint("thighR");
    hp.leftFootJoint = body.joint("thighL");
    hp.headJoint = body.joint("head");
    hp.robotRoot = &root;
    // The break forces suit a robot of about 10 kg; ours weighs twenty times that, and its legs must not give
    // way under its own weight before a real blow lands.
    hp.breakForceScale = std::max(1.0f, build.totalMass() / 10.0f);
    return hp;
}

/// A hit part on every piece, each knowing whether it is a hand, the head or the body.
std::vector<game::EnemyHitPart*> addHitParts(game::RobotBody& body, game::EnemyHealth& hp) {
    const std::vector<std::string> accepted = playerPunchTags();
    std::vector<game::EnemyHitPart*> parts;
    for (Body* piece : body.pieces) {
        // Empty slots are skipped, so the returned list can be shorter than `pieces` and holds no
        // null, which the kind test below relies on.
        if (!piece) continue;
        auto& part = piece->gameObject().addComponent<game::EnemyHitPart>();
        part.enemyHealth = &hp;
        part.body = piece;
        part.playerPunchTags = accepted;
        parts.push_back(&part);
    }
    using PieceKind = game::EnemyHitPart::PieceKind;
    const Body* hands[] = {body.piece("handR"), body.piece("handL")};
    // Comparing pointers is enough even if a hand or the head is missing: its lookup is null, no
    // part has a null `body`, and so nothing is mistaken for it.
    for (game::EnemyHitPart* part : parts)
        part->kind = part->body == hands[0] || part->body == hands[1] ? PieceKind::Hand
                     : part->body == body.piece("head")               ? PieceKind::Head
                                                                      : PieceKind::Body;
    return parts;
}

void addDress(GameObject& root, game::RobotBody& body) {
    namespace tags = game::tags;
    auto& dress = root.addComponent<game::EnemyDress>();
    dress.body = &body;
    dress.rightHand = body.piece("handR") ? &body.piece("handR")->gameObject() : nullptr;
    dress.leftHand = body.piece("handL") ? &body.piece("handL")->gameObject() : nullptr;
    for (int i = 1; i <= tags::kEnemyHandCount; ++i)
        dress.handsTags.push_back(tags::numbered(tags::kEnemyHandPrefix, i));
    for (int i = 1; i <= tags::kEnemyClubCount; ++i)
        dress.clubTags.push_back(tags::numbered(tags::kEnemyClubPrefix, i));
    // Both hands start with the first hand tag. Calling `front()` on an empty list is undefined,
    // so `kEnemyHandCount` must be at least 1.
    for (GameObject* hand : {dress.rightHand, dress.leftHand})
        if (hand) hand->setTag(dress.handsTags.front());
    const game::BossEntranceContent& boss = game::bossEntrances(root.scene().engine());
    // The boss's paint and scale are stored on the template whether or not the next robot is a
    // boss; `isBoss` is set separately by writeLoadout.
    dress.bossPaint = {boss.lookAccent, boss.lookGlow, boss.lookTint, 0.0f};
    dress.bossScale = boss.lookScale;
}

void addEnemy(GameObject& root, game::RobotBody& body, game::EnemyHealth& hp, game::RobotBody& player,
              const game::RobotBuild& build) {
    auto& enemy = root.addComponent<game::Enemy>();
    Body* pelvis = body.pelvis();
    enemy.joint = body.pelvisJoint();
    enemy.pelvisTransform = pelvis ? &pelvis->gameObject() : nullptr;
    enemy.pelvisBody = pelvis;
    enemy.bodyAnimator = body.bodyAnimator;
    enemy.legsAnimator = body.legsAnimator;
    enemy.health = &hp;
    // The player's pelvis is read once, here, so the player's body must be complete before the
    // template is built. Without a pelvis the enemy has no target.
    enemy.target = player.pelvis() ? &player.pelvis()->gameObject() : nullptr;
    enemy.reachScale = kEnemyReachScale;
    enemy.pushPerUnit = build.pushPerUnit;
}

/// Writes a spawner's loadout into the template, before the spawner makes its copy.
void writeLoadout(GameObject& templ, const game::EnemySpawner& spawner, const game::EnemyLoadout& l) {
    if (auto* d = templ.getComponent<game::EnemyDress>()) {
        d->bodyNum = l.bodyNum;
        d->headNum = l.headNum;
        d->pelvisNum = l.pelvisNum;
        d->handsNum = l.handsNum;
        // This number is optional in a loadout; when it is absent the template keeps the one it
        // already has.
        if (l.weaponsNum) d->weaponsNum = *l.weaponsNum;
        // The boss flag comes from the spawner, unlike the values around it, which come from the
        // loadout.
        d->isBoss = spawner.isBoss;
    }
    if (auto* e = templ.getComponent<game::Enemy>()) {
        e->isFromWave = l.isFromWave;
        e->distanceToPunch = l.distanceToPunch;
        e->legsMaxSpeedAnimator = l.legsMaxSpeedAnimator;
        e->punchMaxSpeedAnimator = l.punchMaxSpeedAnimator;
        e->maxSpeedAcceleration = l.maxSpeedAcceleration;
        e->hand = l.hand;
        e->club = l.club;
        e->weapon = l.weapon;
    }
    if (auto* h = templ.getComponent<game::EnemyHealth>()) {
        // Current and maximum health take the same figure, so each copy starts at full health.
        h->hp = l.hp;
        h->maxHp = l.hp;
        h->coinReward = l.coinReward;
    }
    if (auto* f = templ.getComponentInChildren<game::LegsFriction>(true)) f->maxDragValue = l.maxDragValue;
    // The gun takes its number from the dress and not from the loadout, so the two agree even when
    // the loadout names no weapon. This has to run after the dress has been written above.
    if (auto* g = templ.getComponent<game::EnemyGun>())
        if (auto* d = templ.getComponent<game::EnemyDress>()) g->weaponNumber = d->weaponsNum;
}

}  // namespace

game::EnemySpawnHooks buildEnemyTemplate(Scene& scene, GameObject& arenaRoot, game::RobotBody& player) {
    namespace tags = game::tags;
    const game::RobotBuild& build = game::RobotBuild::shared(scene.engine());
    auto& holder = scene.createObject("EnemyTemplates", &arenaRoot);
    game::RobotSpawn how;
    how.name = "EnemyRobot";
    how.tag = std::string(tags::kEnemy);
    game::RobotBody* body = game::RobotFactory::build(scene, &holder, build, how);
    game::EnemySpawnHooks hooks;
    // Without a body the hooks are returned unset, so the caller gets no template and no spawn
    // function.
    if (!body) return hooks;
    GameObject& root = body->gameObject();
    root.setTag(std::string(tags::kEnemy));

    // Health comes first because the hit parts, the feedback and Enemy all keep a pointer to it.
    game::EnemyHealth& hp = addHealth(root, *body, build);
    const std::vector<game::EnemyHitPart*> parts = addHitParts(*body, hp);
    GameObject* head = body->piece("head") ? &body->piece("head")->gameObject() : nullptr;
    if (head) head->setTag(std::string(tags::kEnemyHead));
    addEnemyFeedback(scene, hp, head, parts);
    addDress(root, *body);
    addEnemy(root, *body, hp, player, build);
    // After Enemy, so a boss walking out of its door is not stood still by its own intro.
    auto& walk = root.addComponent<game::BossWalk>();
    // These lookups find what addDress and addEnemy attached above; made any earlier they would
    // have nothing to find.
    walk.enemy = root.getComponent<game::Enemy>();
    walk.dress = root.getComponent<game::EnemyDress>();
    addEnemyGun(scene, root, *body);
    addEnemyTargetMark(scene, root, *body);
    addEnemyProps(scene, root, *body);
    // Hidden only once it is fully dressed. The template stays inactive from here on, which also
    // keeps findBoss in the boss entrance from picking it.
    root.setActive(false);

    // Both callbacks capture this plain pointer, so the hooks must not be used after the template,
    // which lives under `arenaRoot`, is gone.
    GameObject* templ = &root;
    hooks.enemyTemplate = templ;
    hooks.writeTemplate = [templ](game::EnemySpawner& spawner, const game::EnemyLoadout& l) {
        writeLoadout(*templ, spawner, l);
    };
    hooks.spawn = [templ](game::EnemySpawner&, GameObject& point) -> GameObject* {
        // Only the spawn point's position is used: glm's quaternion takes w first, so (1, 0, 0, 0)
        // is no rotation, and the point's own rotation has no effect.
        GameObject& copy =
            templ->scene().instantiate(*templ, point.transform().position(), glm::quat(1, 0, 0, 0));
        copy.setName("Enemy");
        // The source of the copy is inactive, so the copy is switched on by itself and the
        // template stays hidden for the next spawn.
        copy.setActive(true);
        return &copy;
    };
    return hooks;
}

}  // namespace gb::scenes
