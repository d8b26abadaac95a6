/*
 * Checks the choice of a video driver from three settings passed in as plain strings, so no test
 * has to change the environment of the process or open a window.
 */
#include "engine/render/Window.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

struct DriverCase {
    const char* name;
    // In this field and the next two, null means that the variable is not set.
    const char* sdlVideoDriver;
    const char* display;
    const char* wayland;
    const char* expected;
};

void PrintTo(const DriverCase& c, std::ostream* os) {
    *os << c.name;
}

class VideoDriverChoice : public ::testing::TestWithParam<DriverCase> {};

TEST_P(VideoDriverChoice, RespectsTheUserThenTheDisplayThenFallsBackToOffscreen) {
    const DriverCase& c = GetParam();
    EXPECT_EQ(Window::chooseVideoDriver(c.sdlVideoDriver, c.display, c.wayland), c.expected);
}

// A named driver is returned as it is, even beside a display. With only a display or a Wayland
// name the answer is an empty string, and with neither it is "offscreen".
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoDriverChoice,
    ::testing::Values(DriverCase{"explicit", "x11", nullptr, nullptr, "x11"},
                      DriverCase{"explicitWinsOverDisplay", "offscreen", ":0", nullptr, "offscreen"},
                      DriverCase{"x11Display", nullptr, ":0", nullptr, ""},
                      DriverCase{"wayland", nullptr, nullptr, "wayland-0", ""},
                      DriverCase{"emptyVariablesCountAsUnset", "", "", "", "offscreen"},
                      DriverCase{"nothing", nullptr, nullptr, nullptr, "offscreen"}),
    [](const ::testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gb
