#include "scenes/EnemyRobot.h"

#include "scenes/FightHud.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/EnemyBodyPartHp.h"
#include "game/combat/EnemyHP.h"
#include "game/control/LegsFriction.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRobotBodyPartsLoad.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotFactory.h"

namespace gb::scenes {
namespace {

/// The player's striking tags as every enemy part accepts them: fists and clubs first (they push the part),
/// then the gun and shoulder shots (they count without the push).
std::vector<std::string> playerPunchTags() {
    namespace tags = game::tags;
    std::vector<std::string> out;
    for (int i = 1; i <= tags::kPlayerHandCount; ++i)
        out.push_back(tags::numbered(tags::kPlayerHandPrefix, i));
    for (int i = 1; i <= tags::kDubinaCount; ++i) out.push_back(tags::numbered(tags::kDubinaPrefix, i));
    for (int i = 1; i <= tags::kWeaponBulletCount; ++i)
        out.push_back(tags::numbered(tags::kWeaponBulletPrefix, i));
    for (int i = 1; i <= tags::kShoulderWeaponBulletCount; ++i)
        out.push_back(tags::numbered(tags::kShoulderWeaponBulletPrefix, i));
    return out;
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
    if (!body) return hooks;
    GameObject& root = body->gameObject();
    root.setTag(std::string(tags::kEnemy));

    auto& hp = root.addComponent<game::EnemyHP>();
    hp._joints = body->drivenJoints();
    hp._raJ = body->joint("upperArmR");
    hp._laJ = body->joint("upperArmL");
    hp._rfJ = body->joint("thighR");
    hp._lfJ = body->joint("thighL");
    hp._hadJ = body->joint("head");
    hp._generalParentObjectForOptimizator = &root;
    // The break forces suit a robot of about 10 kg; ours weighs twenty times that, and its legs must not give
    // way under its own weight before a real blow lands.
    hp.breakForceScale = std::max(1.0f, build.totalMass() / 10.0f);

    const std::vector<std::string> accepted = playerPunchTags();
    std::vector<game::EnemyBodyPartHp*> parts;
    for (Body* piece : body->pieces) {
        if (!piece) continue;
        auto& part = piece->gameObject().addComponent<game::EnemyBodyPartHp>();
        part.enemyHP = &hp;
        part.rb = piece;
        part._playerPunchTags = accepted;
        parts.push_back(&part);
    }
    GameObject* head = body->piece("head") ? &body->piece("head")->gameObject() : nullptr;
    if (head) head->setTag(std::string(tags::kEnemyHad));
    using PieceKind = game::EnemyBodyPartHp::PieceKind;
    const Body* hands[] = {body->piece("handR"), body->piece("handL")};
    for (game::EnemyBodyPartHp* part : parts)
        part->kind = part->rb == hands[0] || part->rb == hands[1] ? PieceKind::Hand
                     : part->rb == body->piece("head")            ? PieceKind::Head
                                                                  : PieceKind::Body;
    addEnemyFeedback(scene, hp, head, parts);

    auto& dress = root.addComponent<game::EnemyRobotBodyPartsLoad>();
    dress.body = body;
    dress._rightHand = body->piece("handR") ? &body->piece("handR")->gameObject() : nullptr;
    dress._leftHand = body->piece("handL") ? &body->piece("handL")->gameObject() : nullptr;
    for (int i = 1; i <= tags::kEnemyHandCount; ++i)
        dress._handsTags.push_back(tags::numbered(tags::kEnemyHandPrefix, i));
    for (int i = 1; i <= tags::kEnemyDubinaCount; ++i)
        dress._dubinaTags.push_back(tags::numbered(tags::kEnemyDubinaPrefix, i));
    for (GameObject* hand : {dress._rightHand, dress._leftHand})
        if (hand) hand->setTag(dress._handsTags.front());

    auto& enemy = root.addComponent<game::Enemy>();
    Body* pelvis = body->pelvis();
    enemy._joint = body->pelvisJoint();
    enemy._pelvisTransform = pelvis ? &pelvis->gameObject() : nullptr;
    enemy._pelvisRB = pelvis;
    enemy._bodyAnimator = body->bodyAnimator;
    enemy._legsAnimator = body->legsAnimator;
    enemy._enemyHP = &hp;
    enemy._target = player.pelvis() ? &player.pelvis()->gameObject() : nullptr;
    enemy.reachScale = kEnemyReachScale;
    enemy.pushPerUnit = build.pushPerUnit;
    root.setActive(false);

    GameObject* templ = &root;
    hooks.enemyTemplate = templ;
    hooks.writeTemplate = [templ](game::EnemiesInstantiater& spawner, const game::EnemyLoadout& l) {
        if (auto* d = templ->getComponent<game::EnemyRobotBodyPartsLoad>()) {
            d->_bodyNum = l.bodyNum;
            d->_headNum = l.headNum;
            d->_pelvisNum = l.pelvisNum;
            d->_handsNum = l.handsNum;
            if (l.weaponsNum) d->_weaponsNum = *l.weaponsNum;
            d->isBoss = spawner._isBoss;
        }
        if (auto* e = templ->getComponent<game::Enemy>()) {
            e->isFromWawe = l.isFromWawe;
            e->_distanceToPunch = l.distanceToPunch;
            e->_legsMaxSpeedAnimator = l.legsMaxSpeedAnimator;
            e->_panchMaxSpeedAnimator = l.panchMaxSpeedAnimator;
            e->_maxSpeedAcceleration = l.maxSpeedAcceleration;
            e->hand = l.hand;
            e->dubina = l.dubina;
            e->weapon = l.weapon;
        }
        if (auto* h = templ->getComponent<game::EnemyHP>()) {
            h->hp = l.hp;
            h->maxHP = l.hp;
            h->_coinsWin = l.coinsWin;
        }
        if (auto* f = templ->getComponentInChildren<game::LegsFriction>(true))
            f->_maxDragValue = l.maxDragValue;
    };
    hooks.spawn = [templ](game::EnemiesInstantiater&, GameObject& point) -> GameObject* {
        GameObject& copy =
            templ->scene().instantiate(*templ, point.transform().position(), glm::quat(1, 0, 0, 0));
        copy.setName("Enemy");
        copy.setActive(true);
        return &copy;
    };
    return hooks;
}

}  // namespace gb::scenes
