#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/garage/Economy.h"
#include "scenes/GarageScene.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Every card of the eight catalogs tells what its part does, each figure with its unit, as the real garage
// builds them from the shipped stat and damage tables (headless: the cards are laid out the same).
namespace {

struct Category {
    int index;
    const char* catalog;
    /// The units of a card's lines, in order; of a gun's (hand weapons 7 … 13) when they differ.
    std::vector<std::string> units, gunUnits;
    /// One card's lines as the shipped tables give them.
    int model;
    std::vector<std::string> lines;
};
void PrintTo(const Category& c, std::ostream* os) {
    *os << c.catalog;
}

const Category kCategories[] = {
    {0, "HEADSCatalog", {"HP"}, {"HP"}, 1, {"7 HP"}},
    {1, "BODIESCatalog", {"HP"}, {"HP"}, 0, {"5 HP"}},
    {2, "ARMSCatalog", {"HP", "dmg"}, {"HP", "dmg"}, 0, {"3 HP", "8 dmg"}},
    // 120 drive units at 0.28 m/s² each against a running drag of 5: the 6.7 m/s the robot runs at.
    {3, "LEGSCatalog", {"HP", "m/s"}, {"HP", "m/s"}, 0, {"3 HP", "6.7 m/s"}},
    // Gun 7's shooting plays at 1.0 its clip of half a second with one shot in it: two shots a second.
    {4,
     "HAND WEAPONSCatalog",
     {"dmg"},
     {"dmg", "rounds", "shots/s"},
     7,
     {"12 dmg", "20 rounds", "2.0 shots/s"}},
    // A recharge of 0.3 of a charge a second fills it in 3.3 s.
    {5, "SHOULDER WEAPONSCatalog", {"dmg", "s charge"}, {"dmg", "s charge"}, 0, {"20 dmg", "3.3 s charge"}},
    {6, "BATTERIESCatalog", {"charge"}, {"charge"}, 0, {"80 charge"}},
    {7, "SHIELDCatalog", {"s up", "s charge"}, {"s up", "s charge"}, 0, {"4.0 s up", "20.0 s charge"}},
};

std::vector<std::string> cardLines(gb::GameObject& card) {
    std::vector<std::string> lines;
    for (int i = 0;; ++i) {
        gb::GameObject* value = card.findChild("Stat" + std::to_string(i) + "/Value");
        if (!value) return lines;
        lines.push_back(value->getComponent<gb::ui::Text>()->text);
    }
}

/// The unit of a line: what follows its figure.
std::string unitOf(const std::string& line) {
    const auto space = line.find(' ');
    return space == std::string::npos ? "" : line.substr(space + 1);
}

class CatalogCardStats : public ::testing::TestWithParam<Category> {};

TEST_P(CatalogCardStats, EveryCardShowsItsFiguresWithTheirUnits) {
    const Category& c = GetParam();
    gb::test::TempDir dir;
    gb::app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    o.logLevel = "warn";
    o.scene = "garage";
    gb::app::GameApp app(o);
    int code = 0;
    ASSERT_TRUE(app.init(code));
    app.runFrame();
    // Every card, as each catalog builds its own when it is first opened.
    gb::scenes::buildEveryCatalogCard(*app.engine().currentScene());
    gb::GameObject* panel = app.engine().currentScene()->find(c.catalog);
    ASSERT_NE(panel, nullptr);
    const int models = gb::game::Economy::kModelCounts[c.index];
    for (int m = 0; m < models; ++m) {
        SCOPED_TRACE("model " + std::to_string(m));
        gb::GameObject* card = panel->findDescendant("Card" + std::to_string(m));
        ASSERT_NE(card, nullptr);
        const std::vector<std::string> lines = cardLines(*card);
        std::vector<std::string> units;
        for (const std::string& line : lines) {
            units.push_back(unitOf(line));
            EXPECT_NO_THROW((void)std::stod(line)) << line;
            EXPECT_GT(std::stod(line), 0.0) << line;
        }
        const bool gun = c.index == 4 && m >= 7;
        EXPECT_EQ(units, gun ? c.gunUnits : c.units);
        if (m == c.model) {
            EXPECT_EQ(lines, c.lines);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachCatalog, CatalogCardStats, ::testing::ValuesIn(kCategories),
                         gb::test::PrintedName());

}  // namespace
