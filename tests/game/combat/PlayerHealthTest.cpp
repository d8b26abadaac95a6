/*
 * Checks how the player robot's health and battery are set up, used up and restored, and what that
 * does to its joints and the HUD. The table tests call static lookups on the shipped JSON; the
 * others build a small robot in a scene, change its state or hand it a contact, then read the
 * result from the robot, the HUD and the shared values. Contacts are passed straight to the sensor
 * or a part's trigger, so their speeds are exact. Part and battery levels come from the store and
 * must be written before the robot is loaded. PlayerHealthShared belongs to the engine's values,
 * not to the scene, so it outlives a reload.
 */
#include "engine/core/ContentFile.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/DamageTables.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerHitSensor.h"
#include "game/combat/PlayerPartHealth.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightScreenController.h"
#include "game/robot/StatTables.h"
#include "tests/game/combat/FightFixture.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using gb::Body;
using gb::Collision;
using gb::ConfigurableJoint;
using gb::GameObject;
using gb::Scene;
using gb::TriggerContact;
using gb::game::ComboMeter;
using gb::game::DamageTables;
using gb::game::FightScreenController;
using gb::game::PlayerHealth;
using gb::game::PlayerHealthShared;
using gb::game::PlayerHitSensor;
using gb::game::PlayerPartHealth;
namespace keys = gb::keys;

/// The robot of the worked example: head type 3, body type 1, one hand part of type 2 and legs type 12,
/// a pelvis on an upright joint and two driven limb joints; the HUD's bars, panels, combo meter and hit
/// sensor around it.
struct Robot {
    PlayerHealth* hp = nullptr;
    FightScreenController* ui = nullptr;
    ComboMeter* combo = nullptr;
    PlayerHitSensor* sensor = nullptr;
    // The one body part kept for the tests: its stored level is checked, and its trigger is called
    // directly.
    PlayerPartHealth* hand = nullptr;
    ConfigurableJoint* pelvisJoint = nullptr;
    // Filled in build order, so index 0 is the limb at x = -0.5 and index 1 the one at x = 0.5.
    std::vector<ConfigurableJoint*> limbs;
    // An object without a body or collider. It never touches the robot by itself; it only lends
    // its identity and tag to contacts made by hand.
    GameObject* enemyFist = nullptr;
};

// Gives the object a box collider and switches gravity off, so the pieces do not fall during tests
// that run many steps. The returned body is what the joints and PlayerHealth are wired to.
Body& body(GameObject& o, glm::vec3 at) {
    o.transform().setPosition(at);
    auto& rb = o.addComponent<Body>();
    rb.colliders = {gb::ColliderSettings::box(glm::vec3(0.2f))};
    rb.useGravity = false;
    return rb;
}

