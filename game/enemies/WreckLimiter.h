#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace gb::game {

/// The wreck limit of a level: destroyed robots stay in the arena as debris until more than
/// `maxWrecks` have piled up; then the oldest go, in the order the robots died. It takes the wrecks the
/// fight announces (FightEvents) from the time its level is shown, the one layout the arena wakes.
class WreckLimiter : public ComponentOf<WreckLimiter> {
public:
    int maxWrecks = 4;
    /// Wreck roots in order of death; removed ones stay as empty slots (null), so the list is never
    /// shortened. A wreck removed by anything else reads null too.
    std::vector<Ref<GameObject>> wrecks;

    void onCreated() override;
    void onRemoved() override;
    /// A robot died: its root joins the wrecks and the limit is applied.
    void addWreck(GameObject& robotRoot);
    void removeExcessWrecks();
    /// Wrecks still standing.
    int wreckCount() const;
};

}  // namespace gb::game
