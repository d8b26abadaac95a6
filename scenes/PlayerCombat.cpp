#include "scenes/PlayerCombat.h"

#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/combat/PlayerBodyPartHp.h"
#include "game/combat/PlayerBodyPunch.h"
#include "game/combat/PlayerHP.h"
#include "game/levels/ViktoryController.h"
#include "game/robot/ArenaRobotBodyPartsLoadController.h"
#include "game/robot/RobotBody.h"

#include <algorithm>
#include <iterator>

namespace gb::scenes {

void attachPlayerCombat(Scene& scene, const PlayerRobotParts& player, const FightHud& hud) {
    if (!player.body) return;
    game::RobotBody& body = *player.body;
    auto& hp = body.gameObject().addComponent<game::PlayerHP>();
    hp._joints = body.drivenJoints();
    hp._pelvisJoint = body.pelvisJoint();
    hp._pelvisRB = body.pelvis();
    hp._uiController = hud.ui;
    hp._comboController = hud.combo;
    // The battery is the fight's clock: at this drain the starting battery lasts a little over two minutes.
    hp._energyPowerSpeed = kPlayerBatteryDrain;
    if (hud.viktory) hud.viktory->_playerAnimator = body.bodyAnimator;

    if (game::ArenaRobotBodyPartsLoadController* a = player.assembly) {
        using Category = game::PlayerBodyPartHp::Category;
        const auto give = [&](const std::vector<GameObject*>& models, Category category) {
            for (std::size_t m = 0; m < models.size(); ++m) {
                if (!models[m]) continue;
                auto& part = models[m]->addComponent<game::PlayerBodyPartHp>();
                part._playerHP = &hp;
                part._isHad = category == Category::Head;
                part._isBody = category == Category::Body;
                part._isHand = category == Category::Hands;
                part._isLegs = category == Category::Legs;
                part._bodyPartTypeNum = static_cast<int>(m) + 1;
            }
        };
        give(a->_heads, Category::Head);
        give(a->_spine2, Category::Body);
        give(a->_ra, Category::Hands);
        give(a->_pelvis, Category::Legs);
    }
    std::vector<game::PlayerBodyPunch*> sensors;
    // The fists (and the hand weapon they hold) and the forearms behind them strike: the arm landing a punch
    // is not a hit taken.
    const Body* strikers[] = {body.piece("handR"), body.piece("handL"), body.piece("foreArmR"),
                              body.piece("foreArmL")};
    for (Body* piece : body.pieces) {
        if (!piece || std::find(std::begin(strikers), std::end(strikers), piece) != std::end(strikers))
            continue;
        auto& punch = piece->gameObject().addComponent<game::PlayerBodyPunch>();
        punch._playerHP = &hp;
        sensors.push_back(&punch);
    }
    addPlayerFeedback(scene, hp, sensors);
}

}  // namespace gb::scenes
