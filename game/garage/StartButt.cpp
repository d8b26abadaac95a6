/*
 * Runs the garage menu: button operations set animator flags that pick the camera view, and show
 * or hide the panels that belong to it. The flow goes from the first button to the menu, from
 * there to a shop or the arena map, and back through CloseShopButton() or HomeButton(). The arena
 * place lives in the store, which stepPlace() updates and FightButton() reads back. Sounds go
 * through one source and a set of clips kept in engine-wide values, so static helpers can play
 * them without an instance.
 */
#include "game/garage/StartButt.h"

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

void show(GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}

// The clip is chosen by a pointer to member, so one function serves the four sounds. Without
// audio, a live source or a clip name it returns silently.
void playShared(Engine& engine, const std::string GarageSounds::*clip) {
    if (!engine.hasAudio()) return;
    const GarageSounds& s = engine.values().get<GarageSounds>();
    if (!engine.audio().sourceExists(s.source) || (s.*clip).empty()) return;
    engine.audio().playOnce(s.source, s.*clip);
}

// Level-map places: one per arena, 0 … 4.
constexpr int kLastPlace = 4;

}  // namespace

void StartButt::onCreated() {
    engine().analytics().startSession();
    GarageSounds& sounds = engine().values().get<GarageSounds>();
    if (engine().hasAudio()) {
        // The source is shared through engine values, so one left by an earlier menu is destroyed
        // before its handle is overwritten.
        if (engine().audio().sourceExists(sounds.source)) engine().audio().destroySource(sounds.source);
        AudioSourceSettings settings;
        settings.priority = 64;
        sounds.source = engine().audio().createSource(settings);
        ownsSource_ = true;
    }
    sounds.buttonClip = _buttonAudioClip;
    sounds.starClip = _starAudioClip;
    sounds.aktivateButtonClip = _aktivateButtonAudioClip;
    sounds.addCoinClip = _addCoinAudioClip;
    // When the run flag is set, the menu opens straight on the arena map. This comes after the
    // source and clips are stored because FightButton() plays the button sound, and the first
    // button is hidden here because FightButton() leaves it alone.
    if (engine().values().get<GarageRunFlags>().isFiting) {
        FightButton();
        show(_firstButton, false);
    }
}

void StartButt::onFirstUpdate() {
    if (_robotAnimator) _robotAnimator->setBool("Weapon", false);
    updateWithWeapon();
}

void StartButt::onRemoved() {
    GarageSounds& sounds = engine().values().get<GarageSounds>();
    // Destroys the source only if this component created one, then resets the shared handle so
    // that it no longer names a destroyed source.
    if (ownsSource_ && engine().hasAudio()) {
        engine().audio().destroySource(sounds.source);
        sounds.source = {};
    }
}

// A desktop keyboard has a space bar a player leans on; erasing every saved key is for developers only.
void StartButt::onFrame() {
    if (!engine().values().get<DeveloperMode>().enabled || !engine().hasInput()) return;
    if (engine().input().getKeyUp(Key::Space)) {
        engine().store().deleteAll();
        log().info("All player prefs data is delete");
    }
}

// The flag is true for a stored weapon number of 7 or more: 7 sets it, while 6 or a missing key
// clears it.
void StartButt::updateWithWeapon() {
    if (!_robotAnimator) return;
    const ProgressStore& store = engine().store();
    _robotAnimator->setBool("WhithWeapon", store.hasKey(keys::kWeaponsAktivePrefs) &&
                                               store.getInt(keys::kWeaponsAktivePrefs) >= 7);
}

void StartButt::EnterGame() {
    show(_firstButton, false);
    if (_cameraAnimator) _cameraAnimator->setBool("Focused", true);
    show(_bodyPartButtonsPanel, true);
    show(_fightButton, true);
    show(_coinsPanel, true);
    SetButtonAudio(engine());
}

// Swaps the menu view for one category: "Focused" goes off and the category's camera flag goes on.
// The flag stays set until CloseShopButton() clears it, so a new flag name must be added to the
// list there as well.
void StartButt::openCategory(const char* cameraBool, GameObject* panel) {
    if (_cameraAnimator) {
        _cameraAnimator->setBool("Focused", false);
        _cameraAnimator->setBool(cameraBool, true);
    }
    show(_bodyPartButtonsPanel, false);
    show(panel, true);
    show(_fightButton, false);
    SetButtonAudio(engine());
}