// Wires by hand the pointers that the code under test works through, and leaves the ones the tests
// need in r. It appends to r.limbs, so r must be empty on entry.
void buildRobot(Scene& scene, Robot& r) {
    auto& hud = scene.createObject("Hud");
    auto& ui = hud.addComponent<FightScreenController>();
    r.ui = &ui;
    ui.hud = &scene.createObject("GeneralPanels", &hud);
    ui.lossPanel = &scene.createObject("LossPanel", &hud);
    ui.noEnergyPanel = &scene.createObject("NoEnergyPanel", &hud);
    ui.lossPanel->setActive(false);
    ui.noEnergyPanel->setActive(false);
    ui.playerStatus.healthBar = &scene.createObject("HpBar", &hud).addComponent<gb::ui::Image>();
    ui.playerStatus.energyBar = &scene.createObject("EnergyBar", &hud).addComponent<gb::ui::Image>();
    // Walks the addresses of the fields, so each pass creates an object and stores it in the field
    // itself. Every warning starts hidden; one found active later was therefore shown by the code
    // under test.
    for (GameObject** w : {&ui.playerStatus.lowHealthWarning, &ui.playerStatus.lowEnergyWarning,
                           &ui.playerStatus.lowEnergyText, &ui.playerStatus.warningPanel}) {
        *w = &scene.createObject("Warning", &hud);
        (*w)->setActive(false);
    }
    ui.playerStatus.warningPanel->addComponent<gb::ui::Animator>();
    ui.playerStatus.energyBar->gameObject().addComponent<gb::ui::Element>();
    auto& scroll = ui.playerStatus.energyBar->gameObject().addComponent<gb::ui::Animator>();
    // The low-energy test asks by name whether ScrollNoEnergy is playing, so clips with these
    // names must exist on the bar's animator.
    for (const char* clip : {"ScrollNoEnergy", "ScrollEnergy"}) {
        gb::ui::Clip c;
        c.name = clip;
        c.loop = true;
        c.track(gb::ui::Channel::Opacity, {{0, 1}, {1, 0.5f}});
        scroll.addClip(c);
    }
    ui.playerStatus.energyBarAnimation = &scroll;
    auto& combo = scene.createObject("Combo").addComponent<ComboMeter>();
    r.combo = &combo;
    combo.slideImageRed = &scene.createObject("SlideRed");
    combo.slideImageGreen = &scene.createObject("SlideGreen");
    combo.slideImageRed->setActive(false);
    combo.slideImageGreen->setActive(false);

    auto& root = scene.createObject("PlayerRobot");
    auto& pelvis = scene.createObject("Pelvis", &root);
    auto& pelvisRb = body(pelvis, {0, 1, 0});
    auto& upright = pelvis.addComponent<ConfigurableJoint>();
    upright.linearLocked = false;
    // 50000 is the firm value for all three joints. The spring expectations below are fractions of
    // it, and a recharge has to bring the pelvis back to it.
    upright.drive.spring = 50000;
    r.pelvisJoint = &upright;
    for (int i = 0; i < 2; ++i) {
        auto& limb = scene.createObject("Limb", &pelvis);
        body(limb, {i ? 0.5f : -0.5f, 1, 0});
        auto& joint = limb.addComponent<ConfigurableJoint>();
        joint.connectedBody = &pelvisRb;
        joint.drive.spring = 50000;
        r.limbs.push_back(&joint);
    }
    auto& hp = root.addComponent<PlayerHealth>();
    hp.pelvisJoint = &upright;
    hp.joints = r.limbs;
    hp.pelvisBody = &pelvisRb;
    hp.sound = &root.addComponent<gb::game::SoundSource>();
    r.hp = &hp;

    struct Part {
        const char* name;
        // A pointer to the flag that marks the part's category, so one loop can set a different
        // flag on each part.
        bool PlayerPartHealth::*category;
        int type;
    };
    // With the levels stored in SetUp these types give 20 for the head, 5 for the body, 6 for the
    // hand and 50 for the legs: 81 in all, the full health the tests count with.
    for (const Part& p :
         {Part{"Head", &PlayerPartHealth::isHead, 3}, Part{"Body", &PlayerPartHealth::isBody, 1},
          Part{"Hand", &PlayerPartHealth::isHand, 2}, Part{"Legs", &PlayerPartHealth::isLegs, 12}}) {
        auto& part = scene.createObject(p.name, &root).addComponent<PlayerPartHealth>();
        part.*(p.category) = true;
        part.model = p.type;
        if (std::string(p.name) == "Hand") r.hand = &part;
    }
    auto& sensor = pelvis.addComponent<PlayerHitSensor>();
    r.sensor = &sensor;
    r.enemyFist = &scene.createObject("EnemyFist");
}

