/*
 * Shows a robot's chosen models at creation, region by region, out of lists whose index is the
 * model number. Numbers come from the store through activeModel, or from the test fields when
 * isTesting is set. The region methods share a pattern: hide the lists, settle the number, show
 * the entries. Arms and hand weapon are linked, as the weapon's number also decides the tags of
 * the punching hands.
 */
#include "game/robot/RobotAssembly.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"

namespace gb::game {

// The order of the tests matters: weapon 0 with hands 5 stops at the first and gives "Dubina1"
// right and "PlayerHand1" left, while weapon 8 with the same hands falls through to "PlayerHand6"
// on both.
HandTags RobotAssembly::handTags(int hands, std::optional<int> weapon) {
    if (weapon && *weapon < 7) return {"Dubina" + std::to_string(*weapon + 1), "PlayerHand1"};
    if (hands < 1) return {"PlayerHand1", "PlayerHand1"};
    if (hands <= 11) {
        const std::string tag = "PlayerHand" + std::to_string(hands + 1);
        return {tag, tag};
    }
    // Empty tags mean no change: showArms sets a tag only when it has a value.
    return {};
}

void RobotAssembly::onCreated() {
    showHead();
    showBody();
    showArms();
    showLegs();
    showHandWeapon();
    showShoulderWeapon();
}

void RobotAssembly::hideAll(std::vector<GameObject*>& list) {
    for (GameObject* o : list)
        if (o) o->setActive(false);
}

// A bad or null entry costs one warning and a return, so the region's other lists are still shown.
// The name serves the log alone.
void RobotAssembly::showEntry(std::vector<GameObject*>& list, int entry, std::string_view listName) {
    if (entry < 0 || entry >= static_cast<int>(list.size()) || !list[std::size_t(entry)]) {
        log().warnf("{}: model {} is not in the list of {}; nothing shown for it", listName, entry,
                    list.size());
        return;
    }
    list[std::size_t(entry)]->setActive(true);
}

// Serves head, body, arms and legs, for which activeModel always yields a number; the weapon
// methods call activeModel directly to tell none from model 0.
int RobotAssembly::storedModel(PartCategory category) const {
    return activeModel(engine(), category).value_or(0);
}

void RobotAssembly::showHead() {
    hideAll(heads);
    hideAll(necks);
    const int m = isTesting ? headNum : storedModel(PartCategory::Head);
    showEntry(heads, m, "_heads");
    showEntry(necks, m, "_necks");
}

void RobotAssembly::showBody() {
    hideAll(spine1);
    hideAll(spine2);
    const int m = isTesting ? spineNum : storedModel(PartCategory::Body);
    showEntry(spine1, m, "_spine1");
    showEntry(spine2, m, "_spine2");
}

void RobotAssembly::showArms() {
    for (auto* list :
         {&rightUpperArms, &rightForeArms, &rightHands, &leftUpperArms, &leftForeArms, &leftHands})
        hideAll(*list);
    auto showArms = [&](int entry) {
        showEntry(rightUpperArms, entry, "_rua");
        showEntry(rightForeArms, entry, "_ra");
        showEntry(rightHands, entry, "_rh");
        showEntry(leftUpperArms, entry, "_lua");
        showEntry(leftForeArms, entry, "_la");
        showEntry(leftHands, entry, "_lh");
    };
    // Test mode ends before the tags are worked out, so the hands keep those they had.
    if (isTesting) {
        showArms(handsNum);
        return;
    }
    const int h = storedModel(PartCategory::Hands);
    const std::optional<int> w = activeModel(engine(), PartCategory::HandWeapon);
    showArms(h);
    const HandTags tags = handTags(h, w);
    if (tags.right && rightPunchHand) rightPunchHand->setTag(*tags.right);
    if (tags.left && leftPunchHand) leftPunchHand->setTag(*tags.left);
}

void RobotAssembly::showLegs() {
    for (auto* list : {&leftThighs, &leftShins, &leftFeet, &rightThighs, &rightShins, &rightFeet, &pelvis})
        hideAll(*list);
    // One number fits both legs and the pelvis, so these seven lists must keep their models in the
    // same order.
    const int m = isTesting ? legsNum : storedModel(PartCategory::Legs);
    showEntry(leftThighs, m, "_ll");
    showEntry(leftShins, m, "_lf");
    showEntry(leftFeet, m, "_lfd");
    showEntry(rightThighs, m, "_rl");
    showEntry(rightShins, m, "_rf");
    showEntry(rightFeet, m, "_rfd");
    showEntry(pelvis, m, "_pelvis");
}

void RobotAssembly::showHandWeapon() {
    hideAll(weapons);
    if (isTesting) {
        showEntry(weapons, weaponsNum, "_weapons");
        return;
    }
    const std::optional<int> weapon = activeModel(engine(), PartCategory::HandWeapon);
    if (!weapon) {
        // No weapon has two causes: nothing stored, which is noted here, or a bad number, which
        // activeModel has warned about.
        if (!engine().hasStore() || !engine().store().hasKey(keys::kActiveWeapon))
            log().info("No Weapons PlayerPefs data!");
        return;
    }
    const int m = *weapon;
    showEntry(weapons, m, "_weapons");
    log().infof("WeaponsAktivePrefs = {}", m);
    // Weapon 7 maps to entry 0 and weapon 13, the last, to entry 6.
    if (m >= 7) showEntry(pelvisWeapons, m - 7, "_pelvisWeapons");
}

void RobotAssembly::showShoulderWeapon() {
    hideAll(shoulderWeapons);
    if (isTesting) {
        showEntry(shoulderWeapons, shoulderWeaponsNum, "_shoulderWeapons");
        if (shoulderWeaponButton) shoulderWeaponButton->setActive(true);
        return;
    }
    const std::optional<int> weapon = activeModel(engine(), PartCategory::ShoulderWeapon);
    // Having no weapon is a normal state here, and the button is hidden along with it.
    if (!weapon) {
        if (shoulderWeaponButton) shoulderWeaponButton->setActive(false);
        if (!engine().hasStore() || !engine().store().hasKey(keys::kActiveShoulderWeapon))
            log().info("No ShoulderWeapons PlayerPefs data!");
        return;
    }
    showEntry(shoulderWeapons, *weapon, "_shoulderWeapons");
    if (shoulderWeaponButton) shoulderWeaponButton->setActive(true);
}

void RobotAssembly::remapReferences(const CloneMap& map) {
    // A new object list has to be added here as well, or a cloned robot would switch the
    // original's pieces.
    for (auto* list :
         {&heads,         &necks,        &spine1,    &spine2,  &rightUpperArms, &rightForeArms,  &rightHands,
          &leftUpperArms, &leftForeArms, &leftHands, &pelvis,  &leftThighs,     &leftShins,      &leftFeet,
          &rightThighs,   &rightShins,   &rightFeet, &weapons, &pelvisWeapons,  &shoulderWeapons})
        map.remapAll(*list);
    map.remap(shoulderWeaponButton);
    map.remap(rightPunchHand);
    map.remap(leftPunchHand);
}

}  // namespace gb::game
