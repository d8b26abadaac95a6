// Dressing the arena robot from the store: the shown models, the hands' tags and the shoulder button.

#include "engine/core/Scene.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotAssembly.h"
#include "tests/game/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gb::game::HandTags;
using gb::game::RobotAssembly;

// The tags follow from two numbers. With no club, both hands get "PlayerHand" plus the hands
// number and one, and a number below 0 counts as 0, so -3 gives PlayerHand1. A weapon from 0 to 6
// is a club: the right hand becomes "Dubina" plus that number and one, and the left drops to
// PlayerHand1 whatever hands are worn. Hands 3 with weapon 2 give Dubina3 and PlayerHand1.
TEST(HandTagsTest, FistsByHandsModelAndTheClubInTheRightHand) {
    struct Case {
        int hands;
        std::optional<int> weapon;
        HandTags expected;
    };
    // The rows sit on the edges of the ranges: hands 11 is the last that gives tags and 12 gives
    // empty ones, weapon 6 is the last club, and weapons 7 and 13 leave the fists as they were.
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
    // A failed row is named by its inputs, where -1 stands for no weapon.
    for (const auto& c : cases)
        EXPECT_EQ(RobotAssembly::handTags(c.hands, c.weapon), c.expected)
            << c.hands << " " << c.weapon.value_or(-1);
}

// A robot with stand-in model objects: 12 entries per part list, 14 weapons, 7 holstered guns, 5 shoulder
// weapons.
struct Dressing {
    // Store values have to be written through this before build(), because the dressing reads them
    // while the scene loads.
    gb::test::GameHarness h;
    // Null until build() has run; the object belongs to the scene, so it is valid only while that
    // scene is loaded.
    RobotAssembly* a = nullptr;
    gb::GameObject* button = nullptr;
    // A test's last word on the component's fields. It must be assigned before build(), which
    // calls it once the lists are full.
    std::function<void(RobotAssembly&)> setUp = [](RobotAssembly&) {};

    // The scene callback keeps a pointer to this object, so a Dressing must stay where it is while
    // its engine can load the scene.
    void build() {
        h.engine.registerScene(0, "arena", [this](gb::Scene& s) {
            auto& robot = s.createObject("Robot");
            a = &robot.addComponent<RobotAssembly>();
            // Everything is created switched off, so whatever is active afterwards was switched on
            // by the dressing itself.
            auto fill = [&](std::vector<gb::GameObject*>& list, const char* name, int n) {
                for (int i = 0; i < n; ++i) {
                    auto& o = s.createObject(std::string(name) + std::to_string(i), &robot);
                    o.setActive(false);
                    list.push_back(&o);
                }
            };
            // All seventeen part lists share one name because the tests tell models apart by index
            // alone.
            for (auto* list : {&a->heads, &a->necks, &a->spine1, &a->spine2, &a->rightUpperArms,
                               &a->rightForeArms, &a->rightHands, &a->leftUpperArms, &a->leftForeArms,
                               &a->leftHands, &a->pelvis, &a->leftThighs, &a->leftShins, &a->leftFeet,
                               &a->rightThighs, &a->rightShins, &a->rightFeet})
                fill(*list, "Part", 12);
            // The 7 holsters belong to the upper half of the 14 weapons: weapon 7 uses holster 0,
            // and weapon 13 would use holster 6.
            fill(a->weapons, "Weapon", 14);
            fill(a->pelvisWeapons, "Holster", 7);
            fill(a->shoulderWeapons, "Shoulder", 5);
            // Nothing here switches the button off, so a test that finds it hidden has seen the
            // dressing hide it.
            button = &s.createObject("ShoulderButton");
            a->shoulderWeaponButton = button;
            a->rightPunchHand = &s.createObject("HandR");
            a->leftPunchHand = &s.createObject("HandL");
            // Marker tags that no hands or weapon number can produce, so a test can tell whether
            // the dressing wrote the tags or left them alone.
            a->rightPunchHand->setTag("SceneRight");
            a->leftPunchHand->setTag("SceneLeft");
            // Runs after the lists are filled, so a test can shorten them as well as set fields.
            setUp(*a);
        });
        h.engine.loadScene(0);
    }
    // Returns the indices of the active entries in rising order. Comparing the whole vector
    // catches a second model left on as well as a missing one. It reads each object's own flag, so
    // the state of its parents plays no part.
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

// With no keys stored, body parts fall back to model 0 but weapons fall back to none, so the two
// kinds of category have different defaults.
TEST(AssemblyTest, AFreshStoreShowsModelZeroAndNoWeapons) {
    Dressing d;
    d.build();
    // A sample from each of the head, body, arms and legs categories, enough to show that one
    // number drives several lists.
    for (auto* list : {&d.a->heads, &d.a->necks, &d.a->spine1, &d.a->spine2, &d.a->rightUpperArms,
                       &d.a->rightHands, &d.a->leftHands, &d.a->pelvis, &d.a->leftFeet, &d.a->rightShins})
        EXPECT_EQ(Dressing::shown(*list), V{0});
    EXPECT_EQ(Dressing::shown(d.a->weapons), V{});
    EXPECT_EQ(Dressing::shown(d.a->shoulderWeapons), V{});
    EXPECT_FALSE(d.button->activeSelf());
    EXPECT_EQ(d.right(), "PlayerHand1");
    EXPECT_EQ(d.left(), "PlayerHand1");
    // The text is matched letter for letter, spelling included.
    EXPECT_TRUE(d.h.engine.log().contains("No Weapons PlayerPefs data!"));
    EXPECT_TRUE(d.h.engine.log().contains("No ShoulderWeapons PlayerPefs data!"));
}

// Hands 3 alone would tag both fists PlayerHand4. The club overrides both tags, yet the models
// shown are still number 3, so looks and tags are chosen separately.
TEST(AssemblyTest, HandsThreeWithClubTwo) {
    Dressing d;
    d.h.store->setInt(gb::keys::kActiveHands, 3);
    d.h.store->setInt(gb::keys::kActiveWeapon, 2);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->rightForeArms), V{3});
    EXPECT_EQ(Dressing::shown(d.a->leftHands), V{3});
    EXPECT_EQ(d.right(), "Dubina3");
    EXPECT_EQ(d.left(), "PlayerHand1");
    EXPECT_EQ(Dressing::shown(d.a->weapons), V{2});
    // Clubs have no holster entry; only weapons from 7 up do.
    EXPECT_EQ(Dressing::shown(d.a->pelvisWeapons), V{});
}

