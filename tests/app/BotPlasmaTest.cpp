#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "game/flow/ProgramWideValues.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct PlasmaFight {
    bool victory = false;
    int plasmaShots = 0;
    /// The longest the game stayed slowed for one aim, in frames.
    int longestAimFrames = 0;
};

/// Level 4 played by the bot with the starting robot, two upgrades on every row and shoulder weapon
/// `shoulder` ("-1" for none), as `--loadout 0,0,0,0,0,S,0,0 --upgrades 2` asks.
PlasmaFight playLevelFour(std::uint32_t seed, const std::string& shoulder) {
    gb::test::TempDir dir;
    gb::app::GameApp app(
        gb::test::autoplayOptions(dir.path(), 4, seed, 120, "0,0,0,0,0," + shoulder + ",0,0", 2));
    int code = -1;
    if (!app.init(code)) return {};
    PlasmaFight r;
    int aimFrames = 0;
    while (app.runFrame()) {
        aimFrames =
            app.engine().values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon ? aimFrames + 1 : 0;
        r.longestAimFrames = std::max(r.longestAimFrames, aimFrames);
    }
    auto* bot = gb::findInScene<gb::app::AutoplayBot>(*app.engine().currentScene());
    r.victory = bot && bot->victory();
    r.plasmaShots = app.engine().values().get<gb::game::FightStats>().plasmaShots;
    return r;
}

// Three robots come at it on level 4: in every seed the bot taps PLASMA and a robot's marker as a person
// would, each aim over in well under a second, and over a handful of seeds it wins at least as often with
// the weapon as without it (one fight more or less is chance; the weapon must not cost fights).
TEST(BotPlasmaTest, TheBotFiresThePlasmaOnLevelFourAndStillWins) {
    int winsWith = 0, winsWithout = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const PlasmaFight with = playLevelFour(seed, "0");
        EXPECT_GE(with.plasmaShots, 1) << "seed " << seed;
        EXPECT_LT(with.longestAimFrames, 60) << "seed " << seed << ": an aim the bot never finished";
        winsWith += with.victory ? 1 : 0;
        winsWithout += playLevelFour(seed, "-1").victory ? 1 : 0;
    }
    EXPECT_GE(winsWith, winsWithout);
}

}  // namespace
