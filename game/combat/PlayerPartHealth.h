#pragma once

#include "engine/core/Component.h"

#include <optional>

namespace gb::game {

class PlayerHealth;
struct StatTables;

/// The health one part model of the player's robot adds to the robot's full health: read from the part
/// table by category, type number and health upgrade level when the model is shown.
class PlayerPartHealth : public ComponentOf<PlayerPartHealth> {
public:
    /// Categories of a part with health, in the order the flags are tested.
    enum class Category { Head, Body, Hands, Legs };

    int health = 0;
    /// On the root of the robot this part model is built on.
    PlayerHealth* playerHealth = nullptr;
    bool isHead = false;
    bool isBody = false;
    bool isHand = false;
    bool isLegs = false;
    /// The model's type number 1 … 12 in its category (model number + 1).
    int model = 1;
    int level = 0;

    /// Computes this part's health and adds it to the robot's full health.
    void onCreated() override;
    /// An enemy hand's trigger entering the part nibbles a little health.
    void onTriggerEnter(const TriggerContact& contact) override;

    void calculateHeadHealth();
    void calculateBodyHealth();
    void calculateHandsHealth();
    void calculateLegsHealth();

    /// The table health of a part, or nothing for a type outside 1 … 12 or a level outside 0 … 5 (level 0,
    /// an absent key, reads as 1).
    static std::optional<int> tableHealth(const StatTables& tables, Category category, int typeNum,
                                          int level);

    void remapReferences(const CloneMap& map) override;

private:
    void calculate(Category category);
};

}  // namespace gb::game
