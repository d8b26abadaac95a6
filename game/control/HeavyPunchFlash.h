#pragma once

#include "engine/core/Component.h"

namespace gb {
class Engine;
}

namespace gb::game {

/// The fight screen's flash on a heavy punch: registers its flash object for the fight, and restarts the
/// flash (hide, then show, which replays its animation) when a heavy hit lands.
class HeavyPunchFlash : public ComponentOf<HeavyPunchFlash> {
public:
    /// The flash, with an animation that plays whenever it is shown; under this component's own object.
    GameObject* flash = nullptr;

    void onCreated() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;

    /// Restarts the registered flash; nothing when none is registered.
    static void play(Engine& engine);
};

}  // namespace gb::game
