/*
 * Builds the fight HUD with the same functions the scenes use and follows values through it:
 * health to the bar and warning, kills to the stars, coins and hits to their counters, buttons to
 * the next scene. Nothing is drawn; the tests read components and let the fixture's frames pass.
 * Loading an arena builds a new HUD and a new player, and the fixture's `hud` and `player` then
 * point to those. The last tests leave the HUD for the level layouts, the sparks and explosion,
 * and the feedback that a copied enemy carries.
 */
#include "engine/graphics/CameraComponent.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "game/combat/HitBurst.h"
#include "game/combat/PlayerHealth.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/VictoryTracker.h"
#include "scenes/FightHud.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::scenes::FightHud;
namespace scene = gb::game::scene;

// `hud` and `player` belong to the arena loaded last. Once a test has gone to the garage they must
// not be used until an arena is loaded again.
struct FightHudTest : ::testing::Test {
    gb::test::FightFixture f;
    FightHud hud;
    gb::game::PlayerHealth* player = nullptr;

    void SetUp() override {
        f.engine.registerScene(scene::kGarage, "garage", [](Scene&) {});
        // The builder runs at each load of an arena, not here, and writes into the fixture through
        // `this`.
        for (int a = 1; a <= 5; ++a)
            f.engine.registerScene(scene::arena(a), "arena" + std::to_string(a), [this](Scene& s) {
                hud = gb::scenes::buildFightHud(s);
                // The robot is built apart from the HUD and finds its bars by itself.
                player = &s.createObject("PlayerRobot").addComponent<gb::game::PlayerHealth>();
            });
        // Set before the arena loads, so it already stands when the robot is made. Against 50, a
        // health of 15 is the 30 % the health test expects.
        f.engine.values().get<gb::game::PlayerHealthShared>().fullHealth = 50;
        f.reload(scene::arena(1));
    }
    GameObject* find(const char* name) { return f.scene().find(name); }
};

TEST_F(FightHudTest, TheScreenStartsWithEmptyCountersAndHiddenPanels) {
    // No enemy has been counted yet, so the total is zero as well.
    EXPECT_EQ(hud.victoryTracker->killCountText->text, "0/0");
    EXPECT_EQ(hud.ui->coinsCountText->text, "+0");
    for (GameObject* panel : {hud.lossPanel, hud.noEnergyPanel, hud.victoryPanel})
        EXPECT_FALSE(panel->activeSelf());
    for (GameObject* star : {hud.victoryTracker->star1, hud.victoryTracker->star2, hud.victoryTracker->star3})
        EXPECT_FALSE(star->activeSelf());
    // The continue-by-advert button's place is kept, and nothing in it can be pressed yet.
    for (GameObject* slot : {hud.lossContinueSlot, hud.noEnergyContinueSlot}) {
        ASSERT_NE(slot, nullptr);
        std::vector<gb::ui::Button*> buttons;
        slot->getComponentsInChildren(buttons, true);
        EXPECT_TRUE(buttons.empty());
    }
}

TEST_F(FightHudTest, TheRobotsHealthReachesTheBarsAndWarnsWithIconAndWords) {
    // Nothing in SetUp links the robot to the HUD, so these three pointers show that it found the
    // bar, the screen and the combo meter by itself.
    EXPECT_EQ(player->healthBar, hud.ui->playerStatus.healthBar);
    EXPECT_EQ(player->fightScreen, hud.ui);
    EXPECT_EQ(player->comboMeter, hud.combo);
    // Writing the field shows nothing by itself; updateHealthBar() carries it to the HUD, where 15
    // of 50 must read 0.3 on the bar and "30%" in words.
    player->health = 15;
    player->updateHealthBar();
    f.frame();
    EXPECT_FLOAT_EQ(hud.ui->playerStatus.healthBar->fillAmount, 0.3f);
    GameObject* warning = hud.ui->playerStatus.lowHealthWarning;
    EXPECT_TRUE(warning->activeSelf());
    ASSERT_NE(warning->getComponentInChildren<gb::ui::Image>(), nullptr);
    EXPECT_EQ(warning->getComponentInChildren<gb::ui::Image>()->icon, gb::UiIcon::Heart);
    auto* words = warning->getComponentInChildren<gb::ui::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, "LOW HEALTH");
    EXPECT_EQ(find("HealthValue")->getComponent<gb::ui::Text>()->text, "30%");
    EXPECT_EQ(hud.ui->playerStatus.lowEnergyText->getComponent<gb::ui::Text>()->text, "LOW BATTERY");
}

