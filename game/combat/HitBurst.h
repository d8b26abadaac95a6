#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

namespace gb::game {

/// A short-lived glowing burst (hit sparks, an explosion flash): each time its object is shown, the shapes
/// on it grow from `startScale` to `endScale` times their size and fade out over `lifetime` seconds, and an
/// optional blast pushes the physics bodies around it. It hides its object when it has faded (or starts
/// over, when it loops), unless something else hides it first.
class HitBurst : public ComponentOf<HitBurst> {
public:
    float lifetime = 0.3f;
    float startScale = 0.4f;
    float endScale = 1.6f;
    bool hideAtEnd = true;
    /// Starts over when it has faded (sparks that crackle while a robot is breakable).
    bool loop = false;
    /// Force and radius of a blast at the burst's position when it is shown; 0 for none.
    float pushForce = 0;
    float pushRadius = 3;
    float pushUpwards = 0.5f;
    /// When set, the blast pushes only the bodies on this object or under it: a wreck's blast scatters
    /// its own pieces, not the player's robot or another enemy standing by. Once that object is gone
    /// the blast pushes nothing.
    Ref<GameObject> pushOnlyUnder;

    void onCreated() override;
    void onActivated() override;
    void onFrame() override;
    void remapReferences(const CloneMap& map) override;

    /// Seconds since the burst was last shown.
    float age() const { return age_; }

private:
    struct Look {
        glm::vec3 scale;
        float alpha;
        float emissiveStrength;
    };
    void apply(float t);
    std::vector<Look> looks_;
    float age_ = 0;
};

}  // namespace gb::game