void StartButt::HeadButton() {
    openCategory("Head", _headshopPanel);
}
void StartButt::BodyButton() {
    openCategory("Body", _bodyshopPanel);
}
// The hands share the body's view.
void StartButt::HandsButton() {
    openCategory("Body", _handsShopPanel);
}
void StartButt::PelvisButton() {
    openCategory("Legs", _legsshopPanel);
}
void StartButt::ShieldButton() {
    openCategory("Shield", _shieldShopPanel);
}
// Follows the steps of openCategory() and also sets the robot's "Weapon" flag, which
// CloseShopButton() resets.
void StartButt::WeaponButton() {
    if (_cameraAnimator) {
        _cameraAnimator->setBool("Focused", false);
        _cameraAnimator->setBool("Weapon", true);
    }
    show(_bodyPartButtonsPanel, false);
    show(_weponsshopPanel, true);
    show(_fightButton, false);
    if (_robotAnimator) _robotAnimator->setBool("Weapon", true);
    SetButtonAudio(engine());
}
void StartButt::BattaryButton() {
    openCategory("Battary", _battariesshopPanel);
}
void StartButt::ShoulderWeaponButton() {
    openCategory("ShoulderWeapon", _shoulderWeponsshopPanel);
}

void StartButt::CloseShopButton() {
    if (_cameraAnimator) {
        _cameraAnimator->setBool("Focused", true);
        // The open shop is not remembered, so the camera flags of the categories are cleared
        // together. There are seven flags for eight panels because hands and body share "Body".
        for (const char* b : {"Weapon", "Legs", "Body", "Head", "Battary", "ShoulderWeapon", "Shield"})
            _cameraAnimator->setBool(b, false);
    }
    if (_robotAnimator) _robotAnimator->setBool("Weapon", false);
    // The active weapon may have changed while the shop was open, so the robot's flag is read from
    // the store again.
    updateWithWeapon();
    show(_bodyPartButtonsPanel, true);
    for (GameObject* p : {_headshopPanel, _bodyshopPanel, _handsShopPanel, _legsshopPanel, _weponsshopPanel,
                          _shoulderWeponsshopPanel, _battariesshopPanel, _shieldShopPanel})
        show(p, false);
    show(_fightButton, true);
}

// Also used to redraw the map after a step. A stored 9 is clamped to 4, which sets only "Arena5",
// shows the left arrow and hides the right one; the clamped value is not written back here.
void StartButt::FightButton() {
    // A stored place outside the map (an old save, a foreign write) opens the nearest arena instead.
    _cameraLvlsPlaceNum = std::clamp(engine().store().getInt(keys::kCameraLvlsPlaceNum), 0, kLastPlace);
    log().infof("CameraLvlsPlaceNum = {}", _cameraLvlsPlaceNum);
    if (_cameraAnimator) {
        _cameraAnimator->setBool("Focused", false);
        // Animator flags count from 1 and places from 0, so place 2 turns on "Arena3". Writing all
        // five clears the arena shown before.
        for (int a = 1; a <= 5; ++a)
            _cameraAnimator->setBool("Arena" + std::to_string(a), a == _cameraLvlsPlaceNum + 1);
    }
    show(_leftButt, _cameraLvlsPlaceNum > 0);
    show(_rightButt, _cameraLvlsPlaceNum < kLastPlace);
    show(_fightButton, false);
    show(_homeButton, true);
    SetButtonAudio(engine());
}

// Handles a button on the arrow object itself as well as buttons nested below it. A button found
// both ways simply gets the same value twice.
void StartButt::setArrowsInteractable(GameObject* arrow, bool value) {
    if (!arrow) return;
    if (auto* b = arrow->getComponent<ui::Button>()) b->setInteractable(value);
    std::vector<ui::Button*> nested;
    arrow->getComponentsInChildren(nested, true);
    for (auto* b : nested) b->setInteractable(value);
}

