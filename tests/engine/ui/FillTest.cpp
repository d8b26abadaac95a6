/*
 * Checks that an image's fill mode and amount reach the painter, with the amount limited to 0 to 1
 * both when set and when drawn.
 */
#include "engine/ui/Build.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace gb::ui::test {
namespace {

class FillDrawTest : public UiFixture {};

TEST_F(FillDrawTest, ImagesHandTheirFillToThePainterClamped) {
    Image* bar = nullptr;
    Image* ring = nullptr;
    load([&](Scene& s) {
        Screen& screen = Build::screen(s);
        bar = &Build::image(screen.gameObject(), "bar", Place::at(anchor::kTop, {0, -40}, {800, 40}),
                            {0, 1, 0, 1}, 20);
        bar->fillMode = FillMode::Horizontal;
        ring = &Build::icon(screen.gameObject(), "ring", Place::at(anchor::kCentre, {}, {200, 200}),
                            UiIcon::Circle, {1, 1, 1, 1});
        ring->fillMode = FillMode::Radial;
    });
    // The setter limits the value before storing it; the direct write below bypasses that, so
    // drawing has to limit it again.
    bar->setFillAmount(0.25f);
    ring->fillAmount = 1.7f;  // a field set out of range still draws as full
    const auto commands = draw();
    // The bar was built first and is drawn first, so it is command 0.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].fill, FillMode::Horizontal);
    EXPECT_FLOAT_EQ(commands[0].fillAmount, 0.25f);
    // The box keeps its full width, 800 units × 2/3 = 533.3 pixels, and the quarter fill travels
    // separately as fillAmount.
    EXPECT_NEAR(commands[0].pixels.width, 800 * 2.0f / 3.0f, 1e-3f) << "the shape is cropped, not squeezed";
    EXPECT_EQ(commands[1].fill, FillMode::Radial);
    EXPECT_FLOAT_EQ(commands[1].fillAmount, 1.0f);
    bar->setFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
}

}  // namespace
}  // namespace gb::ui::test
