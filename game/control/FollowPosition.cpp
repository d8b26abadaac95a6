/*
 * Copies the target's world position each frame, so the two objects need not share a parent;
 * rotation is left alone.
 */
#include "game/control/FollowPosition.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void FollowPosition::onFrame() {
    if (const GameObject* followed = target.get())
        gameObject().transform().setPosition(followed->transform().position());
}

void FollowPosition::remapReferences(const CloneMap& map) {
    map.remap(target);
}

}  // namespace gb::game
