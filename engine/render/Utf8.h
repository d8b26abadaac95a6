#pragma once

#include <cstddef>
#include <string_view>

namespace gb::utf8 {

/// Stand-in for bytes that are not valid UTF-8 (U+FFFD).
inline constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the code point that starts at `pos` and moves `pos` past it. Malformed, overlong or surrogate
/// sequences give kReplacement and skip one byte, so a broken string still shows something and never loops.
char32_t next(std::string_view text, std::size_t& pos);

/// Number of code points in `text`.
std::size_t length(std::string_view text);

}  // namespace gb::utf8
