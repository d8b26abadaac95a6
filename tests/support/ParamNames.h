#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace gb::test {

/// Turns free text into a name a parameterised case may carry (letters, digits and underscores only), so
/// that each case is listed and filtered by the same readable name on every run: every other run of
/// characters becomes one underscore, and a minus sign before a digit becomes "minus" so that -1 and 1 stay
/// apart.
inline std::string testName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        const bool minus =
            ch == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (std::isalnum(ch) || minus) {
            if (gap && !name.empty()) name += '_';
            gap = false;
            name += minus ? std::string("minus") : std::string(1, static_cast<char>(ch));
        } else {
            gap = true;
        }
    }
    return name.empty() ? "empty" : name;
}

/// Names each case of a parameterised suite by what its PrintTo writes.
struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return testName(::testing::PrintToString(info.param));
    }
};

}  // namespace gb::test
