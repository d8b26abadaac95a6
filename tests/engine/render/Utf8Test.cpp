/*
 * Checks the UTF-8 decoder on valid and malformed bytes. One parameterised test calls utf8::next
 * until the input is used up, then compares the code points with the expected list and their
 * number with utf8::length.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gb {
namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesTheCodePointsAndAlwaysMovesOn) {
    const DecodeCase& c = GetParam();
    std::vector<char32_t> got;
    // The loop has no step of its own: next() moves `pos`. The fatal checks end the test if it
    // stands still, which would loop for ever, or runs past the end.
    for (std::size_t pos = 0; pos < c.bytes.size();) {
        const std::size_t before = pos;
        got.push_back(utf8::next(c.bytes, pos));
        ASSERT_GT(pos, before);
        ASSERT_LE(pos, c.bytes.size());
    }
    EXPECT_EQ(got, c.expected);
    // Counting must agree with decoding on malformed input too, where each replacement counts as
    // one.
    EXPECT_EQ(utf8::length(c.bytes), c.expected.size());
}

constexpr char32_t R = utf8::kReplacement;

// In the malformed cases one replacement stands for one bad byte and decoding resumes at the next,
// so a valid 'A' after a broken lead byte is kept. The last three are well formed but forbidden:
// C0 AF is '/' in two bytes, ED A0 80 is U+D800 and F4 90 80 80 is U+110000. Literals are split
// where a letter would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(DecodeCase{"ascii", "Go!", {U'G', U'o', U'!'}},
                                           DecodeCase{"twoBytes", "\xC3\xBC", {U'\u00FC'}},
                                           DecodeCase{"threeBytes", "\xE2\x98\x85", {U'\u2605'}},
                                           DecodeCase{"fourBytes", "\xF0\x9F\x92\x8E", {U'\U0001F48E'}},
                                           DecodeCase{"strayContinuation",
                                                      "\x80"
                                                      "a",
                                                      {R, U'a'}},
                                           DecodeCase{"truncatedAtEnd", "a\xE2\x98", {U'a', R, R}},
                                           DecodeCase{"brokenContinuation",
                                                      "\xC3"
                                                      "A",
                                                      {R, U'A'}},
                                           DecodeCase{"overlongSlash", "\xC0\xAF", {R, R}},
                                           DecodeCase{"surrogate", "\xED\xA0\x80", {R, R, R}},
                                           DecodeCase{"beyondUnicode", "\xF4\x90\x80\x80", {R, R, R, R}}),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gb
