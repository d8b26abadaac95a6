#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace gb::game {

class Bullet;

/// The bullets of one side of the fight, made once when the arena is built and fired again and again: a
/// shot takes a bullet that is not flying, and when every one is in flight it takes back the one that has
/// flown longest, so a long burst never makes new objects.
class BulletPool : public ComponentOf<BulletPool> {
public:
    /// The pool's bullets: children of its object, hidden while not in flight.
    std::vector<Bullet*> bullets;

    /// Fires a bullet from `position`, turned by `rotation` (normalised; the identity when it has no length),
    /// carrying the collision tag `tag`. Null when the pool has no bullets.
    Bullet* fire(glm::vec3 position, glm::quat rotation, std::string_view tag);
    /// Bullets in flight now.
    int inFlight() const;
    /// Shots that had to take back a bullet still in flight.
    int reused() const { return reused_; }

    void remapReferences(const CloneMap& map) override;

    /// The rotation a bullet is given for a muzzle's rotation `r`.
    static glm::quat launchRotation(glm::quat r);

private:
    Bullet* take();
    int reused_ = 0;
};

}  // namespace gb::game
