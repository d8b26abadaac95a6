#include "engine/audio/SoundVariation.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace gb {

OneShotSettings SoundVariation::struck(Random& random, float strength, float volumeScale) {
    const float k = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 1.0f;
    OneShotSettings s;
    s.take = random.range(0, kTakeDraw);
    s.pitch = random.range(1.0f - kPitchSpread, 1.0f + kPitchSpread);
    s.volume = volumeScale * (kSoftestVolume + (1.0f - kSoftestVolume) * k);
    s.brightness = kSoftestBrightness + (1.0f - kSoftestBrightness) * k;
    return s;
}

float SoundVariation::strength(float speed, float softSpeed, float hardSpeed) {
    if (!std::isfinite(speed)) return speed > 0 ? 1.0f : 0.0f;
    if (!(hardSpeed > softSpeed)) return speed >= hardSpeed ? 1.0f : 0.0f;
    return std::clamp((speed - softSpeed) / (hardSpeed - softSpeed), 0.0f, 1.0f);
}

}  // namespace gb
