#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/physics/BodySettings.h"

#include <string>
#include <vector>

namespace gb {
class Body;
}

namespace gb::game {

/// The feet's grip, called by events of the legs' run animation: the planted foot grips while the swinging
/// foot slides, so the animated legs walk the physical body along; the pelvis drag damps the robot while
/// it is held. Also the footstep sound.
class LegsFriction : public ComponentOf<LegsFriction> {
public:
    /// The bodies of the left and the right foot (each body's colliders get the material).
    std::vector<Body*> leftFoot;
    std::vector<Body*> rightFoot;
    PhysicsMaterial gripMaterial{1.0f, 0.0f};
    PhysicsMaterial slideMaterial{0.0f, 0.0f};
    Body* pelvisBody = nullptr;
    /// Pelvis drag while the feet hold the robot.
    float maxDragValue = 10.0f;
    /// Pelvis drag while a foot swings (running): with the drive's push it sets the top speed on the flat,
    /// which the legs' catalog cards show.
    static constexpr float kRunningDrag = 5.0f;
    /// Where the footstep plays; made when the robot is created if none was given.
    AudioSourceId pelvisAudioSource;
    std::string footstepClip = "footstep";

    void onCreated() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

    void gripRightFoot();
    void gripLeftFoot();
    void gripBothFeet();
    void dragOn();
    void dragOff();
    void playFootstep();

private:
    void grip(const std::vector<Body*>& feet, const PhysicsMaterial& material);
};

}  // namespace gb::game
