/*
 * Keeps wrecks by order of death: each announced robot root is appended, then every slot older
 * than the newest `maxWrecks` is cleared.
 */
#include "game/enemies/WreckLimiter.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/flow/FightEvents.h"

namespace gb::game {

void WreckLimiter::onCreated() {
    engine().values().get<FightEvents>().wreckLeft.subscribe(*this,
                                                             [this](GameObject& root) { addWreck(root); });
}

void WreckLimiter::onRemoved() {
    engine().values().get<FightEvents>().wreckLeft.unsubscribe(*this);
}

void WreckLimiter::addWreck(GameObject& robotRoot) {
    wrecks.emplace_back(robotRoot);
    removeExcessWrecks();
}

void WreckLimiter::removeExcessWrecks() {
    // With a limit of 4 and 6 deaths the excess is 2: slot 0 is already empty and slot 1 goes now.
    // Empty slots still count, so a wreck removed elsewhere does not let an older one stay longer.
    const int excess = static_cast<int>(wrecks.size()) - maxWrecks;
    for (int i = 0; i < excess; ++i) {
        Ref<GameObject>& slot = wrecks[static_cast<std::size_t>(i)];
        if (GameObject* wreck = slot.get(); wreck && !wreck->destroyRequested()) scene().destroy(*wreck);
        slot = nullptr;
    }
}

int WreckLimiter::wreckCount() const {
    int count = 0;
    for (const Ref<GameObject>& slot : wrecks)
        if (slot) ++count;
    return count;
}

}  // namespace gb::game
