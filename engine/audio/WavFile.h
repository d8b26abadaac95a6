#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace gb {

/// Writes mono 16-bit PCM as a RIFF WAVE file, for listening to rendered clips outside the game.
bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace gb
