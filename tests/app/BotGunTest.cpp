#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "game/flow/ProgramWideValues.h"
#include "game/weapons/PlayerGun.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct GunFight {
    bool victory = false;
    gb::game::FightStats stats;
};

/// The whole fight of `level` played by the bot through the touch screen and the gamepad, with gun 7 and
/// two upgrades on every row, as `--loadout 0,0,0,0,7,-1,0,-1 --upgrades 2` asks.
GunFight playWithGun(int level, std::uint32_t seed) {
    gb::test::TempDir dir;
    gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), level, seed, 120, "0,0,0,0,7,-1,0,-1", 2));
    int code = -1;
    if (!app.init(code)) return {};
    while (app.runFrame()) {
    }
    GunFight r;
    auto* bot = gb::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
    r.victory = bot && bot->victory();
    r.stats = app.engine().values().get<gb::game::FightStats>();
    return r;
}

// The bot turns the camera until the barrel points at the enemy and fires; its bullets land and win level
// 1 without a punch being needed.
TEST(BotGunTest, TheBotShootsAndKillsOnLevelOneWithGunSeven) {
    int won = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const GunFight r = playWithGun(1, seed);
        EXPECT_GE(r.stats.shots, 1) << "seed " << seed;
        EXPECT_GT(r.stats.hitsDealt, 0) << "seed " << seed;
        if (r.victory) ++won;
    }
    EXPECT_EQ(won, 3);
}

// Three robots coming at it from three sides: the bot turns to each in turn and shoots it down, within
// one magazine.
TEST(BotGunTest, TheBotWinsLevelFiveTurningToEachRobot) {
    const GunFight r = playWithGun(5, 1);
    EXPECT_GE(r.stats.shots, 3);
    EXPECT_LE(r.stats.shots, 29) << "gun 7's magazine at two upgrades";
    EXPECT_TRUE(r.victory);
}

}  // namespace

namespace {

// Once the magazine is spent the bot taps the fists button and finishes the fight with its fists: here the
// magazine holds a single bullet, which cannot destroy level 1's robot alone.
TEST(BotGunTest, AnEmptyMagazineSendsTheBotToItsFists) {
    gb::test::TempDir dir;
    gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), 1, 1, 120, "0,0,0,0,7,-1,0,-1"));
    int code = -1;
    ASSERT_TRUE(app.init(code));
    auto* gun = gb::findInScene<gb::game::PlayerGun>(*app.engine().currentScene());
    ASSERT_NE(gun, nullptr);
    gun->bulletsLeft = 1;
    const auto& stats = app.engine().values().get<gb::game::FightStats>();
    const auto& flags = app.engine().values().get<gb::game::WeaponFlags>();
    int hitsWhenEmpty = -1;
    bool fistsAfterEmpty = false;
    while (app.runFrame()) {
        if (hitsWhenEmpty < 0 && gun->bulletsLeft == 0) hitsWhenEmpty = stats.hitsDealt;
        if (hitsWhenEmpty >= 0 && !flags.isWeaponActive) fistsAfterEmpty = true;
    }
    auto* bot = gb::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
    ASSERT_GE(hitsWhenEmpty, 0) << "the bullet was fired";
    EXPECT_EQ(stats.shots, 1);
    EXPECT_TRUE(fistsAfterEmpty);
    EXPECT_GT(stats.hitsDealt, hitsWhenEmpty) << "the fists land";
    EXPECT_TRUE(bot && bot->victory());
}

}  // namespace
