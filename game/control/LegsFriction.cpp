/*
 * Switches foot friction and pelvis drag and plays the footstep clip, each reachable as a named
 * operation. The friction calls set both feet together, so each call fully replaces the previous
 * grip. The component also owns a mixer source for the steps, from onCreated to onRemoved.
 */
#include "game/control/LegsFriction.h"

#include "engine/core/Engine.h"
#include "engine/physics/Body.h"

namespace gb::game {

void LegsFriction::onCreated() {
    // The validity check keeps a repeated call from replacing, and so losing, a source it already
    // owns.
    if (!_pelvisAudioSource.valid() && engine().hasAudio()) {
        AudioSourceSettings steps;
        steps.priority = 160;  // footsteps give way to hits and the motor
        _pelvisAudioSource = engine().audio().createSource(steps);
    }
}

void LegsFriction::onRemoved() {
    if (_pelvisAudioSource.valid() && engine().hasAudio()) engine().audio().destroySource(_pelvisAudioSource);
    _pelvisAudioSource = {};
}

// Gives every body in one foot's list the same material, skipping null entries.
void LegsFriction::grip(const std::vector<Body*>& feet, const PhysicsMaterial& material) {
    for (Body* foot : feet)
        if (foot) foot->setMaterial(material);
}

// The right foot holds while the left slides, so the left can swing forward without dragging on
// the floor.
void LegsFriction::RightFriction() {
    grip(RFoot, _frictionMat);
    grip(LFoot, _zeroFrictionMat);
}

void LegsFriction::LeftFriction() {
    grip(RFoot, _zeroFrictionMat);
    grip(LFoot, _frictionMat);
}

// Both feet grip, which undoes the sliding foot left by either one-sided call.
void LegsFriction::OllFriction() {
    grip(RFoot, _frictionMat);
    grip(LFoot, _frictionMat);
}

void LegsFriction::DragOn() {
    if (_pelsvisRB) _pelsvisRB->setDrag(_maxDragValue);
}

// Returns the pelvis to a fixed drag of 5, not to whatever it had before DragOn.
void LegsFriction::DragOf() {
    if (_pelsvisRB) _pelsvisRB->setDrag(5);
}

void LegsFriction::PlayWalkClip() {
    if (_pelvisAudioSource.valid() && engine().hasAudio())
        engine().audio().playOnce(_pelvisAudioSource, _walkAudio);
}

const OperationTable* LegsFriction::operations() const {
    static const OperationTable table = OperationTable()
                                            .add<LegsFriction>("RightFriction", &LegsFriction::RightFriction)
                                            .add<LegsFriction>("LeftFriction", &LegsFriction::LeftFriction)
                                            .add<LegsFriction>("OllFriction", &LegsFriction::OllFriction)
                                            .add<LegsFriction>("DragOn", &LegsFriction::DragOn)
                                            .add<LegsFriction>("DragOf", &LegsFriction::DragOf)
                                            .add<LegsFriction>("PlayWalkClip", &LegsFriction::PlayWalkClip);
    return &table;
}

void LegsFriction::remapReferences(const CloneMap& map) {
    map.remapAll(LFoot);
    map.remapAll(RFoot);
    map.remap(_pelsvisRB);
    // Drops a handle copied from the original component. The clone's onCreated would otherwise
    // find it valid and skip making a source, and its removal would destroy the original's.
    _pelvisAudioSource = {};
}

}  // namespace gb::game
