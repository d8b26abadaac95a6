// Dressing the arena robot from the store: the shown models, the hands' tags and the shoulder button.

#include "engine/core/Scene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveBodyPartController.h"
#include "game/robot/ArenaRobotBodyPartsLoadController.h"
#include "game/robot/RobotBodyPartsPosition.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gb::game::ArenaRobotBodyPartsLoadController;
using gb::game::HandTags;

TEST(HandTagsTest, FistsByHandsModelAndTheClubInTheRightHand) {
    struct Case {
        int hands;
        std::optional<int> weapon;
        HandTags expected;
    };
    const Case cases[] = {
        {0, std::nullopt, {"PlayerHand1", "PlayerHand1"}},
        {-3, std::nullopt, {"PlayerHand1", "PlayerHand1"}},
        {3, std::nullopt, {"PlayerHand4", "PlayerHand4"}},
        {11, std::nullopt, {"PlayerHand12", "PlayerHand12"}},
        {12, std::nullopt, {}},
        {3, 2, {"Dubina3", "PlayerHand1"}},
        {3, 0, {"Dubina1", "PlayerHand1"}},
        {0, 6, {"Dubina7", "PlayerHand1"}},
        {3, 7, {"PlayerHand4", "PlayerHand4"}},
        {0, 13, {"PlayerHand1", "PlayerHand1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArenaRobotBodyPartsLoadController::handTags(c.hands, c.weapon), c.expected)
            << c.hands << " " << c.weapon.value_or(-1);
}

// A robot with stand-in model objects: 12 entries per part list, 14 weapons, 7 holstered guns, 5 shoulder
// weapons.
struct Dressing {
    gb::test::GameHarness h;
    ArenaRobotBodyPartsLoadController* a = nullptr;
    gb::GameObject* button = nullptr;
    std::function<void(ArenaRobotBodyPartsLoadController&)> setUp = [](ArenaRobotBodyPartsLoadController&) {};

    void build() {
        h.engine.registerScene(0, "arena", [this](gb::Scene& s) {
            auto& robot = s.createObject("Robot");
            a = &robot.addComponent<ArenaRobotBodyPartsLoadController>();
            auto fill = [&](std::vector<gb::GameObject*>& list, const char* name, int n) {
                for (int i = 0; i < n; ++i) {
                    auto& o = s.createObject(std::string(name) + std::to_string(i), &robot);
                    o.setActive(false);
                    list.push_back(&o);
                }
            };
            for (auto* list :
                 {&a->_heads, &a->_necks, &a->_spine1, &a->_spine2, &a->_rua, &a->_ra, &a->_rh, &a->_lua,
                  &a->_la, &a->_lh, &a->_pelvis, &a->_ll, &a->_lf, &a->_lfd, &a->_rl, &a->_rf, &a->_rfd})
                fill(*list, "Part", 12);
            fill(a->_weapons, "Weapon", 14);
            fill(a->_pelvisWeapons, "Holster", 7);
            fill(a->_shoulderWeapons, "Shoulder", 5);
            button = &s.createObject("ShoulderButton");
            a->_shoulderWeaponButton = button;
            a->rightPunchHand = &s.createObject("HandR");
            a->leftPunchHand = &s.createObject("HandL");
            a->rightPunchHand->setTag("SceneRight");
            a->leftPunchHand->setTag("SceneLeft");
            setUp(*a);
        });
        h.engine.loadScene(0);
    }
    static std::vector<int> shown(const std::vector<gb::GameObject*>& list) {
        std::vector<int> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(int(i));
        return out;
    }
    std::string right() const { return a->rightPunchHand->tag(); }
    std::string left() const { return a->leftPunchHand->tag(); }
};

using V = std::vector<int>;

TEST(AssemblyTest, AFreshStoreShowsModelZeroAndNoWeapons) {
    Dressing d;
    d.build();
    for (auto* list : {&d.a->_heads, &d.a->_necks, &d.a->_spine1, &d.a->_spine2, &d.a->_rua, &d.a->_rh,
                       &d.a->_lh, &d.a->_pelvis, &d.a->_lfd, &d.a->_rf})
        EXPECT_EQ(Dressing::shown(*list), V{0});
    EXPECT_EQ(Dressing::shown(d.a->_weapons), V{});
    EXPECT_EQ(Dressing::shown(d.a->_shoulderWeapons), V{});
    EXPECT_FALSE(d.button->activeSelf());
    EXPECT_EQ(d.right(), "PlayerHand1");
    EXPECT_EQ(d.left(), "PlayerHand1");
    EXPECT_TRUE(d.h.engine.log().contains("No Weapons PlayerPefs data!"));
    EXPECT_TRUE(d.h.engine.log().contains("No ShoulderWeapons PlayerPefs data!"));
}

TEST(AssemblyTest, HandsThreeWithClubTwo) {
    Dressing d;
    d.h.store->setInt(gb::keys::kHandsAktivePrefs, 3);
    d.h.store->setInt(gb::keys::kWeaponsAktivePrefs, 2);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->_ra), V{3});
    EXPECT_EQ(Dressing::shown(d.a->_lh), V{3});
    EXPECT_EQ(d.right(), "Dubina3");
    EXPECT_EQ(d.left(), "PlayerHand1");
    EXPECT_EQ(Dressing::shown(d.a->_weapons), V{2});
    EXPECT_EQ(Dressing::shown(d.a->_pelvisWeapons), V{});
}

TEST(AssemblyTest, HandsThreeWithGunSeven) {
    Dressing d;
    d.h.store->setInt(gb::keys::kHandsAktivePrefs, 3);
    d.h.store->setInt(gb::keys::kWeaponsAktivePrefs, 7);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->_rh), V{3});
    EXPECT_EQ(d.right(), "PlayerHand4");
    EXPECT_EQ(d.left(), "PlayerHand4");
    EXPECT_EQ(Dressing::shown(d.a->_weapons), V{7});
    EXPECT_EQ(Dressing::shown(d.a->_pelvisWeapons), V{0});
    EXPECT_TRUE(d.h.engine.log().contains("WeaponsAktivePrefs = 7"));
}

