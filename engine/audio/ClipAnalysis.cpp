#include "engine/audio/ClipAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace gb {

namespace {

constexpr std::size_t kFrame = 2048;

float toDb(float v) {
    return v > 1e-6f ? 20.0f * std::log10(v) : -120.0f;
}

}  // namespace

void fft(std::vector<std::complex<float>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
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
        const int s = samples[i];
        peakRaw = std::max(peakRaw, std::abs(s));
        sumSquares += static_cast<double>(s) * s;
        if (s >= 32767 || s <= -32768) ++a.clippedSamples;
        if (i > 0) a.largestStep = std::max(a.largestStep, std::abs(s - samples[i - 1]) / 32768.0f);
    }
    a.peak = peakRaw / 32768.0f;
    a.peakDb = toDb(a.peak);
    a.rmsDb = toDb(static_cast<float>(std::sqrt(sumSquares / static_cast<double>(samples.size())) / 32768.0));
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate / 20));
    double windowSum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        windowSum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) windowSum -= static_cast<double>(samples[i - window]) * samples[i - window];
        loudest = std::max(loudest, windowSum / static_cast<double>(std::min(window, samples.size())));
    }
    a.loudestDb = toDb(static_cast<float>(std::sqrt(loudest) / 32768.0));
    a.seamStep = std::abs(samples.back() - samples.front()) / 32768.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) * 2 >= peakRaw) {
            a.attackSeconds = static_cast<float>(i) / static_cast<float>(sampleRate);
            break;
        }
    }

    // Averaged power spectrum over Hann-windowed frames.
    std::vector<double> power(kFrame / 2, 0.0);
    std::vector<std::complex<float>> frame(kFrame);
    const std::size_t hop = kFrame / 2;
    for (std::size_t start = 0; start < samples.size(); start += hop) {
        for (std::size_t i = 0; i < kFrame; ++i) {
            const std::size_t k = start + i;
            const float window = 0.5f - 0.5f * std::cos(6.28318530718f * static_cast<float>(i) / kFrame);
            frame[i] = k < samples.size() ? samples[k] / 32768.0f * window : 0.0f;
        }
        fft(frame);
        for (std::size_t b = 0; b < kFrame / 2; ++b) power[b] += std::norm(frame[b]);
    }
    double total = 0.0, weighted = 0.0, band[4] = {0, 0, 0, 0};
    for (std::size_t b = 1; b < kFrame / 2; ++b) {
        const double hz = static_cast<double>(b) * sampleRate / kFrame;
        total += power[b];
        weighted += power[b] * hz;
        band[hz < 250 ? 0 : hz < 2000 ? 1 : hz < 6000 ? 2 : 3] += power[b];
    }
    if (total > 0.0) {
        a.centroidHz = static_cast<float>(weighted / total);
        for (int i = 0; i < 4; ++i) a.bands[i] = static_cast<float>(band[i] / total);
    }
    return a;
}

}  // namespace gb
