/*
 * Holds a robot by counting its pieces in the trigger and damping its pelvis. The trigger
 * callbacks maintain the count and `holding`; onPhysicsStep slows the pelvis from that flag, while
 * onFrame eases the jaws, so closing follows the frame rate and drag the physics rate.
 */
#include "game/combat/SnareTrap.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"
#include "game/robot/RobotBody.h"

#include <algorithm>

namespace gb::game {

namespace {

// Climbs from the touching piece through its parents to the first RobotBody; null when there is
// none.
Body* pelvisOf(GameObject* piece) {
    for (GameObject* o = piece; o; o = o->parent())
        if (auto* robot = o->getComponent<RobotBody>()) return robot->pelvis();
    return nullptr;
}

}  // namespace

void SnareTrap::onFirstUpdate() {
    // Kept parallel to `jaws`, with an identity rotation for a null jaw, so the indices in onFrame
    // match.
    openRotations_.clear();
    for (GameObject* jaw : jaws)
        openRotations_.push_back(jaw ? jaw->transform().localRotation() : glm::quat(1, 0, 0, 0));
}

void SnareTrap::onTriggerEnter(const TriggerContact& contact) {
    if (contact.otherTag != tags::kPlayer) return;
    ++inside_;
    if (!pelvis_)
        if (Body* pelvis = pelvisOf(contact.other)) pelvis_ = pelvis;
    holding = true;
}

void SnareTrap::onTriggerExit(const TriggerContact& contact) {
    if (contact.otherTag != tags::kPlayer) return;
    // One piece stepping out while the rest of the robot stands in does not let it go.
    inside_ = std::max(0, inside_ - 1);
    if (inside_ == 0) holding = false;
}

void SnareTrap::onPhysicsStep() {
    if (!holding) return;
    Body* pelvis = pelvis_.get();
    if (!pelvis) return;
    const glm::vec3 v = pelvis->velocity();
    // Implicit damping stays between 0 and 1 for a large step: 60 drag over 0.02 s keeps 1 / 2.2,
    // about 45%. Vertical speed is untouched, so falling is not slowed.
    const float keep = 1.0f / (1.0f + drag * time().fixedDeltaTime());
    pelvis->setVelocity({v.x * keep, v.y, v.z * keep});
}

void SnareTrap::onFrame() {
    const float step = closeSeconds > 0 ? time().deltaTime() / closeSeconds : 1.0f;
    closed_ = std::clamp(closed_ + (holding ? step : -step), 0.0f, 1.0f);
    for (std::size_t i = 0; i < jaws.size() && i < openRotations_.size(); ++i) {
        if (!jaws[i]) continue;
        const float side = i < jawSides.size() ? jawSides[i] : 1.0f;
        jaws[i]->transform().setLocalRotation(openRotations_[i] *
                                              math::angleAxis(side * closedDegrees * closed_, {1, 0, 0}));
    }
}

void SnareTrap::remapReferences(const CloneMap& map) {
    map.remapAll(jaws);
}

}  // namespace gb::game