struct PlayerHealthTest : ::testing::Test {
    gb::test::FightFixture f;
    Robot robot;
    // Levels are stored per category and type. Nothing is stored for body type 1, and it counts
    // with its level 0 health of 5.
    void SetUp() override {
        f.store->setInt(keys::numbered(keys::kHeadHealthType, 3), 5);
        f.store->setInt(keys::numbered(keys::kHandsHealthType, 2), 2);
        f.store->setInt(keys::numbered(keys::kLegsHealthType, 12), 3);
    }
    void loadRobot() {
        f.load([this](Scene& s) {
            // The build can run again on a reload. Without this reset r.limbs would keep the
            // joints of the scene before in front of the new ones, and limbs[0] would point at a
            // destroyed object.
            robot = Robot{};
            buildRobot(s, robot);
        });
    }
    PlayerHealthShared& shared() { return f.engine.values().get<PlayerHealthShared>(); }
    // Delivers one contact at exactly this speed without a physics step. The tag is set first
    // because the contact carries the fist's tag as well as the fist.
    void hit(const std::string& tag, float speed) {
        robot.enemyFist->setTag(tag);
        robot.sensor->onCollisionEnter(Collision{robot.enemyFist, robot.enemyFist->tag(), speed});
    }
    // Health lost since full; it equals the loss of a single hit only when the robot was freshly
    // loaded before it.
    float lost() { return shared().fullHealth - robot.hp->health; }
};

