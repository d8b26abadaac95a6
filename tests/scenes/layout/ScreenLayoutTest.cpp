/*
 * Runs the garage and fight layout loaders on real files, then checks the captured warnings and
 * the layout that came back. The tests that edit a file take the shipped JSON, change it in
 * memory, write it to a temporary directory and load it from there, so the warnings can be put
 * down to the edit. Their comparison with a default-constructed layout holds only while the
 * shipped numbers equal the built-in ones, which the first two tests check. Capture must start
 * before the load, since the warnings are read from the captured lines.
 */
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "scenes/layout/FightLayout.h"
#include "scenes/layout/GarageLayout.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using gb::Log;
using gb::LogLevel;
using gb::scenes::FightLayout;
using gb::scenes::GarageLayout;
using gb::scenes::LayoutBox;
using nlohmann::json;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Keeps the captured order. Lines at a level above Warn are kept too, so they count towards the
// number of warnings a test expects.
std::vector<std::string> warnings(const Log& log) {
    std::vector<std::string> out;
    for (const auto& line : log.captured())
        if (line.level >= LogLevel::Warn) out.push_back(line.text);
    return out;
}

// Compares exactly, with no tolerance, so a number in the shipped file must parse to precisely the
// built-in value. The fields are listed by hand: one added to LayoutBox goes unnoticed by
// firstDifference until it is added here.
bool sameBox(const LayoutBox& a, const LayoutBox& b) {
    return a.anchor == b.anchor && a.position == b.position && a.size == b.size && a.pivot == b.pivot &&
           a.fontSize == b.fontSize && a.step == b.step;
}

/// Every box and colour of two layouts alike, naming the first that differs.
template <class Layout>
std::string firstDifference(Layout a, Layout b) {
    // Entries are paired by index, which works because both lists come from the same layout type.
    // Boxes are compared before colours, so a differing colour is named only when all the boxes
    // match.
    const auto boxesA = a.boxes(), boxesB = b.boxes();
    for (std::size_t i = 0; i < boxesA.size(); ++i)
        if (!sameBox(*boxesA[i].box, *boxesB[i].box)) return boxesA[i].name;
    const auto coloursA = a.colours(), coloursB = b.colours();
    for (std::size_t i = 0; i < coloursA.size(); ++i)
        if (*coloursA[i].colour != *coloursB[i].colour) return coloursA[i].name;
    return "";
}

// Parses the file anew on each call, so a test can edit its copy without touching another's. If
// the file is absent or malformed, json::parse throws and gtest fails the test.
json shipped(const char* name) {
    std::ifstream in(gb::contentDir() / "layout" / name);
    return json::parse(in);
}

// The shipped files hold the built-in layouts: a game without them looks the same.
TEST(ScreenLayoutTest, TheShippedGarageLayoutLoadsWithoutAWarningAndIsTheBuiltInOne) {
    // The level is Off, yet capture still receives warnings: the fault tests use the same set-up
    // and find theirs.
    Log log(LogLevel::Off);
    log.startCapture();
    const GarageLayout layout =
        gb::scenes::loadGarageLayout(gb::contentDir() / "layout" / "garage.json", log);
    EXPECT_TRUE(warnings(log).empty()) << joined(warnings(log));
    EXPECT_EQ(firstDifference(layout, GarageLayout{}), "");
}

TEST(ScreenLayoutTest, TheShippedFightLayoutLoadsWithoutAWarningAndIsTheBuiltInOne) {
    Log log(LogLevel::Off);
    log.startCapture();
    const FightLayout layout = gb::scenes::loadFightLayout(gb::contentDir() / "layout" / "fight.json", log);
    EXPECT_TRUE(warnings(log).empty()) << joined(warnings(log));
    // Later tests edit fight.json and compare the result with FightLayout{}, so they depend on
    // this equality.
    EXPECT_EQ(firstDifference(layout, FightLayout{}), "");
}

TEST(ScreenLayoutTest, AMissingFileGivesTheBuiltInLayoutWithOneWarning) {
    gb::test::TempDir dir;
    Log log(LogLevel::Off);
    log.startCapture();
    const GarageLayout layout = gb::scenes::loadGarageLayout(dir.path() / "garage.json", log);
    // ASSERT stops the test here on a wrong count, because the next check reads element 0.
    ASSERT_EQ(warnings(log).size(), 1u);
    EXPECT_NE(warnings(log)[0].find("garage.json: cannot open the file"), std::string::npos)
        << warnings(log)[0];
    EXPECT_EQ(firstDifference(layout, GarageLayout{}), "");
}

