#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// The floor saw: its blade rises out of its slot and races to and fro along it for `workTime`, then sinks
/// for `reloadTime`, and so on for the whole fight. The blade is a kinematic body tagged "AxeEnemy", which
/// cuts the player's robot.
class SawTrap : public ComponentOf<SawTrap> {
public:
    /// The blade, a child of the trap moved in the trap's frame (along its x axis, in the slot).
    GameObject* blade = nullptr;
    float workTime = 3;
    float reloadTime = 2;
    /// Half the slot's length the blade's centre travels, and how fast.
    float halfTravel = 2.5f;
    float travelSpeed = 16;
    /// Heights of the blade's centre when up and when sunk, and how fast it moves between them.
    float upHeight = 0.6f;
    float downHeight = -0.9f;
    float riseSpeed = 4;
    /// Which way the blade is heading: up to cut, down to reload.
    bool goUp = false;
    bool goDown = false;

    /// Starts working at once: the blade comes up for its first `workTime`.
    void onFirstUpdate() override;
    void onPhysicsStep() override;

    /// The blade goes down for `reloadTime` ("StopWorking").
    void stopWorking();
    /// The blade comes up for `workTime` ("StartWorking").
    void startWorking();
    /// Whether the blade is fully up and cutting.
    bool isCutting() const;

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    float height_ = 0;
    float travel_ = 0;
    float direction_ = 1;
};

}  // namespace gb::game
