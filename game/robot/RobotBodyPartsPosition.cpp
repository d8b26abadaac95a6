/*
 * Puts robot parts at their stored positions on activation, either through their transforms or
 * through their joints' connected anchors. Entries beyond the shorter of the two lists are
 * ignored.
 */
#include "game/robot/RobotBodyPartsPosition.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"

namespace gb::game {

void RobotBodyPartsPosition::onActivated() {
    const std::size_t n = std::min(_robotsPart.size(), _robotsPartPosition.size());
    for (std::size_t i = 0; i < n; ++i) {
        // One listed joint switches the whole component to anchors.
        if (joints.empty()) {
            if (_robotsPart[i]) _robotsPart[i]->transform().setLocalPosition(_robotsPartPosition[i]);
        } else if (i < joints.size() && joints[i]) {
            joints[i]->setConnectedAnchor(_robotsPartPosition[i]);
        }
    }
}

void RobotBodyPartsPosition::remapReferences(const CloneMap& map) {
    map.remapAll(_robotsPart);
    map.remapAll(joints);
}

}  // namespace gb::game
