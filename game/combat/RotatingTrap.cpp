/*
 * Spins a set of arms about the up axis after something enters the trigger. The entry sets a flag
 * and schedules its clearing, while each physics step moves the speed toward the flag's target and
 * poses the arms from their stored rest places.
 */
#include "game/combat/RotatingTrap.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"

#include <algorithm>

namespace gb::game {

void RotatingTrap::onFirstUpdate() {
    rest_.clear();
    // A null arm gets an entry too, so that rest_[i] keeps matching arms[i].
    for (GameObject* arm : arms)
        rest_.push_back(arm ? Rest{arm->transform().localPosition(), arm->transform().localRotation()}
                            : Rest{glm::vec3(0), glm::quat(1, 0, 0, 0)});
    if (hurtVolume) hurtVolume->setEnabled(rotating);
}

void RotatingTrap::onTriggerEnter(const TriggerContact& contact) {
    if (contact.other && (contact.other == &gameObject() || contact.other->isDescendantOf(gameObject())))
        return;
    if (isRotatingAllowed) startRotation();
}

void RotatingTrap::startRotation() {
    rotating = true;
    isRotatingAllowed = false;
    if (hurtVolume) hurtVolume->setEnabled(true);
    invoke("AllowRotation", busySeconds);
}

void RotatingTrap::allowRotation() {
    isRotatingAllowed = true;
    // Only the target drops here; an entry while the arms slow down speeds them up again from
    // their current speed.
    rotating = false;
}

void RotatingTrap::onPhysicsStep() {
    const float dt = time().fixedDeltaTime();
    const float target = rotating ? degreesPerSecond : 0.0f;
    // With the defaults and a step of 0.02 s this is 320 * 0.02 / 0.25 = 25.6, so full speed takes
    // 13 steps. A zero spin-up time gets there in one.
    const float change = spinUpSeconds > 0 ? degreesPerSecond * dt / spinUpSeconds : degreesPerSecond;
    speed_ = speed_ < target ? std::min(target, speed_ + change) : std::max(target, speed_ - change);
    if (speed_ <= 0) {
        // The volume stays live while the arms coast and goes off once they stand still.
        if (hurtVolume && !rotating && hurtVolume->enabled()) hurtVolume->setEnabled(false);
        return;
    }
    angle_ = std::fmod(angle_ + speed_ * dt, 360.0f);
    const glm::quat turn = math::angleAxis(angle_, math::kUp);
    for (std::size_t i = 0; i < arms.size() && i < rest_.size(); ++i) {
        if (!arms[i]) continue;
        // Turning the rest pose, not the last pose, keeps rounding errors from building up in the
        // arm's distance from the hub.
        arms[i]->transform().setLocalPosition(turn * rest_[i].position);
        arms[i]->transform().setLocalRotation(turn * rest_[i].rotation);
    }
}

void RotatingTrap::remapReferences(const CloneMap& map) {
    map.remapAll(arms);
    map.remap(hurtVolume);
}

const OperationTable* RotatingTrap::operations() const {
    static const OperationTable table = OperationTable().add("AllowRotation", &RotatingTrap::allowRotation);
    return &table;
}

}  // namespace gb::game
