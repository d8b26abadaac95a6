#pragma once

#include "engine/audio/WavFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gb {

class MixerAudio;

/// Records the game's mix to a WAVE file as the game loop runs: each frame renders exactly the time that
/// frame lasted (the fraction of a sample left over is carried to the next), through the same channels, bus
/// and limiter a device would play, so a seed gives the same file every time.
class MixRecorder {
public:
    MixRecorder(MixerAudio& audio, std::filesystem::path file);

    /// Creates the file's temporary; false with the reason in error().
    bool open();
    /// Renders `seconds` more of the mix into the file.
    void advance(double seconds);
    /// Completes the file and puts it in place; false with the reason in error(), also for a write that
    /// failed during the run.
    bool finish();

    const std::string& error() const { return writer_.error(); }
    const std::filesystem::path& file() const { return writer_.file(); }
    /// Frames recorded so far.
    std::uint64_t frames() const { return writer_.frames(); }

private:
    MixerAudio& audio_;
    WavWriter writer_;
    double owedFrames_ = 0.0;
    std::vector<std::int16_t> buffer_;
};

}  // namespace gb