TEST_F(FightHudTest, KillsStarsCoinsAndComboShowOnTheHud) {
    // The total is changed behind the tracker's back, so updateTexts() has to fetch it.
    f.engine.values().get<gb::game::FightTotals>().enemiesCount = 4;
    hud.victoryTracker->updateTexts();
    hud.victoryTracker->countKill();
    hud.ui->addCoins(30);
    // Five hits reach the first combo badge and not yet the second. One kill of four likewise
    // lights one star, with its sound played once.
    for (int i = 0; i < 5; ++i) hud.combo->addHit();
    EXPECT_EQ(hud.victoryTracker->killCountText->text, "1/4");
    EXPECT_TRUE(hud.victoryTracker->star1->activeSelf());
    EXPECT_FALSE(hud.victoryTracker->star2->activeSelf());
    EXPECT_EQ(hud.ui->coinsCountText->text, "+30");
    EXPECT_TRUE(find("ComboBadge1")->activeSelf());
    EXPECT_FALSE(find("ComboBadge2")->activeSelf());
    EXPECT_EQ(f.plays("coin"), 1);
    EXPECT_EQ(f.plays("star"), 1);
}

// A click asks for the other scene and the next frame enters it, hence a frame after each click.
// Level 12 belongs to arena 2, although the fight was lost in arena 1.
TEST_F(FightHudTest, TheEndPanelsButtonsLeaveTheArena) {
    f.store->setInt(gb::keys::kArenaLevelNumber, 12);
    hud.ui->showLoss();
    auto* retry = hud.lossPanel->findDescendant("RestartButton")->getComponent<gb::ui::Button>();
    retry->click();
    f.frame();
    EXPECT_EQ(f.scene().name(), "arena2") << "the stored level's own arena";
    f.frame(0);
    // From here `hud` is the one arena 2 built when it loaded, not the one whose retry button was
    // clicked.
    hud.ui->showNoEnergy();
    hud.noEnergyPanel->findDescendant("NoThanksButton")->getComponent<gb::ui::Button>()->click();
    f.frame();
    EXPECT_EQ(f.scene().name(), "garage");
    f.reload(scene::arena(1));
    // Set after the reload, because leaving a fight puts the total back to zero. One kill of one
    // then wins, and the victory panel opens a moment later, within the 1.3 seconds.
    f.engine.values().get<gb::game::FightTotals>().enemiesCount = 1;
    hud.victoryTracker->countKill();
    f.seconds(1.3);
    ASSERT_TRUE(hud.victoryPanel->activeSelf());
    EXPECT_EQ(hud.victoryPanel->findDescendant("Kills")->getComponent<gb::ui::Text>()->text, "1/1");
    hud.victoryPanel->findDescendant("NextButton")->getComponent<gb::ui::Button>()->click();
    f.frame();
    EXPECT_EQ(f.scene().name(), "garage");
}

TEST_F(FightHudTest, AHeavyHitRestartsThePunchFlash) {
    ASSERT_FALSE(hud.aimPunchFlash->activeSelf());
    gb::game::EnemyHealth& enemy = f.scene().createObject("Enemy").addComponent<gb::game::EnemyHealth>();
    // Health enough to outlast the hit of 55, so the flash comes from the heavy hit and not from a
    // robot's end.
    enemy.hp = enemy.maxHp = 1000;
    enemy.takeHit(55, "PlayerHand1");
    EXPECT_TRUE(hud.aimPunchFlash->activeSelf());
    f.seconds(0.3);
    EXPECT_FALSE(hud.aimPunchFlash->activeSelf()) << "a short flash";
}

// Only level 2 has data, so Layout2 alone gets spawners and Layout1 stays empty. The data must be
// in the library before the scene is built, as buildArenaFight() fills the layouts from it.
TEST_F(FightHudTest, ArenaLayoutsAreFilledFromTheLevelData) {
    gb::game::ArenaLevelData data;
    data.arena = 1;
    gb::game::LevelLayoutData level;
    level.level = 2;
    level.maxWrecks = 3;
    level.spawnPoints = {{-2, 0, 6}, {2, 0, 6}};
    level.enemies.resize(2);
    level.enemies[1].isRandom = true;
    data.levels.push_back(level);
    gb::game::LevelLibrary::set(f.engine, data);
    int spawned = 0;
    f.load([&](Scene& s) {
        auto& layouts = s.createObject("LevelLayouts");
        // The layouts are made inactive, as an active one would let its spawners go off at once.
        for (int i = 0; i < 9; ++i)
            s.createObject("Layout" + std::to_string(i + 1), &layouts).setActive(false);
        gb::game::EnemySpawnHooks hooks;
        // Counts the call and makes no robot, so the test needs no enemy to be built.
        hooks.spawn = [&](gb::game::EnemySpawner&, GameObject&) -> GameObject* {
            ++spawned;
            return nullptr;
        };
        gb::scenes::buildArenaFight(s, 1, hooks);
    });
    EXPECT_EQ(spawned, 0) << "the layouts wait until the arena shows one";
    GameObject* two = find("Layout2");
    ASSERT_NE(two->findChild("Enemy2"), nullptr);
    EXPECT_TRUE(two->findChild("Enemy2")->getComponent<gb::game::EnemySpawner>()->isRandom);
    EXPECT_TRUE(find("Layout1")->children().empty());
    // Switching the layout on sets off both spawners within this call; no frame is needed.
    two->setActive(true);
    EXPECT_EQ(spawned, 2);
}