TEST(PlayerHealthTables, PartHealthByCategoryTypeAndLevel) {
    const auto tables =
        gb::test::loadContent<gb::game::StatTables>(gb::contentDir() / "robots" / "stats.json");
    using C = PlayerPartHealth::Category;
    struct Case {
        C category;
        int type, level;
        std::optional<int> hp;
    };
    // The last four rows lie just outside the tables: types 0 and 13, levels 6 and -1. Each must
    // give no value instead of reading a neighbouring entry.
    const Case cases[] = {
        {C::Head, 3, 5, 20},  {C::Body, 1, 0, 5},    {C::Hands, 2, 2, 6},  {C::Legs, 12, 3, 50},
        {C::Head, 12, 5, 96}, {C::Body, 12, 5, 111}, {C::Body, 12, 1, 55}, {C::Hands, 6, 4, 17},
        {C::Legs, 9, 1, 20},  {C::Head, 1, 0, 3},    {C::Head, 1, 1, 3},   {C::Legs, 5, 5, 23},
        {C::Head, 0, 1, {}},  {C::Head, 13, 1, {}},  {C::Body, 4, 6, {}},  {C::Legs, 4, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerPartHealth::tableHealth(tables, c.category, c.type, c.level), c.hp)
            << "type " << c.type << " level " << c.level;
}

TEST(PlayerHealthTables, BatteryCapacityAndDamageTakenByTag) {
    const auto tables =
        gb::test::loadContent<gb::game::StatTables>(gb::contentDir() / "robots" / "stats.json");
    // The arguments are the battery's index, counted from 0, and its level. Index 5 and level 6
    // are past the end and give nothing.
    EXPECT_EQ(PlayerHealth::batteryCapacity(tables, 1, 2), 180.0f);
    EXPECT_EQ(PlayerHealth::batteryCapacity(tables, 0, 0), 80.0f);
    EXPECT_EQ(PlayerHealth::batteryCapacity(tables, 4, 5), 621.0f);
    EXPECT_EQ(PlayerHealth::batteryCapacity(tables, 5, 1), std::nullopt);
    EXPECT_EQ(PlayerHealth::batteryCapacity(tables, 2, 6), std::nullopt);

    const auto damage = gb::test::loadContent<DamageTables>(gb::contentDir() / "robots" / "damage.json");
    struct Case {
        const char* tag;
        std::optional<float> damage;
    };
    // The number in a tag counts from 1 and the table from 0, so EnemyHand9 reads entry 8. Numbers
    // outside the table, a leading zero as in EnemyHand03, and tags that are not an enemy's weapon
    // give no damage. MolotA4 depends on full health instead: a twentieth of it, here 80 / 20 = 4.
    const Case cases[] = {{"EnemyHand", damage.bareEnemyHand},
                          {"EnemyHand1", damage.enemyHands[0]},
                          {"EnemyHand9", damage.enemyHands[8]},
                          {"EnemyHand24", damage.enemyHands[23]},
                          {"EnemyDubina1", damage.enemyClubs[0]},
                          {"EnemyDubina7", damage.enemyClubs[6]},
                          {"EnemyBullet4", damage.enemyBullets[3]},
                          {"DrobBullet", damage.shotgunBullet},
                          {"AxeEnemy", damage.axe},
                          {"MolotA4", 4.0f},
                          {"EnemyHand25", {}},
                          {"EnemyHand0", {}},
                          {"EnemyHand03", {}},
                          {"PlayerHand3", {}},
                          {"Enemy", {}},
                          {"", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayerHealth::damagePerWeight(damage, c.tag, 80), c.damage) << c.tag;
}

TEST_F(PlayerHealthTest, FullHealthIsTheSumOfTheShownPartsInEveryFight) {
    loadRobot();
    EXPECT_EQ(shared().fullHealth, 81);
    EXPECT_EQ(robot.hp->health, 81);
    EXPECT_EQ(robot.hand->level, 2);
    // The same fight again in the same run, and once more after another scene: never a doubled sum.
    f.reload(0);
    EXPECT_EQ(shared().fullHealth, 81);
    // An empty scene in between destroys the robot but keeps the shared values. A sum added onto
    // the old one would come out as 162.
    f.load([](Scene&) {}, 1, "other");
    f.reload(0);
    EXPECT_EQ(shared().fullHealth, 81);
    EXPECT_EQ(robot.hp->health, 81);
}

TEST_F(PlayerHealthTest, HitsAtKnownSpeedsByKnownTagsLoseTheTabledHealth) {
    struct Case {
        const char* tag;
        float speed;
        float loss;
        bool resetsCombo;
    };
    // The weights are what is checked here; the damage per unit of weight is the shipped table's.
    const auto damage = gb::test::loadContent<DamageTables>(gb::contentDir() / "robots" / "damage.json");
    const float hand3 = damage.enemyHands[2];
    // The speeds sit on both sides of the band edges: 19.99 is still light and 20 medium, 33 still
    // medium and 33.01 strong. The combo breaks from medium upwards, whatever the tag, and
    // survives a light hit. For MolotA4 the loss is 1.5 × 81 / 20 = 6.075.
    const Case cases[] = {
        {"EnemyHand3", 15.0f, 0.0f, false},          // not a hit
        {"EnemyHand3", 16.0f, 0.5f * hand3, false},  // light: weight 0.5
        {"EnemyHand3", 19.99f, 0.5f * hand3, false},
        {"EnemyHand3", 20.0f, hand3, true},  // medium: weight 1
        {"EnemyHand3", 25.0f, hand3, true},
        {"EnemyHand3", 33.0f, hand3, true},
        {"EnemyHand3", 33.01f, 1.5f * hand3, true},  // strong: weight 1.5
        {"EnemyDubina7", 40.0f, 1.5f * damage.enemyClubs[6], true},
        {"MolotA4", 34.0f, 1.5f * 81 / 20, true},  // 7.5 % of full health
        {"Ground", 25.0f, 0.0f, true},             // no damage, but a hard contact still breaks the combo
        {"EnemyHand", 16.0f, 0.5f * damage.bareEnemyHand, false},
    };
    for (const Case& c : cases) {
        // A new robot for each case, so the loss counts from full health and the red slide is
        // hidden again before the hit.
        loadRobot();
        robot.combo->hits = 7;
        // The count was written directly, so the meter's level has to be brought in line with it.
        robot.combo->updateLevel();
        hit(c.tag, c.speed);
        EXPECT_NEAR(lost(), c.loss, 1e-4f) << c.tag << " at " << c.speed;
        EXPECT_EQ(robot.combo->hits == 0, c.resetsCombo) << c.tag << " at " << c.speed;
        EXPECT_EQ(robot.combo->slideImageRed->activeSelf(), c.resetsCombo) << "the red slide";
        EXPECT_NEAR(robot.ui->playerStatus.healthBar->fillAmount, robot.hp->health / 81.0f, 1e-6f);
    }
}

TEST_F(PlayerHealthTest, ABrokenOrEmptyRobotTakesNoMoreDamageButEachHitRepeatsTheDefeat) {
    loadRobot();
    robot.hp->health = 1;
    hit("EnemyDubina3", 25);
    EXPECT_TRUE(shared().isBroken);
    EXPECT_TRUE(robot.ui->lossPanel->activeSelf());
    EXPECT_EQ(robot.limbs[0]->spring(), 0.0f) << "the robot goes limp";
    const float left = robot.hp->health;
    hit("EnemyDubina3", 25);
    EXPECT_EQ(robot.hp->health, left);
    // One entry from the hit that broke the robot and one from the hit after it, which took no
    // health.
    EXPECT_EQ(f.engine.log().count("Defeat"), 2u);
    // Repaired, the robot is hit again; out of energy, it is not.
    robot.hp->repairRobot();
    EXPECT_FALSE(robot.ui->lossPanel->activeSelf());
    EXPECT_EQ(robot.hp->health, 81);
    // Sets the flag alone, with the battery still charged, to show that the flag by itself stops
    // the damage.
    shared().isNoEnergy = true;
    hit("EnemyDubina3", 25);
    EXPECT_EQ(robot.hp->health, 81);
}

TEST_F(PlayerHealthTest, AnEnemyHandInAPartsTriggerNibblesWithoutEndingTheFight) {
    loadRobot();
    // Less than one nibble of 0.5, so health ends at 0.4 - 0.5 = -0.1. The trigger path leaves the
    // robot unbroken even below zero; the defeat comes with the next hit through the sensor.
    robot.hp->health = 0.4f;
    auto& fist = *robot.enemyFist;
    fist.setTag("EnemyHand");
    robot.hand->onTriggerEnter(TriggerContact{&fist, fist.tag()});
    EXPECT_FLOAT_EQ(robot.hp->health, -0.1f);
    EXPECT_TRUE(f.engine.log().contains("Is hart"));
    EXPECT_FALSE(shared().isBroken);
    hit("EnemyHand", 16);
    EXPECT_TRUE(shared().isBroken) << "the next damage call brings the defeat";
}

TEST_F(PlayerHealthTest, TheBatteryDrainsByPhysicsTimeAndIsDeclaredEmptyOnTheUpdateAfterZero) {
    f.store->setInt(keys::kActiveBattery, 1);
    // The level key is numbered from 1 while the active battery counts from 0, so battery 1 reads
    // key number 2. Level 2 gives the capacity of 180.
    f.store->setInt(keys::numbered(keys::kBatteryEnergyType, 2), 2);
    loadRobot();
    EXPECT_EQ(robot.hp->maxEnergy, 180);
    EXPECT_EQ(shared().energyFactor, PlayerHealth::kEnergyFactorFresh);
    float lowest = 1;
    int steps = 0;
    // The step limit ends the loop if the battery is never declared empty; the step count checked
    // below would then fail.
    while (!shared().isNoEnergy && steps < 2000) {
        f.steps(1);
        ++steps;
        // Sampled only before the battery is declared empty, because from then on the factor holds
        // the fixed empty value and no longer the charge.
        if (!shared().isNoEnergy) lowest = std::min(lowest, shared().energyFactor);
        for (ConfigurableJoint* j : robot.limbs) ASSERT_GE(j->spring(), 0.0f);
        ASSERT_GE(robot.hp->energy, 0.0f);
    }
    // 180 units at 10 per second: 18 s of 0.01 s steps, and one step more to notice.
    EXPECT_NEAR(steps, 1801, 2);
    EXPECT_EQ(lowest, 0.0f) << "the charge is clamped, never a negative fraction";
    EXPECT_EQ(shared().energyFactor, PlayerHealth::kEnergyFactorEmpty);
    EXPECT_TRUE(robot.ui->noEnergyPanel->activeSelf());
    EXPECT_EQ(robot.pelvisJoint->spring(), 0.0f);
    const float drained = robot.hp->energy;
    // Half a second, in which a battery still draining at 10 per second would lose up to 5 units.
    f.steps(50);
    EXPECT_EQ(robot.hp->energy, drained) << "no drain once empty";

    robot.hp->rechargeBattery();
    EXPECT_FALSE(shared().isNoEnergy);
    EXPECT_FALSE(robot.ui->noEnergyPanel->activeSelf());
    EXPECT_EQ(robot.pelvisJoint->spring(), 50000);
    f.steps(1);
    // The tolerance leaves room for the drain of that one step: 0.1 of 180 units puts the spring
    // at about 49972.
    EXPECT_NEAR(robot.limbs[0]->spring(), 50000, 50) << "the limbs come back on the next charge update";
}

TEST_F(PlayerHealthTest, JointSpringsFollowTheChargeAndTheComboBonus) {
    loadRobot();
    robot.hp->energyDrainRate = 0;  // the steps below only update the combo bonus
    struct Case {
        float charge;
        int combo;
        float limbs;
        std::optional<float> pelvis;  // nothing: left as it was
    };
    // Limbs get 50000 × charge, plus the whole bonus of 20000 at combo 6: 0.3 gives 15000, or
    // 35000 with the bonus. The pelvis is left alone at half charge and above. At 0.3 it is set to
    // 20000, or 40000 with the bonus; at 0.001 it drops to 0, and the bonus counts only by the
    // charge, 0.001 × 20000 = 20.
    const Case cases[] = {
        {1.0f, 0, 50000, {}},    {0.5f, 0, 25000, {}}, {0.3f, 0, 15000, 20000},
        {0.3f, 6, 35000, 40000}, {0.001f, 0, 50, 0},   {0.001f, 6, 20050, 0.001f * 20000},
    };
    for (const Case& c : cases) {
        // A value no rule produces, so a pelvis spring that was left alone can be told from one
        // that was written.
        robot.pelvisJoint->setSpring(12345);
        robot.combo->hits = c.combo;
        f.steps(1);  // the bonus follows the combo count on the physics step
        robot.hp->energy = c.charge * robot.hp->maxEnergy;
        robot.hp->updateEnergyBar();
        EXPECT_NEAR(robot.limbs[1]->spring(), c.limbs, 1e-2f)
            << "charge " << c.charge << " combo " << c.combo;
        EXPECT_NEAR(robot.pelvisJoint->spring(), c.pelvis.value_or(12345), 1e-2f) << "charge " << c.charge;
    }
    // A refill after 30 %: the limbs are firm again, the pelvis keeps its hold value until a recharge.
    robot.combo->hits = 0;
    f.steps(1);
    robot.hp->energy = 0.3f * robot.hp->maxEnergy;
    robot.hp->updateEnergyBar();
    // Fills the battery without rechargeBattery(), which is what would make the pelvis firm again.
    robot.hp->energy = robot.hp->maxEnergy;
    robot.hp->updateEnergyBar();
    EXPECT_NEAR(robot.limbs[0]->spring(), 50000, 1e-2f);
    EXPECT_EQ(robot.pelvisJoint->spring(), 20000);
}

TEST_F(PlayerHealthTest, LowWarningsShowOncePerCrossingOfFortyPerCent) {
    loadRobot();
    const auto& w = robot.ui->playerStatus;
    // The limit is 0.4 × 81 = 32.4. This is 31.59, just below it; the value set further down is
    // 32.401, just above.
    robot.hp->health = 0.39f * 81;
    robot.hp->updateHealthBar();
    f.steps(3);
    EXPECT_TRUE(w.lowHealthWarning->activeSelf());
    EXPECT_TRUE(w.warningPanel->activeSelf());
    EXPECT_EQ(f.plays("warning"), 1) << "shown once, not every step";
    robot.hp->health = 0.4f * 81 + 0.001f;
    robot.hp->updateHealthBar();
    f.steps(1);
    EXPECT_FALSE(w.lowHealthWarning->activeSelf());
    EXPECT_FALSE(w.warningPanel->activeSelf());

    robot.hp->energy = 0.35f * robot.hp->maxEnergy;
    f.steps(1);
    EXPECT_TRUE(w.lowEnergyWarning->activeSelf());
    EXPECT_TRUE(w.lowEnergyText->activeSelf());
    EXPECT_TRUE(w.energyBarAnimation->isPlaying("ScrollNoEnergy"));
    robot.hp->energy = robot.hp->maxEnergy;
    f.steps(1);
    EXPECT_FALSE(w.lowEnergyWarning->activeSelf());
    EXPECT_FALSE(w.lowEnergyText->activeSelf());
}

}  // namespace
