/*
 * Turns a strike into one-shot settings: take and pitch are drawn at random, volume and brightness
 * follow the strength. The Engine overload of struck() fetches the run's stream, kept in a slot of
 * engine.values(), and passes it to the Random overload.
 */
#include "engine/audio/SoundVariation.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gb {

namespace {

struct SoundRandomSlot {
    std::optional<Random> random;
};

/// Turns the copied state into a stream of its own, so sounds never draw the numbers the game draws next.
constexpr std::uint32_t kSoundStreamSalt = 0x50D5A11Du;

}  // namespace

Random& SoundVariation::random(Engine& engine) {
    auto& slot = engine.values().get<SoundRandomSlot>();
    if (!slot.random) {
        Random copy = engine.random();
        copy.seed(copy.nextU32() ^ kSoundStreamSalt);
        slot.random = copy;
    }
    return *slot.random;
}

OneShotSettings SoundVariation::struck(Engine& engine, float strength, float volumeScale) {
    return struck(random(engine), strength, volumeScale);
}

OneShotSettings SoundVariation::struck(Random& random, float strength, float volumeScale) {
    // clamp would let NaN through, so any non-finite strength counts as a full strike.
    const float k = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 1.0f;
    OneShotSettings s;
    s.take = random.range(0, kTakeDraw);
    s.pitch = random.range(1.0f - kPitchSpread, 1.0f + kPitchSpread);
    // Strength 0.5 at scale 1 gives volume 0.4 + 0.6 * 0.5 = 0.7 and brightness 0.8.
    s.volume = volumeScale * (kSoftestVolume + (1.0f - kSoftestVolume) * k);
    s.brightness = kSoftestBrightness + (1.0f - kSoftestBrightness) * k;
    return s;
}

float SoundVariation::strength(float speed, float softSpeed, float hardSpeed) {
    if (!std::isfinite(speed)) return speed > 0 ? 1.0f : 0.0f;
    // Equal or reversed bounds would divide by zero or flip the scale, so they become a step at
    // hardSpeed.
    if (!(hardSpeed > softSpeed)) return speed >= hardSpeed ? 1.0f : 0.0f;
    return std::clamp((speed - softSpeed) / (hardSpeed - softSpeed), 0.0f, 1.0f);
}

}  // namespace gb
