/*
 * Swaps the friction of the feet, sets the pelvis drag and plays a step sound, offered as named
 * operations for animation events. Grip and drag are set separately, and a setting holds until
 * another call replaces it. The sound needs a source, which is made at creation when audio exists
 * and given back on removal.
 */
#include "game/robot/LegsFriction.h"

#include "engine/audio/SoundVariation.h"
#include "engine/core/Engine.h"
#include "engine/physics/Body.h"

namespace gb::game {

namespace {
/// Pelvis speed (m/s) of the loudest footsteps: the starting legs' full run.
constexpr float kLoudestStepSpeed = 6.0f;
}  // namespace

void LegsFriction::onCreated() {
    // A source set beforehand is kept. Without audio the handle stays invalid and playFootstep
    // does nothing.
    if (!pelvisAudioSource.valid() && engine().hasAudio()) {
        AudioSourceSettings steps;
        steps.priority = 160;  // footsteps give way to hits and the motor
        pelvisAudioSource = engine().audio().createSource(steps);
    }
}

// Destroys the held source, even one that was given rather than made here, and empties the handle
// so that it can't be destroyed twice.
void LegsFriction::onRemoved() {
    if (pelvisAudioSource.valid() && engine().hasAudio()) engine().audio().destroySource(pelvisAudioSource);
    pelvisAudioSource = {};
}

void LegsFriction::grip(const std::vector<Body*>& feet, const PhysicsMaterial& material) {
    for (Body* foot : feet)
        if (foot) foot->setMaterial(material);
}

void LegsFriction::gripRightFoot() {
    grip(rightFoot, gripMaterial);
    grip(leftFoot, slideMaterial);
}

void LegsFriction::gripLeftFoot() {
    grip(rightFoot, slideMaterial);
    grip(leftFoot, gripMaterial);
}

void LegsFriction::gripBothFeet() {
    grip(rightFoot, gripMaterial);
    grip(leftFoot, gripMaterial);
}

void LegsFriction::dragOn() {
    if (pelvisBody) pelvisBody->setDrag(maxDragValue);
}

void LegsFriction::dragOff() {
    if (pelvisBody) pelvisBody->setDrag(kRunningDrag);
}

void LegsFriction::playFootstep() {
    if (!pelvisAudioSource.valid() || !engine().hasAudio()) return;
    // A step lands as hard as the robot runs: a take of its own, a stride at full speed the loudest.
    const float speed =
        pelvisBody ? glm::length(pelvisBody->velocity() * glm::vec3(1, 0, 1)) : kLoudestStepSpeed;
    // The speed leaves out the vertical part, so falling doesn't make a step louder. 3 m/s lies
    // halfway between the range's ends, 0 and 6; with no pelvis the step counts as full speed.
    OneShotSettings step =
        SoundVariation::struck(engine(), SoundVariation::strength(speed, 0.0f, kLoudestStepSpeed));
    if (pelvisBody) step.position = pelvisBody->position();
    engine().audio().playOnce(pelvisAudioSource, footstepClip, step);
}

const OperationTable* LegsFriction::operations() const {
    // Events find the operations by these names, so the spelling, "OllFriction" and "DragOf"
    // included, has to match the animation's data. The table is built once and shared by all
    // instances.
    static const OperationTable table = OperationTable()
                                            .add<LegsFriction>("RightFriction", &LegsFriction::gripRightFoot)
                                            .add<LegsFriction>("LeftFriction", &LegsFriction::gripLeftFoot)
                                            .add<LegsFriction>("OllFriction", &LegsFriction::gripBothFeet)
                                            .add<LegsFriction>("DragOn", &LegsFriction::dragOn)
                                            .add<LegsFriction>("DragOf", &LegsFriction::dragOff)
                                            .add<LegsFriction>("PlayWalkClip", &LegsFriction::playFootstep);
    return &table;
}

void LegsFriction::remapReferences(const CloneMap& map) {
    map.remapAll(leftFoot);
    map.remapAll(rightFoot);
    map.remap(pelvisBody);
    // The copy must not hold the original's source, or removing one robot would take the other's
    // sound away.
    pelvisAudioSource = {};
}

}  // namespace gb::game
