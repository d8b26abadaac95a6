/*
 * Chooses which rendering of a clip to play and measures clips. The takes present are gathered
 * into a sorted list without duplicates, pickVariant maps the asked take onto that list, then
 * compares pitch and brightness within that take, while nearestVariant looks at pitch across all
 * takes. The result is an index into `variants`, and 0 also stands for "nothing to choose from",
 * so a caller must not index an empty clip with it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gb {

namespace {

// Works on the logarithm of the ratio: asked 1 against 0.5 or 2 gives 0.693 both times. A variant
// without a positive pitch is infinitely far, so it loses to a usable one.
float pitchDistance(float asked, float pitch) {
    return pitch > 0.0f ? std::fabs(std::log(asked / pitch)) : INFINITY;
}

// The take values present, in increasing order.
std::vector<int> takesOf(const std::vector<ClipVariant>& variants) {
    std::vector<int> takes;
    takes.reserve(variants.size());
    for (const ClipVariant& v : variants) takes.push_back(v.take);
    std::sort(takes.begin(), takes.end());
    takes.erase(std::unique(takes.begin(), takes.end()), takes.end());
    return takes;
}

}  // namespace

int AudioClip::nearestVariant(float pitch) const {
    if (variants.empty() || !(pitch > 0.0f)) return 0;
    int best = 0;
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const float distance = pitchDistance(pitch, variants[i].pitch);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int AudioClip::pickVariant(float pitch, int take, float brightness) const {
    if (variants.empty()) return 0;
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) pitch = 1.0f;
    if (!std::isfinite(brightness)) brightness = 1.0f;
    const std::vector<int> takes = takesOf(variants);
    const int count = static_cast<int>(takes.size());
    // The second modulo brings negative takes into range: with 3 takes, -1 gives -1, then 2, the
    // last take, and 4 gives 1.
    const int wantedTake = takes[static_cast<std::size_t>(((take % count) + count) % count)];
    // Pitch decides; brightness only between renderings of (nearly) the same pitch.
    constexpr float kSamePitch = 1e-4f;
    int best = -1;
    float bestPitch = INFINITY;
    float bestBrightness = INFINITY;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const ClipVariant& v = variants[i];
        if (v.take != wantedTake) continue;
        const float p = pitchDistance(pitch, v.pitch);
        const float b = std::fabs(brightness - v.brightness);
        // The `best < 0` test accepts the first candidate even at infinite distance. Equal pitch
        // and brightness keep the earlier variant.
        const bool better = best < 0 || p < bestPitch - kSamePitch ||
                            (std::fabs(p - bestPitch) <= kSamePitch && b < bestBrightness);
        if (better) {
            best = static_cast<int>(i);
            bestPitch = p;
            bestBrightness = b;
        }
    }
    return std::max(best, 0);
}

int AudioClip::takeCount() const {
    return static_cast<int>(takesOf(variants).size());
}

float AudioClip::seconds() const {
    if (variants.empty() || sampleRate <= 0) return 0.0f;
    return static_cast<float>(variants.front().length()) / static_cast<float>(sampleRate);
}

AudioClip silentClip(std::string name, float seconds, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    ClipVariant variant;
    // At least one sample is made, so zero seconds still gives a variant with sound data; 0.1 s at
    // 44100 Hz gives 4410.
    variant.samples.assign(static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(sampleRate))),
                           0);
    clip.variants.push_back(std::move(variant));
    return clip;
}

}  // namespace gb
