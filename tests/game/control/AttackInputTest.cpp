// Taps shorter than a frame or a physics step, in the real arena with its fight screen routed by the
// interface: each must still do what a longer press does.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/control/RobotDrive.h"
#include "game/flow/ProgramWideValues.h"
#include "tests/game/weapons/PlasmaArena.h"
#include "tests/game/weapons/ShieldFight.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using gb::GameObject;
using gb::test::ShieldFight;

// Runs a UI update before reading the rectangle, so the point matches the layout for kViewport at
// this moment. An unknown name records a failure and yields (0, 0) so the test can go on; a known
// one must carry an Element, since its component is used unchecked.
glm::vec2 centreOf(ShieldFight& f, const char* name) {
    GameObject* object = f.scene().find(name);
    EXPECT_NE(object, nullptr) << name;
    f.ui.update(f.h.engine, ShieldFight::kViewport);
    return object ? object->getComponent<gb::ui::Element>()->pixelRect().centre() : glm::vec2(0);
}

const std::string& bodyState(ShieldFight& f) {
    return f.robot().bodyAnimator->animator().currentState();
}

/// Runs `s` seconds and says whether the body played its punch at any frame of them.
bool punchedWithin(ShieldFight& f, double s) {
    // Latched, because a punch can begin and end inside the window; the state after the last frame
    // alone would miss it.
    bool punched = false;
    // Measured on the unscaled clock. The 1e-9 keeps a sum of frame times that lands a hair short
    // of the end from running one frame more.
    const double end = f.h.engine.time().unscaledTime() + s - 1e-9;
    while (f.h.engine.time().unscaledTime() < end) {
        // The frame comes before the look, so the state on entry does not count, and the whole
        // window is run even after a punch was seen.
        f.frame();
        punched = punched || bodyState(f) == "Punch";
    }
    return punched;
}