/// One fault in an otherwise good garage layout: the change to the shipped file, the field and the words
/// the warning must carry, and the box whose value must stay built in.
struct BadLayout {
    const char* what;
    // The place to change, as a JSON pointer; `field` is the same place in the dotted form of the
    // warning, so /boxes/topBar/anchor goes with boxes.topBar.anchor.
    const char* pointer;
    json value;
    const char* field;
    const char* reason;
};

// One bad number rejects the whole value: the pivot [1.5, 0] fails because 1.5 is above 1, and
// both of its numbers stay built in. Whether a field is known depends on the box: partButton has a
// step, while the same field on topBar is unknown.
const BadLayout kBadLayouts[] = {
    {"an unknown point name", "/boxes/topBar/anchor", "upperLeft", "boxes.topBar.anchor", "point name"},
    {"a share past the edge", "/boxes/topBar/pivot", json::array({1.5, 0}), "boxes.topBar.pivot",
     "from 0 to 1"},
    {"a point that is a number", "/boxes/topBar/anchor", 3, "boxes.topBar.anchor", "point name"},
    {"one number for a position", "/boxes/topBar/position", json::array({40}), "boxes.topBar.position",
     "list of 2 numbers"},
    {"words for a position", "/boxes/topBar/position", "top", "boxes.topBar.position", "list of 2 numbers"},
    {"a negative size", "/boxes/topBar/size", json::array({-520, 110}), "boxes.topBar.size", "from 0 to"},
    {"a size far off the screen", "/boxes/topBar/size", json::array({1e9, 110}), "boxes.topBar.size",
     "from 0 to"},
    {"a font size of nothing", "/boxes/topBar/fontSize", 0, "boxes.topBar.fontSize", ""},
    {"a font size in words", "/boxes/topBar/fontSize", "big", "boxes.topBar.fontSize", ""},
    {"words on a box without words", "/boxes/walletPanel/fontSize", 40, "boxes.walletPanel.fontSize",
     "unknown field"},
    {"a step on a box of one", "/boxes/topBar/step", json::array({10, 0}), "boxes.topBar.step",
     "unknown field"},
    {"a step of one number", "/boxes/partButton/step", json::array({330}), "boxes.partButton.step",
     "list of 2 numbers"},
    {"a box that is a list", "/boxes/topBar", json::array({1, 2}), "boxes.topBar", "must be an object"},
    {"a misspelt box", "/boxes/topBarr", json::object(), "boxes.topBarr", "no box of that name"},
    {"a misspelt field", "/boxes/topBar/sise", json::array({1, 1}), "boxes.topBar.sise", "unknown field"},
    {"a colour of three channels", "/colours/starGold", json::array({1, 0.8, 0.2}), "colours.starGold",
     "list of 4 numbers"},
    {"a channel past one", "/colours/starGold", json::array({2, 0.8, 0.2, 1}), "colours.starGold",
     "from 0 to 1"},
    {"a misspelt colour", "/colours/starGould", json::array({1, 1, 1, 1}), "colours.starGould",
     "no colour of that name"},
    {"a misspelt section", "/colors", json::object(), "colors", "unknown field"},
};

