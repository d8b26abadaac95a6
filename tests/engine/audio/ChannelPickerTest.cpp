/*
 * Checks which mixer channel a new sound takes over, given a snapshot of what each channel is
 * doing. Each case lists the channels, the newcomer's priority and the expected index, with -1
 * when the newcomer is to be dropped. A larger priority number means a less important sound.
 */
#include "engine/audio/ChannelPicker.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace gb {
namespace {

// The helpers differ only in the loop and release flags. The start stamp matters just for its
// order: the smaller one is older.
ChannelUse oneShot(int priority, std::uint64_t started) {
    return ChannelUse{true, priority, false, false, started};
}
ChannelUse loop(int priority, std::uint64_t started) {
    return ChannelUse{true, priority, true, false, started};
}
ChannelUse releasing(int priority, std::uint64_t started) {
    return ChannelUse{true, priority, false, true, started};
}
ChannelUse freeChannel() {
    return ChannelUse{};
}

struct PickCase {
    const char* what;
    std::vector<ChannelUse> channels;
    int priority;
    int expected;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as PickCase.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.what;
}

class ChannelPickerCases : public ::testing::TestWithParam<PickCase> {};

TEST_P(ChannelPickerCases, Picks) {
    const PickCase& c = GetParam();
    EXPECT_EQ(ChannelPicker::pick(c.channels, c.priority), c.expected) << c.what;
}

// The lists put the right answer where a simpler rule would miss it. With stamps 5 and 2 at equal
// priority, index 1 goes because 2 is older; with a loop stamped 1 and a one-shot stamped 9, the
// one-shot still goes, so being a loop counts before age.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChannelPickerCases,
    ::testing::Values(
        PickCase{"a free channel comes first, even before a less important sound",
                 {oneShot(200, 1), freeChannel(), oneShot(128, 2)},
                 128,
                 1},
        PickCase{"the least important sound gives way",
                 {oneShot(128, 1), oneShot(200, 2), oneShot(50, 3)},
                 128,
                 1},
        PickCase{"a less important sound is dropped", {oneShot(50, 1), oneShot(60, 2)}, 128, -1},
        PickCase{"equals: the oldest one-shot gives way to the new one",
                 {oneShot(128, 5), oneShot(128, 2)},
                 128,
                 1},
        PickCase{"equals: a loop keeps its channel", {loop(128, 1), loop(128, 2)}, 128, -1},
        PickCase{"equals: a one-shot goes before a loop", {loop(128, 1), oneShot(128, 9)}, 128, 1},
        PickCase{"a loop gives way to a more important sound", {loop(128, 1), loop(100, 2)}, 50, 0},
        PickCase{
            "a fading channel goes first, whatever its rank", {oneShot(200, 1), releasing(0, 2)}, 128, 1},
        PickCase{"a fading channel is free even for the least important",
                 {oneShot(0, 1), releasing(0, 2)},
                 256,
                 1},
        PickCase{"no channels at all", {}, 0, -1}),
    test::PrintedName());

}  // namespace
}  // namespace gb
