/*
 * Measures mono 16-bit samples in two ways: levels and steps directly from the sample values, and
 * the distribution of power over frequency through a windowed FFT. ClipAnalysis::of runs both and
 * takes the K-weighted loudness from momentaryLoudnessDb, which filters the samples on its own.
 * The spectrum and bin width it stores are what share() later reads. Filter state and buffers are
 * local to each call, so calls do not affect one another.
 */
#include "engine/audio/ClipAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace gb {

namespace {

constexpr std::size_t kFrame = 2048;

// The cut-off at 1e-6 is exactly −120 dB, so the floor joins the curve without a jump and zero
// never reaches the logarithm.
float toDb(float v) {
    return v > 1e-6f ? 20.0f * std::log10(v) : -120.0f;
}

// A biquad in direct form I, normalised by a0.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(double c0, double c1, double c2, double d0, double d1, double d2)
        : b0(c0 / d0), b1(c1 / d0), b2(c2 / d0), a1(d1 / d0), a2(d2 / d0) {}
    // The output depends on the two previous inputs and outputs, so an instance serves one signal,
    // fed in order. The older values must shift before the newer ones overwrite them.
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the loudness meters' K-weighting, designed for any sample rate: the head's high shelf
// and the low-frequency roll-off.
Biquad kWeightingShelf(double rate) {
    // Dividing by 40 rather than 20 makes `a` the square root of the shelf's gain: the
    // coefficients give gain 1 at 0 Hz and a² at the top.
    const double gainDb = 3.999843853973347, q = 0.7071752369554196, hz = 1681.974450955533;
    const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * 3.14159265358979 * hz / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q), root = 2.0 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) + (a - 1) * c + root), -2 * a * ((a - 1) + (a + 1) * c),
                  a * ((a + 1) + (a - 1) * c - root), (a + 1) - (a - 1) * c + root,
                  2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - root);
}

Biquad kWeightingHighPass(double rate) {
    const double q = 0.5003270373238773, hz = 38.13547087602444;
    const double w = 2.0 * 3.14159265358979 * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    // The numerator coefficients add up to zero, so a constant offset dies away instead of
    // counting as loudness.
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

}  // namespace

float momentaryLoudnessDb(const std::vector<std::int16_t>& samples, int sampleRate) {
    if (samples.empty() || sampleRate <= 0) return -120.0f;
    Biquad shelf = kWeightingShelf(sampleRate), highPass = kWeightingHighPass(sampleRate);
    std::vector<double> energy(samples.size() + 1, 0.0);  // running sum of the weighted squares
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = highPass(shelf(samples[i] / 32768.0));
        energy[i + 1] = energy[i] + y * y;
    }
    // At 44100 Hz this is a window of 17640 samples moved by 441, that is 400 ms in steps of 10
    // ms.
    const auto window = static_cast<std::ptrdiff_t>(0.4 * sampleRate);
    const auto hop = std::max<std::ptrdiff_t>(1, sampleRate / 100);
    const auto n = static_cast<std::ptrdiff_t>(samples.size());
    double loudest = 0.0;
    // The window slides in from before the clip and out past its end, and the sum is divided by
    // the full window even where it covers less. A steady 100 ms clip therefore reads about 6 dB
    // below a long one of the same level, since it fills a quarter of the window.
    for (std::ptrdiff_t end = std::min(hop, n); end < n + window; end += hop) {
        const std::ptrdiff_t to = std::min(end, n), from = std::clamp<std::ptrdiff_t>(end - window, 0, to);
        loudest = std::max(loudest,
                           (energy[static_cast<std::size_t>(to)] - energy[static_cast<std::size_t>(from)]) /
                               static_cast<double>(window));
    }
    return loudest > 1e-12 ? static_cast<float>(-0.691 + 10.0 * std::log10(loudest)) : -120.0f;
}

// Bin 0 is left out so that an offset does not dilute the shares. The upper bound is exclusive, so
// adjoining ranges never count a bin twice. An empty or silent spectrum gives 0.
float ClipAnalysis::share(float lowHz, float highHz) const {
    double total = 0.0, inside = 0.0;
    for (std::size_t b = 1; b < spectrum.size(); ++b) {
        const double hz = static_cast<double>(b) * binHz;
        total += spectrum[b];
        if (hz >= lowHz && hz < highHz) inside += spectrum[b];
    }
    return total > 0.0 ? static_cast<float>(inside / total) : 0.0f;
}

