/*
 * Writes stored positions to neighbouring pieces, or to their joints' anchors, on activation; the
 * shorter of parts and partPositions sets how many are handled.
 */
#include "game/robot/PartPoseRestore.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"

namespace gb::game {

void PartPoseRestore::onActivated() {
    const std::size_t n = std::min(parts.size(), partPositions.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A single entry in joints, even a null one, switches the whole component to anchors:
        // pieces without a joint are then left alone, not placed by position.
        if (joints.empty()) {
            if (parts[i]) parts[i]->transform().setLocalPosition(partPositions[i]);
        } else if (i < joints.size() && joints[i]) {
            joints[i]->setConnectedAnchor(partPositions[i]);
        }
    }
}

void PartPoseRestore::remapReferences(const CloneMap& map) {
    map.remapAll(parts);
    map.remapAll(joints);
}

}  // namespace gb::game