TEST(AssemblyTest, AStoredZeroIsClubZeroNotNothing) {
    Dressing d;
    d.h.store->setInt(gb::keys::kWeaponsAktivePrefs, 0);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->_weapons), V{0});
    EXPECT_EQ(d.right(), "Dubina1");
    EXPECT_EQ(d.left(), "PlayerHand1");
}

TEST(AssemblyTest, TestModeIgnoresTheStoreAndTheTags) {
    Dressing d;
    d.h.store->setInt(gb::keys::kHandsAktivePrefs, 3);
    d.h.store->setInt(gb::keys::kWeaponsAktivePrefs, 2);
    d.h.store->setInt(gb::keys::kHeadAktivePrefs, 9);
    d.setUp = [](ArenaRobotBodyPartsLoadController& a) {
        a.isTesting = true;
        a.headNum = 4;
        a.handsNum = 5;
        a.weaponsNum = 11;
        a.shoulderWeaponsNum = 2;
    };
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->_heads), V{4});
    EXPECT_EQ(Dressing::shown(d.a->_la), V{5});
    EXPECT_EQ(Dressing::shown(d.a->_weapons), V{11});
    EXPECT_EQ(Dressing::shown(d.a->_pelvisWeapons), V{}) << "test mode shows the weapon alone";
    EXPECT_EQ(Dressing::shown(d.a->_shoulderWeapons), V{2});
    EXPECT_TRUE(d.button->activeSelf());
    EXPECT_EQ(d.right(), "SceneRight");
    EXPECT_EQ(d.left(), "SceneLeft");
}

// A number the store should never hold (an old or hand-edited store) means the category's default, so
// the robot never fights with unshown parts or untagged fists.
TEST(AssemblyTest, AStoredNumberOutsideTheCategoryMeansItsDefaultAndIsToldOnce) {
    Dressing d;
    d.h.store->setInt(gb::keys::kHeadAktivePrefs, 40);
    d.h.store->setInt(gb::keys::kHandsAktivePrefs, 12);
    d.h.store->setInt(gb::keys::kWeaponsAktivePrefs, 20);
    d.h.store->setInt(gb::keys::kShoulderWeaponsAktivePrefs, 5);
    d.h.store->setInt(gb::keys::kBodyAktivePrefs, -2);
    d.h.store->setInt(gb::keys::kPelvisAktivePrefs, 4);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->_heads), V{0});
    EXPECT_EQ(Dressing::shown(d.a->_necks), V{0});
    EXPECT_EQ(Dressing::shown(d.a->_rh), V{0}) << "hands 12 is past the 12 models";
    EXPECT_EQ(Dressing::shown(d.a->_lh), V{0});
    EXPECT_EQ(d.right(), "PlayerHand1") << "model 0's fists, with no weapon";
    EXPECT_EQ(d.left(), "PlayerHand1");
    EXPECT_EQ(Dressing::shown(d.a->_weapons), V{}) << "weapon 20 is none";
    EXPECT_EQ(Dressing::shown(d.a->_pelvisWeapons), V{});
    EXPECT_EQ(Dressing::shown(d.a->_shoulderWeapons), V{}) << "shoulder weapon 5 is none";
    EXPECT_FALSE(d.button->activeSelf());
    EXPECT_EQ(Dressing::shown(d.a->_spine1), V{0}) << "a stored value below 0 shows model 0";
    EXPECT_EQ(Dressing::shown(d.a->_pelvis), V{4}) << "the good numbers are kept";
    const auto& log = d.h.engine.log();
    EXPECT_EQ(log.count("HeadAktivePrefs holds 40, which is not one of its 12 models; using model 0"), 1);
    // Hands and weapon are read by two operations each, and still told once.
    EXPECT_EQ(log.count("HandsAktivePrefs holds 12, which is not one of its 12 models; using model 0"), 1);
    EXPECT_EQ(log.count("WeaponsAktivePrefs holds 20, which is not one of its 14 models; using none"), 1);
    EXPECT_EQ(log.count("ShoulderWeaponsAktivePrefs holds 5, which is not one of its 5 models; using none"), 1);
    EXPECT_EQ(log.count("BodyAktivePrefs holds -2, which is not one of its 12 models; using model 0"), 0)
        << "0 or less is model 0 by rule, not a fault";
}

