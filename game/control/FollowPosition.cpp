#include "game/control/FollowPosition.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void FollowPosition::onFrame() {
    if (_target) gameObject().transform().setPosition(_target->transform().position());
}

void FollowPosition::remapReferences(const CloneMap& map) {
    map.remap(_target);
}

}  // namespace gb::game
