#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gb {

int AudioClip::nearestVariant(float pitch) const {
    if (variants.empty() || !(pitch > 0.0f)) return 0;
    int best = 0;
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const float distance = std::fabs(std::log(pitch / variants[i].pitch));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

float AudioClip::seconds() const {
    if (variants.empty() || sampleRate <= 0) return 0.0f;
    return static_cast<float>(variants.front().samples.size()) / static_cast<float>(sampleRate);
}

AudioClip silentClip(std::string name, float seconds, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    ClipVariant variant;
    variant.samples.assign(static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(sampleRate))),
                           0);
    clip.variants.push_back(std::move(variant));
    return clip;
}

}  // namespace gb
