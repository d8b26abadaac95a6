#include "engine/physics/ScenePhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <memory>

namespace gb {

ScenePhysics::ScenePhysics(Scene& scene, const WorldSettings& settings) : scene_(&scene), world_(settings) {}

ScenePhysics::~ScenePhysics() = default;

ScenePhysics* ScenePhysics::of(Scene& scene) {
    if (!scene.physics()) scene.setPhysics(std::make_unique<ScenePhysics>(scene));
    return dynamic_cast<ScenePhysics*>(scene.physics());
}

void ScenePhysics::add(Body& body) {
    bodies_.push_back(&body);
}

void ScenePhysics::remove(Body& body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
}

void ScenePhysics::add(ConfigurableJoint& joint) {
    joints_[joint.joint().index] = &joint;
}

void ScenePhysics::remove(ConfigurableJoint& joint) {
    auto it = joints_.find(joint.joint().index);
    if (it != joints_.end() && it->second == &joint) joints_.erase(it);
}

void ScenePhysics::step(float dt) {
    pushMovedTransforms();
    world_.step(dt);
    pullPoses();
    for (JointId j : world_.brokenJoints()) {
        auto it = joints_.find(j.index);
        if (it != joints_.end() && it->second->joint() == j) it->second->onBroken();
    }
    deliverEvents();
}

namespace {
// Component::isActiveAndEnabled, inline: these two loops ask it of every body twice a step.
bool simulated(const Body& b) {
    return b.enabled() && b.gameObject().activeInHierarchy();
}
}  // namespace

void ScenePhysics::pushMovedTransforms() {
    for (Body* b : bodies_)
        if (simulated(*b)) b->pushTransformIfMoved();
}

void ScenePhysics::pullPoses() {
    // Registration follows creation, which puts parents before their children, so a child's pose is
    // written against its parent's new pose. The pieces of a robot follow one another under one root, so
    // the parent's frame is worked out once for each run of bodies that share a parent; pulling one of them
    // moves only that body and what hangs below it, never the parent they share.
    const GameObject* framed = nullptr;
    WorldFrame frame;
    for (Body* b : bodies_) {
        if (!simulated(*b) || world_.isStatic(b->body())) continue;
        const GameObject* parent = b->gameObject().parent();
        if (parent != framed) {
            frame = parent ? parent->transform().worldFrame() : WorldFrame{};
            framed = parent;
        }
        b->pullPose(frame);
    }
}

void ScenePhysics::deliverEvents() {
    // Handlers may move, hide or destroy objects; destruction waits for the end of the frame, and a hidden
    // object no longer hears anything, so the list stays safe to walk.
    for (const ContactEvent& e : world_.events()) {
        auto* ra = static_cast<Body*>(world_.userPointer(e.a));
        auto* rb = static_cast<Body*>(world_.userPointer(e.b));
        if (!ra || !rb) continue;
        GameObject& a = ra->gameObject();
        GameObject& b = rb->gameObject();
        switch (e.kind) {
            case ContactEvent::Kind::CollisionEnter:
            case ContactEvent::Kind::CollisionExit: {
                // Each side hears about the other, with the normal pointing toward itself.
                const Collision toA{&b, b.tag(), e.relativeSpeed, e.point, e.normal};
                const Collision toB{&a, a.tag(), e.relativeSpeed, e.point, -e.normal};
                if (e.kind == ContactEvent::Kind::CollisionEnter) {
                    scene_->sendCollisionEnter(a, toA);
                    scene_->sendCollisionEnter(b, toB);
                } else {
                    scene_->sendCollisionExit(a, toA);
                    scene_->sendCollisionExit(b, toB);
                }
                break;
            }
            case ContactEvent::Kind::TriggerEnter:
                scene_->sendTriggerEnter(a, TriggerContact{&b, b.tag()});
                scene_->sendTriggerEnter(b, TriggerContact{&a, a.tag()});
                break;
            case ContactEvent::Kind::TriggerExit:
                scene_->sendTriggerExit(a, TriggerContact{&b, b.tag()});
                scene_->sendTriggerExit(b, TriggerContact{&a, a.tag()});
                break;
        }
    }
}

std::vector<Body*> ScenePhysics::overlapSphere(glm::vec3 center, float radius, bool includeTriggers) const {
    std::vector<Body*> out;
    for (BodyId id : world_.overlapSphere(center, radius, includeTriggers))
        if (auto* r = static_cast<Body*>(world_.userPointer(id))) out.push_back(r);
    return out;
}

std::vector<Body*> ScenePhysics::explode(glm::vec3 center, float force, float radius, float upwardsModifier,
                                         ForceMode mode, const GameObject* within) {
    std::vector<Body*> pushed;
    for (BodyId id : world_.overlapSphere(center, radius, false)) {
        auto* body = static_cast<Body*>(world_.userPointer(id));
        if (!body || body->isStatic || world_.isKinematic(id)) continue;
        const GameObject& object = body->gameObject();
        if (within && &object != within && !object.isDescendantOf(*within)) continue;
        world_.addExplosionForce(id, force, center, radius, upwardsModifier, mode);
        pushed.push_back(body);
    }
    return pushed;
}

void ScenePhysics::ignoreCollision(const Body& a, const Body& b, bool ignore) {
    world_.ignoreCollision(a.body(), b.body(), ignore);
}

}  // namespace gb
