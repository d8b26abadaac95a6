#include "tests/support/ParamNames.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

// The contrast check the on-screen tests run, on pictures made by hand: a bar of "letter" pixels in a box,
// drawn the way the interface draws it (over a backdrop, optionally in an outline, optionally under a box
// that covers the text).
namespace {

using gb::test::Frame;

struct Scene {
    const char* name;
    glm::dvec3 letters, backdrop;
    /// An outline around the letters (none when alpha is 0).
    glm::dvec4 outline{0.0};
    /// A box drawn over the whole text afterwards (none when alpha is 0).
    glm::dvec4 cover{0.0};
    bool seen;
    double low, high;
};
void PrintTo(const Scene& s, std::ostream* os) {
    *os << s.name;
}

glm::dvec3 over(glm::dvec3 under, glm::dvec4 top) {
    return glm::mix(under, glm::dvec3(top), top.a);
}

/// A 40 × 20 picture: letters in columns 10 … 29 of rows 6 … 13, an outline two pixels round them.
Frame picture(const Scene& s, std::optional<glm::dvec3> fill) {
    Frame f;
    f.width = 40;
    f.height = 20;
    f.rgba.resize(40 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            glm::dvec3 c = s.backdrop;
            const bool inLetters = x >= 10 && x < 30 && y >= 6 && y < 14;
            const bool inOutline = x >= 8 && x < 32 && y >= 4 && y < 16;
            if (inOutline) c = over(c, s.outline);
            if (inLetters && fill) c = *fill;
            c = over(c, s.cover);
            const std::size_t i = (static_cast<std::size_t>(y) * 40 + x) * 4;
            for (int k = 0; k < 3; ++k) f.rgba[i + k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0));
            f.rgba[i + 3] = 255;
        }
    return f;
}

class TextContrastReading : public ::testing::TestWithParam<Scene> {};

TEST_P(TextContrastReading, LettersAreMeasuredAgainstWhatIsRightBehindThem) {
    const Scene& s = GetParam();
    const glm::dvec3 probe{1, 0, 1};
    const gb::test::TextReading r = gb::test::readText(picture(s, s.letters), picture(s, probe),
                                                       picture(s, std::nullopt), {5, 2, 30, 16}, probe);
    EXPECT_EQ(r.seen, s.seen);
    if (!s.seen) return;
    EXPECT_GE(r.ratio, s.low);
    EXPECT_LE(r.ratio, s.high);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TextContrastReading,
    ::testing::Values(
        Scene{"BlackOnWhite", {0, 0, 0}, {1, 1, 1}, {}, {}, true, 20.9, 21.0},
        // Unreadable words are still words on screen: they are measured, not skipped.
        Scene{"WhiteOnWhite", {1, 1, 1}, {1, 1, 1}, {}, {}, true, 1.0, 1.01},
        // An outline is what the letters stand against.
        Scene{"WhiteOutlinedInBlackOnWhite", {1, 1, 1}, {1, 1, 1}, {0, 0, 0, 1}, {}, true, 20.9, 21.0},
        // Seen through a see-through box, as dimly as they are seen.
        Scene{"WhiteUnderADarkSeeThroughBox",
              {1, 1, 1},
              {0.1, 0.1, 0.15},
              {},
              {0.09, 0.11, 0.16, 0.88},
              true,
              1.0,
              2.0},
        Scene{"UnderASolidBox", {1, 1, 1}, {0, 0, 0}, {}, {0.09, 0.11, 0.16, 1.0}, false, 0, 0}),
    gb::test::PrintedName());

TEST(TextContrastRatio, FollowsTheRelativeLuminanceOfBothColours) {
    EXPECT_NEAR(gb::test::contrastRatio({0, 0, 0}, {1, 1, 1}), 21.0, 1e-9);
    EXPECT_NEAR(gb::test::contrastRatio({1, 1, 1}, {1, 1, 1}), 1.0, 1e-9);
    // Mid grey #777 on white is the well-known 4.48:1, just short of 4.5.
    EXPECT_NEAR(gb::test::contrastRatio(glm::dvec3(0x77 / 255.0), {1, 1, 1}), 4.48, 0.01);
}

}  // namespace
