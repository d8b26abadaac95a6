/*
 * Checks how shield settings are read from JSON and how the curved panel is cut into segments.
 * Text is written to a temporary file and read by the real loader, which returns the settings and
 * fills a list of messages. The results are compared with a default-constructed ShieldSettings,
 * which supplies the built-in values. The fault cases each spoil one part of a good file, while
 * the arc cases skip files and set the angle and segment count directly.
 */
#include "engine/core/ContentFile.h"
#include "engine/core/MathUtil.h"
#include "game/weapons/ShieldSettings.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gb::game::ShieldSettings;

std::vector<std::string> faultsOf(const std::string& text, ShieldSettings& out) {
    gb::test::TempDir dir;
    // The expected messages begin with this file name, so renaming it breaks the comparisons.
    const auto file = dir.path() / "shield.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load below opens it.
    std::ofstream(file) << text;
    std::vector<std::string> faults;
    out = ShieldSettings::load(file, faults);
    return faults;
}

// The shipped file reads without a fault and holds the built-in values, so either describes the game.
TEST(ShieldSettings, TheShippedFileReadsCleanAndMatchesTheBuiltInValues) {
    std::vector<std::string> faults;
    const ShieldSettings shipped = ShieldSettings::load(gb::contentDir() / "weapons" / "shield.json", faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    const ShieldSettings builtIn;
    EXPECT_EQ(shipped.halfExtents, builtIn.halfExtents);
    EXPECT_EQ(shipped.offset, builtIn.offset);
    EXPECT_EQ(shipped.arcDegrees, builtIn.arcDegrees);
    EXPECT_EQ(shipped.segments, builtIn.segments);
    EXPECT_EQ(shipped.raiseSeconds, builtIn.raiseSeconds);
    EXPECT_EQ(shipped.buttonPosition, builtIn.buttonPosition);
    EXPECT_EQ(shipped.buttonSize, builtIn.buttonSize);
    EXPECT_EQ(shipped.ringWidth, builtIn.ringWidth);
}

struct FaultCase {
    // Also steers the test: "extents", "offset" or "segments" in it marks that field as the one
    // expected to fall back.
    const char* name;
    /// Replaces the named part of a good file.
    const char* piece;
    const char* button;
    // The whole message, compared exactly, so a change to a limit or to the wording must be
    // repeated here.
    std::string fault;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// The test repeats these numbers as literals, so change both together.
constexpr const char* kPiece = R"({"halfExtents": [0.5, 0.7, 0.05], "offset": [0, 0.6, 0.5], "arcDegrees": 90,
                                 "segments": 3, "raiseSeconds": 0.35})";
constexpr const char* kButton = R"({"position": [-600, 450], "size": 200, "ring": 10})";

// A faulty value is named by file and field, keeps its built-in value, and leaves the rest of the file
// read: the good parts here have a panel of 0.5 × 0.7 × 0.05 in 3 segments that unfolds in 0.35 s, and a
// button 200 units across.
class ShieldSettingsFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ShieldSettingsFaults, EachFaultIsNamedAndKeepsOnlyItsValueBuiltIn) {
    const FaultCase c = GetParam();
    const std::string text = std::string(R"({"piece": )") + c.piece + R"(, "button": )" + c.button + "}";
    ShieldSettings s;
    const std::vector<std::string> faults = faultsOf(text, s);
    // Stops the test unless there is exactly one message, so front() below has an element to
    // return.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "none" : faults.front());
    EXPECT_EQ(faults.front(), c.fault);
    const ShieldSettings builtIn;
    // No case spoils the raise time, so 0.35 must survive every fault.
    EXPECT_EQ(s.raiseSeconds, 0.35f);
    // Compares pointers, not text: a case passing kPiece itself is one that spoils the button, so
    // its size falls back, while the others pass kButton and read 200.
    EXPECT_EQ(s.buttonSize, c.piece == kPiece ? builtIn.buttonSize : 200.0f);
    const std::string name = c.name;
    // One bad element discards the whole vector: with "big" in the middle, the good 0.5 and 0.05
    // are not kept either.
    EXPECT_EQ(s.halfExtents,
              name.find("extents") != std::string::npos ? builtIn.halfExtents : glm::vec3(0.5f, 0.7f, 0.05f));
    EXPECT_EQ(s.offset, name.find("offset") != std::string::npos ? builtIn.offset : glm::vec3(0, 0.6f, 0.5f));
    EXPECT_EQ(s.segments, name.find("segments") != std::string::npos ? builtIn.segments : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShieldSettingsFaults,
    ::testing::Values(
        FaultCase{"extents with a word",
                  R"({"halfExtents": [0.5, "big", 0.05], "offset": [0, 0.6, 0.5], "arcDegrees": 90,
                      "segments": 3, "raiseSeconds": 0.35})",
                  kButton, R"(shield.json: field 'piece.halfExtents[1]': must be a number, not "big")"},
        FaultCase{"extents too thin",
                  R"({"halfExtents": [0.5, 0.7, 0.001], "offset": [0, 0.6, 0.5], "arcDegrees": 90,
                      "segments": 3, "raiseSeconds": 0.35})",
                  kButton, "shield.json: field 'piece.halfExtents[2]': 0.001 is outside 0.01 … 2"},
        FaultCase{"offset of two numbers",
                  R"({"halfExtents": [0.5, 0.7, 0.05], "offset": [0, 0.6], "arcDegrees": 90, "segments": 3,
                      "raiseSeconds": 0.35})",
                  kButton, "shield.json: field 'piece.offset': must list 3 numbers, not [0,0.6]"},
        FaultCase{"segments too many",
                  R"({"halfExtents": [0.5, 0.7, 0.05], "offset": [0, 0.6, 0.5], "arcDegrees": 90,
                      "segments": 12, "raiseSeconds": 0.35})",
                  kButton, "shield.json: field 'piece.segments': 12 is outside 1 … 9"},
        FaultCase{"misspelt field", R"({"halfExtents": [0.5, 0.7, 0.05], "offset": [0, 0.6, 0.5],
                      "arcDegrees": 90, "segments": 3, "raiseSeconds": 0.35, "colour": 1})",
                  kButton,
                  "shield.json: field 'piece.colour': unknown field (known: halfExtents, offset, "
                  "arcDegrees, segments, raiseSeconds)"},
        FaultCase{"button size too small", kPiece, R"({"position": [-600, 450], "size": 40, "ring": 10})",
                  "shield.json: field 'button.size': 40 is outside 96 … 600"},
        FaultCase{"button not an object", kPiece, "[1, 2]",
                  "shield.json: field 'button': must be an object, not [1,2]"}),
    gb::test::PrintedName());

