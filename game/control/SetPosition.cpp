#include "game/control/SetPosition.h"

#include "engine/core/GameObject.h"

namespace gb::game {

void SetPosition::onFirstUpdate() {
    if (_targetObject) _targetObject->transform().setLocalPosition(_newPosition);
}

void SetPosition::remapReferences(const CloneMap& map) {
    map.remap(_targetObject);
}

}  // namespace gb::game