// The first gun: its holster index is 7 - 7 = 0, and the fists keep the tag of their own model, 3
// + 1 = 4.
TEST(AssemblyTest, HandsThreeWithGunSeven) {
    Dressing d;
    d.h.store->setInt(gb::keys::kActiveHands, 3);
    d.h.store->setInt(gb::keys::kActiveWeapon, 7);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->rightHands), V{3});
    EXPECT_EQ(d.right(), "PlayerHand4");
    EXPECT_EQ(d.left(), "PlayerHand4");
    EXPECT_EQ(Dressing::shown(d.a->weapons), V{7});
    EXPECT_EQ(Dressing::shown(d.a->pelvisWeapons), V{0});
    EXPECT_TRUE(d.h.engine.log().contains("WeaponsAktivePrefs = 7"));
}

// A missing weapon key means no weapon while a stored 0 means club 0, so the reader has to ask
// whether the key exists and not just compare its value with 0.
TEST(AssemblyTest, AStoredZeroIsClubZeroNotNothing) {
    Dressing d;
    d.h.store->setInt(gb::keys::kActiveWeapon, 0);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->weapons), V{0});
    EXPECT_EQ(d.right(), "Dubina1");
    EXPECT_EQ(d.left(), "PlayerHand1");
}

// The stored numbers differ from the component's own fields (head 9 against 4, weapon 2 against
// 11), so each result shows which source was used.
TEST(AssemblyTest, TestModeIgnoresTheStoreAndTheTags) {
    Dressing d;
    d.h.store->setInt(gb::keys::kActiveHands, 3);
    d.h.store->setInt(gb::keys::kActiveWeapon, 2);
    d.h.store->setInt(gb::keys::kActiveHead, 9);
    d.setUp = [](RobotAssembly& a) {
        a.isTesting = true;
        a.headNum = 4;
        a.handsNum = 5;
        a.weaponsNum = 11;
        a.shoulderWeaponsNum = 2;
    };
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->heads), V{4});
    EXPECT_EQ(Dressing::shown(d.a->leftForeArms), V{5});
    EXPECT_EQ(Dressing::shown(d.a->weapons), V{11});
    // Outside test mode weapon 11 would also show holster 11 - 7 = 4.
    EXPECT_EQ(Dressing::shown(d.a->pelvisWeapons), V{}) << "test mode shows the weapon alone";
    EXPECT_EQ(Dressing::shown(d.a->shoulderWeapons), V{2});
    EXPECT_TRUE(d.button->activeSelf());
    // The markers set in build() survive, so test mode writes no tags at all.
    EXPECT_EQ(d.right(), "SceneRight");
    EXPECT_EQ(d.left(), "SceneLeft");
}

