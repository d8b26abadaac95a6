// A spawn point's coordinates are checked as the file wrote them: a number beyond a float's range is named
// as written, not as the infinity it would become.

#include "engine/core/ContentFile.h"
#include "game/enemies/EnemyTables.h"
#include "game/levels/ArenaLevelData.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

// The point is kept as JSON text, so each case goes through the same number parsing as a level
// file.
struct PointCase {
    const char* point;
    const char* fault;  // empty: the point is fine
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// PointCase.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.point;
}

class LevelPointRange : public ::testing::TestWithParam<PointCase> {};

TEST_P(LevelPointRange, IsCheckedAsWritten) {
    // Loaded once and shared by all the cases.
    static const auto tables =
        gb::test::loadContent<gb::game::EnemyTables>(gb::contentDir() / "robots" / "enemies.json");
    const json level = {{"level", 2},
                        {"spawnPoints", json::array({json::parse(GetParam().point)})},
                        {"enemies", json::array({{{"model", 2}}})}};
    const json file = {{"arena", 1}, {"levels", json::array({level})}};
    const gb::game::ArenaLevelData data = gb::game::parseArenaLevels(file, "arena1.json", 1, tables);
    if (std::string(GetParam().fault).empty()) {
        EXPECT_TRUE(data.errors.empty()) << data.errors.front();
        return;
    }
    // Asserted, because errors[0] is read next.
    ASSERT_EQ(data.errors.size(), 1u);
    EXPECT_NE(data.errors[0].find(GetParam().fault), std::string::npos) << data.errors[0];
}

// A float ends near 3.4e38, so 1e39 would turn into infinity if converted before the check. The
// three-number point tests the height, which has its own range of 0 to 10, and [16, -16] shows
// that the limits themselves are allowed.
INSTANTIATE_TEST_SUITE_P(
    Points, LevelPointRange,
    ::testing::Values(PointCase{"[1e300, 0]", "1e+300 lies outside the arena (-16 … 16)"},
                      PointCase{"[0, -1e39]", "-1e+39 lies outside the arena (-16 … 16)"},
                      PointCase{"[0, 1e39, 0]", "1e+39 lies outside the arena (0 … 10)"},
                      PointCase{"[17, 0]", "17 lies outside the arena (-16 … 16)"},
                      PointCase{"[16, -16]", ""}),
    gb::test::PrintedName());

}  // namespace
