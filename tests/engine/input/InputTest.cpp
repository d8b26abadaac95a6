#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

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
    input.beginFrame();
    input.mouseMove({20, 20});
    EXPECT_EQ(mouseTouch(input), nullptr);
}

TEST(InputTest, ReleaseAllLetsGoOfPadButtonsWithAReleaseEdge) {
    Input input;
    input.padButton(PadButton::X, true);
    input.beginFrame();
    input.releaseAll();
    EXPECT_FALSE(input.getPad(PadButton::X));
    EXPECT_TRUE(input.getPadUp(PadButton::X));
    input.beginFrame();
    EXPECT_FALSE(input.getPadUp(PadButton::X));
}

}  // namespace
}  // namespace gb
