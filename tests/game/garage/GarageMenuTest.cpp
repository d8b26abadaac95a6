/*
 * Drives the garage menu on a scene of bare objects and checks which panels it shows, which camera
 * view it picks, which pose flags it sets on the robot and which map place it stores. Menu::open
 * builds and wires the camera, the robot and the menu. Stored keys and run flags that matter at
 * the start must be set before open(), since the menu acts on them while starting. The tests then
 * call the menu's methods directly instead of clicking, and recognise a camera view by its name.
 */
#include "engine/ui/Button.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/GarageRobotPose.h"
#include "tests/game/garage/GarageTestScene.h"

#include <gtest/gtest.h>

namespace gb::test {
namespace {

// The three pointers are null until open() has run; the objects behind them belong to the scene.
struct Menu : GarageTestScene {
    game::GarageMenu* menu = nullptr;
    game::GarageCameraRig* camera = nullptr;
    game::GarageRobotPose* robot = nullptr;

    void open() {
        load([this](Scene& s) {
            camera = &s.createObject("Camera").addComponent<game::GarageCameraRig>();
            // The idle view is held apart from the list and is the one selected until the menu
            // asks for another.
            camera->idle.name = "Idle";
            // The menu's choice is checked by these names, so they must match its own spelling
            // exactly. All views share one eye position, so a test that measures camera movement
            // has to move one of them first.
            for (const char* v : {"Focused", "Head", "Body", "Legs", "Shield", "Weapon", "Battary",
                                  "ShoulderWeapon", "Arena1", "Arena2", "Arena3", "Arena4", "Arena5"})
                camera->views.push_back({v, {0, 1, -5}, {0, 0, 0}, nullptr});
            robot = &s.createObject("Robot").addComponent<game::GarageRobotPose>();
            GameObject& o = s.createObject("Menu");
            menu = &o.addComponent<game::GarageMenu>();
            menu->camera = camera;
            menu->robotPose = robot;
            // Every slot gets an object with the same name, so tests reach the parts through the
            // menu's pointers and not by searching.
            for (GameObject** slot :
                 {&menu->enterButton, &menu->fightButton, &menu->homeButton, &menu->bodyPartButtonsPanel,
                  &menu->headCatalog, &menu->bodyCatalog, &menu->armsCatalog, &menu->legsCatalog,
                  &menu->handWeaponCatalog, &menu->shoulderWeaponCatalog, &menu->batteryCatalog,
                  &menu->shieldCatalog, &menu->coinsPanel})
                *slot = &s.createObject("Part", &o);
            // The arrows need a real Button, because resting them is seen only in its interactable
            // flag.
            for (GameObject** slot : {&menu->leftArrow, &menu->rightArrow}) {
                *slot = &s.createObject("Arrow", &o);
                (*slot)->addComponent<ui::Button>();
                (*slot)->setActive(false);
            }
            // These start hidden, so finding one active later shows that the menu switched it on.
            for (GameObject* p : {menu->homeButton, menu->bodyPartButtonsPanel, menu->fightButton,
                                  menu->headCatalog, menu->armsCatalog})
                p->setActive(false);
        });
    }
    // True only when both arrows take clicks; false means that at least one is resting.
    bool arrowsInteractable() const {
        return menu->leftArrow->getComponent<ui::Button>()->interactable &&
               menu->rightArrow->getComponent<ui::Button>()->interactable;
    }
};

TEST(GarageMenuTest, EnteringShowsTheMenuAndFocusesTheCamera) {
    Menu h;
    h.open();
    EXPECT_TRUE(h.menu->enterButton->activeSelf());
    EXPECT_EQ(h.camera->selected().name, "Idle");
    h.menu->enterGarage();
    EXPECT_FALSE(h.menu->enterButton->activeSelf());
    EXPECT_TRUE(h.menu->bodyPartButtonsPanel->activeSelf());
    EXPECT_TRUE(h.menu->fightButton->activeSelf());
    EXPECT_TRUE(h.menu->coinsPanel->activeSelf());
    EXPECT_EQ(h.camera->selected().name, "Focused");
}

TEST(GarageMenuTest, TheHandsUseTheBodyViewAndClosingReturnsToTheMenu) {
    Menu h;
    h.open();
    h.menu->enterGarage();
    h.menu->openArmsCatalog();
    // The list has no view for the hands: they are shown with the body's. One closeCatalogs call
    // serves whichever catalog is open.
    EXPECT_EQ(h.camera->selected().name, "Body");
    EXPECT_TRUE(h.menu->armsCatalog->activeSelf());
    EXPECT_FALSE(h.menu->bodyPartButtonsPanel->activeSelf());
    EXPECT_FALSE(h.menu->fightButton->activeSelf());
    h.menu->closeCatalogs();
    EXPECT_EQ(h.camera->selected().name, "Focused");
    EXPECT_FALSE(h.menu->armsCatalog->activeSelf());
    EXPECT_TRUE(h.menu->bodyPartButtonsPanel->activeSelf());
    h.menu->openHandWeaponCatalog();
    // This pose flag lasts only while the hand weapon catalog is open. It is separate from
    // "WhithWeapon", which follows the stored weapon.
    EXPECT_TRUE(h.robot->getBool("Weapon"));
    h.menu->closeCatalogs();
    EXPECT_FALSE(h.robot->getBool("Weapon"));
}

TEST(GarageMenuTest, AfterAFightTheMapOpensAtTheStoredPlace) {
    Menu h;
    h.keys().setInt(keys::kCameraPlace, 2);
    // With the flag set, the start skips the enter button and goes straight to the map. Places
    // count from 0 and view names from 1, so place 2 is "Arena3"; it lies between the ends, so
    // both arrows show.
    h.engine.values().get<game::GarageRunFlags>().fightStarted = true;
    h.open();
    EXPECT_EQ(h.camera->selected().name, "Arena3");
    EXPECT_FALSE(h.menu->enterButton->activeSelf());
    EXPECT_TRUE(h.menu->homeButton->activeSelf());
    EXPECT_TRUE(h.menu->leftArrow->activeSelf());
    EXPECT_TRUE(h.menu->rightArrow->activeSelf());
    EXPECT_TRUE(h.engine.log().contains("CameraLvlsPlaceNum = 2"));
}

TEST(GarageMenuTest, ArrowsStepThePlaceAndRestForAQuarterSecond) {
    Menu h;
    h.keys().setInt(keys::kCameraPlace, 2);
    h.open();
    // The stored place alone does not open the map: without the fight flag the menu starts as
    // usual, and the map must be opened by a call.
    h.menu->openLevelMap();
    h.menu->previousPlace();
    EXPECT_EQ(h.keys().getInt(keys::kCameraPlace), 1);
    EXPECT_EQ(h.camera->selected().name, "Arena2");
    EXPECT_FALSE(h.arrowsInteractable());
    // 0.2 s is still inside the rest of 0.25 s; another 0.1 s makes 0.3 s and is past it.
    h.seconds(0.2);
    EXPECT_FALSE(h.arrowsInteractable());
    h.seconds(0.1);
    EXPECT_TRUE(h.arrowsInteractable());
    h.menu->closeLevelMap();
    EXPECT_EQ(h.camera->selected().name, "Focused");
    EXPECT_FALSE(h.menu->leftArrow->activeSelf());
    EXPECT_FALSE(h.menu->homeButton->activeSelf());
}

TEST(GarageMenuTest, TheMapPlaceStaysWithinTheFiveArenas) {
    struct Case {
        int stored;
        bool present;
        int step;
        int expected;
    };
    // An empty store steps to 1 or to 0 (not -1); the ends stop at 0 and 4, also for a foreign stored value.
    const Case cases[] = {{0, false, +1, 1}, {0, false, -1, 0}, {4, true, +1, 4}, {0, true, -1, 0},
                          {9, true, -1, 4},  {-3, true, +1, 0}, {2, true, +1, 3}};
    // A stored 9 stepped down is 8 and is held to 4; a stored -3 stepped up is -2 and is held to
    // 0. The flag `present` tells a stored 0 from an empty store.
    for (const Case& c : cases) {
        Menu h;
        if (c.present) h.keys().setInt(keys::kCameraPlace, c.stored);
        h.open();
        // The step is taken without opening the map first; the key, the view and the arrows must
        // still follow it.
        c.step > 0 ? h.menu->nextPlace() : h.menu->previousPlace();
        EXPECT_EQ(h.keys().getInt(keys::kCameraPlace), c.expected) << c.stored << " " << c.step;
        EXPECT_EQ(h.camera->selected().name, "Arena" + std::to_string(c.expected + 1));
        // An arrow is hidden, not just disabled, at the end it would lead past: the left one at
        // place 0, the right one at place 4.
        EXPECT_EQ(h.menu->leftArrow->activeSelf(), c.expected > 0);
        EXPECT_EQ(h.menu->rightArrow->activeSelf(), c.expected < 4);
    }
}

TEST(GarageMenuTest, TheRobotHoldsItsWeaponOnlyForAGun) {
    struct Case {
        bool present;
        int weapon;
        bool holds;
    };
    // 6 and 7 sit on either side of the border: the robot starts to hold its weapon at 7. An empty
    // store must also give false.
    for (const Case& c :
         {Case{false, 0, false}, Case{true, 6, false}, Case{true, 7, true}, Case{true, 13, true}}) {
        Menu h;
        if (c.present) h.keys().setInt(keys::kActiveWeapon, c.weapon);
        h.open();
        EXPECT_EQ(h.robot->getBool("WhithWeapon"), c.holds) << c.weapon;
    }
}

TEST(GarageMenuTest, TheSpaceKeyErasesTheStoreOnlyInDeveloperMode) {
    for (bool developer : {false, true}) {
        Menu h;
        h.engine.values().get<game::DeveloperMode>().enabled = developer;
        // The coins are there only to be erased: the key must survive the press in a normal run
        // and be gone in developer mode.
        h.keys().setInt(keys::kGlobalCoinsCount, 500);
        h.open();
        // Press and release each get their own frame, so the menu sees a complete key stroke.
        h.input.keyEvent(Key::Space, true);
        h.frame();
        h.input.keyEvent(Key::Space, false);
        h.frame();
        EXPECT_EQ(h.keys().hasKey(keys::kGlobalCoinsCount), !developer);
        EXPECT_EQ(h.engine.log().contains("All player prefs data is delete"), developer);
    }
}

TEST(GarageMenuTest, TheCameraGlidesToTheChosenViewInsteadOfJumping) {
    Menu h;
    h.open();
    // Only Arena4 is moved away, and before it is chosen; with all eyes in one spot there would be
    // no path to measure.
    for (auto& v : h.camera->views)
        if (v.name == "Arena4") v.eye = {12, 3, 4};
    const glm::vec3 from = h.camera->gameObject().transform().position();
    h.menu->openLevelMap();
    // With no place stored the map begins at 0, so three steps reach place 3, which is "Arena4".
    h.menu->nextPlace();
    h.menu->nextPlace();
    h.menu->nextPlace();
    EXPECT_EQ(h.camera->arenaPlace(), 3);
    // After 0.1 s the camera must have left its start but still be more than 1 unit from the goal,
    // which rules out both standing still and jumping. Two seconds later it must be within 0.05.
    h.seconds(0.1);
    const glm::vec3 early = h.camera->gameObject().transform().position();
    EXPECT_GT(glm::length(early - from), 0.01f) << "the camera started moving";
    EXPECT_GT(glm::length(early - glm::vec3(12, 3, 4)), 1.0f) << "the camera jumped";
    h.seconds(2.0);
    EXPECT_LT(glm::length(h.camera->gameObject().transform().position() - glm::vec3(12, 3, 4)), 0.05f);
}

TEST(GarageMenuTest, MarkingTheFightStartedMarksTheRunAndStaysSet) {
    Menu h;
    h.open();
    // Opening the menu alone must not set the flag, or the next start of the garage would open on
    // the map without a fight.
    EXPECT_FALSE(h.engine.values().get<game::GarageRunFlags>().fightStarted);
    h.menu->markFightStarted();
    EXPECT_TRUE(h.engine.values().get<game::GarageRunFlags>().fightStarted);
}

}  // namespace
}  // namespace gb::test
