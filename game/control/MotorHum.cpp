/*
 * Turns the robot's speed, push and striking strain into the pitch and volume of one looping
 * sound. The tuning is read from a content file once and kept in the engine's values; each hum
 * copies it when created. On every frame the drive and the shared health state give a target, the
 * current pitch and volume ease towards it, and the result goes to the audio source. The hum reads
 * the drive's state but does not change it.
 */
#include "game/control/MotorHum.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/physics/Body.h"
#include "game/control/RobotDrive.h"
#include "game/flow/ProgramWideValues.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gb::game {

namespace {

struct SharedMotorHumTuning {
    std::optional<MotorHumTuning> tuning;
};

// Matches the level at which RobotDrive::onPhysicsStep stops lowering its `volume`; if the two
// differ, the hum labours at rest or misses the start of a strike.
constexpr float kIdleStrain = 0.3f;

// Non-finite input gives 0, infinity included, because std::clamp would let a NaN through into the
// pitch and volume.
float share(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

MotorHumTuning loadMotorHumTuning(const std::filesystem::path& file, Log& log) {
    MotorHumTuning t;
    std::error_code ec;
    // The error_code form does not throw on a failed lookup; such a failure counts as a missing
    // file and gives the built-in values.
    if (!std::filesystem::exists(file, ec)) return t;
    const ContentReader root = ContentReader::load(file);
    if (root.ok() && root.expectObject()) {
        root.onlyFields({"about", "idlePitch", "topPitch", "topSpeed", "effortPitch", "attackPitch",
                         "idleVolume", "driveVolume", "attackVolume", "haltedPitch", "riseSeconds",
                         "fallSeconds"});
        t.idlePitch = root.numberOr("idlePitch", t.idlePitch, 0.25f, 4.0f);
        t.topPitch = root.numberOr("topPitch", t.topPitch, 0.25f, 4.0f);
        t.topSpeed = root.numberOr("topSpeed", t.topSpeed, 0.1f, 100.0f);
        t.effortPitch = root.numberOr("effortPitch", t.effortPitch, 0.0f, 1.0f);
        t.attackPitch = root.numberOr("attackPitch", t.attackPitch, 0.0f, 1.0f);
        t.idleVolume = root.numberOr("idleVolume", t.idleVolume, 0.0f, 1.0f);
        t.driveVolume = root.numberOr("driveVolume", t.driveVolume, 0.0f, 1.0f);
        t.attackVolume = root.numberOr("attackVolume", t.attackVolume, 0.0f, 1.0f);
        t.haltedPitch = root.numberOr("haltedPitch", t.haltedPitch, 0.25f, 4.0f);
        t.riseSeconds = root.numberOr("riseSeconds", t.riseSeconds, 0.0f, 10.0f);
        t.fallSeconds = root.numberOr("fallSeconds", t.fallSeconds, 0.0f, 10.0f);
    }
    for (const std::string& fault : root.faults()) log.warnf("{}; the built-in value is kept", fault);
    return t;
}

const MotorHumTuning& MotorHumTuning::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedMotorHumTuning>();
    // The slot is filled even when the file is missing, so the disk is checked once and later
    // edits to the file are not picked up.
    if (!slot.tuning)
        slot.tuning = loadMotorHumTuning(contentDir() / "control" / "motor_hum.json", engine.log());
    return *slot.tuning;
}

MotorHum::Target MotorHum::targetFor(const MotorHumTuning& t, float speed, float effort, float strain,
                                     bool halted) {
    // Halting overrides speed, so a robot that still slides after breaking goes silent too.
    if (halted) return {t.haltedPitch, 0.0f};
    const float pace = share(speed / t.topSpeed), push = share(effort), strike = share(strain);
    Target target;
    // With the built-in tuning, 3.5 m/s at full effort and no strain gives 0.8 + 0.5 * 0.5 + 0.08
    // = 1.13.
    target.pitch =
        t.idlePitch + (t.topPitch - t.idlePitch) * pace + t.effortPitch * push + t.attackPitch * strike;
    // The larger of pace and push counts, so a robot pushing against a wall is as loud as one at
    // top speed. Full effort gives 0.3 + 0.55 = 0.85; full strain would make it 1.15, which is
    // capped at 1.
    target.volume =
        std::min(1.0f, t.idleVolume + t.driveVolume * std::max(pace, push) + t.attackVolume * strike);
    return target;
}

// Exponential easing, so the result does not depend on how the time is cut into frames. Rising
// with 0.08 s over a 0.02 s frame covers 1 - exp(-0.25), about 22% of the gap.
float MotorHum::ease(float current, float target, float dt, float riseSeconds, float fallSeconds) {
    const float seconds = target > current ? riseSeconds : fallSeconds;
    // A time of zero jumps straight to the target, while a zero dt (a paused frame) keeps the
    // current value. The negated comparisons also catch NaN.
    if (!(seconds > 0.0f) || !(dt > 0.0f)) return dt > 0.0f ? target : current;
    return current + (target - current) * (1.0f - std::exp(-dt / seconds));
}

void MotorHum::onCreated() {
    tuning_ = MotorHumTuning::shared(engine());
    pitch_ = tuning_.idlePitch;
    // Starting from silence lets the first frames fade the hum in.
    volume_ = 0.0f;
    if (source_.valid() || !engine().hasAudio()) return;
    AudioSourceSettings hum;
    hum.clip = clip;
    hum.loop = true;
    hum.volume = volume_;
    hum.pitch = pitch_;
    if (pelvisBody) hum.position = pelvisBody->position();
    source_ = engine().audio().createSource(hum);
    engine().audio().play(source_);
}

float MotorHum::effort() const {
    // The check also keeps a zero top speed out of the division below.
    if (!drive || drive->maxMoveSpeed <= 0) return 0.0f;
    const float factor = RobotDrive::driveFactor(engine().values().get<PlayerHealthShared>().energyFactor);
    // The ramp is scaled by the same energy factor as the push itself: an acceleration of 20 out
    // of 40 at half energy gives 0.25.
    return share(drive->acceleration / static_cast<float>(drive->maxMoveSpeed)) * factor;
}

float MotorHum::strain() const {
    // The drive's strain of striking settles at 0.3 while idle; above it the motor labours.
    return drive ? share((drive->volume - kIdleStrain) / (1.0f - kIdleStrain)) : 0.0f;
}

void MotorHum::onFrame() {
    const PlayerHealthShared& hp = engine().values().get<PlayerHealthShared>();
    // Vertical speed is masked out, so falling or bouncing does not raise the pitch.
    const float speed = pelvisBody ? glm::length(pelvisBody->velocity() * glm::vec3(1, 0, 1)) : 0.0f;
    const Target target = targetFor(tuning_, speed, effort(), strain(), hp.isBroken || hp.isNoEnergy);
    const float dt = time().deltaTime();
    pitch_ = ease(pitch_, target.pitch, dt, tuning_.riseSeconds, tuning_.fallSeconds);
    volume_ = ease(volume_, target.volume, dt, tuning_.riseSeconds, tuning_.fallSeconds);
    // Comes after the easing, so pitch() and volume() stay current even without audio.
    if (!source_.valid() || !engine().hasAudio()) return;
    AudioSystem& audio = engine().audio();
    audio.setPitch(source_, pitch_);
    audio.setVolume(source_, volume_);
    if (pelvisBody) audio.setSourcePosition(source_, pelvisBody->position());
}

void MotorHum::onRemoved() {
    if (source_.valid() && engine().hasAudio()) engine().audio().destroySource(source_);
    source_ = {};
}

void MotorHum::remapReferences(const CloneMap& map) {
    map.remap(pelvisBody);
    map.remap(drive);
    // The copied id belongs to the source of the object this was cloned from. It is dropped
    // without being destroyed, and an invalid id lets onCreated make a new one.
    source_ = {};
}

}  // namespace gb::game
