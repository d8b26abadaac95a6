/*
 * Turns named button operations into garage screen states by showing or hiding objects, setting
 * the camera rig's bools and, for hand weapons, the robot's pose. The part menu is the hub: a
 * catalog or the level map opens from it and closes back to it. The chosen level-map place lives
 * in the progress store, which stepping writes and opening reads back. The audio source and clip
 * names sit in the engine's shared values, so the static sound methods need no menu pointer, but
 * onCreated has to fill them first.
 */
#include "game/garage/GarageMenu.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageRobotPose.h"

#include <algorithm>

namespace gb::game {
namespace {

// Accepts null, so a menu with some objects left unset still runs the rest of a transition.
void show(GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}

// The member pointer picks which shared clip to play. The call is silent without audio, without a
// live source or with an empty clip name.
void playShared(Engine& engine, const std::string GarageSounds::*clip) {
    if (!engine.hasAudio()) return;
    const GarageSounds& s = engine.values().get<GarageSounds>();
    if (!engine.audio().sourceExists(s.source) || (s.*clip).empty()) return;
    engine.audio().playOnce(s.source, s.*clip);
}

// Level-map places: one per arena, 0 … 4.
constexpr int kLastPlace = 4;

}  // namespace

void GarageMenu::onCreated() {
    engine().analytics().startSession();
    GarageSounds& sounds = engine().values().get<GarageSounds>();
    if (engine().hasAudio()) {
        // The handle is shared through the engine's values, so a source still registered there is
        // destroyed before its handle is overwritten and lost.
        if (engine().audio().sourceExists(sounds.source)) engine().audio().destroySource(sounds.source);
        AudioSourceSettings settings;
        settings.priority = 64;
        sounds.source = engine().audio().createSource(settings);
        ownsSource_ = true;
    }
    // The clip names are copied before the level map may open below, because openLevelMap plays
    // the button sound from these shared values.
    sounds.buttonClip = buttonClip;
    sounds.starClip = starClip;
    sounds.chestClip = chestClip;
    sounds.addCoinClip = coinClip;
    // Once a fight was started, the menu skips the first screen and opens on the level map.
    // openLevelMap leaves the enter button alone, so it is hidden separately.
    if (engine().values().get<GarageRunFlags>().fightStarted) {
        openLevelMap();
        show(enterButton, false);
    }
}

void GarageMenu::onFirstUpdate() {
    if (robotPose) robotPose->setBool("Weapon", false);
    updateWithWeapon();
}

void GarageMenu::onRemoved() {
    GarageSounds& sounds = engine().values().get<GarageSounds>();
    // Only a menu that created a source destroys it, and the shared handle is reset so that later
    // sound calls don't keep the old one.
    if (ownsSource_ && engine().hasAudio()) {
        engine().audio().destroySource(sounds.source);
        sounds.source = {};
    }
}

// A desktop keyboard has a space bar a player leans on; erasing every saved key is for developers only.
void GarageMenu::onFrame() {
    if (!engine().values().get<DeveloperMode>().enabled || !engine().hasInput()) return;
    if (engine().input().getKeyUp(Key::Space)) {
        engine().store().deleteAll();
        log().info("All player prefs data is delete");
    }
}

// The robot holds its weapon only for a stored value of 7 or more: 6 gives false, 7 gives true,
// and a missing key gives false.
void GarageMenu::updateWithWeapon() {
    if (!robotPose) return;
    const ProgressStore& store = engine().store();
    robotPose->setBool("WhithWeapon",
                       store.hasKey(keys::kActiveWeapon) && store.getInt(keys::kActiveWeapon) >= 7);
}

void GarageMenu::enterGarage() {
    show(enterButton, false);
    if (camera) camera->setBool("Focused", true);
    show(bodyPartButtonsPanel, true);
    show(fightButton, true);
    show(coinsPanel, true);
    playButtonSound(engine());
}

// Shared path into a catalog. "Focused" is cleared and one close-up bool set; the part buttons and
// the fight button stay hidden until closeCatalogs brings them back.
void GarageMenu::openCategory(const char* cameraBool, GameObject* panel) {
    if (camera) {
        camera->setBool("Focused", false);
        camera->setBool(cameraBool, true);
    }
    show(bodyPartButtonsPanel, false);
    show(panel, true);
    show(fightButton, false);
    playButtonSound(engine());
}

void GarageMenu::openHeadCatalog() {
    openCategory("Head", headCatalog);
}
void GarageMenu::openBodyCatalog() {
    openCategory("Body", bodyCatalog);
}
// The hands share the body's view.
void GarageMenu::openArmsCatalog() {
    openCategory("Body", armsCatalog);
}
void GarageMenu::openLegsCatalog() {
    openCategory("Legs", legsCatalog);
}
void GarageMenu::openShieldCatalog() {
    openCategory("Shield", shieldCatalog);
}
// Does the same as openCategory and also turns the robot through the pose's "Weapon" bool, which
// closeCatalogs clears again.
void GarageMenu::openHandWeaponCatalog() {
    if (camera) {
        camera->setBool("Focused", false);
        camera->setBool("Weapon", true);
    }
    show(bodyPartButtonsPanel, false);
    show(handWeaponCatalog, true);
    show(fightButton, false);
    if (robotPose) robotPose->setBool("Weapon", true);
    playButtonSound(engine());
}
void GarageMenu::openBatteryCatalog() {
    openCategory("Battary", batteryCatalog);
}
void GarageMenu::openShoulderWeaponCatalog() {
    openCategory("ShoulderWeapon", shoulderWeaponCatalog);
}

void GarageMenu::closeCatalogs() {
    if (camera) {
        camera->setBool("Focused", true);
        // Which catalog is open isn't recorded, so every close-up bool is cleared and every panel
        // hidden. A new category needs its bool and its panel added to these two lists.
        for (const char* b : {"Weapon", "Legs", "Body", "Head", "Battary", "ShoulderWeapon", "Shield"})
            camera->setBool(b, false);
    }
    if (robotPose) robotPose->setBool("Weapon", false);
    // The stored weapon is read again here, so a change made while a catalog was open reaches the
    // pose.
    updateWithWeapon();
    show(bodyPartButtonsPanel, true);
    for (GameObject* p : {headCatalog, bodyCatalog, armsCatalog, legsCatalog, handWeaponCatalog,
                          shoulderWeaponCatalog, batteryCatalog, shieldCatalog})
        show(p, false);
    show(fightButton, true);
}

void GarageMenu::openLevelMap() {
    // A stored place outside the map (an old save, a foreign write) opens the nearest arena instead.
    cameraPlace = std::clamp(engine().store().getInt(keys::kCameraPlace), 0, kLastPlace);
    log().infof("CameraLvlsPlaceNum = {}", cameraPlace);
    if (camera) {
        camera->setBool("Focused", false);
        // Places count from 0 but the view names from 1, so place 2 sets "Arena3" and clears the
        // other four, leaving one arena view selected.
        for (int a = 1; a <= 5; ++a) camera->setBool("Arena" + std::to_string(a), a == cameraPlace + 1);
    }
    // At either end of the map the arrow that would lead outside is hidden: place 0 has no left
    // arrow, place 4 no right one.
    show(leftArrow, cameraPlace > 0);
    show(rightArrow, cameraPlace < kLastPlace);
    show(fightButton, false);
    show(homeButton, true);
    playButtonSound(engine());
}

// Covers a button on the arrow object itself as well as buttons nested below it.
void GarageMenu::setArrowsInteractable(GameObject* arrow, bool value) {
    if (!arrow) return;
    if (auto* b = arrow->getComponent<ui::Button>()) b->setInteractable(value);
    std::vector<ui::Button*> nested;
    arrow->getComponentsInChildren(nested, true);
    for (auto* b : nested) b->setInteractable(value);
}

// Steps are clamped to the five places, so no press (or an arena unlock at the last place) leaves the map.
void GarageMenu::stepPlace(int step) {
    // With 4 stored, a step of +1 gives 5, which is clamped back to 4.
    const int place = std::clamp(engine().store().getInt(keys::kCameraPlace) + step, 0, kLastPlace);
    cameraPlace = place;
    // The store has to be written before openLevelMap, which takes the place from there and not
    // from cameraPlace.
    engine().store().setInt(keys::kCameraPlace, place);
    openLevelMap();
    // Both arrows ignore presses for 0.25 seconds after a step, then enableArrows turns them on
    // again. The invoked name has to match its entry in operations().
    setArrowsInteractable(leftArrow, false);
    setArrowsInteractable(rightArrow, false);
    invoke("SetButtInterecteble", 0.25f);
    playButtonSound(engine());
}

void GarageMenu::previousPlace() {
    stepPlace(-1);
}

void GarageMenu::nextPlace() {
    stepPlace(+1);
}

void GarageMenu::enableArrows() {
    setArrowsInteractable(leftArrow, true);
    setArrowsInteractable(rightArrow, true);
}

// Leaves the stored place untouched, so the map opens at the same arena next time.
void GarageMenu::closeLevelMap() {
    if (camera) {
        camera->setBool("Focused", true);
        for (int a = 1; a <= 5; ++a) camera->setBool("Arena" + std::to_string(a), false);
    }
    show(leftArrow, false);
    show(rightArrow, false);
    show(fightButton, true);
    show(homeButton, false);
}

void GarageMenu::markFightStarted() {
    engine().values().get<GarageRunFlags>().fightStarted = true;
}

void GarageMenu::startLevel(int num) {
    engine().loadScene(num);
}

void GarageMenu::playButtonSound(Engine& engine) {
    playShared(engine, &GarageSounds::buttonClip);
}
void GarageMenu::playStarSound(Engine& engine) {
    playShared(engine, &GarageSounds::starClip);
}
void GarageMenu::playChestSound(Engine& engine) {
    playShared(engine, &GarageSounds::chestClip);
}
void GarageMenu::playCoinSound(Engine& engine) {
    playShared(engine, &GarageSounds::addCoinClip);
}

const OperationTable* GarageMenu::operations() const {
    // Built once on the first call and shared by all menus, so the returned pointer stays valid.
    // The strings are lookup keys and have to keep their exact spelling.
    static const OperationTable table =
        OperationTable()
            .add("EnterGame", &GarageMenu::enterGarage)
            .add("HeadButton", &GarageMenu::openHeadCatalog)
            .add("BodyButton", &GarageMenu::openBodyCatalog)
            .add("HandsButton", &GarageMenu::openArmsCatalog)
            .add("PelvisButton", &GarageMenu::openLegsCatalog)
            .add("ShieldButton", &GarageMenu::openShieldCatalog)
            .add("WeaponButton", &GarageMenu::openHandWeaponCatalog)
            .add("BattaryButton", &GarageMenu::openBatteryCatalog)
            .add("ShoulderWeaponButton", &GarageMenu::openShoulderWeaponCatalog)
            .add("CloseShopButton", &GarageMenu::closeCatalogs)
            .add("FightButton", &GarageMenu::openLevelMap)
            .add("LeftButt", &GarageMenu::previousPlace)
            .add("RightButt", &GarageMenu::nextPlace)
            .add("HomeButton", &GarageMenu::closeLevelMap)
            .add("IsFiting", &GarageMenu::markFightStarted)
            .add("StartLevel", &GarageMenu::startLevel)
            .add("SetButtInterecteble", &GarageMenu::enableArrows);
    return &table;
}

void GarageMenu::remapReferences(const CloneMap& map) {
    map.remap(camera);
    map.remap(robotPose);
    // The list holds addresses of the fields, so remapping changes the menu's own pointers and not
    // copies of them.
    for (GameObject** o :
         {&enterButton, &fightButton, &homeButton, &leftArrow, &rightArrow, &bodyPartButtonsPanel,
          &headCatalog, &bodyCatalog, &armsCatalog, &legsCatalog, &handWeaponCatalog, &shoulderWeaponCatalog,
          &batteryCatalog, &shieldCatalog, &coinsPanel})
        map.remap(*o);
}

}  // namespace gb::game
