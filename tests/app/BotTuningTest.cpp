/*
 * Loads the bot's tuning from the shipped JSON and from a deliberately faulty temporary one,
 * checking both the values returned and the fault messages collected beside them.
 */
#include "app/BotTuning.h"
#include "engine/core/ContentFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(BotTuningTest, TheShippedFileReadsWithoutAFault) {
    std::vector<std::string> faults;
    const gb::app::BotTuning t = gb::app::BotTuning::load(gb::contentDir() / "control" / "bot.json", faults);
    // The streamed message is evaluated only on failure, so front() never runs on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GT(t.clubReach, 0.0f);
}

// A misfit value and a misspelt field are named, and the bot plays on with its own numbers.
TEST(BotTuningTest, AFaultyFieldIsNamedAndKeepsItsBuiltInValue) {
    gb::test::TempDir dir;
    const auto file = dir.path() / "bot.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before load
    // reads it.
    std::ofstream(file) << R"({"reactionSeconds": -3, "reach": {"fists": "long", "club": 3.1},
        "approach": {"flankDegree": 30}, "hurt": {}, "clinch": {}, "camera": {}, "walls": {}, "gun": {}})";
    std::vector<std::string> faults;
    const gb::app::BotTuning t = gb::app::BotTuning::load(file, faults);
    const gb::app::BotTuning builtIn;
    EXPECT_EQ(t.reactionSeconds, builtIn.reactionSeconds);
    EXPECT_EQ(t.fistsReach, builtIn.fistsReach);
    // A bad fists value must not discard its neighbour in the same reach object.
    EXPECT_EQ(t.clubReach, 3.1f);
    // Joined, so the checks depend on neither the order nor the number of faults.
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_NE(all.find("reactionSeconds"), std::string::npos) << all;
    EXPECT_NE(all.find("reach.fists"), std::string::npos) << all;
    EXPECT_NE(all.find("flankDegree"), std::string::npos) << all;
}

}  // namespace
