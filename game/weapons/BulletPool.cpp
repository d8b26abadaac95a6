/*
 * Fires bullets out of a fixed list: a shot picks one, gives it its tag and place, shows it, and
 * launches it last. Nothing here records which bullets are free; each bullet's own flight state is
 * asked instead.
 */
#include "game/weapons/BulletPool.h"

#include "engine/core/GameObject.h"
#include "game/weapons/Bullet.h"

#include <limits>

namespace gb::game {

glm::quat BulletPool::launchRotation(glm::quat r) {
    const float length = glm::length(r);
    // A zero quaternion would divide to NaN, so it becomes the identity.
    if (length < std::numeric_limits<float>::min()) return glm::quat(1, 0, 0, 0);
    return r / length;
}

Bullet* BulletPool::take() {
    Bullet* oldest = nullptr;
    for (Bullet* b : bullets) {
        if (!b) continue;
        if (!b->inFlight()) return b;
        // With launches at 1.0, 2.5 and 1.0 seconds the first bullet wins, because equal times do
        // not replace it.
        if (!oldest || b->launchedAt() < oldest->launchedAt()) oldest = b;
    }
    if (oldest) {
        ++reused_;
        oldest->retire();
    }
    return oldest;
}

Bullet* BulletPool::fire(glm::vec3 position, glm::quat rotation, std::string_view tag) {
    Bullet* bullet = take();
    if (!bullet) return nullptr;
    GameObject& object = bullet->gameObject();
    if (object.tag() != tag) object.setTag(std::string(tag));
    object.transform().setPositionAndRotation(position, launchRotation(rotation));
    object.setActive(true);
    bullet->launch();
    return bullet;
}

int BulletPool::inFlight() const {
    int n = 0;
    for (const Bullet* b : bullets)
        if (b && b->inFlight()) ++n;
    return n;
}

void BulletPool::remapReferences(const CloneMap& map) {
    for (Bullet*& b : bullets) map.remap(b);
}

}  // namespace gb::game
