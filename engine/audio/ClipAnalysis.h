#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace gb {

/// In-place radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<float>>& a);

/// Loudness in dB (LUFS-like) of the loudest 400 ms of the samples after the K-weighting of loudness
/// meters (a high shelf of +4 dB above about 1.5 kHz and a high-pass at 38 Hz); −120 for silence.
float momentaryLoudnessDb(const std::vector<std::int16_t>& samples, int sampleRate);

/// Figures that tell whether a rendered clip is usable and roughly what it sounds like.
struct ClipAnalysis {
    float seconds = 0.0f;
    float peak = 0.0f;  ///< Largest magnitude, 1 = full scale.
    float peakDb = -120.0f;
    float rmsDb = -120.0f;
    /// Level of the loudest 50 ms: what sets how loud a short sound seems against the others in the mix.
    float loudestDb = -120.0f;
    /// Seconds from the start until the level first reaches half its peak: how punchy the front is.
    float attackSeconds = 0.0f;
    /// Samples at full scale (±32767 or −32768): any at all means clipping.
    int clippedSamples = 0;
    /// |last − first| as a fraction of full scale: what a loop's wrap steps by.
    float seamStep = 0.0f;
    /// Largest step between neighbouring samples inside the clip, for comparison with the seam.
    float largestStep = 0.0f;
    /// Power-weighted mean frequency in Hz: low for thumps and rumbles, high for chimes and hiss.
    float centroidHz = 0.0f;
    /// Share of the power below 250 Hz, 250 Hz … 2 kHz, 2 … 6 kHz and above 6 kHz; sums to 1.
    float bands[4] = {0, 0, 0, 0};
    /// Mean of the samples as a fraction of full scale: an offset wastes headroom and thumps at start and
    /// stop.
    float mean = 0.0f;
    /// Loudness of the loudest 400 ms, K-weighted as loudness meters weigh it (LUFS-like; a short sound is
    /// measured in the silence around it): how loud the clip is heard against the others, not its peak.
    float loudnessDb = -120.0f;
    /// The averaged power spectrum, one value per `binHz`, from 0 Hz up to half the sample rate.
    std::vector<double> spectrum;
    float binHz = 0.0f;

    /// Share of the power between `lowHz` and `highHz`, 0 … 1.
    float share(float lowHz, float highHz) const;

    /// Measures mono 16-bit samples at `sampleRate`.
    static ClipAnalysis of(const std::vector<std::int16_t>& samples, int sampleRate);
};

}  // namespace gb
