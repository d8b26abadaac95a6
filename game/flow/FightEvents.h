#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace gb::game {

/// One kind of fight announcement and its listeners. A listener subscribes with the component the callback
/// belongs to and unsubscribes when that component goes; an announcement reaches the listeners of the
/// announcer's own scene only, in the order they subscribed, before the announcer carries on.
template <class... Args>
class FightChannel {
public:
    using Callback = std::function<void(Args...)>;

    void subscribe(const Component& listener, Callback callback) {
        listeners_.push_back({&listener, std::move(callback)});
    }
    void unsubscribe(const Component& listener) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [&](const Listener& l) { return l.owner == &listener; }),
                         listeners_.end());
    }
    void announce(const Scene& scene, Args... args) const {
        // By index and on a copy of each callback: a listener may subscribe or unsubscribe while it is told.
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (&listeners_[i].owner->gameObject().scene() != &scene) continue;
            Callback callback = listeners_[i].callback;
            callback(args...);
        }
    }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Listener {
        const Component* owner;
        Callback callback;
    };
    std::vector<Listener> listeners_;
};

/// What combat and the enemies tell the rest of the fight, so that neither needs to know who counts the
/// kills, pays the coins or keeps the wrecks (the fight's outcome, its HUD and the shown level's wreck
/// limit). A program-wide value (Engine::values()); its listeners are components of the running arena.
struct FightEvents {
    /// An enemy robot came into the arena (and counted itself into FightTotals unless it came with a wave),
    /// or a level's wave manager counted the robots its waves will bring.
    FightChannel<> enemyJoined;
    /// An enemy robot was destroyed; told once per robot, before it pays its coins.
    FightChannel<> enemyDestroyed;
    /// A destroyed enemy paid its rolled coin reward.
    FightChannel<int> coinsEarned;
    /// A destroyed enemy's robot (its root) stays in the arena as a wreck.
    FightChannel<GameObject&> wreckLeft;
};

}  // namespace gb::game
