#pragma once

#include "engine/core/Component.h"
#include "game/robot/RobotPaint.h"

#include <string>
#include <vector>

namespace gb::game {

class RobotBody;

/// Dresses a spawned enemy robot in the loadout its spawner wrote: one model of each part, the weapon, and
/// the striking tags of its punching hands. The template carries no models; each copy builds only the
/// models it wears, so thirty robots do not each carry every model of every list.
class EnemyDress : public ComponentOf<EnemyDress> {
public:
    /// The enemy model numbers run 0 … 24; the shop's twelve models of a part repeat across them, darker
    /// and heavier-looking from 12 on.
    static constexpr int kEnemyModelCount = 25;

    /// The robot's own body and hands, on the object tree this component is part of.
    RobotBody* body = nullptr;
    GameObject* rightHand = nullptr;
    GameObject* leftHand = nullptr;
    /// At position n − 1 the striking tag of enemy hands model n; at w − 1 that of club w.
    std::vector<std::string> handsTags;
    std::vector<std::string> clubTags;
    int bodyNum = 1, headNum = 1, pelvisNum = 1, handsNum = 1, weaponsNum = 0;
    /// A boss glows hot red and stands out; others glow warm orange.
    bool isBoss = false;
    /// A boss's paint, and how much bulkier its armour pieces are drawn (its build stays the same).
    RobotPaint bossPaint = RobotPaint::boss();
    float bossScale = 1.0f;

    void onCreated() override;
    void hideAllModels();
    void showHeadModels();
    void showBodyModels();
    void showHandAndWeaponModels();
    void showPelvisModels();
    void remapReferences(const CloneMap& map) override;
    /// The shop model shown for enemy model `n` (0 … 24) of a part with `count` models.
    static int shopModelFor(int n, int count) { return ((n % count) + count) % count; }

private:
    void show(const char* list, int enemyModel);
    std::vector<GameObject*> shown_;
};

}  // namespace gb::game