void fft(std::vector<std::complex<float>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting upwards from the top bit. For size
    // 8, i = 1 meets j = 4 and swaps; at i = 4, j is 1 and the test i < j keeps the pair from
    // being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges transforms of half the length into ones of length len, doubling until the whole array
    // is one. The result is not scaled by n.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const float angle = -6.28318530718f / static_cast<float>(len);
        const std::complex<float> w(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<float> wk(1.0f, 0.0f);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

ClipAnalysis ClipAnalysis::of(const std::vector<std::int16_t>& samples, int sampleRate) {
    ClipAnalysis a;
    if (samples.empty() || sampleRate <= 0) return a;
    a.seconds = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    double sumSquares = 0.0;
    int peakRaw = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Widened to int so that the magnitude of −32768 and the difference of two samples both
        // fit. A step can thus come out near 2, twice full scale.
        const int s = samples[i];
        peakRaw = std::max(peakRaw, std::abs(s));
        sumSquares += static_cast<double>(s) * s;
        if (s >= 32767 || s <= -32768) ++a.clippedSamples;
        if (i > 0) a.largestStep = std::max(a.largestStep, std::abs(s - samples[i - 1]) / 32768.0f);
    }
    a.peak = peakRaw / 32768.0f;
    double sum = 0.0;
    for (std::int16_t s : samples) sum += s;
    a.mean = static_cast<float>(sum / static_cast<double>(samples.size()) / 32768.0);
    a.loudnessDb = momentaryLoudnessDb(samples, sampleRate);
    a.peakDb = toDb(a.peak);
    a.rmsDb = toDb(static_cast<float>(std::sqrt(sumSquares / static_cast<double>(samples.size())) / 32768.0));
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate / 20));
    double windowSum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        windowSum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) windowSum -= static_cast<double>(samples[i - window]) * samples[i - window];
        // The squares are whole numbers that a double holds exactly, so adding and subtracting
        // them causes no drift. A clip shorter than the window is divided by its own length and
        // not diluted by silence.
        loudest = std::max(loudest, windowSum / static_cast<double>(std::min(window, samples.size())));
    }
    a.loudestDb = toDb(static_cast<float>(std::sqrt(loudest) / 32768.0));
    a.seamStep = std::abs(samples.back() - samples.front()) / 32768.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // With a peak of 20000 the first sample of magnitude 10000 ends the search. In a silent
        // clip the first sample already matches, giving 0.
        if (std::abs(samples[i]) * 2 >= peakRaw) {
            a.attackSeconds = static_cast<float>(i) / static_cast<float>(sampleRate);
            break;
        }
    }

    // Averaged power spectrum over Hann-windowed frames.
    std::vector<double> power(kFrame / 2, 0.0);
    std::vector<std::complex<float>> frame(kFrame);
    // Hann windows half a frame apart add up to a constant, so past the first half frame each
    // sample carries the same weight.
    const std::size_t hop = kFrame / 2;
    for (std::size_t start = 0; start < samples.size(); start += hop) {
        for (std::size_t i = 0; i < kFrame; ++i) {
            const std::size_t k = start + i;
            const float window = 0.5f - 0.5f * std::cos(6.28318530718f * static_cast<float>(i) / kFrame);
            // Zeros fill the frame past the end, so even a clip shorter than one frame yields a
            // spectrum.
            frame[i] = k < samples.size() ? samples[k] / 32768.0f * window : 0.0f;
        }
        fft(frame);
        // The input is real, so the upper half of the bins mirrors the lower and is skipped.
        // Frames are summed without dividing by their number, which cancels out in the ratios
        // below.
        for (std::size_t b = 0; b < kFrame / 2; ++b) power[b] += std::norm(frame[b]);
    }
    double total = 0.0, weighted = 0.0, band[4] = {0, 0, 0, 0};
    for (std::size_t b = 1; b < kFrame / 2; ++b) {
        const double hz = static_cast<double>(b) * sampleRate / kFrame;
        total += power[b];
        weighted += power[b] * hz;
        // At 44100 Hz the bins lie about 21.5 Hz apart: bin 11 (237 Hz) falls in the lowest band
        // and bin 12 (258 Hz) in the next.
        band[hz < 250 ? 0 : hz < 2000 ? 1 : hz < 6000 ? 2 : 3] += power[b];
    }
    // Silence has no power to divide by; the centroid and bands then keep their zeros.
    if (total > 0.0) {
        a.centroidHz = static_cast<float>(weighted / total);
        for (int i = 0; i < 4; ++i) a.bands[i] = static_cast<float>(band[i] / total);
    }
    // Moving empties `power`, so this has to follow the loops that read it.
    a.spectrum = std::move(power);
    a.binHz = static_cast<float>(sampleRate) / static_cast<float>(kFrame);
    return a;
}

}  // namespace gb
