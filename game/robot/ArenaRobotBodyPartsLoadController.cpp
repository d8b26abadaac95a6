/*
 * Dresses a robot from stored model numbers, or from fixed test numbers when isTesting is set.
 * Creation runs one loader per region; a loader hides its lists, settles a number and activates
 * the matching entries. The hand weapon's number is read twice: by the arms' loader, which tags
 * the punching hands, and by the weapon loader, which shows the model. activeModel has already
 * dealt with absent or faulty stored numbers by the time an entry is shown.
 */
#include "game/robot/ArenaRobotBodyPartsLoadController.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"

namespace gb::game {

// A hand weapon numbered 0 to 6 wins over the hands' model. Weapon 3 gives "Dubina4" on the right
// and "PlayerHand1" on the left whatever the hands; with no weapon, or one from 7 up, hands 4 give
// "PlayerHand5" on both sides.
HandTags ArenaRobotBodyPartsLoadController::handTags(int hands, std::optional<int> weapon) {
    if (weapon && *weapon < 7) return {"Dubina" + std::to_string(*weapon + 1), "PlayerHand1"};
    if (hands < 1) return {"PlayerHand1", "PlayerHand1"};
    if (hands <= 11) {
        const std::string tag = "PlayerHand" + std::to_string(hands + 1);
        return {tag, tag};
    }
    // Past model 11 both tags stay empty, which tells LoadHands to leave the present tags alone.
    return {};
}

void ArenaRobotBodyPartsLoadController::onCreated() {
    LoadHead();
    LoadBody();
    LoadHands();
    LoadLegs();
    LoadWeapons();
    LoadShoulderWeapons();
}

void ArenaRobotBodyPartsLoadController::hideAll(std::vector<GameObject*>& list) {
    for (GameObject* o : list)
        if (o) o->setActive(false);
}

void ArenaRobotBodyPartsLoadController::showEntry(std::vector<GameObject*>& list, int entry,
                                                  std::string_view listName) {
    if (entry < 0 || entry >= static_cast<int>(list.size()) || !list[std::size_t(entry)]) {
        log().warnf("{}: model {} is not in the list of {}; nothing shown for it", listName, entry,
                    list.size());
        return;
    }
    list[std::size_t(entry)]->setActive(true);
}

// The fallback to 0 matters only for a category that may have none; the body parts asked for here
// already get a number from activeModel.
int ArenaRobotBodyPartsLoadController::storedModel(PartCategory category) const {
    return activeModel(engine(), category).value_or(0);
}

void ArenaRobotBodyPartsLoadController::LoadHead() {
    // Hiding comes first, so a number the lists can't serve leaves the part blank instead of
    // showing an earlier model.
    hideAll(_heads);
    hideAll(_necks);
    const int m = isTesting ? headNum : storedModel(PartCategory::Head);
    showEntry(_heads, m, "_heads");
    showEntry(_necks, m, "_necks");
}

void ArenaRobotBodyPartsLoadController::LoadBody() {
    hideAll(_spine1);
    hideAll(_spine2);
    const int m = isTesting ? spineNum : storedModel(PartCategory::Body);
    showEntry(_spine1, m, "_spine1");
    showEntry(_spine2, m, "_spine2");
}

void ArenaRobotBodyPartsLoadController::LoadHands() {
    for (auto* list : {&_rua, &_ra, &_rh, &_lua, &_la, &_lh}) hideAll(*list);
    auto showArms = [&](int entry) {
        showEntry(_rua, entry, "_rua");
        showEntry(_ra, entry, "_ra");
        showEntry(_rh, entry, "_rh");
        showEntry(_lua, entry, "_lua");
        showEntry(_la, entry, "_la");
        showEntry(_lh, entry, "_lh");
    };
    // Test numbers dress the arms but don't touch the punching hands' tags, since the return comes
    // before handTags.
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

void ArenaRobotBodyPartsLoadController::LoadLegs() {
    // The pelvis changes with the legs' model, not with the body's.
    for (auto* list : {&_ll, &_lf, &_lfd, &_rl, &_rf, &_rfd, &_pelvis}) hideAll(*list);
    const int m = isTesting ? legsNum : storedModel(PartCategory::Legs);
    showEntry(_ll, m, "_ll");
    showEntry(_lf, m, "_lf");
    showEntry(_lfd, m, "_lfd");
    showEntry(_rl, m, "_rl");
    showEntry(_rf, m, "_rf");
    showEntry(_rfd, m, "_rfd");
    showEntry(_pelvis, m, "_pelvis");
}

void ArenaRobotBodyPartsLoadController::LoadWeapons() {
    hideAll(_weapons);
    if (isTesting) {
        showEntry(_weapons, weaponsNum, "_weapons");
        return;
    }
    const std::optional<int> weapon = activeModel(engine(), PartCategory::HandWeapon);
    if (!weapon) {
        // Stays quiet when the key exists: a number outside the range was already reported by
        // activeModel.
        if (!engine().hasStore() || !engine().store().hasKey(keys::kWeaponsAktivePrefs))
            log().info("No Weapons PlayerPefs data!");
        return;
    }
    const int m = *weapon;
    showEntry(_weapons, m, "_weapons");
    log().infof("WeaponsAktivePrefs = {}", m);
    // Weapons 7 to 13 have a second piece in _pelvisWeapons, counted from 0: weapon 9 also shows
    // entry 2.
    if (m >= 7) showEntry(_pelvisWeapons, m - 7, "_pelvisWeapons");
}

void ArenaRobotBodyPartsLoadController::LoadShoulderWeapons() {
    hideAll(_shoulderWeapons);
    if (isTesting) {
        showEntry(_shoulderWeapons, shoulderWeaponsNum, "_shoulderWeapons");
        if (_shoulderWeaponButton) _shoulderWeaponButton->setActive(true);
        return;
    }
    const std::optional<int> weapon = activeModel(engine(), PartCategory::ShoulderWeapon);
    if (!weapon) {
        // The button follows the weapon; without this it would keep whatever state it had before.
        if (_shoulderWeaponButton) _shoulderWeaponButton->setActive(false);
        if (!engine().hasStore() || !engine().store().hasKey(keys::kShoulderWeaponsAktivePrefs))
            log().info("No ShoulderWeapons PlayerPefs data!");
        return;
    }
    showEntry(_shoulderWeapons, *weapon, "_shoulderWeapons");
    if (_shoulderWeaponButton) _shoulderWeaponButton->setActive(true);
}

void ArenaRobotBodyPartsLoadController::remapReferences(const CloneMap& map) {
    // A list left out here would keep pointing at the robot that was cloned, and the copy's loader
    // would dress the wrong one.
    for (auto* list : {&_heads,
                       &_necks,
                       &_spine1,
                       &_spine2,
                       &_rua,
                       &_ra,
                       &_rh,
                       &_lua,
                       &_la,
                       &_lh,
                       &_pelvis,
                       &_ll,
                       &_lf,
                       &_lfd,
                       &_rl,
                       &_rf,
                       &_rfd,
                       &_weapons,
                       &_pelvisWeapons,
                       &_shoulderWeapons})
        map.remapAll(*list);
    map.remap(_shoulderWeaponButton);
    map.remap(rightPunchHand);
    map.remap(leftPunchHand);
}

}  // namespace gb::game
