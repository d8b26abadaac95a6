/*
 * Drives a boss during its entrance by turning its joint, running its legs and pushing its pelvis,
 * all through the parts held by Enemy. The shared BossEntranceFlags start and stop the walk.
 */
#include "game/enemies/BossWalk.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDress.h"
#include "game/flow/ProgramWideValues.h"

#include <glm/geometric.hpp>

namespace gb::game {

void BossWalk::onPhysicsStep() {
    const bool walk = engine().values().get<BossEntranceFlags>().isWalking;
    // walking_ remembers the previous step, so when the flag drops one more step gets through to
    // switch "Run" off; after that the legs are left alone.
    if (!enemy || !dress || !dress->isBoss || enemy->introFinished || (!walk && !walking_)) return;
    walking_ = walk;
    AnimatorComponent* legs = enemy->legsAnimator;
    if (!walk) {
        if (legs) legs->setBool("Run", false);
        return;
    }
    const GameObject* chased = enemy->target.get();
    if (enemy->joint && chased && enemy->pelvisTransform) {
        glm::vec3 d = chased->transform().position() - enemy->pelvisTransform->transform().position();
        d.y = 0;
        if (glm::dot(d, d) > 1e-8f)
            enemy->joint->setTargetRotation(glm::inverse(math::lookRotation(d, math::kUp)));
    }
    if (legs) {
        legs->setBool("Run", true);
        // A running speed of 2 at the default share of 0.6 plays the legs at 1.2.
        legs->setSpeed(enemy->legsMaxSpeedAnimator * strideShare);
    }
    if (Body* pelvis = enemy->pelvisBody) {
        const glm::vec3 forward = pelvis->gameObject().transform().forward();
        // Acceleration mode leaves the body's mass out, so heavy and light bosses gain speed
        // alike.
        pelvis->addForce(forward * (enemy->maxSpeedAcceleration * enemy->pushPerUnit * pushShare),
                         ForceMode::Acceleration);
    }
}

void BossWalk::remapReferences(const CloneMap& map) {
    map.remap(enemy);
    map.remap(dress);
}

}  // namespace gb::game