// Steps are clamped to the five places, so no press (or an arena unlock at the last place) leaves the map.
void StartButt::stepPlace(int step) {
    const int place = std::clamp(engine().store().getInt(keys::kCameraLvlsPlaceNum) + step, 0, kLastPlace);
    _cameraLvlsPlaceNum = place;
    // Must be stored before FightButton(), which reads the place from the store again and would
    // otherwise redraw the old arena. At place 4 a step of +1 stays at 4.
    engine().store().setInt(keys::kCameraLvlsPlaceNum, place);
    FightButton();
    setArrowsInteractable(_leftButt, false);
    setArrowsInteractable(_rightButt, false);
    // The arrows stay disabled for 0.25 seconds, which limits how quickly steps can follow each
    // other. The string is the name registered in operations(), so the two must be changed
    // together.
    invoke("SetButtInterecteble", 0.25f);
    SetButtonAudio(engine());
}

void StartButt::LeftButt() {
    stepPlace(-1);
}

void StartButt::RightButt() {
    stepPlace(+1);
}

void StartButt::SetButtInterecteble() {
    setArrowsInteractable(_leftButt, true);
    setArrowsInteractable(_rightButt, true);
}

// Clears the arena flags but leaves the stored place alone, so the next FightButton() returns to
// the same arena.
void StartButt::HomeButton() {
    if (_cameraAnimator) {
        _cameraAnimator->setBool("Focused", true);
        for (int a = 1; a <= 5; ++a) _cameraAnimator->setBool("Arena" + std::to_string(a), false);
    }
    show(_leftButt, false);
    show(_rightButt, false);
    show(_fightButton, true);
    show(_homeButton, false);
}

// The flag is kept in engine values, not in this component, and onCreated() reads it the next time
// a menu is created.
void StartButt::IsFiting() {
    engine().values().get<GarageRunFlags>().isFiting = true;
}

void StartButt::StartLevel(int num) {
    engine().loadScene(num);
}

// Takes the engine as an argument so that other components, such as the shield shop, can play the
// sound without a pointer to this menu.
void StartButt::SetButtonAudio(Engine& engine) {
    playShared(engine, &GarageSounds::buttonClip);
}
void StartButt::SetStarAudio(Engine& engine) {
    playShared(engine, &GarageSounds::starClip);
}
void StartButt::SetAktivateButtonAudioClip(Engine& engine) {
    playShared(engine, &GarageSounds::aktivateButtonClip);
}
void StartButt::SetAddCoinAudio(Engine& engine) {
    playShared(engine, &GarageSounds::addCoinClip);
}

// Binds names to methods in a table built on the first call and shared by all instances. The
// strings are separate from the method names, so renaming a method does not change its entry.
const OperationTable* StartButt::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("EnterGame", &StartButt::EnterGame)
                                            .add("HeadButton", &StartButt::HeadButton)
                                            .add("BodyButton", &StartButt::BodyButton)
                                            .add("HandsButton", &StartButt::HandsButton)
                                            .add("PelvisButton", &StartButt::PelvisButton)
                                            .add("ShieldButton", &StartButt::ShieldButton)
                                            .add("WeaponButton", &StartButt::WeaponButton)
                                            .add("BattaryButton", &StartButt::BattaryButton)
                                            .add("ShoulderWeaponButton", &StartButt::ShoulderWeaponButton)
                                            .add("CloseShopButton", &StartButt::CloseShopButton)
                                            .add("FightButton", &StartButt::FightButton)
                                            .add("LeftButt", &StartButt::LeftButt)
                                            .add("RightButt", &StartButt::RightButt)
                                            .add("HomeButton", &StartButt::HomeButton)
                                            .add("IsFiting", &StartButt::IsFiting)
                                            .add("StartLevel", &StartButt::StartLevel)
                                            .add("SetButtInterecteble", &StartButt::SetButtInterecteble);
    return &table;
}

// The object pointers are listed by address so that the loop can rewrite the members in place. A
// new reference member has to be added here to be remapped too.
void StartButt::remapReferences(const CloneMap& map) {
    map.remap(_cameraAnimator);
    map.remap(_robotAnimator);
    for (GameObject** o :
         {&_firstButton, &_fightButton, &_homeButton, &_leftButt, &_rightButt, &_bodyPartButtonsPanel,
          &_headshopPanel, &_bodyshopPanel, &_handsShopPanel, &_legsshopPanel, &_weponsshopPanel,
          &_shoulderWeponsshopPanel, &_battariesshopPanel, &_shieldShopPanel, &_coinsPanel})
        map.remap(*o);
}

}  // namespace gb::game
