/*
 * Runs the garage's level buttons and an arena's star gate in a test scene, with real components
 * wired by hand. A test first writes saved results, energy or flags to the key store, then calls
 * open(), which builds the objects that read them; it then acts on a component and steps time with
 * frame() or seconds(). Results are checked both on the objects shown and in the store, which
 * carries the stars, the current level and the unlocked arenas. The unnumbered level key holds the
 * current level, while its numbered forms hold each level's stars.
 */
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageMenu.h"
#include "game/levels/ArenaUnlockPanel.h"
#include "game/levels/FightButtonEnergyCheck.h"
#include "game/levels/FightEnergy.h"
#include "game/levels/LevelButton.h"
#include "tests/game/garage/GarageTestScene.h"

#include <gtest/gtest.h>

namespace gb::test {
namespace {

using game::LevelButton;

/// A level map of `count` buttons with the garage's energy; arena scenes are registered so a start can load.
struct LevelMap : GarageTestScene {
    // Level n sits at index n - 1. The scene owns these components, so the pointers are good only
    // while it stays loaded.
    std::vector<LevelButton*> buttons;
    game::FightEnergy* energy = nullptr;
    game::FightButtonEnergyCheck* checker = nullptr;

    // Call this once, after the store and flags are set: the buttons take their state from them as
    // the scene loads.
    void open(int count) {
        // Arena a gets build index a + 1, so arenas 1 to 5 are scenes 2 to 6.
        for (int a = 1; a <= 5; ++a)
            engine.registerScene(1 + a, "arena" + std::to_string(a),
                                 [](Scene& s) { s.createObject("Arena"); });
        load([&](Scene& s) {
            GameObject& logic = s.createObject("Energy");
            energy = &logic.addComponent<game::FightEnergy>();
            checker = &logic.addComponent<game::FightButtonEnergyCheck>();
            checker->fightEnergy = energy;
            for (int n = 1; n <= count; ++n) {
                GameObject& o = s.createObject("Level" + std::to_string(n));
                // Nothing here assigns LevelButton::button, which playable() reads, so the
                // component has to find this Button on its own object.
                o.addComponent<ui::Button>();
                auto& c = o.addComponent<LevelButton>();
                c.buttonLevel = n;
                c.levelText = &s.createObject("Number", &o).addComponent<ui::Text>();
                for (int i = 0; i < 3; ++i) {
                    for (auto* list : {&c.simpleStars, &c.animatedStars}) {
                        GameObject& star = s.createObject("Star", &o);
                        // Stars start hidden, so a star counted later is one that the level button
                        // turned on.
                        star.setActive(false);
                        list->push_back(&star);
                    }
                }
                c.lockImage = &s.createObject("Lock", &o);
                c.lockImage->addComponent<ui::Element>();
                ui::Clip unlock;
                unlock.name = "Unlock";
                // The lock fades from full to nothing in 0.8 seconds; the timing checks on the
                // unlock depend on this length.
                unlock.track(ui::Channel::Opacity, {{0.0f, 1.0f}, {0.8f, 0.0f}});
                c.lockImage->addComponent<ui::Animator>().addClip(unlock);
                c.fightEnergy = energy;
                c.energyCheck = checker;
                buttons.push_back(&c);
            }
        });
    }
    void result(int level, int stars) {
        keys().setInt(keys::numbered(keys::kArenaLevelNumber, level), stars);
    }
    bool playable(int level) const { return buttons[level - 1]->button->interactable; }
    bool locked(int level) const { return buttons[level - 1]->lockImage->activeSelf(); }
    int starsShown(int level) const {
        int n = 0;
        // Each active star adds 1. Only the simple stars count, not the animated ones.
        for (auto* s : buttons[level - 1]->simpleStars) n += s->activeSelf();
        return n;
    }
};

TEST(LevelMapButtonTest, AFreshInstallOpensOnlyLevelOne) {
    LevelMap h;
    h.open(12);
    EXPECT_TRUE(h.playable(1));
    EXPECT_FALSE(h.locked(1));
    for (int n = 2; n <= 12; ++n) {
        EXPECT_FALSE(h.playable(n)) << n;
        EXPECT_TRUE(h.locked(n)) << n;
        EXPECT_EQ(h.starsShown(n), 0);
    }
    EXPECT_EQ(h.buttons[6]->levelText->text, "7");
}

// A level needs at least one star on the level before it. Here level 2's single star opens level
// 3, but level 3's stored 0 leaves level 4 shut.
TEST(LevelMapButtonTest, ALevelOpensOnceTheOneBeforeHasAStarAndShowsItsOwnStars) {
    LevelMap h;
    h.result(1, 3);
    h.result(2, 1);
    h.result(3, 0);
    h.open(6);
    EXPECT_EQ(h.starsShown(1), 3);
    EXPECT_EQ(h.starsShown(2), 1);
    EXPECT_TRUE(h.playable(2));
    EXPECT_TRUE(h.playable(3));
    EXPECT_FALSE(h.playable(4)) << "a result of 0 closes the next level";
    EXPECT_TRUE(h.locked(4));
}

TEST(LevelMapButtonTest, BackFromAFightTheLevelsStarsAndTheNextLockWaitForTheCollect) {
    LevelMap h;
    // Marks this garage visit as a return from a fight. It must be set before open(), because it
    // makes the buttons hold back what the store already says.
    h.engine.values().get<game::GarageRunFlags>().fightStarted = true;
    for (int l = 1; l <= 3; ++l) h.result(l, 3);
    h.result(4, 2);  // written by the result as the garage opened
    h.keys().setInt(keys::kStarsCount, 2);
    h.keys().setInt(keys::kArenaLevelNumber, 4);
    h.open(6);
    // The store has 2 stars for level 4, yet none show and level 5 stays locked until the unlock
    // is played.
    EXPECT_EQ(h.starsShown(4), 0);
    EXPECT_TRUE(h.playable(4));
    EXPECT_FALSE(h.playable(5));
    EXPECT_TRUE(h.locked(5));
    EXPECT_FALSE(h.playable(6));
    // Index 4 is level 5. It becomes playable at once, while its lock image stays for the
    // animation.
    h.buttons[4]->animateUnlock();
    EXPECT_TRUE(h.playable(5));
    EXPECT_TRUE(h.buttons[4]->lockImage->getComponent<ui::Animator>()->isPlaying("Unlock"));
    // After 0.9 seconds the 0.8 second fade is over but the lock object is still active; by 1.1
    // seconds it must be off.
    h.seconds(0.9);
    EXPECT_TRUE(h.locked(5));
    h.seconds(0.2);
    EXPECT_FALSE(h.locked(5));
}

TEST(LevelMapButtonTest, StartingALevelSpendsEnergyClearsTheFightAndLoadsItsArena) {
    struct Case {
        int level;
        int scene;
        const char* arena;
    };
    // The first and last level of each arena, so a boundary that moves by one fails: 25 still
    // loads scene 3 and 26 already loads scene 4.
    const Case cases[] = {{1, 2, "Arena_1"},  {9, 2, "Arena_1"},  {10, 3, "Arena_2"}, {25, 3, "Arena_2"},
                          {26, 4, "Arena_3"}, {50, 4, "Arena_3"}, {51, 5, "Arena_4"}, {75, 5, "Arena_4"},
                          {76, 6, "Arena_5"}, {111, 6, "Arena_5"}};
    for (const Case& c : cases) {
        LevelMap h;
        h.keys().setInt(keys::kEnergy, 3);
        // The stored time is the device's present time, so no time has passed that could change
        // the energy count of 3.
        h.keys().setString(keys::kLastEnergyTime, game::FightEnergy::formatStoredTime(h.device.now()));
        h.keys().setInt(keys::kStarsCount, 2);
        h.keys().setInt(keys::kFightCoinsCount, 40);
        h.keys().setInt(keys::kFightCrystalsCount, 3);
        h.open(c.level);
        // Called directly and not through a click, so the level needs no stars stored on the one
        // before it.
        h.buttons[c.level - 1]->startLevel();
        EXPECT_EQ(h.keys().getInt(keys::kEnergy), 2);
        EXPECT_EQ(h.keys().getInt(keys::kArenaLevelNumber), c.level);
        // Leftovers of the last fight must be removed, not set to 0, which is why hasKey is asked.
        EXPECT_FALSE(h.keys().hasKey(keys::kStarsCount));
        EXPECT_FALSE(h.keys().hasKey(keys::kFightCoinsCount));
        EXPECT_FALSE(h.keys().hasKey(keys::kFightCrystalsCount));
        ASSERT_EQ(h.analytics.events.size(), 1u);
        EXPECT_EQ(h.analytics.events[0], std::string(c.arena) + "/Lvl_" + std::to_string(c.level));
        EXPECT_TRUE(h.engine.values().get<game::GarageRunFlags>().fightStarted);
        // The scene change is seen only after a frame, so the current scene is read after it.
        h.frame();
        EXPECT_EQ(h.engine.currentScene()->buildIndex(), c.scene) << "level " << c.level;
    }
}

TEST(LevelMapButtonTest, WithoutEnergyNothingChangesAndNoArenaLoads) {
    LevelMap h;
    h.keys().setInt(keys::kEnergy, 0);
    h.keys().setString(keys::kLastEnergyTime, game::FightEnergy::formatStoredTime(h.device.now()));
    h.keys().setInt(keys::kStarsCount, 2);
    h.open(1);
    h.buttons[0]->startLevel();
    // Gives a scene change, had one been requested, the chance to happen before the name is
    // checked.
    h.frame();
    EXPECT_EQ(h.keys().getInt(keys::kEnergy), 0);
    EXPECT_EQ(h.keys().getInt(keys::kStarsCount), 2);
    EXPECT_EQ(h.keys().getInt(keys::kArenaLevelNumber), 0);
    EXPECT_TRUE(h.analytics.events.empty());
    EXPECT_EQ(h.sceneName(), "garage-test");
}

// A gate for arena 3 with the camera, menu and panels it works on. The levels panel starts hidden
// and the unlock panel shown, so opening the arena is visible as a swap of the two.
struct Gate : GarageTestScene {
    game::ArenaUnlockPanel* gate = nullptr;
    game::GarageCameraRig* camera = nullptr;
    GameObject *levels = nullptr, *panel = nullptr;
    void open(int total, int needed) {
        // Gives one star to each of the first `total` levels, so 29 makes a sum of 29. The
        // remainder keeps numbers within 1 to 111: 112 would land on level 1 again and add
        // nothing, so sums are exact only up to 111.
        for (int l = 1; l <= total; ++l)
            keys().setInt(keys::numbered(keys::kArenaLevelNumber, (l - 1) % 111 + 1), 1);
        load([&](Scene& s) {
            camera = &s.createObject("Camera").addComponent<game::GarageCameraRig>();
            for (int a = 1; a <= 5; ++a)
                camera->views.push_back({"Arena" + std::to_string(a), {0, 1, -5}, {}, nullptr});
            auto& menu = s.createObject("Menu").addComponent<game::GarageMenu>();
            menu.camera = camera;
            gate = &s.createObject("Gate").addComponent<game::ArenaUnlockPanel>();
            gate->arena = 3;
            gate->starsNeeded = needed;
            gate->camera = camera;
            gate->garageMenu = &menu;
            levels = &s.createObject("Levels");
            levels->setActive(false);
            panel = &s.createObject("UnlockPanel");
            gate->unlockPanel = panel;
            gate->levelsPanel = levels;
            gate->starsText = &s.createObject("Stars").addComponent<ui::Text>();
        });
    }
};

TEST(LevelMapButtonTest, AnArenaUnlocksOnlyWithEnoughStarsAndStaysOpen) {
    {
        Gate h;
        h.open(29, 30);
        EXPECT_EQ(h.gate->starsText->text, "29/30");
        EXPECT_TRUE(h.engine.log().contains("Total stars = 29"));
        h.gate->unlockIfEarned();
        // Longer than the 1.05 seconds in which the earned unlock below finishes, so a late
        // opening would be caught.
        h.seconds(1.5);
        EXPECT_FALSE(h.keys().hasKey(keys::numbered(keys::kUnlockArena, 3)));
        EXPECT_FALSE(h.levels->activeSelf());
    }
    {
        Gate h;
        h.open(30, 30);
        h.gate->unlockIfEarned();
        // The unlock is saved at once, before the camera move and the panel swap.
        EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kUnlockArena, 3)), 1);
        h.seconds(0.15);
        // The camera went to the arena and one place on, as the menu's right arrow does.
        EXPECT_EQ(h.keys().getInt(keys::kCameraPlace), 1);
        EXPECT_FALSE(h.levels->activeSelf());
        h.seconds(0.9);
        EXPECT_TRUE(h.levels->activeSelf());
        EXPECT_FALSE(h.panel->activeSelf());
    }
    {
        Gate h;
        // Saved before open(), with no stars at all: the stored unlock alone opens the arena,
        // without counting again.
        h.keys().setInt(keys::numbered(keys::kUnlockArena, 3), 1);
        h.open(0, 30);
        EXPECT_TRUE(h.levels->activeSelf()) << "an unlocked arena opens at once";
        EXPECT_FALSE(h.panel->activeSelf());
    }
}

TEST(LevelMapButtonTest, TheStarTotalCountsLevelsOneToOneHundredEleven) {
    Gate h;
    // Levels 0 and 112 lie just outside the counted range. Including either would give 5 and both
    // 8, instead of the 2 from level 111.
    h.keys().setInt(keys::numbered(keys::kArenaLevelNumber, 0), 3);
    h.keys().setInt(keys::numbered(keys::kArenaLevelNumber, 111), 2);
    h.keys().setInt(keys::numbered(keys::kArenaLevelNumber, 112), 3);
    h.open(0, 10);
    EXPECT_EQ(h.gate->totalStarsCount, 2);
}

}  // namespace
}  // namespace gb::test
