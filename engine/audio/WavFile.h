#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gb {

/// Writes mono 16-bit PCM as a RIFF WAVE file, for listening to rendered clips outside the game.
bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate);

/// Writes 16-bit PCM of any channel count as a RIFF WAVE file as it comes, safely: the samples go to a
/// temporary beside the file (never written through a link), every write is checked, and only finish()
/// puts the complete file in place. A writer dropped before finish() leaves no file and removes its
/// temporary, so a failed run never looks like a silent recording.
class WavWriter {
public:
    WavWriter(std::filesystem::path file, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates the temporary and writes a header; false with the reason in error().
    bool open();
    /// Appends interleaved samples (a whole number of frames); false, and the writer failed, when they
    /// cannot be written or the file would outgrow what a WAVE file can describe.
    bool append(const std::int16_t* samples, std::size_t count);
    bool append(const std::vector<std::int16_t>& samples) { return append(samples.data(), samples.size()); }
    /// Fills in the sizes, flushes to disk and moves the file in place; false with the reason in error().
    bool finish();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }
    /// Frames written so far.
    std::uint64_t frames() const { return dataBytes_ / (2u * static_cast<std::uint64_t>(channels_)); }

private:
    bool fail(std::string why);
    bool writeAll(const void* bytes, std::size_t size, long long offset);
    void discard();

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    int sampleRate_;
    int channels_;
    int fd_ = -1;
    std::uint64_t dataBytes_ = 0;
    std::string error_;
    std::vector<unsigned char> buffer_;
};

}  // namespace gb
