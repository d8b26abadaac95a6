#pragma once

#include <string>
#include <vector>

namespace gb {
class ContentReader;
class Engine;
}  // namespace gb

namespace gb::scenes {

/// The numbers a designer tunes for the arena's props, read from content/props/props.json. The built-in
/// values here equal the shipped file; each value the file lacks, misspells or gives out of range keeps
/// its built-in value and is reported naming the file and the field.
struct PropTuning {
    struct Pickup {
        /// Height of the sphere's centre above the floor, its radius and the trigger's.
        float height = 1.1f;
        float radius = 0.55f;
        float triggerRadius = 0.9f;
        float bobHeight = 0.15f;
        float bobSeconds = 1.8f;
        float spinDegreesPerSecond = 90;
    } pickup;
    struct Hammer {
        /// Heights of the head's centre when raised and when it has struck.
        float raisedHeight = 3.6f;
        float strikeHeight = 0.75f;
        float fallSeconds = 0.16f;
        float holdSeconds = 0.15f;
        float riseSeconds = 0.6f;
        /// Edge of the square head; the trigger reaches this much round it.
        float headSize = 1.5f;
        float triggerMargin = 0.6f;
    } hammer;
    struct Rotator {
        /// Hub to tip of each arm.
        float armLength = 2.8f;
        float degreesPerSecond = 320;
        float spinUpSeconds = 0.25f;
    } rotator;
    struct Saw {
        float slotLength = 6;
        float bladeRadius = 0.75f;
        float travelSpeed = 16;
        float riseSpeed = 4;
    } saw;
    struct Snare {
        float size = 1.8f;
        /// Drag on the held robot's pelvis, 1/s.
        float drag = 60;
    } snare;
    struct Knockdown {
        float collapseSpring = 100;
        float standUpSpring = 5000000;
        float downSeconds = 3;
        float standUpSeconds = 0.6f;
    } knockdown;

    /// Reads a tuning file over the built-in values; faults are added to `faults`.
    static PropTuning read(const ContentReader& file, std::vector<std::string>& faults);
    /// The tuning of an engine run, read on first use (faults go to the log as warnings).
    static const PropTuning& shared(Engine& engine);
};

}  // namespace gb::scenes
