/*
 * Moves a hammer head through a fall, a hold and a rise, with its place computed from the time
 * elapsed. A trigger entry starts swing(), onPhysicsStep advances the clock, and "AllowPunch" arms
 * the trap again. The swing and the rest are timed separately: by default the swing takes 0.9 s
 * and the rest 1 s.
 */
#include "game/combat/HammerTrap.h"

#include "engine/core/Engine.h"
#include "game/combat/SoundSource.h"

#include <algorithm>

namespace gb::game {

namespace {

float smoothstep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}  // namespace

void HammerTrap::onFirstUpdate() {
    if (head) head->transform().setLocalPosition(raisedPosition);
}

void HammerTrap::onTriggerEnter(const TriggerContact& contact) {
    // The head passing through the trigger is the trap itself, not a robot walking in.
    if (contact.other && (contact.other == &gameObject() || contact.other->isDescendantOf(gameObject())))
        return;
    if (isPunchAllowed) swing();
}

void HammerTrap::swing() {
    // Starting from the head's present place avoids a jump if a swing begins before the last one
    // has ended.
    from_ = head ? head->transform().localPosition() : raisedPosition;
    swinging_ = true;
    slammed_ = false;
    elapsed_ = 0;
    isPunchAllowed = false;
    invoke("AllowPunch", busySeconds);
}

void HammerTrap::allowPunch() {
    isPunchAllowed = true;
}

// With the defaults, a head starting at height 3.4 is at 3.4 − 2.8 × 0.25 = 2.7 after 0.1 s, and
// halfway through its rise at 2.0.
glm::vec3 HammerTrap::headPositionAt(glm::vec3 from, float t) const {
    if (t < fallSeconds) {
        // It falls like a dropped weight, fastest when it lands.
        const float x = fallSeconds > 0 ? t / fallSeconds : 1.0f;
        return from + (strikePosition - from) * (x * x);
    }
    t -= fallSeconds;
    if (t < holdSeconds) return strikePosition;
    t -= holdSeconds;
    return strikePosition +
           (raisedPosition - strikePosition) * smoothstep(riseSeconds > 0 ? t / riseSeconds : 1.0f);
}

void HammerTrap::onPhysicsStep() {
    if (!swinging_) return;
    elapsed_ += time().fixedDeltaTime();
    if (!slammed_ && elapsed_ >= fallSeconds) {
        slammed_ = true;
        if (sound) sound->playOnce(slamClip);
    }
    if (head) head->transform().setLocalPosition(headPositionAt(from_, elapsed_));
    // The head is placed before the swing ends, so a last step past the end still leaves it
    // exactly at `raisedPosition`.
    if (elapsed_ >= swingSeconds()) swinging_ = false;
}

void HammerTrap::remapReferences(const CloneMap& map) {
    map.remap(head);
    map.remap(sound);
}

const OperationTable* HammerTrap::operations() const {
    static const OperationTable table = OperationTable().add("AllowPunch", &HammerTrap::allowPunch);
    return &table;
}

}  // namespace gb::game