TEST(AssemblyTest, AListShorterThanItsCategoryShowsNothingThereAndTheRestGoesOn) {
    Dressing d;
    d.h.store->setInt(gb::keys::kHeadAktivePrefs, 11);
    d.h.store->setInt(gb::keys::kHandsAktivePrefs, 11);
    d.setUp = [](ArenaRobotBodyPartsLoadController& a) {
        a._necks.pop_back();
        a._rh.pop_back();
    };
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->_heads), V{11});
    EXPECT_EQ(Dressing::shown(d.a->_necks), V{});
    EXPECT_EQ(Dressing::shown(d.a->_rh), V{});
    EXPECT_EQ(Dressing::shown(d.a->_lh), V{11});
    EXPECT_EQ(d.right(), "PlayerHand12");
    EXPECT_TRUE(d.h.engine.log().contains("_necks: model 11 is not in the list of 11; nothing shown for it"));
}

TEST(AssemblyTest, ActiveBodyPartControllerShowsOneSetWithoutHidingAny) {
    gb::test::GameHarness h;
    gb::game::ActiveBodyPartController* c = nullptr;
    std::vector<gb::GameObject*> made;
    h.engine.registerScene(0, "robot", [&](gb::Scene& s) {
        c = &s.createObject("Enemy").addComponent<gb::game::ActiveBodyPartController>();
        c->robotModelNum = 1;
        for (auto* list :
             {&c->_hadM, &c->_neckM, &c->_spine1M, &c->_spine2M, &c->_pelvisM, &c->_rhM, &c->_rfarmM,
              &c->_lhM, &c->_lfarmM, &c->_llM, &c->_lfM, &c->_lfdM, &c->_rlM, &c->_rfM, &c->_rfdM})
            for (int i = 0; i < 2; ++i) {
                auto& o = s.createObject("M");
                o.setActive(i == 0);  // entry 0 was left showing by the scene
                list->push_back(&o);
            }
        c->_rfdM.pop_back();  // one list too short for model 1
    });
    h.engine.loadScene(0);
    EXPECT_TRUE(c->_hadM[1]->activeSelf());
    EXPECT_TRUE(c->_hadM[0]->activeSelf()) << "nothing is hidden first";
    EXPECT_TRUE(c->_rfM[1]->activeSelf());
    EXPECT_EQ(c->_rfdM.size(), 1u);
}

TEST(AssemblyTest, RobotBodyPartsPositionPlacesPiecesOrHangsJoints) {
    gb::test::GameHarness h;
    gb::GameObject *part = nullptr, *model = nullptr;
    gb::game::RobotBodyPartsPosition* placer = nullptr;
    gb::ConfigurableJoint joint;
    h.engine.registerScene(0, "robot", [&](gb::Scene& s) {
        part = &s.createObject("Hand");
        model = &s.createObject("Model");
        model->setActive(false);
        placer = &model->addComponent<gb::game::RobotBodyPartsPosition>();
        placer->_robotsPart = {part};
        placer->_robotsPartPosition = {{0.1f, -0.4f, 0}};
    });
    h.engine.loadScene(0);
    EXPECT_EQ(part->transform().localPosition(), glm::vec3(0));
    model->setActive(true);
    EXPECT_EQ(part->transform().localPosition(), glm::vec3(0.1f, -0.4f, 0));
    placer->joints = {&joint, nullptr};
    placer->_robotsPart = {part, part};
    placer->_robotsPartPosition = {{0, 0.5f, 0}, {9, 9, 9}};
    model->setActive(false);
    model->setActive(true);
    EXPECT_EQ(joint.connectedAnchor, glm::vec3(0, 0.5f, 0));
    EXPECT_FALSE(joint.autoConfigureConnectedAnchor);
    EXPECT_EQ(part->transform().localPosition(), glm::vec3(0.1f, -0.4f, 0)) << "with joints, pieces stay put";
}

}  // namespace
