/*
 * Checks the font size, weight and alignment a label is drawn with, and that the real canvas gets
 * the same pixels as the recording painter. The label sits in a box of 400×100 units at size 40;
 * the fixture's painter makes each letter half the font size wide, so widths can be worked out by
 * hand.
 */
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Build.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace gb::ui::test {
namespace {

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        load([this](Scene& s) {
            Screen& screen = Build::screen(s);
            label = &Build::text(screen.gameObject(), "Label", Place::at(anchor::kCentre, {}, {400, 100}), "",
                                 40.0f, true);
        });
    }
    TextStyle drawnStyle() {
        const auto commands = draw();
        // A failed EXPECT does not stop the helper, so the empty list is handled below instead of
        // being indexed.
        EXPECT_EQ(commands.size(), 1u);
        return commands.empty() ? TextStyle{} : commands[0].textStyle;
    }
    Text* label = nullptr;
};

TEST_F(TextTest, ALabelThatFitsKeepsItsSizeInPixelsOfTheWindow) {
    label->setText("Play");  // 4 letters × 20 = 80 units wide
    const TextStyle style = drawnStyle();
    EXPECT_NEAR(style.size, 40.0f * 2.0f / 3.0f, 1e-4f);
    EXPECT_EQ(style.weight, FontWeight::Bold);
    EXPECT_EQ(style.align, TextAlign::Centre);
}

TEST_F(TextTest, ATooLongLabelShrinksToItsBoxButNotBelowTheMinimum) {
    label->setText(std::string(40, 'x'));  // 800 units at 40: twice too wide
    EXPECT_NEAR(drawnStyle().size, 20.0f * 2.0f / 3.0f, 1e-3f);
    // At size 40 this is 8000 units wide, and fitting it into 400 would need size 2, so the
    // minimum decides.
    label->setText(std::string(400, 'x'));
    EXPECT_NEAR(drawnStyle().size, label->minFontSize * 2.0f / 3.0f, 1e-3f);
    // With shrinking off the same text keeps size 40, even though it runs far past its box.
    label->shrinkToFit = false;
    EXPECT_NEAR(drawnStyle().size, 40.0f * 2.0f / 3.0f, 1e-3f);
}

TEST_F(TextTest, UnicodeIsMeasuredByCodePoints) {
    label->setText("Победа!");  // 7 code points, 13 bytes: fits at 140 units
    EXPECT_NEAR(drawnStyle().size, 40.0f * 2.0f / 3.0f, 1e-4f);
}

TEST_F(TextTest, TheRenderersCanvasReceivesTheSamePixels) {
    label->setText("Победа");
    HeadlessRenderer renderer;
    renderer.ui().begin(viewport);
    CanvasPainter painter(renderer.ui());
    ui.draw(engine, painter, viewport);
    const auto& commands = renderer.ui().commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, UiCommand::Kind::Text);
    EXPECT_EQ(renderer.ui().textOf(commands[0]), "Победа");
    // The command carries the label's box, not the extent of its letters: 400 units centred on 960
    // start at 760, which is 506.7 pixels.
    EXPECT_NEAR(commands[0].rect.x, (960 - 200) * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(commands[0].rect.width, 400 * 2.0f / 3.0f, 1e-3f);
}

}  // namespace
}  // namespace gb::ui::test
