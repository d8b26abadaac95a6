#pragma once

#include "engine/core/Component.h"

namespace gb {
class Body;
}

namespace gb::game {

/// A gun's bullet in flight: launched along its own forward by an impulse, it leaves the fight on its first
/// hit or when its lifetime is up, whichever comes first, and goes back to the pool it came from (its
/// object is hidden, ready to be fired again). What it does to what it hits is its object's collision tag.
class Bullet : public ComponentOf<Bullet> {
public:
    /// Size of the launch impulse (N·s).
    float force = 3.0f;
    /// Seconds of scaled time it may fly.
    float lifetime = 3.0f;
    /// Its own body, on the same object.
    Body* body = nullptr;

    void onCreated() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const Collision& collision) override;
    void remapReferences(const CloneMap& map) override;

    /// Sends it off from where its object stands: the impulse along its forward direction, none when that
    /// direction has (almost) no length, from standstill.
    void launch();
    /// Ends its flight: hidden, back in the pool.
    void retire();
    bool inFlight() const;
    /// Scaled time at the last launch.
    double launchedAt() const { return launchedAt_; }

private:
    double launchedAt_ = 0;
};

}  // namespace gb::game