// A number the store should never hold (an old or hand-edited store) means the category's default, so
// the robot never fights with unshown parts or untagged fists.
TEST(AssemblyTest, AStoredNumberOutsideTheCategoryMeansItsDefaultAndIsToldOnce) {
    // Each bad number breaks its range in a different way: 12 and 5 are one past the end, 40 and
    // 20 lie far beyond it, and -2 lies below. Legs 4 is valid and shows that a bad neighbour does
    // not disturb it.
    Dressing d;
    d.h.store->setInt(gb::keys::kActiveHead, 40);
    d.h.store->setInt(gb::keys::kActiveHands, 12);
    d.h.store->setInt(gb::keys::kActiveWeapon, 20);
    d.h.store->setInt(gb::keys::kActiveShoulderWeapon, 5);
    d.h.store->setInt(gb::keys::kActiveBody, -2);
    d.h.store->setInt(gb::keys::kActiveLegs, 4);
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->heads), V{0});
    // The neck has no number of its own; it follows the head's.
    EXPECT_EQ(Dressing::shown(d.a->necks), V{0});
    EXPECT_EQ(Dressing::shown(d.a->rightHands), V{0}) << "hands 12 is past the 12 models";
    EXPECT_EQ(Dressing::shown(d.a->leftHands), V{0});
    EXPECT_EQ(d.right(), "PlayerHand1") << "model 0's fists, with no weapon";
    EXPECT_EQ(d.left(), "PlayerHand1");
    EXPECT_EQ(Dressing::shown(d.a->weapons), V{}) << "weapon 20 is none";
    EXPECT_EQ(Dressing::shown(d.a->pelvisWeapons), V{});
    EXPECT_EQ(Dressing::shown(d.a->shoulderWeapons), V{}) << "shoulder weapon 5 is none";
    EXPECT_FALSE(d.button->activeSelf());
    EXPECT_EQ(Dressing::shown(d.a->spine1), V{0}) << "a stored value below 0 shows model 0";
    // The pelvis belongs to the legs category, so it shows 4 although the body's number was
    // refused.
    EXPECT_EQ(Dressing::shown(d.a->pelvis), V{4}) << "the good numbers are kept";
    const auto& log = d.h.engine.log();
    // An exact count, where contains() would also pass if the message were repeated.
    EXPECT_EQ(log.count("HeadAktivePrefs holds 40, which is not one of its 12 models; using model 0"), 1);
    // Hands and weapon are read by two operations each, and still told once.
    EXPECT_EQ(log.count("HandsAktivePrefs holds 12, which is not one of its 12 models; using model 0"), 1);
    EXPECT_EQ(log.count("WeaponsAktivePrefs holds 20, which is not one of its 14 models; using none"), 1);
    EXPECT_EQ(log.count("ShoulderWeaponsAktivePrefs holds 5, which is not one of its 5 models; using none"),
              1);
    EXPECT_EQ(log.count("BodyAktivePrefs holds -2, which is not one of its 12 models; using model 0"), 0)
        << "0 or less is model 0 by rule, not a fault";
}

// Number 11 is valid for a category of 12, but two of the lists here end at index 10. Only those
// two stay empty: the head and the left hand, driven by the same numbers, still appear.
TEST(AssemblyTest, AListShorterThanItsCategoryShowsNothingThereAndTheRestGoesOn) {
    Dressing d;
    d.h.store->setInt(gb::keys::kActiveHead, 11);
    d.h.store->setInt(gb::keys::kActiveHands, 11);
    d.setUp = [](RobotAssembly& a) {
        a.necks.pop_back();
        a.rightHands.pop_back();
    };
    d.build();
    EXPECT_EQ(Dressing::shown(d.a->heads), V{11});
    EXPECT_EQ(Dressing::shown(d.a->necks), V{});
    EXPECT_EQ(Dressing::shown(d.a->rightHands), V{});
    EXPECT_EQ(Dressing::shown(d.a->leftHands), V{11});
    // The tag comes from the stored number and not from a visible model, so it is 11 + 1 = 12 even
    // with no right hand shown.
    EXPECT_EQ(d.right(), "PlayerHand12");
    EXPECT_TRUE(d.h.engine.log().contains("_necks: model 11 is not in the list of 11; nothing shown for it"));
}

}  // namespace