// A file that is not JSON keeps every built-in value.
TEST(ShieldSettings, AFileThatIsNotJsonKeepsEveryBuiltInValue) {
    ShieldSettings s;
    const std::vector<std::string> faults = faultsOf("{\"piece\": ", s);
    ASSERT_EQ(faults.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(faults.front().rfind("shield.json: ", 0), 0u) << faults.front();
    const ShieldSettings builtIn;
    EXPECT_EQ(s.halfExtents, builtIn.halfExtents);
    EXPECT_EQ(s.buttonPosition, builtIn.buttonPosition);
}

struct ArcCase {
    float degrees;
    int segments;
};

void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << c.degrees << " degrees in " << c.segments;
}

// The segments of the curved panel close up edge to edge (a gap would let a fist through), run from the
// robot's left to its right symmetrically, and together span the panel's width along its curve, its front's
// middle at the piece's origin.
class ShieldArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ShieldArc, SegmentsMeetEdgeToEdgeAcrossThePanelsWidth) {
    const ArcCase c = GetParam();
    ShieldSettings s;
    s.arcDegrees = c.degrees;
    s.segments = c.segments;
    const std::vector<ShieldSettings::Segment> places = s.segmentPlaces();
    ASSERT_EQ(static_cast<int>(places.size()), c.segments);
    // Finds an edge of a segment by turning its half width about the vertical axis and adding its
    // centre; side is -1 for the left edge and 1 for the right.
    const auto end = [](const ShieldSettings::Segment& p, float side) {
        return p.centre + gb::math::euler(0, p.yaw, 0) * glm::vec3(side * p.halfWidth, 0, 0);
    };
    float chords = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        chords += 2 * places[i].halfWidth;
        // Pairs each segment with its mirror image: of five, 0 goes with 4, and 2 with itself,
        // which forces its x and yaw to about zero.
        EXPECT_NEAR(places[i].centre.x, -places[places.size() - 1 - i].centre.x, 1e-5f);
        EXPECT_NEAR(places[i].yaw, -places[places.size() - 1 - i].yaw, 1e-4f);
        if (i + 1 < places.size()) {
            EXPECT_LT(glm::length(end(places[i], 1) - end(places[i + 1], -1)), 1e-4f);
        }
    }
    EXPECT_LT(end(places.front(), -1).x, end(places.back(), 1).x) << "left to right";
    // Chords are a little shorter than the arc they cut; the finer the cut, the closer.
    EXPECT_LE(chords, 2 * s.halfExtents.x + 1e-4f);
    // A chord is sin(a/2)/(a/2) of its arc for a segment angle a. The coarsest case, 60 degrees in
    // 2, gives about 0.989; a single 90 degree segment would give 0.90 and fail, so new cases need
    // a fine enough cut.
    EXPECT_GT(chords, 2 * s.halfExtents.x * 0.97f);
    // Only an odd count has a segment in the middle; an even one has a seam there.
    if (c.segments % 2 == 1) {
        EXPECT_NEAR(places[places.size() / 2].centre.x, 0.0f, 1e-5f);
    }
}

// Covers flat panels, odd and even counts, and 9 segments, the most the loader accepts.
INSTANTIATE_TEST_SUITE_P(Arcs, ShieldArc,
                         ::testing::Values(ArcCase{0, 1}, ArcCase{0, 4}, ArcCase{100, 5}, ArcCase{150, 7},
                                           ArcCase{180, 9}, ArcCase{60, 2}),
                         gb::test::PrintedName());

}  // namespace
