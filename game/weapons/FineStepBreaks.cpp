/*
 * Scales joint break forces for a hold and puts them back after it, remembering two numbers per
 * joint: its own force and the scaled one. A force that no longer equals the scaled one was set
 * from outside, and becomes the new own force.
 */
#include "game/weapons/FineStepBreaks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

namespace gb::game {

void FineStepBreaks::scale(Held& h) {
    ConfigurableJoint* joint = h.joint.get();
    if (!joint) return;
    h.own = joint->breakForce;
    // With a ratio of 20, a force of 500 becomes 10000; an infinite one stays as it is.
    h.scaled = std::isfinite(h.own) ? h.own * ratio_ : h.own;
    if (h.scaled != h.own) joint->setBreakForce(h.scaled);
}

void FineStepBreaks::hold(Scene& scene, float ratio) {
    // Otherwise a second hold would take scaled forces for the joints' own and scale them again.
    if (held_) release();
    held_ = true;
    ratio_ = ratio;
    joints_.clear();
    for (GameObject* object : scene.objects()) {
        if (object->destroyRequested()) continue;
        for (const auto& c : object->components())
            if (auto* joint = dynamic_cast<ConfigurableJoint*>(c.get())) {
                joints_.push_back({joint});
                scale(joints_.back());
            }
    }
}

void FineStepBreaks::follow() {
    if (!held_) return;
    for (Held& h : joints_)
        if (const ConfigurableJoint* joint = h.joint.get(); joint && joint->breakForce != h.scaled) scale(h);
}

void FineStepBreaks::release() {
    if (!held_) return;
    // Picks up forces set since the last step, which the restore below would otherwise overwrite
    // with older ones.
    follow();
    for (Held& h : joints_)
        if (ConfigurableJoint* joint = h.joint.get(); joint && h.scaled != h.own) joint->setBreakForce(h.own);
    joints_.clear();
    held_ = false;
}

}  // namespace gb::game
