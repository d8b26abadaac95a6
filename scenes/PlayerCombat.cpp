/*
 * Gives the player's robot its health: one PlayerHealth on the root, part healths on the models
 * and hit sensors on the body pieces, the parts and sensors pointing back to that one component.
 * It therefore has to be made first, and the sensors are gathered for the feedback step at the
 * end.
 */
#include "scenes/PlayerCombat.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerHitSensor.h"
#include "game/combat/PlayerPartHealth.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "game/robot/RobotAssembly.h"
#include "game/robot/RobotBody.h"

#include <algorithm>
#include <iterator>

namespace gb::scenes {

void attachPlayerCombat(Scene& scene, const PlayerRobotParts& player, const FightHud& hud) {
    if (!player.body) return;
    game::RobotBody& body = *player.body;
    auto& hp = body.gameObject().addComponent<game::PlayerHealth>();
    hp.joints = body.drivenJoints();
    hp.pelvisJoint = body.pelvisJoint();
    hp.pelvisBody = body.pelvis();
    hp.fightScreen = hud.ui;
    hp.comboMeter = hud.combo;
    // The battery is the fight's clock: at this drain the starting battery lasts a little over two minutes.
    hp.energyDrainRate = kPlayerBatteryDrain;
    if (hud.victoryTracker) hud.victoryTracker->playerAnimator = body.bodyAnimator;

    if (game::RobotAssembly* a = player.assembly) {
        using Category = game::PlayerPartHealth::Category;
        const auto give = [&](const std::vector<GameObject*>& models, Category category) {
            for (std::size_t m = 0; m < models.size(); ++m) {
                // An empty slot is skipped but still counts in the numbering.
                if (!models[m]) continue;
                auto& part = models[m]->addComponent<game::PlayerPartHealth>();
                part.playerHealth = &hp;
                part.isHead = category == Category::Head;
                part.isBody = category == Category::Body;
                part.isHand = category == Category::Hands;
                part.isLegs = category == Category::Legs;
                // Model numbers start at 1: with slots {A, none, C}, C is model 3.
                part.model = static_cast<int>(m) + 1;
            }
        };
        give(a->heads, Category::Head);
        give(a->spine2, Category::Body);
        // The right forearms alone stand for the hands, so a pair is counted once per model.
        give(a->rightForeArms, Category::Hands);
        give(a->pelvis, Category::Legs);
    }
    std::vector<game::PlayerHitSensor*> sensors;
    // The fists (and the hand weapon they hold) and the forearms behind them strike: the arm landing a punch
    // is not a hit taken.
    const Body* strikers[] = {body.piece("handR"), body.piece("handL"), body.piece("foreArmR"),
                              body.piece("foreArmL")};
    for (Body* piece : body.pieces) {
        // The null test comes first, so a striker missing from the robot cannot match a real
        // piece.
        if (!piece || std::find(std::begin(strikers), std::end(strikers), piece) != std::end(strikers))
            continue;
        auto& punch = piece->gameObject().addComponent<game::PlayerHitSensor>();
        punch.playerHealth = &hp;
        sensors.push_back(&punch);
    }
    // Runs last because it needs the complete sensor list.
    addPlayerFeedback(scene, hp, sensors);
}

}  // namespace gb::scenes
