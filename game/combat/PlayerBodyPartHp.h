#pragma once

#include "engine/core/Component.h"

#include <optional>

namespace gb::game {

class PlayerHP;
struct StatTables;

/// The health one part model of the player's robot adds to the robot's full health: read from the part
/// table by category, type number and health upgrade level when the model is shown.
class PlayerBodyPartHp : public ComponentOf<PlayerBodyPartHp> {
public:
    /// Categories of a part with health, in the order the flags are tested.
    enum class Category { Head, Body, Hands, Legs };

    int _bodyPartHP = 0;
    PlayerHP* _playerHP = nullptr;
    bool _isHad = false;
    bool _isBody = false;
    bool _isHand = false;
    bool _isLegs = false;
    /// The model's type number 1 … 12 in its category (model number + 1).
    int _bodyPartTypeNum = 1;
    int lvl = 0;

    /// Computes this part's health and adds it to the robot's full health.
    void onCreated() override;
    /// An enemy hand's trigger entering the part nibbles a little health.
    void onTriggerEnter(const TriggerContact& contact) override;

    void CalculateHeadHP();
    void CalculateBodyHP();
    void CalculateHandsHP();
    void CalculateLegsHP();

    /// The table health of a part, or nothing for a type outside 1 … 12 or a level outside 0 … 5 (level 0,
    /// an absent key, reads as 1).
    static std::optional<int> tableHealth(const StatTables& tables, Category category, int typeNum,
                                          int level);

    void remapReferences(const CloneMap& map) override;

private:
    void calculate(Category category);
};

}  // namespace gb::game