TEST(ScreenLayoutTest, EachFaultIsNamedAndKeepsItsBuiltInValueWhileTheRestIsRead) {
    for (const BadLayout& bad : kBadLayouts) {
        SCOPED_TRACE(bad.what);
        // Each row starts from a fresh copy, so faults do not pile up and exactly one warning is
        // due.
        json file = shipped("garage.json");
        // Indexing by pointer creates a key that is not there yet. A misspelt name is therefore
        // added beside the correct entry, which stays in place and causes no second warning.
        file[json::json_pointer(bad.pointer)] = bad.value;
        // A good change elsewhere in the same file is still taken.
        file["boxes"]["homeButton"]["position"] = json::array({44, -170});
        gb::test::TempDir dir;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(dir.path() / "garage.json") << file.dump(2);
        Log log(LogLevel::Off);
        log.startCapture();
        const GarageLayout layout = gb::scenes::loadGarageLayout(dir.path() / "garage.json", log);
        const auto told = warnings(log);
        // A wrong count ends the whole test, so later rows are not tried; the trace names the row
        // that failed.
        ASSERT_EQ(told.size(), 1u) << joined(told);
        EXPECT_NE(told[0].find("garage.json"), std::string::npos) << told[0];
        // The quotes make the match exact: 'boxes.topBar' is not found in a warning about
        // 'boxes.topBar.anchor'.
        EXPECT_NE(told[0].find(std::string("'") + bad.field + "'"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(bad.reason), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("built-in"), std::string::npos) << told[0];
        // The homeButton change tells the two outcomes apart. A loader that dropped the whole file
        // would return plain built-in values and fail this comparison.
        GarageLayout expected;
        expected.homeButton.position = {44, -170};
        EXPECT_EQ(firstDifference(layout, expected), "");
    }
}

TEST(ScreenLayoutTest, AMissingBoxOrFieldIsNamedAndKeepsItsBuiltInValue) {
    json file = shipped("fight.json");
    // Removes a whole box, one field of a box and a colour. The missing box counts as one warning,
    // not one for each of its fields, which makes three in all.
    file["boxes"].erase("killCount");
    file["boxes"]["killBar"].erase("size");
    file["colours"].erase("danger");
    gb::test::TempDir dir;
    std::ofstream(dir.path() / "fight.json") << file.dump(2);
    Log log(LogLevel::Off);
    log.startCapture();
    const FightLayout layout = gb::scenes::loadFightLayout(dir.path() / "fight.json", log);
    const auto told = warnings(log);
    ASSERT_EQ(told.size(), 3u) << joined(told);
    // Looks for each name in all the warnings, so their order does not matter.
    for (const char* field : {"'boxes.killCount'", "'boxes.killBar.size'", "'colours.danger'"}) {
        bool named = false;
        for (const std::string& line : told) named = named || line.find(field) != std::string::npos;
        EXPECT_TRUE(named) << field;
    }
    EXPECT_EQ(firstDifference(layout, FightLayout{}), "");
}

TEST(ScreenLayoutTest, AFileThatIsNotJsonGivesTheBuiltInLayout) {
    gb::test::TempDir dir;
    // The text breaks off after a key, with no value and no closing braces, so parsing itself
    // fails.
    std::ofstream(dir.path() / "fight.json") << "{\"boxes\": {\"killBar\": ";
    Log log(LogLevel::Off);
    log.startCapture();
    const FightLayout layout = gb::scenes::loadFightLayout(dir.path() / "fight.json", log);
    ASSERT_EQ(warnings(log).size(), 1u);
    EXPECT_NE(warnings(log)[0].find("fight.json: not valid JSON"), std::string::npos) << warnings(log)[0];
    EXPECT_EQ(firstDifference(layout, FightLayout{}), "");
}

// What a designer changes reaches the layout.
TEST(ScreenLayoutTest, ChangedValuesAreRead) {
    json file = shipped("fight.json");
    // The assignment replaces the whole box, so each field it needs must be given; one left out
    // would be warned about. The outer pairs form an object because each starts with a string,
    // while {12, 34} becomes a list.
    file["boxes"]["coinsPanel"] = {
        {"anchor", "bottomLeft"}, {"position", {12, 34}}, {"size", {300, 100}}, {"pivot", {0.25, 0.75}}};
    file["boxes"]["killCount"]["fontSize"] = 64;
    // These fractions are exact in binary, so the exact comparison below survives the conversion
    // to float.
    file["colours"]["combo2"] = {0.5, 0.25, 0.125, 1};
    gb::test::TempDir dir;
    std::ofstream(dir.path() / "fight.json") << file.dump(2);
    Log log(LogLevel::Off);
    log.startCapture();
    const FightLayout layout = gb::scenes::loadFightLayout(dir.path() / "fight.json", log);
    EXPECT_TRUE(warnings(log).empty()) << joined(warnings(log));
    EXPECT_EQ(layout.coinsPanel.anchor, gb::ui::anchor::kBottomLeft);
    EXPECT_EQ(layout.coinsPanel.position, glm::vec2(12, 34));
    EXPECT_EQ(layout.coinsPanel.size, glm::vec2(300, 100));
    EXPECT_EQ(layout.coinsPanel.pivot, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(layout.killCount.fontSize, 64.0f);
    EXPECT_EQ(layout.combo2, glm::vec4(0.5f, 0.25f, 0.125f, 1.0f));
}

}  // namespace
