// The real garage's level map as a store with some progress opens it: which buttons show a lock, which their
// empty star places, and how many gold stars each holds; every arena's page laid out at 1280 x 720 and
// 1920 x 1080 with its buttons apart and its numbers in sight; and the pages on screen with real GL. With
// GEARBRAWL_GARAGE_SHOTS set to a folder the pictures are kept there (docs/screenshots/map-arena1.png …).

#include "engine/render/FontLibrary.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/flow/StoreKeys.h"
#include "tests/game/PanelGame.h"
#include "tests/game/garage/GarageProcess.h"
#include "tests/support/OnScreenGame.h"
#include "tests/support/PanelLayoutCheck.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace gb::test {
namespace {

/// Levels 1 … 30 won with mixed stars, 31 fought for none, and every arena's gate opened.
void someProgress(ProgressStore& store) {
    const int stars[] = {3, 2, 3, 1, 3};
    for (int level = 1; level <= 30; ++level)
        store.setInt(keys::numbered(keys::kArenaLevelNumber, level), stars[(level - 1) % 5]);
    store.setInt(keys::numbered(keys::kArenaLevelNumber, 31), 0);
    for (int arena = 2; arena <= 5; ++arena) store.setInt(keys::numbered(keys::kUnlockArena, arena), 1);
}

struct Shown {
    bool lock = false;
    int slots = 0;
    int gold = 0;
    bool playable = false;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{lock " << s.lock << ", slots " << s.slots << ", gold " << s.gold << ", playable "
              << s.playable << "}";
}

struct MapCase {
    const char* what;
    int level;
    Shown shown;
};
void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.what;
}

constexpr Shown kLocked{true, 0, 0, false};
Shown won(int stars) {
    return {false, 3, stars, true};
}
const MapCase kCases[] = {
    {"level 1 with three stars", 1, won(3)},
    {"level 2 with two stars", 2, won(2)},
    {"level 9 at the end of arena 1 with one star", 9, won(1)},
    {"level 30 in arena 3 with three stars", 30, won(3)},
    {"level 31 fought for no star", 31, {false, 3, 0, true}},
    {"level 32 after a level without a star", 32, kLocked},
    {"level 50 at the end of arena 3", 50, kLocked},
    {"level 51 first of arena 4", 51, kLocked},
    {"level 111 the last", 111, kLocked},
};

class LevelMapLocks : public ::testing::TestWithParam<MapCase> {};

// A locked level shows its lock and nothing of its stars; an open one its three places with its gold stars.
TEST_P(LevelMapLocks, EachButtonShowsItsLockOrItsStars) {
    const MapCase& c = GetParam();
    TempDir dir;
    GarageProcess g(dir.path());
    someProgress(*g.store);
    g.engine.loadScene(game::scene::kGarage);
    g.seconds(0.5);
    g.tap(g.find("FirstButton"));
    g.seconds(0.5);
    g.tap(g.find("FightButton"));
    g.seconds(0.6);

    GameObject* button = g.find("Level" + std::to_string(c.level));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    Shown shown;
    shown.lock = button->findChild("Lock")->activeSelf();
    for (int s = 0; s < 3; ++s) {
        shown.slots += button->findChild("StarSlot" + std::to_string(s))->activeSelf();
        shown.gold += button->findChild("Star" + std::to_string(s))->activeSelf();
        EXPECT_FALSE(button->findChild("NewStar" + std::to_string(s))->activeSelf());
    }
    shown.playable = button->getComponent<ui::Button>()->interactable;
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(SomeProgress, LevelMapLocks, ::testing::ValuesIn(kCases), PrintedName());

class LevelMapPages : public ::testing::TestWithParam<glm::vec2> {};

TEST_P(LevelMapPages, EveryArenaPageKeepsItsButtonsApartAndItsNumbersInSight) {
    const FontLibrary fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    PanelGame g(GetParam());
    someProgress(*g.store);
    g.engine.loadScene(game::scene::kGarage);
    g.steps(60);
    g.tap(g.find("FirstButton"));
    g.steps(90);
    g.tap(g.find("FightButton"));
    g.steps(60);
    std::vector<std::string> faults;
    for (int arena = 1; arena <= 5; ++arena) {
        if (arena > 1) {
            g.tap(g.find("RightButt"));
            g.steps(60);
        }
        // The map slid to the page: its first button is on screen.
        const int first[] = {1, 10, 26, 51, 76};
        const UiRect r =
            g.find("Level" + std::to_string(first[arena - 1]))->getComponent<ui::Element>()->pixelRect();
        EXPECT_GE(r.x, 0.0f) << "arena " << arena;
        EXPECT_LE(r.right(), g.viewport.x + 0.5f) << "arena " << arena;
        if (arena > 1) {
            GameObject* placard = g.find("Arena" + std::to_string(arena), "ClosedPlacard");
            ASSERT_NE(placard, nullptr);
            EXPECT_FALSE(placard->activeInHierarchy())
                << "arena " << arena << " is open: no LOCKED under its levels";
        }
        PanelLayoutCheck check(fonts);
        for (std::string& f : check.faults(g.engine, g.viewport, fmt::format("arena {}'s page", arena)))
            faults.push_back(std::move(f));
    }
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
}

std::string sizeName(const ::testing::TestParamInfo<glm::vec2>& info) {
    return testName(fmt::format("{}x{}", info.param.x, info.param.y));
}

INSTANTIATE_TEST_SUITE_P(BothWindows, LevelMapPages,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(1920, 1080)), sizeName);

void mapTour(int width, int height, const std::string& suffix) {
    TempDir dir;
    {
        Log log(LogLevel::Off);
        auto store = ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
        someProgress(*store);
        store->setInt(keys::kEnergy, 8);
    }
    OnScreenGame g(dir, width, height);
    ASSERT_TRUE(g.init()) << "no window could be opened";
    g.settle(40);
    g.click(g.find("FirstButton"));
    g.settle(80);
    g.click(g.find("FightButton"));
    for (int arena = 1; arena <= 5; ++arena) {
        if (arena > 1) g.click(g.find("RightButt"));
        g.frames(90);  // the map slides to the page
        g.shot("map-arena" + std::to_string(arena) + suffix + ".png");
    }
}

// Software GL draws the five pages slowly, and the headless pages above check their layout: only when
// keeping pictures.
TEST(LevelMapScreenshots, EveryArenaPageOnScreenAt720p) {
    if (!std::getenv("GEARBRAWL_GARAGE_SHOTS")) GTEST_SKIP() << "only when keeping pictures";
    mapTour(1280, 720, "");
}

TEST(LevelMapScreenshots, EveryArenaPageOnScreenAt1080p) {
    if (!std::getenv("GEARBRAWL_GARAGE_SHOTS")) GTEST_SKIP() << "only when keeping pictures";
    mapTour(1920, 1080, "-1080p");
}

}  // namespace
}  // namespace gb::test
