#include "app/GameApp.h"
#include "app/RigDemo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The rig follows the animation layer's clips through its drives: standing, walking and punching in turn
// (three phases of 3 s), it must stay on its feet the whole time.
TEST(RigDemoTest, ClipDrivenRigStaysUpThroughStandWalkAndPunch) {
    gb::test::TempDir dir;
    gb::app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    o.logLevel = "off";
    o.demo = "rig";
    o.seconds = 9.5;
    gb::app::GameApp app(o);
    int code = -1;
    ASSERT_TRUE(app.init(code));
    float lowest = 10, worstTilt = 0;
    while (app.runFrame()) {
        gb::GameObject* demo = app.engine().currentScene()->find("RigDemo");
        ASSERT_NE(demo, nullptr);
        auto* rig = demo->getComponent<gb::app::RigDemo>();
        if (app.engine().time().time() < 0.5) continue;  // settling onto the floor
        lowest = std::min(lowest, rig->pelvisHeight());
        worstTilt = std::max(worstTilt, rig->tiltDegrees());
    }
    EXPECT_GT(lowest, 0.85f) << "the rig sagged or fell";
    EXPECT_LT(worstTilt, 20.0f);
}

}  // namespace
