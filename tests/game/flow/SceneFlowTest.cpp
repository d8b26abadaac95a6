/*
 * Drives the changes between intro, garage and arena through the engine, and checks which level
 * layout an arena shows. The scene tests prepare the store and content, load a scene, let time
 * pass or press a button, then read the current scene's name, the load history or the layouts.
 * Stored values are written before the load, since the scene reads them on its way in. Plain
 * tables check the sums behind it, from level to arena and from level to layout, without running a
 * scene.
 */
#include "game/flow/IntroController.h"
#include "game/flow/LevelLayoutSelector.h"
#include "game/flow/LevelTable.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

namespace {

using gb::test::GameHarness;

struct SceneFlowTest : ::testing::Test {
    GameHarness h;
    void SetUp() override { h.registerScenes(gb::test::testContent()); }
};

TEST_F(SceneFlowTest, FreshInstallPlaysTheIntroForItsTimeThenLoadsTheGarage) {
    h.engine.loadScene(gb::game::scene::kIntro);
    EXPECT_TRUE(h.analytics.initialized);
    // The change must fall between 5.9 and 6.1 seconds, which leaves room for the length of a
    // frame on both sides.
    h.seconds(5.9);
    EXPECT_EQ(h.sceneName(), "intro");
    h.seconds(0.2);
    EXPECT_EQ(h.sceneName(), "garage");
    h.seconds(10);
    EXPECT_EQ(h.engine.loadHistory(), (std::vector<std::string>{"intro", "garage"})) << "garage loaded once";
}

TEST_F(SceneFlowTest, SkipLoadsTheGarageOnceAndDropsThePendingCall) {
    h.engine.loadScene(gb::game::scene::kIntro);
    h.frame();
    auto* intro = h.engine.currentScene()->find("StartCutScene")->getComponent<gb::game::IntroController>();
    ASSERT_TRUE(intro->callOperation("SkipButton"));
    // The skip takes effect within the next frame.
    h.frame();
    EXPECT_EQ(h.sceneName(), "garage");
    // Ten seconds is longer than the whole intro, so a timed call left pending would fire here and
    // make the history three entries long.
    h.seconds(10);
    EXPECT_EQ(h.engine.loadHistory().size(), 2u);
}

// When hasResult is false nothing is stored and result is ignored.
struct ReturningCase {
    bool hasResult;
    int result;
    bool isTesting;
    bool skipsIntro;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// ReturningCase.
void PrintTo(const ReturningCase& c, std::ostream* os) {
    *os << (c.hasResult ? "result " + std::to_string(c.result) : std::string("no result"))
        << (c.isTesting ? " testing" : "");
}

// WithParamInterface and not TestWithParam, because SceneFlowTest already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class ReturningPlayer : public SceneFlowTest, public ::testing::WithParamInterface<ReturningCase> {};

TEST_P(ReturningPlayer, ResultOfLevelOneSkipsTheIntroUnlessTesting) {
    const auto p = GetParam();
    // The key is the level number's name with 1 appended, separate from the plain key that holds
    // the level to play. Its presence decides, not its value.
    if (p.hasResult) h.store->setInt(gb::keys::numbered(gb::keys::kArenaLevelNumber, 1), p.result);
    auto content = gb::test::testContent();
    content.introIsTesting = p.isTesting;
    // Registers the scenes again after SetUp, so that the intro is built with this case's testing
    // flag; it must happen before the load.
    h.registerScenes(content);
    h.engine.loadScene(gb::game::scene::kIntro);
    h.frame();
    EXPECT_EQ(h.sceneName(), p.skipsIntro ? "garage" : "intro");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturningPlayer,
                         ::testing::Values(ReturningCase{false, 0, false, false},
                                           ReturningCase{true, 0, false, true},  // any value, even 0
                                           ReturningCase{true, 3, false, true},
                                           ReturningCase{true, 3, true, false}),
                         gb::test::PrintedName());

TEST_F(SceneFlowTest, BackKeyIsIgnoredBeforeTheDelayAndThenLeavesCleanly) {
    h.store->setInt(gb::keys::kArenaLevelNumber, 3);
    h.engine.loadScene(gb::game::scene::arena(1));
    // This and the next three lines move shared values away from their defaults, so that the
    // checks at the end can see them being put back.
    h.engine.values().get<gb::game::FightTotals>().enemiesCount = 7;
    h.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon = true;
    h.engine.time().setTimeScale(0.05f);
    h.engine.time().setFixedDeltaTime(0.001f);
    h.input.keyEvent(gb::Key::Escape, true);
    h.frame(0.1f);  // 0.005 s of scaled time: far below the 1 s delay
    EXPECT_EQ(h.sceneName(), "arena1");
    // Released here so that the later press counts as a new one.
    h.input.keyEvent(gb::Key::Escape, false);
    h.engine.time().setTimeScale(1);
    h.seconds(1.1);
    // The delay has passed, but without a new press the arena stays: the early press was dropped,
    // not kept for later.
    EXPECT_EQ(h.sceneName(), "arena1");
    // Slowed down again because the scale was set to 1 for the wait; otherwise the final check of
    // the scale would pass even if leaving restored nothing.
    h.engine.time().setTimeScale(0.05f);
    h.input.keyEvent(gb::Key::Escape, true);
    h.frame();
    EXPECT_EQ(h.sceneName(), "garage");
    EXPECT_EQ(h.engine.values().get<gb::game::FightTotals>().enemiesCount, 0);
    EXPECT_EQ(h.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(h.engine.time().fixedDeltaTime(), gb::Time::kBaseFixedDeltaTime);
    EXPECT_FALSE(h.engine.values().get<gb::game::ShoulderWeaponFlags>().isShoulderWeapon);
}

TEST_F(SceneFlowTest, GamepadBackCountsAsTheBackKey) {
    h.engine.loadScene(gb::game::scene::arena(2));
    // Just past the same one-second delay that holds back the Escape key.
    h.seconds(1.1);
    h.input.padButton(gb::PadButton::B, true);
    h.frame();
    EXPECT_EQ(h.sceneName(), "garage");
}

TEST(LayoutIndexTest, FirstLevelsOfEachArena) {
    struct Case {
        int arena, level, index;
    };
    // The index is the level minus the arena's first level: arena 2 starts at 10, so level 25
    // gives 15, and arena 5 starts at 76, so 111 gives 35. Arenas 0 and 6 do not exist and give
    // -1.
    const Case cases[] = {{1, 1, 0},  {1, 9, 8},  {2, 10, 0},   {2, 25, 15}, {3, 26, 0},
                          {4, 51, 0}, {5, 76, 0}, {5, 111, 35}, {6, 1, -1},  {0, 1, -1}};
    for (auto c : cases)
        EXPECT_EQ(gb::game::LevelLayoutSelector::layoutIndex(c.arena, c.level), c.index)
            << c.arena << "/" << c.level;
}

struct LayoutCase {
    int arena;
    int level;
    int shown;  // layout number shown (1-based), 0 for none
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "arena " << c.arena << " level " << c.level;
}

class LayoutShown : public SceneFlowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutShown, OnlyTheStoredLevelsLayoutIsActive) {
    const auto p = GetParam();
    h.store->setInt(gb::keys::kArenaLevelNumber, p.level);
    h.engine.loadScene(gb::game::scene::arena(p.arena));
    // The layouts are this object's children in level order, so child 0 is layout 1.
    auto* layouts = h.engine.currentScene()->find("LevelLayouts");
    ASSERT_NE(layouts, nullptr);
    int active = 0, activeCount = 0;
    for (std::size_t i = 0; i < layouts->children().size(); ++i)
        if (layouts->children()[i]->activeSelf()) {
            active = static_cast<int>(i) + 1;
            ++activeCount;
        }
    // At most one and not exactly one, as some cases show none; active then stays 0. With two
    // active, only the last would be remembered, so this check is needed beside the next.
    EXPECT_LE(activeCount, 1);
    EXPECT_EQ(active, p.shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, LayoutShown,
                         ::testing::Values(LayoutCase{1, 1, 1}, LayoutCase{1, 9, 9}, LayoutCase{2, 10, 1},
                                           LayoutCase{2, 25, 16}, LayoutCase{5, 76, 1},
                                           LayoutCase{5, 111, 36},
                                           LayoutCase{1, 10, 0},  // beyond the arena's layouts
                                           LayoutCase{2, 9, 0},   // below the arena's first level
                                           LayoutCase{1, 0, 0}),  // no level stored
                         gb::test::PrintedName());

TEST(StoreKeysTest, NumberedFamiliesAppendPlainDecimal) {
    // The number is added without padding or separator. Saved values are found by this exact text,
    // so another format would lose them.
    EXPECT_EQ(gb::keys::numbered(gb::keys::kArenaLevelNumber, 12), "ArenaLvlNum12");
    EXPECT_EQ(gb::keys::numbered(gb::keys::kHeadPrefs, 0), "HeadPrefs0");
}

}  // namespace

namespace {
TEST(LevelTableTest, ArenaBoundaries) {
    using gb::game::levels::arenaOfLevel;
    // The pairs sit on both sides of each border, such as 9 and 10 or 75 and 76. Levels 0 and 112
    // lie outside the table and give 0, meaning no arena.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {9, 1},  {10, 2}, {25, 2},  {26, 3},
                                         {50, 3}, {51, 4}, {75, 4}, {76, 5}, {111, 5}, {112, 0}};
    for (auto [level, arena] : cases) EXPECT_EQ(arenaOfLevel(level), arena) << level;
}
}  // namespace
