/*
 * Links a press on a robot's marker to the launcher, and ends that link when the robot becomes a
 * wreck: the wreckLeft event leads to withdraw, after which chooseTarget does nothing.
 */
#include "game/weapons/PlasmaTarget.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"
#include "game/flow/FightEvents.h"
#include "game/weapons/PlasmaLauncher.h"

namespace gb::game {

void PlasmaTarget::onCreated() {
    engine().values().get<FightEvents>().wreckLeft.subscribe(*this, [this](GameObject& wreck) {
        // The event can be about another robot, so the wreck must be this object or one it sits
        // under.
        if (&gameObject() == &wreck || gameObject().isDescendantOf(wreck)) withdraw();
    });
}

void PlasmaTarget::onRemoved() {
    engine().values().get<FightEvents>().wreckLeft.unsubscribe(*this);
}

void PlasmaTarget::withdraw() {
    if (withdrawn_) return;
    withdrawn_ = true;
    if (marker) marker->setActive(false);
    scene().destroy(gameObject());
}

void PlasmaTarget::chooseTarget() {
    if (withdrawn_ || !aimPoint) return;
    if (!launcher) launcher = findInScene<PlasmaLauncher>(scene());
    PlasmaLauncher* shooter = launcher.get();
    if (!shooter) return;
    // The aim point goes first, because shoot takes its direction from it at once.
    shooter->setTarget(*aimPoint);
    shooter->shoot();
}

void PlasmaTarget::remapReferences(const CloneMap& map) {
    map.remap(aimPoint);
    map.remap(marker);
    map.remap(launcher);
}

const OperationTable* PlasmaTarget::operations() const {
    static const OperationTable table = OperationTable().add("ChooseTarget", &PlasmaTarget::chooseTarget);
    return &table;
}

}  // namespace gb::game
