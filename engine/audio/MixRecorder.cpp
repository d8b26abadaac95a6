/*
 * Turns elapsed time into whole frames, pulls them from the mixer and appends them to a WAVE
 * writer. The mixer must have no device, since MixerAudio::render() adds nothing when one is open.
 */
#include "engine/audio/MixRecorder.h"

#include "engine/audio/MixerAudio.h"

#include <cmath>
#include <utility>

namespace gb {

namespace {

// Long frames are rendered in pieces, so a stall never asks for one huge buffer.
constexpr int kMaxChunkFrames = 8192;

}  // namespace

MixRecorder::MixRecorder(MixerAudio& audio, std::filesystem::path file)
    : audio_(audio), writer_(std::move(file), audio.sampleRate(), 2) {}

bool MixRecorder::open() {
    return writer_.open();
}

void MixRecorder::advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away too.
    if (writer_.failed() || !(seconds > 0.0) || !std::isfinite(seconds)) return;
    owedFrames_ += seconds * static_cast<double>(audio_.sampleRate());
    auto frames = static_cast<long long>(std::floor(owedFrames_));
    // At 44100 Hz, 1/64 s is 689.0625 frames: 689 are rendered now and 0.0625 waits for the next
    // call.
    owedFrames_ -= static_cast<double>(frames);
    while (frames > 0 && !writer_.failed()) {
        const int chunk = static_cast<int>(std::min<long long>(frames, kMaxChunkFrames));
        buffer_.clear();
        audio_.render(buffer_, chunk);
        writer_.append(buffer_);
        frames -= chunk;
    }
}

bool MixRecorder::finish() {
    return writer_.finish();
}

}  // namespace gb