TEST_F(FightHudTest, HitSparksFadeAwayAndTheExplosionBlastsPartsApart) {
    GameObject& spark = gb::scenes::buildHitSpark(f.scene(), nullptr, gb::scenes::HitSparkKind::Heavy);
    spark.setActive(true);
    EXPECT_GT(spark.getComponents<gb::ShapeRenderer>().size(), 1u);
    f.seconds(0.5);
    EXPECT_FALSE(spark.activeSelf());

    auto& part = f.scene().createObject("Part");
    // One unit to the side and without gravity, the part has nothing but the blast to give it
    // speed along x.
    part.transform().setPosition({1, 0, 0});
    auto& rb = part.addComponent<gb::Body>();
    rb.colliders = {gb::ColliderSettings::sphere(0.3f)};
    rb.useGravity = false;
    f.frame();
    GameObject& blast = gb::scenes::buildExplosion(f.scene(), nullptr);
    blast.setActive(true);
    f.steps(2);
    EXPECT_GT(rb.velocity().x, 1.0f) << "pushed away from the blast";
}

// The template is dressed first, then switched off and copied, so the copy's pointers must lead to
// its own bar and joint. If they still led to the template, a hit on one robot would change
// another.
TEST_F(FightHudTest, ADressedEnemyCopyBringsItsOwnBarSparksAndSoundAndFallsApart) {
    Scene& s = f.scene();
    auto& camera = s.createObject("Camera");
    camera.transform().setPosition({0, 1, -10});
    camera.addComponent<gb::CameraComponent>();
    auto& robot = s.createObject("EnemyRobot");
    auto& hp = robot.addComponent<gb::game::EnemyHealth>();
    auto& head = s.createObject("Head", &robot);
    // Higher than the camera, which stands at 1, so the bar over the head must land in the upper
    // half of the screen. Robot and camera share x 0, which puts the bar at 960, the middle of a
    // width of 1920.
    head.transform().setPosition({0, 2, 0});
    auto& rb = head.addComponent<gb::Body>();
    rb.colliders = {gb::ColliderSettings::sphere(0.3f)};
    rb.useGravity = false;
    auto& joint = head.addComponent<gb::ConfigurableJoint>();
    hp.joints = {&joint};
    auto& part = head.addComponent<gb::game::EnemyHitPart>();
    part.enemyHealth = &hp;
    gb::scenes::addEnemyFeedback(s, hp, &head, {&part});
    robot.setActive(false);

    GameObject& copy = s.instantiate(robot, glm::vec3(0), glm::quat(1, 0, 0, 0));
    copy.setActive(true);
    f.frame();
    auto* copyHp = copy.getComponent<gb::game::EnemyHealth>();
    ASSERT_NE(copyHp->healthBar, hp.healthBar) << "the copy's own bar";
    ASSERT_TRUE(copyHp->healthBar->gameObject().isDescendantOf(copy));
    EXPECT_NE(copyHp->sound, nullptr);
    const gb::UiRect bar = copyHp->healthBar->gameObject().getComponent<gb::ui::Element>()->pixelRect();
    EXPECT_NEAR(bar.centre().x, 960, 2) << "over the robot, which stands straight ahead of the camera";
    EXPECT_LT(bar.centre().y, 540) << "above the middle of the screen";

    // Lowered so that one hit of 55 destroys the copy.
    copyHp->hp = copyHp->maxHp = 10;
    copyHp->takeHit(55, "PlayerHand1");
    EXPECT_TRUE(copyHp->isDestroyed);
    EXPECT_TRUE(copyHp->explosionEffect->activeSelf());
    // A break force of 1 lets go at the slightest pull, which is how the robot comes apart.
    EXPECT_EQ(copyHp->joints[0]->breakForce, 1) << "a robot with a health bar falls apart";
    EXPECT_EQ(f.plays("explosion"), 1);
    // The bar is looked for one frame after the fatal hit, when its removal has been carried out.
    f.frame();
    EXPECT_EQ(copy.findChild("HealthBarScreen"), nullptr) << "the bar goes with the robot's life";
    EXPECT_NE(robot.findChild("HealthBarScreen"), nullptr) << "the template keeps its own";
}

}  // namespace
