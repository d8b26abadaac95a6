#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb::game {

enum class PartCategory : std::uint8_t;

/// The collision tags of the two punching hands for a fitted set of models; an empty value leaves that
/// hand's tag as the scene set it.
struct HandTags {
    std::optional<std::string> right;
    std::optional<std::string> left;
    bool operator==(const HandTags&) const = default;
};

/// Dresses the player's robot in the arena: every model of every part hangs on the robot, hidden, and this
/// shows exactly the active model of each part as the store names it, and tags the punching hands with
/// what they strike as (fists by hands model, or the club in the right hand). A stored model number that is
/// not one of the category's models means the category's default (activeModel); a list that is shorter
/// than its category shows nothing for a missing entry, is logged, and the other lists go on.
class RobotAssembly : public ComponentOf<RobotAssembly> {
public:
    std::vector<GameObject*> heads, necks;
    std::vector<GameObject*> spine1, spine2;
    /// Arms: upper arms, forearms and hands of each side, one entry per hands model.
    std::vector<GameObject*> rightUpperArms, rightForeArms, rightHands, leftUpperArms, leftForeArms,
        leftHands;
    std::vector<GameObject*> pelvis, leftThighs, leftShins, leftFeet, rightThighs, rightShins, rightFeet;
    /// Hand weapons (14, in the right hand) and the guns' holstered twins on the pelvis (7).
    std::vector<GameObject*> weapons, pelvisWeapons;
    std::vector<GameObject*> shoulderWeapons;
    GameObject* shoulderWeaponButton = nullptr;
    GameObject* rightPunchHand = nullptr;
    GameObject* leftPunchHand = nullptr;
    bool isTesting = false;
    int headNum = 0, spineNum = 0, handsNum = 0, legsNum = 0, weaponsNum = 0, shoulderWeaponsNum = 0;

    void onCreated() override;
    void remapReferences(const CloneMap& map) override;

    void showHead();
    void showBody();
    void showArms();
    void showLegs();
    void showHandWeapon();
    void showShoulderWeapon();

    /// The hands' tags for hands model `hands` and, when a hand weapon key is stored, weapon `weapon`.
    static HandTags handTags(int hands, std::optional<int> weapon);

private:
    void hideAll(std::vector<GameObject*>& list);
    void showEntry(std::vector<GameObject*>& list, int entry, std::string_view listName);
    int storedModel(PartCategory category) const;
};

}  // namespace gb::game
