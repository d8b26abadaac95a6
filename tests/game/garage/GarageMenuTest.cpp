#include "engine/ui/Button.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageRobotPose.h"
#include "game/garage/StartButt.h"
#include "tests/game/garage/GarageTestScene.h"

#include <gtest/gtest.h>

namespace gb::test {
namespace {

struct Menu : GarageTestScene {
    game::StartButt* menu = nullptr;
    game::GarageCameraRig* camera = nullptr;
    game::GarageRobotPose* robot = nullptr;

    void open() {
        load([this](Scene& s) {
            camera = &s.createObject("Camera").addComponent<game::GarageCameraRig>();
            camera->idle.name = "Idle";
            for (const char* v : {"Focused", "Head", "Body", "Legs", "Shield", "Weapon", "Battary",
                                  "ShoulderWeapon", "Arena1", "Arena2", "Arena3", "Arena4", "Arena5"})
                camera->views.push_back({v, {0, 1, -5}, {0, 0, 0}, nullptr});
            robot = &s.createObject("Robot").addComponent<game::GarageRobotPose>();
            GameObject& o = s.createObject("Menu");
            menu = &o.addComponent<game::StartButt>();
            menu->_cameraAnimator = camera;
            menu->_robotAnimator = robot;
            for (GameObject** slot :
                 {&menu->_firstButton, &menu->_fightButton, &menu->_homeButton, &menu->_bodyPartButtonsPanel,
                  &menu->_headshopPanel, &menu->_bodyshopPanel, &menu->_handsShopPanel, &menu->_legsshopPanel,
                  &menu->_weponsshopPanel, &menu->_shoulderWeponsshopPanel, &menu->_battariesshopPanel,
                  &menu->_shieldShopPanel, &menu->_coinsPanel})
                *slot = &s.createObject("Part", &o);
            for (GameObject** slot : {&menu->_leftButt, &menu->_rightButt}) {
                *slot = &s.createObject("Arrow", &o);
                (*slot)->addComponent<ui::Button>();
                (*slot)->setActive(false);
            }
            for (GameObject* p : {menu->_homeButton, menu->_bodyPartButtonsPanel, menu->_fightButton,
                                  menu->_headshopPanel, menu->_handsShopPanel})
                p->setActive(false);
        });
    }
    bool arrowsInteractable() const {
        return menu->_leftButt->getComponent<ui::Button>()->interactable &&
               menu->_rightButt->getComponent<ui::Button>()->interactable;
    }
};

TEST(GarageMenuTest, EnteringShowsTheMenuAndFocusesTheCamera) {
    Menu h;
    h.open();
    EXPECT_TRUE(h.menu->_firstButton->activeSelf());
    EXPECT_EQ(h.camera->selected().name, "Idle");
    h.menu->EnterGame();
    EXPECT_FALSE(h.menu->_firstButton->activeSelf());
    EXPECT_TRUE(h.menu->_bodyPartButtonsPanel->activeSelf());
    EXPECT_TRUE(h.menu->_fightButton->activeSelf());
    EXPECT_TRUE(h.menu->_coinsPanel->activeSelf());
    EXPECT_EQ(h.camera->selected().name, "Focused");
}

TEST(GarageMenuTest, TheHandsUseTheBodyViewAndClosingReturnsToTheMenu) {
    Menu h;
    h.open();
    h.menu->EnterGame();
    h.menu->HandsButton();
    EXPECT_EQ(h.camera->selected().name, "Body");
    EXPECT_TRUE(h.menu->_handsShopPanel->activeSelf());
    EXPECT_FALSE(h.menu->_bodyPartButtonsPanel->activeSelf());
    EXPECT_FALSE(h.menu->_fightButton->activeSelf());
    h.menu->CloseShopButton();
    EXPECT_EQ(h.camera->selected().name, "Focused");
    EXPECT_FALSE(h.menu->_handsShopPanel->activeSelf());
    EXPECT_TRUE(h.menu->_bodyPartButtonsPanel->activeSelf());
    h.menu->WeaponButton();
    EXPECT_TRUE(h.robot->getBool("Weapon"));
    h.menu->CloseShopButton();
    EXPECT_FALSE(h.robot->getBool("Weapon"));
}

TEST(GarageMenuTest, AfterAFightTheMapOpensAtTheStoredPlace) {
    Menu h;
    h.keys().setInt(keys::kCameraLvlsPlaceNum, 2);
    h.engine.values().get<game::GarageRunFlags>().isFiting = true;
    h.open();
    EXPECT_EQ(h.camera->selected().name, "Arena3");
    EXPECT_FALSE(h.menu->_firstButton->activeSelf());
    EXPECT_TRUE(h.menu->_homeButton->activeSelf());
    EXPECT_TRUE(h.menu->_leftButt->activeSelf());
    EXPECT_TRUE(h.menu->_rightButt->activeSelf());
    EXPECT_TRUE(h.engine.log().contains("CameraLvlsPlaceNum = 2"));
}

TEST(GarageMenuTest, ArrowsStepThePlaceAndRestForAQuarterSecond) {
    Menu h;
    h.keys().setInt(keys::kCameraLvlsPlaceNum, 2);
    h.open();
    h.menu->FightButton();
    h.menu->LeftButt();
    EXPECT_EQ(h.keys().getInt(keys::kCameraLvlsPlaceNum), 1);
    EXPECT_EQ(h.camera->selected().name, "Arena2");
    EXPECT_FALSE(h.arrowsInteractable());
    h.seconds(0.2);
    EXPECT_FALSE(h.arrowsInteractable());
    h.seconds(0.1);
    EXPECT_TRUE(h.arrowsInteractable());
    h.menu->HomeButton();
    EXPECT_EQ(h.camera->selected().name, "Focused");
    EXPECT_FALSE(h.menu->_leftButt->activeSelf());
    EXPECT_FALSE(h.menu->_homeButton->activeSelf());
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
    for (const Case& c : cases) {
        Menu h;
        if (c.present) h.keys().setInt(keys::kCameraLvlsPlaceNum, c.stored);
        h.open();
        c.step > 0 ? h.menu->RightButt() : h.menu->LeftButt();
        EXPECT_EQ(h.keys().getInt(keys::kCameraLvlsPlaceNum), c.expected) << c.stored << " " << c.step;
        EXPECT_EQ(h.camera->selected().name, "Arena" + std::to_string(c.expected + 1));
        EXPECT_EQ(h.menu->_leftButt->activeSelf(), c.expected > 0);
        EXPECT_EQ(h.menu->_rightButt->activeSelf(), c.expected < 4);
    }
}

TEST(GarageMenuTest, TheRobotHoldsItsWeaponOnlyForAGun) {
    struct Case {
        bool present;
        int weapon;
        bool holds;
    };
    for (const Case& c :
         {Case{false, 0, false}, Case{true, 6, false}, Case{true, 7, true}, Case{true, 13, true}}) {
        Menu h;
        if (c.present) h.keys().setInt(keys::kWeaponsAktivePrefs, c.weapon);
        h.open();
        EXPECT_EQ(h.robot->getBool("WhithWeapon"), c.holds) << c.weapon;
    }
}

TEST(GarageMenuTest, TheSpaceKeyErasesTheStoreOnlyInDeveloperMode) {
    for (bool developer : {false, true}) {
        Menu h;
        h.engine.values().get<game::DeveloperMode>().enabled = developer;
        h.keys().setInt(keys::kGlobalCoinsCount, 500);
        h.open();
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
    for (auto& v : h.camera->views)
        if (v.name == "Arena4") v.eye = {12, 3, 4};
    const glm::vec3 from = h.camera->gameObject().transform().position();
    h.menu->FightButton();
    h.menu->RightButt();
    h.menu->RightButt();
    h.menu->RightButt();
    EXPECT_EQ(h.camera->arenaPlace(), 3);
    h.seconds(0.1);
    const glm::vec3 early = h.camera->gameObject().transform().position();
    EXPECT_GT(glm::length(early - from), 0.01f) << "the camera started moving";
    EXPECT_GT(glm::length(early - glm::vec3(12, 3, 4)), 1.0f) << "the camera jumped";
    h.seconds(2.0);
    EXPECT_LT(glm::length(h.camera->gameObject().transform().position() - glm::vec3(12, 3, 4)), 0.05f);
}

TEST(GarageMenuTest, IsFitingMarksTheRunAndStaysSet) {
    Menu h;
    h.open();
    EXPECT_FALSE(h.engine.values().get<game::GarageRunFlags>().isFiting);
    h.menu->IsFiting();
    EXPECT_TRUE(h.engine.values().get<game::GarageRunFlags>().isFiting);
}

}  // namespace
}  // namespace gb::test
