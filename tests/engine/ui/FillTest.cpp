#include "engine/ui/Build.h"
#include "engine/ui/Fill.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

#include <glm/geometric.hpp>

namespace gb::ui::test {
namespace {

/// Share of a shape's sample points that the fill shows; `circle` keeps only the points inside the
/// inscribed ellipse. Samples sit at cell centres of an n × n grid.
float coveredShare(FillMode mode, float amount, glm::vec2 size = glm::vec2(1.0f), bool circle = false) {
    const int n = 400;
    int inside = 0, covered = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const glm::vec2 uv{(i + 0.5f) / n, (j + 0.5f) / n};
            if (circle && glm::length(uv - glm::vec2(0.5f)) > 0.5f) continue;
            ++inside;
            if (Fill::covers(mode, amount, uv, size)) ++covered;
        }
    }
    return static_cast<float>(covered) / static_cast<float>(inside);
}

TEST(FillTest, CoveredShareMatchesTheFillAmount) {
    const struct {
        FillMode mode;
        float amount;
        bool circle;
        float share;
    } table[] = {
        {FillMode::Horizontal, 0.0f, false, 0.0f},
        {FillMode::Horizontal, 0.3f, false, 0.3f},
        {FillMode::Horizontal, 1.0f, false, 1.0f},
        {FillMode::Vertical, 0.7f, false, 0.7f},
        // On a square the radial fill is exact at every eighth of a turn, by symmetry.
        {FillMode::Radial, 0.0f, false, 0.0f},
        {FillMode::Radial, 0.125f, false, 0.125f},
        {FillMode::Radial, 0.25f, false, 0.25f},
        {FillMode::Radial, 0.5f, false, 0.5f},
        {FillMode::Radial, 0.75f, false, 0.75f},
        {FillMode::Radial, 1.0f, false, 1.0f},
        // On a round shape (the recharge ring, a coin) the swept share is the amount at any fraction.
        {FillMode::Radial, 1.0f / 3.0f, true, 1.0f / 3.0f},
        {FillMode::Radial, 0.6f, true, 0.6f},
        {FillMode::Horizontal, 0.5f, true, 0.5f},
    };
    for (const auto& row : table) {
        EXPECT_NEAR(coveredShare(row.mode, row.amount, glm::vec2(1.0f), row.circle), row.share, 0.004f)
            << "mode " << int(row.mode) << " amount " << row.amount << (row.circle ? " circle" : "");
    }
}

TEST(FillTest, RadialSweepsClockwiseFromTwelveOClock) {
    // A quarter shows the top-right quadrant only.
    EXPECT_TRUE(Fill::covers(FillMode::Radial, 0.25f, {0.75f, 0.75f}));
    EXPECT_FALSE(Fill::covers(FillMode::Radial, 0.25f, {0.25f, 0.75f}));
    EXPECT_FALSE(Fill::covers(FillMode::Radial, 0.25f, {0.75f, 0.25f}));
    // Three quarters reach round to nine o'clock but not past it.
    EXPECT_TRUE(Fill::covers(FillMode::Radial, 0.75f, {0.25f, 0.45f}));
    EXPECT_FALSE(Fill::covers(FillMode::Radial, 0.75f, {0.25f, 0.55f}));
    EXPECT_TRUE(Fill::covers(FillMode::Horizontal, 0.3f, {0.29f, 0.9f}));
    EXPECT_FALSE(Fill::covers(FillMode::Vertical, 0.3f, {0.1f, 0.31f}));
}

TEST(FillTest, RadialAnglesAreMeasuredOnTheShapeAsDrawn) {
    // A bar twice as wide as high: an eighth of a turn (45°) meets the top edge half a height right of the
    // centre, a quarter of the width, not at the corner as stretched uv angles would say.
    const glm::vec2 wide{2.0f, 1.0f};
    EXPECT_TRUE(Fill::covers(FillMode::Radial, 0.125f, {0.74f, 0.99f}, wide));
    EXPECT_FALSE(Fill::covers(FillMode::Radial, 0.125f, {0.76f, 0.99f}, wide));
    EXPECT_FALSE(Fill::covers(FillMode::Radial, 0.125f, {0.99f, 0.99f}, wide));
}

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
    bar->setFillAmount(0.25f);
    ring->fillAmount = 1.7f;  // a field set out of range still draws as full
    const auto commands = draw();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].fill, FillMode::Horizontal);
    EXPECT_FLOAT_EQ(commands[0].fillAmount, 0.25f);
    EXPECT_NEAR(commands[0].pixels.width, 800 * 2.0f / 3.0f, 1e-3f) << "the shape is cropped, not squeezed";
    EXPECT_EQ(commands[1].fill, FillMode::Radial);
    EXPECT_FLOAT_EQ(commands[1].fillAmount, 1.0f);
    bar->setFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
}

}  // namespace
}  // namespace gb::ui::test
