#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/weapons/FineStepBreaks.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using gb::ConfigurableJoint;
using gb::Scene;

ConfigurableJoint& addJoint(Scene& s, float breakForce) {
    gb::GameObject& o = s.createObject("Piece");
    auto& body = o.addComponent<gb::Body>();
    body.colliders.push_back(gb::ColliderSettings::sphere(0.1f));
    body.useGravity = false;
    auto& joint = o.addComponent<ConfigurableJoint>();
    joint.breakForce = breakForce;
    return joint;
}

// While held, finite break forces are scaled by the ratio of the steps, those set meanwhile too; the
// release gives each joint the value it would have had without the hold, also one set during it, and a
// joint that went meanwhile is simply left out.
TEST(FineStepBreaksTest, ScalesFiniteBreakForcesWhileHeldAndGivesThemBack) {
    gb::test::FightFixture f;
    ConfigurableJoint *firm = nullptr, *loose = nullptr, *turning = nullptr, *gone = nullptr;
    const float inf = std::numeric_limits<float>::infinity();
    f.load([&](Scene& s) {
        firm = &addJoint(s, inf);
        loose = &addJoint(s, 100);
        turning = &addJoint(s, inf);
        gone = &addJoint(s, 40);
    });
    gb::game::FineStepBreaks breaks;
    breaks.hold(f.scene(), 10);
    EXPECT_EQ(firm->breakForce, inf);
    EXPECT_EQ(loose->breakForce, 1000);
    EXPECT_EQ(gone->breakForce, 400);

    turning->setBreakForce(50);
    loose->setBreakForce(1);
    breaks.follow();
    EXPECT_EQ(turning->breakForce, 500);
    EXPECT_EQ(loose->breakForce, 10);
    f.scene().destroy(gone->gameObject());
    f.frame();

    breaks.release();
    EXPECT_FALSE(breaks.held());
    EXPECT_EQ(firm->breakForce, inf);
    EXPECT_EQ(turning->breakForce, 50);
    EXPECT_EQ(loose->breakForce, 1);
    breaks.release();
    EXPECT_EQ(loose->breakForce, 1) << "a second release changes nothing";
}

}  // namespace
