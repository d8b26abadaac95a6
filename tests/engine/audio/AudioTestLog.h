#pragma once

#include "engine/core/Log.h"

#include <cstddef>
#include <string_view>

namespace gb::test {

/// Captured log lines that contain `text` anywhere.
inline std::size_t linesContaining(const Log& log, std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& line : log.captured()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace gb::test
