#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gb::game {

/// A plume of smoke puffs rising from a wreck for a few seconds: the puffs are the shapes on this object,
/// each looping up from the source, growing and fading; the whole plume thins out over its last second and
/// then removes its object. It follows the source while it lies there and goes with it.
class WreckSmoke : public ComponentOf<WreckSmoke> {
public:
    /// The wreck's piece the smoke rises from.
    Ref<GameObject> source;
    float seconds = 6.0f;
    /// How long one puff takes to rise, how high it rises and how wide it grows.
    float puffSeconds = 1.6f;
    float riseHeight = 2.6f;
    float startSize = 0.35f;
    float endSize = 1.3f;
    float opacity = 0.55f;

    /// Makes the puffs (a dark grey, shadowless, see-through sphere each).
    void addPuffs(int count);
    void onFrame() override;
    void remapReferences(const CloneMap& map) override;
    /// Seconds since the smoke began.
    float age() const { return age_; }

private:
    float age_ = 0;
};

}  // namespace gb::game
