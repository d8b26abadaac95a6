/*
 * Runs a repeating rise, cut and sink cycle for one blade. onFirstUpdate places the blade sunk and
 * calls startWorking; startWorking and stopWorking then schedule each other by operation name.
 * They only flip the direction flags, which onPhysicsStep turns into movement.
 */
#include "game/combat/SawTrap.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace gb::game {

void SawTrap::onFirstUpdate() {
    height_ = downHeight;
    travel_ = 0;
    if (blade) blade->transform().setLocalPosition({travel_, height_, 0});
    startWorking();
}

void SawTrap::stopWorking() {
    goDown = true;
    goUp = false;
    invoke("StartWorking", reloadTime);
}

void SawTrap::startWorking() {
    goDown = false;
    goUp = true;
    invoke("StopWorking", workTime);
}

bool SawTrap::isCutting() const {
    return goUp && height_ >= upHeight;
}

// Clamping to the target lands the height exactly on upHeight, which isCutting relies on. With the
// defaults the rise takes 1.5 / 4 = 0.375 s of workTime.
void SawTrap::onPhysicsStep() {
    if (!blade) return;
    const float dt = time().fixedDeltaTime();
    const float target = goUp ? upHeight : downHeight;
    height_ = height_ < target ? std::min(target, height_ + riseSpeed * dt)
                               : std::max(target, height_ - riseSpeed * dt);
    if (isCutting()) {
        travel_ += direction_ * travelSpeed * dt;
        if (travel_ > halfTravel) {
            // Reflects the overshoot back into the slot: 2.6 with a half travel of 2.5 becomes
            // 2.4.
            travel_ = 2 * halfTravel - travel_;
            direction_ = -1;
        } else if (travel_ < -halfTravel) {
            travel_ = -2 * halfTravel - travel_;
            direction_ = 1;
        }
    }
    blade->transform().setLocalPosition({travel_, height_, 0});
}

void SawTrap::remapReferences(const CloneMap& map) {
    map.remap(blade);
}

const OperationTable* SawTrap::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("StopWorking", &SawTrap::stopWorking)
                                            .add("StartWorking", &SawTrap::startWorking);
    return &table;
}

}  // namespace gb::game
