#include "game/enemies/WreckLimiter.h"

#include "engine/core/Scene.h"

namespace gb::game {

void WreckLimiter::addWreck(GameObject& robotRoot) {
    wrecks.push_back(robotRoot.handle());
    removeExcessWrecks();
}

void WreckLimiter::removeExcessWrecks() {
    const int excess = static_cast<int>(wrecks.size()) - maxWrecks;
    for (int i = 0; i < excess; ++i) {
        ObjectHandle& slot = wrecks[static_cast<std::size_t>(i)];
        if (slot == ObjectHandle{}) continue;
        if (GameObject* wreck = scene().resolve(slot); wreck && !wreck->destroyRequested())
            scene().destroy(*wreck);
        slot = {};
    }
}

int WreckLimiter::wreckCount() const {
    int count = 0;
    for (const ObjectHandle& slot : wrecks)
        if (slot != ObjectHandle{} && scene().resolve(slot)) ++count;
    return count;
}

}  // namespace gb::game
