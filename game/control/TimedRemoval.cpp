/*
 * Schedules its own object's destruction as soon as it is created.
 */
#include "game/control/TimedRemoval.h"

#include "engine/core/Scene.h"

namespace gb::game {

void TimedRemoval::onCreated() {
    scene().destroy(gameObject(), static_cast<float>(delaySeconds));
}

}  // namespace gb::game
