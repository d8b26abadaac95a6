/*
 * Checks how gun tuning is read from JSON: the shipped file, files with one bad field each, and
 * text that does not parse. Loading returns a usable tuning in every case and reports problems
 * through a vector the caller supplies. The made-up texts go through a temporary file because the
 * loader takes a path, and the results are compared with a default-constructed tuning.
 */
#include "engine/core/ContentFile.h"
#include "game/weapons/GunTuning.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gb::game::GunTuning;

// The unnamed stream is destroyed at the end of its statement, so the text is flushed and the file
// closed before the loader opens it. The file name matters too, because the fault cases look for
// it in the message.
GunTuning loadText(const std::string& text, std::vector<std::string>& faults) {
    gb::test::TempDir dir;
    const auto file = dir.path() / "guns.json";
    std::ofstream(file) << text;
    return GunTuning::load(file, faults);
}

TEST(GunTuningTest, TheShippedFileLoadsWithoutAFault) {
    std::vector<std::string> faults;
    const GunTuning t = GunTuning::load(gb::contentDir() / "weapons" / "guns.json", faults);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on the empty vector of a passing run.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GT(t.bulletForce, 0.0f);
    EXPECT_GE(t.playerPoolSize, 1);
}

struct FaultCase {
    const char* name;
    const char* text;
    const char* field;  // named in the fault
    // Gets the loaded tuning and tells whether the bad field still equals its built-in value.
    std::function<bool(const GunTuning&)> keptBuiltIn;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class GunTuningFault : public ::testing::TestWithParam<FaultCase> {};

// Each bad field is told with the file and the field, and keeps its built-in value; the rest of the file
// still counts.
TEST_P(GunTuningFault, NamesTheFieldAndKeepsItsBuiltInValue) {
    const FaultCase& c = GetParam();
    std::vector<std::string> faults;
    const GunTuning t = loadText(c.text, faults);
    // Stops here on any other count, because the lines below read the first fault.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults.front().find("guns.json"), std::string::npos) << faults.front();
    EXPECT_NE(faults.front().find(c.field), std::string::npos) << faults.front();
    EXPECT_TRUE(c.keptBuiltIn(t));
    EXPECT_EQ(t.enemyPoolSize, 12) << "the good field beside it is read";
}

// Has namespace scope so that the lambdas below can read it without a capture.
const GunTuning kBuiltIn{};

// Each text pairs one bad field with enemyPoolSize 12, which shows that loading goes on past the
// fault. In the last case the unknown key itself is the fault.
INSTANTIATE_TEST_SUITE_P(
    Guns, GunTuningFault,
    ::testing::Values(
        FaultCase{"force as text", R"({"enemyPoolSize": 12, "bullet": {"force": "big"}})", "bullet.force",
                  [](const GunTuning& t) { return t.bulletForce == kBuiltIn.bulletForce; }},
        FaultCase{"a negative lifetime", R"({"enemyPoolSize": 12, "bullet": {"lifetime": -1}})",
                  "bullet.lifetime",
                  [](const GunTuning& t) { return t.bulletLifetime == kBuiltIn.bulletLifetime; }},
        FaultCase{"an empty pool", R"({"enemyPoolSize": 12, "playerPoolSize": 0})", "playerPoolSize",
                  [](const GunTuning& t) { return t.playerPoolSize == kBuiltIn.playerPoolSize; }},
        FaultCase{"a colour of two numbers", R"({"enemyPoolSize": 12, "tracer": {"playerColor": [1, 0]}})",
                  "tracer.playerColor",
                  [](const GunTuning& t) { return t.playerTracerColor == kBuiltIn.playerTracerColor; }},
        FaultCase{"a button off the screen",
                  R"({"enemyPoolSize": 12, "controls": {"gunButton": {"at": [200, 560]}}})",
                  "controls.gunButton.at",
                  [](const GunTuning& t) { return t.gunButton.at == kBuiltIn.gunButton.at; }},
        FaultCase{"a misspelt field", R"({"enemyPoolSize": 12, "controls": {"gunButon": {}}})", "gunButon",
                  [](const GunTuning& t) { return t.gunButton.at == kBuiltIn.gunButton.at; }}),
    gb::test::PrintedName());

TEST(GunTuningTest, AFileThatCannotBeReadGivesTheBuiltInTuning) {
    std::vector<std::string> faults;
    // The text breaks off inside an object, so no field can be taken from it and both values below
    // must be the built-in ones.
    const GunTuning t = loadText("{ not json", faults);
    EXPECT_FALSE(faults.empty());
    EXPECT_EQ(t.bulletForce, kBuiltIn.bulletForce);
    EXPECT_EQ(t.enemyPoolSize, kBuiltIn.enemyPoolSize);
}

}  // namespace
