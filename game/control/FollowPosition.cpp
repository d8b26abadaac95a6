#include "game/control/FollowPosition.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void FollowPosition::onFrame() {
    if (target) gameObject().transform().setPosition(target->transform().position());
}

void FollowPosition::remapReferences(const CloneMap& map) {
    map.remap(target);
}

}  // namespace gb::game
