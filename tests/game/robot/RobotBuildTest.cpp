// The robot's physical build as data: the shipped file and the loader's faults.

#include "engine/core/ContentFile.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotModels.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using gb::game::RobotBuild;

// Guards the relations in the shipped data that other code leans on, so a retuned file fails here
// when it breaks one of them.
TEST(RobotBuildTest, TheShippedBuildHasOneBodyPerModelFrameAndAHeavyPelvis) {
    const RobotBuild build = gb::test::loadContent<RobotBuild>(gb::contentDir() / "robots" / "build.json");
    ASSERT_EQ(build.pieces.size(), 16u);
    EXPECT_EQ(build.pieces.front().name, "pelvis");
    // Each model list names the body it hangs on; a name with no matching piece would leave its
    // models without a parent.
    for (int l = 0; l < gb::game::kRobotListCount; ++l) {
        const auto& info = gb::game::robotListInfo(static_cast<gb::game::RobotList>(l));
        EXPECT_NE(build.piece(info.body), nullptr) << info.name << " hangs on " << info.body;
    }
    // The pelvis must weigh between 27% and 33% of the whole robot.
    EXPECT_NEAR(build.pieces.front().mass / build.totalMass(), 0.3f, 0.03f);
    EXPECT_GT(build.height(), 2.3f);
    EXPECT_LT(build.height(), 2.7f);
    EXPECT_EQ(build.piece("pelvis")->pivot, glm::vec3(0, 1.10f, 0)) << "the models' hip centre";
    EXPECT_TRUE(build.piece("handR")->continuousCollision);
    EXPECT_GT(build.piece("footL")->mass, build.piece("shinL")->mass) << "heavy feet keep the stance quiet";
    // The root piece has no parent and so no joint drive to compare.
    for (const auto& p : build.pieces) {
        if (p.parent.empty()) continue;
        EXPECT_FLOAT_EQ(p.drive.spring, build.fullSpring) << p.name << ": the battery's spring";
    }
}

// One file name is reused for all cases. The temporary stream closes at the end of its statement,
// so the text is on disk before the loader opens it.
TEST(RobotBuildTest, FaultsNameTheFileAndTheField) {
    gb::test::TempDir dir;
    struct Case {
        const char* text;
        const char* expected;
    };
    // In order: no pieces at all, a parent that is not in the list, a pivot with two numbers, and
    // an unknown collider type.
    const Case cases[] = {
        {R"({"pieces": []})", "pieces"},
        {R"({"pieces": [{"name": "spine1", "parent": "pelvis", "pivot": [0,1,0], "mass": 1,
            "collider": {"type": "box", "halfExtents": [0.1,0.1,0.1]}}]})",
         "pieces[0].parent"},
        {R"({"pieces": [{"name": "pelvis", "pivot": [0,1], "mass": 1,
            "collider": {"type": "box", "halfExtents": [0.1,0.1,0.1]}}]})",
         "pivot"},
        {R"({"pieces": [{"name": "pelvis", "pivot": [0,1,0], "mass": 1,
            "collider": {"type": "cone", "radius": 0.1}}]})",
         "type"},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / "build.json";
        std::ofstream(file) << c.text;
        const std::vector<std::string> faults = gb::test::contentFaults<RobotBuild>(file);
        ASSERT_FALSE(faults.empty()) << "no fault for " << c.text;
        // rfind with position 0 matches only at the start, so this is a prefix check.
        for (const std::string& fault : faults) EXPECT_EQ(fault.rfind("build.json: ", 0), 0u) << fault;
        // One mistake may raise several faults, so the expected field may be in any of them.
        EXPECT_TRUE(
            std::any_of(faults.begin(), faults.end(),
                        [&](const std::string& f) { return f.find(c.expected) != std::string::npos; }))
            << c.expected << " not in " << faults[0];
    }
}

}  // namespace
