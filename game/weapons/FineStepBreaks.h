#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace gb {
class ConfigurableJoint;
class Scene;
}  // namespace gb

namespace gb::game {

/// Keeps joint breaks judged as on the normal physics step while a finer one runs. The physics layer breaks
/// a joint when the force it carried in a step (the step's impulse over the step's length) passes its break
/// force, so on a step ten times finer the same blow reads ten times the force, and the solver's correction
/// of a standing robot's legs alone tears them off. While held, every finite break force of the scene is
/// scaled by the ratio of the two steps, so a joint breaks on the impulse that would have broken it on the
/// normal step. A break force set meanwhile (a robot turning breakable, a wreck loosened) is scaled as it
/// comes, and the release gives every joint the value it would have had without the hold.
class FineStepBreaks {
public:
    /// Scales the scene's break forces by `ratio` (the normal step over the fine one).
    void hold(Scene& scene, float ratio);
    /// Scales the break forces set since the last call; run it every physics step of the hold.
    void follow();
    /// Gives every joint back its own break force.
    void release();
    bool held() const { return held_; }

private:
    struct Held {
        Ref<ConfigurableJoint> joint;
        /// The break force the joint would have without the hold, and the one the hold gave it.
        float own = 0;
        float scaled = 0;
    };
    void scale(Held& h);
    std::vector<Held> joints_;
    float ratio_ = 1;
    bool held_ = false;
};

}  // namespace gb::game
