#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gb {

/// Writes rows of RGBA (top row first) as an opaque PNG; false with `error` set when it cannot.
bool writeRgbaPng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
                  int height, std::string& error);

}  // namespace gb
