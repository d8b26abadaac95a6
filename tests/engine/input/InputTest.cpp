/*
 * Feeds Input mouse, key and pad events by hand and reads back held states, press and release
 * edges, and touches. beginFrame marks the border between frames: whatever is fed between two
 * calls belongs to one frame, and edges and ended touches last until the next call. Tests that
 * leave beginFrame out are therefore about a single frame.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

// The pointer leads into the input's own touch list, so the tests ask again after a change instead
// of keeping it.
const Touch* mouseTouch(const Input& input) {
    for (const auto& t : input.touches())
        if (t.id == kMouseTouchId) return &t;
    return nullptr;
}

TEST(InputTest, AClickWithinOneFrameStillShowsAsAnEndedTouch) {
    // A fast click (down and up between two frames) must not vanish before the interface sees it.
    Input input;
    input.mouseMove({40, 50});
    input.mouseButton(MouseButton::Left, true);
    input.mouseButton(MouseButton::Left, false);
    ASSERT_NE(mouseTouch(input), nullptr);
    EXPECT_EQ(mouseTouch(input)->phase, Touch::Phase::Ended);
    EXPECT_EQ(mouseTouch(input)->position, glm::vec2(40, 50));
}

TEST(InputTest, MovingWithoutTheButtonNeverStartsAMouseTouch) {
    Input input;
    input.mouseMove({10, 10});
    input.mouseButton(MouseButton::Left, true);
    input.mouseButton(MouseButton::Left, false);
    // Clears away the click's ended touch, so a touch found after the move would have to be a new
    // one.
    input.beginFrame();
    input.mouseMove({20, 20});
    EXPECT_EQ(mouseTouch(input), nullptr);
}

TEST(InputTest, ReleaseAllLetsGoOfPadButtonsWithAReleaseEdge) {
    Input input;
    input.padButton(PadButton::X, true);
    // Drops the press edge and leaves X merely held, so that releaseAll has a hold from an earlier
    // frame to let go.
    input.beginFrame();
    input.releaseAll();
    EXPECT_FALSE(input.getPad(PadButton::X));
    EXPECT_TRUE(input.getPadUp(PadButton::X));
    input.beginFrame();
    EXPECT_FALSE(input.getPadUp(PadButton::X));
}

TEST(InputTest, ATapInsideOneFrameKeepsItsPressAndReleaseOfEveryKind) {
    // Struck faster than a frame: the state is up again, but what happened is still there to read.
    Input input;
    input.keyEvent(Key::Space, true);
    input.keyEvent(Key::Space, false);
    input.padButton(PadButton::X, true);
    input.padButton(PadButton::X, false);
    input.mouseButton(MouseButton::Right, true);
    input.mouseButton(MouseButton::Right, false);
    EXPECT_TRUE(input.getKeyDown(Key::Space) && input.getKeyUp(Key::Space));
    EXPECT_TRUE(input.getPadDown(PadButton::X) && input.getPadUp(PadButton::X));
    EXPECT_TRUE(input.getMouseButtonDown(MouseButton::Right) && input.getMouseButtonUp(MouseButton::Right));
    // Edges have to be kept apart from the held state: comparing the state at two frame borders
    // would miss these taps, since everything is up at both.
    EXPECT_FALSE(input.getKey(Key::Space) || input.getPad(PadButton::X) ||
                 input.getMouseButton(MouseButton::Right));
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown(Key::Space) || input.getPadDown(PadButton::X) ||
                 input.getMouseButtonDown(MouseButton::Right))
        << "a press is new in its own frame only";
}

TEST(InputTest, TheBackKeysPressIsSeenWhenItsReleaseCameInTheSameFrame) {
    Input input;
    input.keyEvent(Key::Escape, true);
    input.keyEvent(Key::Escape, false);
    EXPECT_FALSE(input.backHeld());
    EXPECT_TRUE(input.backPressed());
    input.beginFrame();
    // The new frame has cleared Escape's press, so only the pad's Back button can raise
    // backPressed here.
    input.padButton(PadButton::Back, true);
    EXPECT_TRUE(input.backPressed() && input.backHeld());
    input.beginFrame();
    EXPECT_FALSE(input.backPressed()) << "held on, it is no new press";
    EXPECT_TRUE(input.backHeld());
}

}  // namespace
}  // namespace gb