// One way of tapping, as a test parameter; the strike runs its own frame, so a test goes straight
// on to what follows the tap.
struct Tap {
    const char* name;
    /// Feeds the whole tap (press and release) and runs the one frame that reads it.
    std::function<void(ShieldFight&)> strike;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Tap;
// without it a failure would print raw bytes.
void PrintTo(const Tap& t, std::ostream* os) {
    *os << t.name;
}

// Holds no state: each case builds its own ShieldFight, so no press or animation carries over from
// one kind of tap to the next.
class FightTapTest : public ::testing::TestWithParam<Tap> {};

TEST_P(FightTapTest, ATapInsideOneFrameStartsOnePunch) {
    ShieldFight f;
    // Done before the fight starts, so that no enemy's blow mixes with the body states read below.
    f.removeEnemies();
    f.startFight();
    // A body already punching here would make the check after the tap pass without the tap.
    ASSERT_EQ(bodyState(f), "Idle");
    GetParam().strike(f);
    EXPECT_TRUE(punchedWithin(f, 0.5)) << "the robot never punched";
    // With the full 0.5 s window above, Idle is checked about 2 s after the tap, time enough for
    // one punch to end but not for a held attack.
    f.seconds(1.5);
    EXPECT_EQ(bodyState(f), "Idle") << "one tap is one punch, not a held attack";
    EXPECT_FALSE(f.h.engine.values().get<gb::game::DriveFlags>().punch);
}

INSTANTIATE_TEST_SUITE_P(Taps, FightTapTest,
                         ::testing::Values(Tap{"finger on PUNCH",
                                               [](ShieldFight& f) {
                                                   // The centre is taken before the touch, as finding
                                                   // it updates the UI; after that, press and release
                                                   // reach the input with no frame between them.
                                                   const glm::vec2 at = centreOf(f, "PunchButton");
                                                   f.h.input.touchEvent(3, at, true, false);
                                                   f.h.input.touchEvent(3, at, false, true);
                                                   f.frame();
                                               }},
                                           Tap{"mouse click on PUNCH",
                                               [](ShieldFight& f) {
                                                   // The pointer has to be on the button first, because
                                                   // the button events carry no position of their own.
                                                   f.h.input.mouseMove(centreOf(f, "PunchButton"));
                                                   f.h.input.mouseButton(gb::MouseButton::Left, true);
                                                   f.h.input.mouseButton(gb::MouseButton::Left, false);
                                                   f.frame();
                                               }},
                                           Tap{"Space",
                                               [](ShieldFight& f) {
                                                   // By the time the frame reads the input the key is
                                                   // up again, so asking only whether it is held would
                                                   // miss the tap.
                                                   f.h.input.keyEvent(gb::Key::Space, true);
                                                   f.h.input.keyEvent(gb::Key::Space, false);
                                                   f.frame();
                                               }},
                                           Tap{"pad X",
                                               [](ShieldFight& f) {
                                                   f.h.input.padButton(gb::PadButton::X, true);
                                                   f.h.input.padButton(gb::PadButton::X, false);
                                                   f.frame();
                                               }},
                                           Tap{"click in a frame with no physics step",
                                               [](ShieldFight& f) {
                                                   f.h.input.mouseMove(centreOf(f, "PunchButton"));
                                                   f.h.input.mouseButton(gb::MouseButton::Left, true);
                                                   f.h.input.mouseButton(gb::MouseButton::Left, false);
                                                   // Two frames of 2 ms add 4 ms, less than one 10 ms
                                                   // physics step, so whatever time was left over, at
                                                   // most one step can fall in them.
                                                   const auto steps = f.h.engine.time().fixedStepCount();
                                                   f.frame(0.002f);  // a 500 Hz display's frame, after a
                                                                     // frame whose steps used up the time
                                                   f.frame(0.002f);
                                                   // Guards the premise: at most one step over two
                                                   // frames means at least one of the frames had none.
                                                   EXPECT_LE(f.h.engine.time().fixedStepCount(), steps + 1);
                                               }}),
                         gb::test::PrintedName());

// Presses the punch button and lets it go again on one physics step, as a tap that falls between two steps
// of one frame would reach the drive.
class TapBetweenSteps : public gb::ComponentOf<TapBetweenSteps> {
public:
    // Null until the test wires it; steps met before that are counted but click nothing.
    gb::ui::Button* button = nullptr;
    int atStep = 1;
    int steps = 0;
    void onPhysicsStep() override {
        // The count goes up before the comparison, so atStep 1 means the first step this component
        // sees, and the click happens on that step alone.
        if (++steps == atStep && button) button->click();
    }
};

TEST(FightTapBetweenStepsTest, APressAndReleaseBetweenTwoStepsOfOneFrameStillPunches) {
    ShieldFight f;
    f.removeEnemies();
    f.startFight();
    // Added once the fight is running, so its count starts with the frame under test.
    auto& probe = f.scene().createObject("TapProbe").addComponent<TapBetweenSteps>();
    probe.button = f.scene().find("PunchButton")->getComponent<gb::ui::Button>();
    f.frame(0.03f);  // three physics steps; the tap lands on the first
    EXPECT_EQ(probe.steps, 3);
    // The held flag is down again when the frame ends, so the punch expected next cannot come from
    // a press still going on.
    EXPECT_FALSE(f.h.engine.values().get<gb::game::DriveFlags>().punch) << "already let go";
    EXPECT_TRUE(punchedWithin(f, 0.5));
}

TEST(FightTapGunTest, EachTapOfSpaceFiresOneShot) {
    gb::test::ShieldStore store;
    // Set before the fight is built from the store. Model 7 is a gun: the shooting table has a
    // cell for it and none for 6.
    store.handWeapon = 7;
    ShieldFight f(store);
    f.removeEnemies();
    f.startFight();
    // Looks the count up afresh at each call, so it can be used again after every tap.
    auto shots = [&] { return f.h.engine.values().get<gb::game::FightStats>().shots; };
    ASSERT_EQ(shots(), 0);
    for (int tap = 1; tap <= 2; ++tap) {
        f.h.input.keyEvent(gb::Key::Space, true);
        f.h.input.keyEvent(gb::Key::Space, false);
        f.frame();
        f.seconds(1.5);
        // The count is cumulative, 1 and then 2, so a lost shot and a doubled one both fail.
        EXPECT_EQ(shots(), tap) << "tap " << tap;
    }
}

TEST(FightTapShieldTest, AShiftTapInsideOneFrameRaisesTheShield) {
    ShieldFight f;
    f.removeEnemies();
    f.startFight();
    f.h.input.keyEvent(gb::Key::Shift, true);
    f.h.input.keyEvent(gb::Key::Shift, false);
    f.frame();
    f.frame();
    // Exactly one raise: a tap read again on the second frame would fail as well.
    EXPECT_EQ(f.raises(), 1);
}

TEST(FightTapPlasmaTest, AnFTapInsideOneFrameAimsThePlasmaAndAnotherPutsItAway) {
    gb::test::PlasmaArena a(1);
    a.skipEntry();
    // aiming() may still be null while waiting, hence the test before isCharged(). The rest means
    // nothing without a charge, so a timeout ends the test.
    ASSERT_TRUE(a.runUntil([&] { return a.aiming() && a.aiming()->isCharged(); }, 60)) << "never charged";
    a.run(1.0);  // the charged button's own entrance
    gb::Input& input = a.app->input();
    input.keyEvent(gb::Key::F, true);
    input.keyEvent(gb::Key::F, false);
    a.frame();
    a.frame();
    EXPECT_TRUE(a.aimingFlag()) << "the tap opened the aim";
    // The same key toggles the aim, so a tap counted twice would open and close it at once and
    // leave the flag as it was.
    input.keyEvent(gb::Key::F, true);
    input.keyEvent(gb::Key::F, false);
    a.frame();
    a.frame();
    EXPECT_FALSE(a.aimingFlag()) << "and the next one closed it";
}

// A fixture of its own, because a suite runs every one of its tests with every parameter: sharing
// one would make the punch taps try to leave the arena.
class FightBackTapTest : public ::testing::TestWithParam<Tap> {};

TEST_P(FightBackTapTest, ABackTapInsideOneFrameLeavesTheArena) {
    ShieldFight f;
    f.startFight();
    ASSERT_EQ(f.h.sceneName(), "arena1");
    GetParam().strike(f);
    // The strike has already run the frame that reads the tap; this one gives the change of scene
    // time to happen before the name is read.
    f.frame();
    EXPECT_EQ(f.h.sceneName(), "garage");
}

INSTANTIATE_TEST_SUITE_P(BackTaps, FightBackTapTest,
                         ::testing::Values(Tap{"Escape",
                                               [](ShieldFight& f) {
                                                   f.h.input.keyEvent(gb::Key::Escape, true);
                                                   f.h.input.keyEvent(gb::Key::Escape, false);
                                                   f.frame();
                                               }},
                                           Tap{"pad B",
                                               [](ShieldFight& f) {
                                                   f.h.input.padButton(gb::PadButton::B, true);
                                                   f.h.input.padButton(gb::PadButton::B, false);
                                                   f.frame();
                                               }}),
                         gb::test::PrintedName());

}  // namespace
