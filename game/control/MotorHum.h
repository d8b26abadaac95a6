#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <string>

namespace gb {
class Body;
class Engine;
class Log;
}  // namespace gb

namespace gb::game {

class RobotDrive;

/// How the motor hum follows the robot (content/control/motor_hum.json).
struct MotorHumTuning {
    /// Pitch standing still and at `topSpeed` (m/s of the pelvis over the floor).
    float idlePitch = 0.8f;
    float topPitch = 1.3f;
    float topSpeed = 7.0f;
    /// Extra pitch at full drive effort (the push ramped up) and at full strain of striking: the motor
    /// labours.
    float effortPitch = 0.08f;
    float attackPitch = 0.06f;
    /// Volume standing idle; what speed or effort, whichever is more, adds at most; what full strain adds.
    float idleVolume = 0.3f;
    float driveVolume = 0.55f;
    float attackVolume = 0.3f;
    /// A broken or flat robot's motor winds down to this pitch, silent.
    float haltedPitch = 0.6f;
    /// Seconds to move most of the way (1 − 1/e) toward a higher and a lower target.
    float riseSeconds = 0.08f;
    float fallSeconds = 0.35f;

    /// The tuning in content/control/motor_hum.json, read the first time it is asked for.
    static const MotorHumTuning& shared(Engine& engine);
};

/// Reads the hum's tuning. A missing or faulty value is logged as a warning naming the file and the field
/// and keeps its built-in value; a missing file changes nothing.
MotorHumTuning loadMotorHumTuning(const std::filesystem::path& file, Log& log);

/// The player robot's drive motor, heard: a looping hum from the pelvis whose pitch and volume follow how
/// fast the robot goes and how hard it drives and strikes, eased so it never jumps. A broken robot or an
/// empty battery winds it down to silence.
class MotorHum : public ComponentOf<MotorHum> {
public:
    /// What the hum aims for at one moment.
    struct Target {
        float pitch = 1.0f;
        float volume = 0.0f;
    };

    // Plain pointers: the pelvis and the drive are the robot's own.
    Body* pelvisBody = nullptr;
    RobotDrive* drive = nullptr;
    std::string clip = "motor_hum";

    void onCreated() override;
    void onFrame() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;

    /// The pitch and volume the hum plays at now.
    float pitch() const { return pitch_; }
    float volume() const { return volume_; }
    AudioSourceId source() const { return source_; }

    /// What the hum aims for at pelvis `speed` (m/s over the floor), drive `effort` 0 … 1 (the push ramped
    /// up), striking `strain` 0 … 1, and with the robot halted (broken or out of charge) or not.
    static Target targetFor(const MotorHumTuning& tuning, float speed, float effort, float strain,
                            bool halted);
    /// One step of easing from `current` toward `target` over `dt` seconds.
    static float ease(float current, float target, float dt, float riseSeconds, float fallSeconds);

private:
    float effort() const;
    float strain() const;

    MotorHumTuning tuning_;
    AudioSourceId source_;
    float pitch_ = 0.8f;
    float volume_ = 0.0f;
};

}  // namespace gb::game
