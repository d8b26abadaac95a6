/*
 * Keeps bodies and joints in reusable slots, named by index and generation, and drives a Bullet
 * world from them. A step scales the callers' forces for drag, runs Bullet once, takes overloaded
 * joints out, then compares the sorted pairs now touching with those of the step before to make
 * enter and exit events. Bullet holds raw pointers to what the slots own, so joints leave its
 * world before their bodies, and both leave before they are freed. Slots live in vectors: creating
 * a body or joint may move them, so pointers to slots must not be kept across a creation.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/DrivenJoint.h"
#include "engine/physics/JointPassSolver.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace gb {

using bt::toBt;
using bt::toGlm;

namespace {

// Broadphase groups. Static and kinematic bodies meet only dynamic bodies and triggers; triggers meet
// everything that moves, plus static bodies when they move themselves.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

// Puts the smaller index in the high half, so (7, 3) and (3, 7) give the same key. Sorting keys
// therefore orders pairs by their lower index first, and the two halves can be read back as a and
// b.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

// Catches infinity as well as NaN: clamping with max(0, v) alone would let +infinity through into
// the drag and spring values.
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

struct PhysicsWorld::Impl {
    // One body slot, reused after its body is destroyed. The rigid body and its shape are on the
    // heap because Bullet and the joints keep their addresses, which must not change when the
    // vector of slots grows.
    struct Body {
        std::unique_ptr<btRigidBody> rb;
        std::unique_ptr<btCollisionShape> shape;
        // Owns the children of a compound shape, since btCompoundShape only points to them. Stays
        // empty when a single collider is used directly as the shape.
        std::vector<std::unique_ptr<btCollisionShape>> parts;
        btVector3 unitInertia{0, 0, 0};  // inertia of the colliders for 1 kg, with the scale applied
        // Starts at 1 because 0 marks an invalid id; it goes up each time the slot's body is
        // destroyed.
        std::uint32_t generation = 1;
        bool alive = false;
        bool enabled = true;
        bool isStatic = false;
        bool kinematic = false;
        bool trigger = false;
        bool useGravity = true;
        bool allowSleep = false;
        // Kept for a kinematic body too, although Bullet is told 0 then, so that the body gets its
        // mass back when it turns dynamic.
        float mass = 0;
        float drag = 0;
        float angularDrag = 0;
        btScalar linearScale = 1;   // 1/(1 + drag·dt) for the current step length
        btScalar angularScale = 1;  // 1/(1 + angularDrag·dt)
        // Worked out at creation whether or not continuous collision is asked for, so that it can
        // be switched on later.
        float ccdRadius = 0;
        PhysicsMaterial material;
        void* user = nullptr;
        std::string tag;
    };

    // One joint slot. Whether the joint acts depends on several flags together: it is in the
    // Bullet world only if it is enabled, unbroken and its bodies are enabled.
    struct Joint {
        std::unique_ptr<DrivenJoint> drive;
        // Null unless the joint's force is wanted; the drive keeps a raw pointer to it, which
        // updateFeedback keeps in step.
        std::unique_ptr<btJointFeedback> feedback;
        BodyId body;
        BodyId connected;
        std::uint32_t generation = 1;
        bool alive = false;
        bool enabled = true;
        // Set by checkBreaks and cleared only when the slot is reset, so enabling the joint again
        // does not mend it.
        bool broken = false;
        // Mirrors Bullet's own list of constraints, so that a joint is not added or removed twice.
        bool inWorld = false;
        bool collideConnected = false;
        float breakForce = std::numeric_limits<float>::infinity();
        bool measureForce = false;
        AngularDrive driveSettings;
        AngularLimits limits;
    };

    // One contact manifold seen after a step. Two bodies can have several manifolds, so `order`
    // records which was found first and decides the one that describes the contact.
    struct Touch {
        std::uint64_t key;
        std::uint32_t order;
        // Belongs to Bullet's dispatcher and is read only during the scan that stored it.
        const btPersistentManifold* manifold;
    };

    // Decides which pairs the broadphase keeps: groups and masks, shared collision groups, ignored pairs.
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // Bullet skips its own group and mask test once a filter callback is installed, so
            // both directions are tested here.
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
            if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // Group 0 means no group. Two bodies with the same other number are never paired,
            // which keeps, say, the parts of one figure from colliding with each other.
            const int g0 = o0->getUserIndex2();
            if (g0 != 0 && g0 == o1->getUserIndex2()) return false;
            // This runs for each candidate pair, so the hash lookup is spared while no pair is
            // ignored.
            if (!impl->ignored.empty()) {
                const int i0 = o0->getUserIndex();
                const int i1 = o1->getUserIndex();
                // A negative index belongs to no slot; cast to unsigned it would form a key for a
                // body that does not exist.
                if (i0 >= 0 && i1 >= 0 &&
                    impl->ignored.count(pairKey(std::uint32_t(i0), std::uint32_t(i1))) != 0)
                    return false;
            }
            return true;
        }
    };

    explicit Impl(const WorldSettings& s)
        : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), gravity(toBt(s.gravity)) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(gravity);
        // At least one pass, so that zero or a negative setting cannot switch contacts and joints
        // off.
        world.getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
        // Bullet then refreshes the bounding boxes of active objects only. A sleeping or static
        // body that is moved by hand needs its box updated explicitly, which setPose does.
        world.setForceUpdateAllAabbs(false);
        querySphere.setCollisionShape(&sphereShape);
        querySphere.setUserIndex(-1);
    }

    // Members are destroyed in reverse order, so the bodies and joints would go before the Bullet
    // world that still lists them. Taking them out here, joints first, leaves the world with no
    // pointers to freed objects.
    ~Impl() {
        for (auto& j : joints)
            if (j.alive) removeJointFromWorld(j);
        for (auto& b : bodies)
            if (b.alive && b.enabled) world.removeRigidBody(b.rb.get());
    }

    // Null for an index out of range, a free slot or an older generation. If slot 4 held
    // generation 2 and its body was destroyed, the slot now has generation 3 and the id {4, 2} no
    // longer matches. The pointer is good only until the next body is created.
    Body* get(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        Body& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    const Body* get(BodyId id) const { return const_cast<Impl*>(this)->get(id); }
    Joint* get(JointId id) {
        if (id.index >= joints.size()) return nullptr;
        Joint& j = joints[id.index];
        return j.alive && j.generation == id.generation ? &j : nullptr;
    }
    const Joint* get(JointId id) const { return const_cast<Impl*>(this)->get(id); }
    // The gate for velocities and forces: static and kinematic bodies give null, so those calls
    // leave them alone.
    Body* dynamicBody(BodyId id) {
        Body* b = get(id);
        return b && !b->isStatic && !b->kinematic ? b : nullptr;
    }
    // Gives the id of whatever generation the slot has now, so the index must be in range and its
    // body alive.
    BodyId idOf(std::uint32_t index) const { return BodyId{index, bodies[index].generation}; }

    // --- shapes ---
    std::unique_ptr<btCollisionShape> makeShape(const ColliderSettings& c) {
        // Sizes are raised to small positive minimums, so zero or negative input still gives a
        // shape with some volume.
        switch (c.type) {
            case ShapeType::Sphere:
                return std::make_unique<btSphereShape>(std::max(c.radius, 1e-4f));
            case ShapeType::Capsule: {
                const float r = std::max(c.radius, 1e-4f);
                // Bullet counts a capsule's height between the centres of its caps, so both radii
                // come off: radius 0.3 and height 1.8 give 1.2. A height below the diameter gives
                // 0, which is a sphere.
                return std::make_unique<btCapsuleShape>(r, std::max(0.0f, c.height - 2 * r));
            }
            case ShapeType::Cylinder: {
                const float r = std::max(c.radius, 1e-4f);
                auto s = std::make_unique<btCylinderShape>(btVector3(r, std::max(c.height, 2e-4f) / 2, r));
                // The margin is capped at a fifth of the smaller half-size so that it does not
                // swallow a thin part: radius 0.1 and height 0.1 give 0.05 · 0.2 = 0.01.
                s->setMargin(std::min(btScalar(0.04), std::min(r, c.height / 2) * btScalar(0.2)));
                return s;
            }
            case ShapeType::Box:
            default: {
                const glm::vec3 h = glm::max(c.halfExtents, glm::vec3(1e-4f));
                auto s = std::make_unique<btBoxShape>(toBt(h));
                // Same rule as for the cylinder: half extents (0.5, 0.05, 0.5) give a margin of
                // 0.01, while a box of 0.5 each way reaches the cap of 0.04.
                s->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
                return s;
            }
        }
    }

    // The comparison is exact. A placement that is the identity in effect but not in its numbers,
    // such as the quaternion (-1, 0, 0, 0), merely takes the slower compound path with the same
    // result.
    static bool isIdentityPlacement(const ColliderSettings& c) {
        return c.center == glm::vec3(0) && c.rotation == glm::quat(1, 0, 0, 0);
    }

    // A lone collider at the body's origin becomes the shape itself, which spares Bullet the walk
    // through a compound. Offset, rotated or multiple colliders become children of a compound,
    // owned by `parts`.
    void buildShape(Body& b, const std::vector<ColliderSettings>& colliders) {
        if (colliders.size() == 1 && isIdentityPlacement(colliders[0])) {
            b.shape = makeShape(colliders[0]);
            return;
        }
        auto compound = std::make_unique<btCompoundShape>(true, int(colliders.size()));
        if (colliders.empty()) {
            // A body without colliders still needs a shape for Bullet: a tiny sphere that meets nothing
            // large.
            b.parts.push_back(std::make_unique<btSphereShape>(btScalar(0.01)));
            compound->addChildShape(btTransform::getIdentity(), b.parts.back().get());
        }
        for (const auto& c : colliders) {
            b.parts.push_back(makeShape(c));
            compound->addChildShape(toBt(c.center, glm::normalize(c.rotation)), b.parts.back().get());
        }
        b.shape = std::move(compound);
    }

    // Half the shortest side of the shape's bounding box in the body's own frame; a box with half
    // extents (0.5, 0.05, 0.5) gives 0.05. It becomes the length scale for continuous collision.
    static float smallestHalfSize(const btCollisionShape& shape) {
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * btScalar(0.5);
        return float(std::min(half.x(), std::min(half.y(), half.z())));
    }

    // --- body state ---
    void groupsOf(const Body& b, int& group, int& mask) const {
        const bool moving = !b.isStatic && !b.kinematic;
        // A trigger carries its motion bit plus the trigger bit, because both sides must accept
        // each other. A wall accepts dynamic and trigger bits, so a kinematic trigger meets it
        // through the trigger bit; a static trigger does not, as its own mask leaves out the
        // static group.
        if (b.trigger) {
            if (moving) {
                group = kDynamicGroup | kTriggerGroup;
                mask = btBroadphaseProxy::AllFilter;
            } else if (b.kinematic) {
                group = kKinematicGroup | kTriggerGroup;
                mask = kDynamicGroup | kKinematicGroup | kStaticGroup;
            } else {
                group = kStaticGroup | kTriggerGroup;
                mask = kDynamicGroup | kKinematicGroup;
            }
        } else if (moving) {
            group = kDynamicGroup;
            mask = btBroadphaseProxy::AllFilter;
        } else {
            group = b.kinematic ? kKinematicGroup : kStaticGroup;
            mask = kDynamicGroup | kTriggerGroup;
        }
    }

    // The mass and collision flags must be set before this call: Bullet sorts a body into its
    // static or moving list as it enters, and the groups are fixed from then on. A later change
    // needs rejoin().
    void addToWorld(Body& b) {
        int group = 0, mask = 0;
        groupsOf(b, group, mask);
        world.addRigidBody(b.rb.get(), group, mask);
        // The state is forced because plain setActivationState leaves a body in
        // DISABLE_DEACTIVATION as it is.
        if (!b.isStatic) b.rb->forceActivationState(b.allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        applyGravity(b);
    }

    // Mass 0 is how Bullet recognises a body that forces cannot move, so kinematic bodies get it
    // too. Inertia grows in proportion to mass, so the value for 1 kg only needs multiplying and
    // the shape is not asked again.
    void applyMassProps(Body& b) {
        if (b.isStatic || b.kinematic) {
            b.rb->setMassProps(0, btVector3(0, 0, 0));
        } else {
            b.rb->setMassProps(b.mass, b.unitInertia * b.mass);
        }
        // setMassProps changes only the local inertia; the world-space tensor used by torques has
        // to be rebuilt from it.
        b.rb->updateInertiaTensor();
        // Bullet stores gravity as a force, mass times acceleration, so a new mass needs it worked
        // out again.
        applyGravity(b);
    }

    // Bullet damps the old velocity before the step's forces are added, so gravity takes the same
    // factor here. Together they give v' = (v + g·dt) / (1 + drag·dt), as if drag acted on the
    // finished velocity.
    void applyGravity(Body& b) {
        const bool moving = !b.isStatic && !b.kinematic;
        b.rb->setGravity(moving && b.useGravity ? gravity * b.linearScale : btVector3(0, 0, 0));
    }

    // Bullet multiplies velocity by (1 - damping)^dt, so the damping that yields a wanted factor s
    // is 1 - s^(1/dt). With drag 2 and dt 0.01, s = 1/1.02 ≈ 0.980, s^100 ≈ 0.138 and the damping
    // is about 0.862. The step length must be above 0, which step() ensures.
    void applyDrag(Body& b) {
        const btScalar dt = dragStep;
        b.linearScale = 1 / (1 + btScalar(std::max(0.0f, b.drag)) * dt);
        b.angularScale = 1 / (1 + btScalar(std::max(0.0f, b.angularDrag)) * dt);
        const btScalar lin = 1 - std::pow(b.linearScale, 1 / dt);
        const btScalar ang = 1 - std::pow(b.angularScale, 1 / dt);
        b.rb->setDamping(lin, ang);
        // Gravity contains linearScale, so it has to follow each change of drag.
        applyGravity(b);
    }

    void applyCcd(Body& b, bool on) {
        // Bullet sweeps a body only when it moves farther than the threshold in one step, and a
        // threshold of 0 turns this off. The swept sphere is kept inside the body: a half-size of
        // 0.05 gives a radius of 0.04.
        if (on) {
            b.rb->setCcdMotionThreshold(b.ccdRadius);
            b.rb->setCcdSweptSphereRadius(b.ccdRadius * btScalar(0.8));
        } else {
            b.rb->setCcdMotionThreshold(0);
            b.rb->setCcdSweptSphereRadius(0);
        }
    }

    // Re-enters a body into the world so that its broadphase groups or motion type take effect.
    void rejoin(Body& b) {
        // A disabled body is not in the world; it gets its new groups when it is enabled.
        if (!b.enabled) return;
        // Joints go out before the body and come back after it, so Bullet never holds a joint to a
        // body it does not contain. `touching` is left alone, so a contact that lasts through the
        // change brings no exit and no second enter.
        std::vector<Joint*> attached = jointsOf(b);
        for (Joint* j : attached) removeJointFromWorld(*j);
        world.removeRigidBody(b.rb.get());
        addToWorld(b);
        for (Joint* j : attached) addJointToWorld(*j);
    }

    // Scans all joint slots for those that name this body on either side. The pointers returned
    // stay good until a joint is created; destroying joints does not move the slots.
    std::vector<Joint*> jointsOf(const Body& b) {
        std::vector<Joint*> out;
        // The index comes from the address, so `b` must be the element in `bodies` itself and not
        // a copy.
        const std::uint32_t index = std::uint32_t(&b - bodies.data());
        for (auto& j : joints)
            if (j.alive && ((j.body.index == index && j.body.generation == b.generation) ||
                            (j.connected.valid() && j.connected.index == index &&
                             j.connected.generation == b.generation)))
                out.push_back(&j);
        return out;
    }

    // Forgets the body's contacts without exit events, so a disabled body that comes back in
    // contact reports a new enter, and the next body in the slot inherits nothing. Removing keeps
    // the order, which the merge in scanContacts relies on.
    void dropPairsOf(std::uint32_t index) {
        touching.erase(std::remove_if(touching.begin(), touching.end(),
                                      [index](std::uint64_t key) {
                                          return std::uint32_t(key >> 32) == index ||
                                                 std::uint32_t(key & 0xffffffffu) == index;
                                      }),
                       touching.end());
    }

    // --- joints ---
    bool jointBodiesEnabled(const Joint& j) const {
        // A joint to the world needs only its own body; otherwise both must be alive and enabled.
        const Body* a = get(j.body);
        const Body* b = j.connected.valid() ? get(j.connected) : nullptr;
        return a && a->enabled && (!j.connected.valid() || (b && b->enabled));
    }

    // A joint is in the Bullet world only while it acts: removing it (rather than disabling it) also lets
    // Bullet's link between the two bodies go, so that they collide again once it breaks.
    void addJointToWorld(Joint& j) {
        // Callers may call this at any time: a joint that cannot act yet is left out, and enabling
        // its body or the joint itself tries again.
        if (j.inWorld || !j.enabled || j.broken || !jointBodiesEnabled(j)) return;
        const bool linked = j.connected.valid() && !j.collideConnected;
        world.addConstraint(j.drive.get(), linked);
        j.inWorld = true;
        if (linked) clearContacts(*get(j.body), *get(j.connected));
    }

    // Empties the contact manifolds of two bodies that stop colliding because a joint now links them:
    // Bullet skips such a pair from then on without refreshing its manifold, whose old points the solver
    // would keep using. The pair itself stays in the cache, so collisions resume as soon as the joint
    // breaks or is disabled.
    void clearContacts(Body& a, Body& b) {
        // A disabled body has left the world and has no broadphase handle to find the pair by.
        if (!a.enabled || !b.enabled) return;
        btBroadphasePair* pair =
            world.getPairCache()->findPair(a.rb->getBroadphaseHandle(), b.rb->getBroadphaseHandle());
        // The algorithm is null until Bullet's narrowphase has handled the pair for the first
        // time.
        if (pair && pair->m_algorithm) {
            btManifoldArray manifolds;
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        const std::uint64_t key =
            pairKey(std::uint32_t(&a - bodies.data()), std::uint32_t(&b - bodies.data()));
        // The contact ends without an exit event; if the joint later breaks while the bodies
        // touch, they report a new enter.
        touching.erase(std::remove(touching.begin(), touching.end(), key), touching.end());
    }

    // Drops the broadphase pair (and with it the contact manifold) of two bodies told to ignore each other;
    // the pair filter keeps it from coming back.
    void forgetPair(Body& a, Body& b) {
        if (!a.enabled || !b.enabled) return;
        world.getPairCache()->removeOverlappingPair(a.rb->getBroadphaseHandle(), b.rb->getBroadphaseHandle(),
                                                    &dispatcher);
        const std::uint64_t key =
            pairKey(std::uint32_t(&a - bodies.data()), std::uint32_t(&b - bodies.data()));
        touching.erase(std::remove(touching.begin(), touching.end(), key), touching.end());
    }

    // The joint object and its settings stay as they are, so the same joint can be added again
    // later.
    void removeJointFromWorld(Joint& j) {
        if (!j.inWorld) return;
        world.removeConstraint(j.drive.get());
        j.inWorld = false;
    }

    void applyJointEnabled(Joint& j) {
        if (j.enabled && !j.broken)
            addJointToWorld(j);
        else
            removeJointFromWorld(j);
    }

    // --- step ---
    void prepareStep(btScalar dt) {
        // The drag factors depend on the step length, so a new length means new factors for all
        // live bodies. Disabled ones are included, so they are right when they return.
        if (dt != dragStep) {
            dragStep = dt;
            for (auto& b : bodies)
                if (b.alive) applyDrag(b);
        }
        if (preVelocity.size() < bodies.size()) preVelocity.resize(bodies.size());
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Body& b = bodies[i];
            if (!b.alive || !b.enabled) continue;
            btRigidBody& rb = *b.rb;
            // Kept for the speed in enter events: after the step the solver has already taken most
            // of the impact out of the velocity.
            preVelocity[i] = rb.getLinearVelocity();
            // Forces added since the last step get the same factor as gravity; gravity itself is
            // not in these totals, as Bullet adds it inside the step. With drag 2 and dt 0.01, a
            // force of 10 N becomes about 9.8 N.
            if (b.linearScale != 1 || b.angularScale != 1) {
                const btVector3 f = rb.getTotalForce();
                const btVector3 t = rb.getTotalTorque();
                if (!f.isZero() || !t.isZero()) {
                    // Applying a force adds to the total, so without clearing first the old force
                    // would count as well.
                    rb.clearForces();
                    rb.applyCentralForce(f * b.linearScale);
                    rb.applyTorque(t * b.angularScale);
                }
            }
        }
    }

    // The solver adds up a joint's force only where it is read: a joint that can break, or one asked to
    // measure it. Only the ball's rows carry a linear force, so the feedback's force is the pull on the
    // pivot.
    static void updateFeedback(Joint& j) {
        const bool wanted =
            j.drive->hasBall() && (j.measureForce || j.breakForce < std::numeric_limits<float>::infinity());
        // Nothing to do when the feedback already matches, so a repeated call keeps the last
        // measured force.
        if (wanted == (j.feedback != nullptr)) return;
        if (wanted)
            j.feedback = std::make_unique<btJointFeedback>();
        else
            j.feedback.reset();
        // The constraint holds a raw pointer, so it must be told of each change; otherwise the
        // solver would write into feedback that has been freed.
        j.drive->setJointFeedback(j.feedback.get());
        j.drive->enableFeedback(wanted);
    }

    void checkBreaks() {
        for (std::uint32_t i = 0; i < joints.size(); ++i) {
            Joint& j = joints[i];
            if (!j.alive || !j.drive->hasBall() || !j.inWorld || j.broken || !j.enabled) continue;
            // Past this test the feedback exists: updateFeedback creates it for a ball joint with
            // a finite limit, and both createJoint and setBreakForce call it.
            if (!(j.breakForce < std::numeric_limits<float>::infinity())) continue;
            if (j.feedback->m_appliedForceBodyA.length() > j.breakForce) {
                // Must be set first, because applyJointEnabled reads it to decide that the joint
                // goes out.
                j.broken = true;
                applyJointEnabled(j);
                broken.push_back(JointId{i, j.generation});
            }
        }
    }

    void collect(const btPersistentManifold* m) {
        // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes have no
        // contact point.
        if (m->getNumContacts() == 0) return;
        const int a = m->getBody0()->getUserIndex();
        const int b = m->getBody1()->getUserIndex();
        if (a < 0 || b < 0 || a == b) return;
        current.push_back(
            Touch{pairKey(std::uint32_t(a), std::uint32_t(b)), std::uint32_t(current.size()), m});
    }

    // Describes a new contact by its deepest point. Since pairKey sorts the indices, e.a is the
    // body in the lower slot. The relative speed is that of the two centres before the solver
    // acted, in any direction and not just along the normal.
    ContactEvent enterEvent(const Touch& t) {
        const auto ia = std::uint32_t(t.key >> 32);
        const auto ib = std::uint32_t(t.key & 0xffffffffu);
        ContactEvent e;
        e.kind = bodies[ia].trigger || bodies[ib].trigger ? ContactEvent::Kind::TriggerEnter
                                                          : ContactEvent::Kind::CollisionEnter;
        e.a = idOf(ia);
        e.b = idOf(ib);
        e.relativeSpeed = float((impactVelocity(ia) - impactVelocity(ib)).length());
        const btPersistentManifold* m = t.manifold;
        // Penetration is a negative distance, so the smallest value is deepest: -0.02 wins over
        // 0.001. Starting at point 0 is fine because collect drops manifolds without points.
        int deepest = 0;
        for (int p = 1; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        // Bullet's normal points from body1 toward body0.
        const bool aIsBody0 = m->getBody0()->getUserIndex() == int(ia);
        // Flipped when Bullet holds the bodies the other way round, so the normal points from e.b
        // toward e.a in either case.
        e.normal = toGlm(aIsBody0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        e.point = toGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5));
        return e;
    }

    // The manifold may be gone by now, so the point and normal keep their defaults and the speed
    // is the present one. Both slots still hold bodies, because dropPairsOf removes the pairs of a
    // destroyed body from `touching`.
    ContactEvent exitEvent(std::uint64_t key) {
        const auto ia = std::uint32_t(key >> 32);
        const auto ib = std::uint32_t(key & 0xffffffffu);
        ContactEvent e;
        e.kind = bodies[ia].trigger || bodies[ib].trigger ? ContactEvent::Kind::TriggerExit
                                                          : ContactEvent::Kind::CollisionExit;
        e.a = idOf(ia);
        e.b = idOf(ib);
        e.relativeSpeed =
            float((bodies[ia].rb->getLinearVelocity() - bodies[ib].rb->getLinearVelocity()).length());
        return e;
    }

    // Static bodies do not move; kinematic ones move as the caller moved them during this step.
    btVector3 impactVelocity(std::uint32_t i) const {
        const Body& b = bodies[i];
        if (b.isStatic) return btVector3(0, 0, 0);
        if (b.kinematic) return b.rb->getLinearVelocity();
        return preVelocity[i];
    }

    // Finds what started and stopped touching by comparing this step's sorted pairs with the last
    // step's. Events come out in key order, with enters and exits mixed.
    void scanContacts() {
        current.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) collect(dispatcher.getManifoldByIndexInternal(i));
        // The order breaks ties because std::sort is not stable; the unique call below then keeps
        // the manifold found first for each pair.
        std::sort(current.begin(), current.end(), [](const Touch& x, const Touch& y) {
            return x.key != y.key ? x.key < y.key : x.order < y.order;
        });
        current.erase(std::unique(current.begin(), current.end(),
                                  [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                      current.end());

        // Walks both lists at once, taking the smaller key each time. With 5 and 9 touching before
        // and 9 and 12 now, 5 exits, 9 carries on without an event and 12 enters.
        std::size_t p = 0, c = 0;
        nextTouching.clear();
        while (p < touching.size() || c < current.size()) {
            if (c == current.size() || (p < touching.size() && touching[p] < current[c].key)) {
                events.push_back(exitEvent(touching[p++]));
            } else if (p == touching.size() || current[c].key < touching[p]) {
                events.push_back(enterEvent(current[c]));
                nextTouching.push_back(current[c++].key);
            } else {
                nextTouching.push_back(current[c++].key);
                ++p;
            }
        }
        // Swapping rather than copying lets both vectors keep their memory for the next step.
        touching.swap(nextTouching);
    }

    // The order of these members matters: the world points to the configuration, dispatcher,
    // broadphase and solver, so it is built after them and destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    JointPassSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    btVector3 gravity;
    // Step length the drag factors were made for. Bodies created before the first step use 0.01 s,
    // and prepareStep corrects them if the real length differs.
    btScalar dragStep = btScalar(0.01);

    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::size_t liveBodies = 0;
    std::vector<Joint> joints;
    std::vector<std::uint32_t> freeJoints;
    // Keys hold slot indices without generations, so destroyBody must erase them, or the next body
    // in the slot would ignore the same partners.
    std::unordered_set<std::uint64_t> ignored;

    std::vector<btVector3> preVelocity;
    std::vector<std::uint64_t> touching;  // sorted pair keys touching after the last step
    std::vector<std::uint64_t> nextTouching;
    std::vector<Touch> current;
    std::vector<ContactEvent> events;
    std::vector<JointId> broken;
    std::uint64_t steps = 0;

    // Shared by the overlapSphere calls, which resize and move them, so two such queries must not
    // run at the same time.
    mutable btSphereShape sphereShape{1};
    mutable btCollisionObject querySphere;
};

// ------------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    w.events.clear();
    w.broken.clear();
    // Tested after clearing, so a rejected step leaves no old events to be read twice. The negated
    // form also turns away NaN.
    if (!(dt > 0)) return;
    w.prepareStep(dt);
    // With 0 substeps Bullet takes exactly one step of dt instead of saving time up for fixed
    // substeps.
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    w.checkBreaks();
    w.scanContacts();
}

// The list is refilled by each step, so events that are needed longer must be copied.
const std::vector<ContactEvent>& PhysicsWorld::events() const {
    return impl_->events;
}
const std::vector<JointId>& PhysicsWorld::brokenJoints() const {
    return impl_->broken;
}
std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}
glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->gravity);
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    impl_->gravity = toBt(gravity);
    impl_->world.setGravity(impl_->gravity);
    // Bodies opt out of Bullet's world gravity, so the call above does not reach them and each
    // gets its own share here.
    for (auto& b : impl_->bodies)
        if (b.alive) impl_->applyGravity(b);
}

int PhysicsWorld::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}
void PhysicsWorld::setSolverIterations(int iterations) {
    impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

// --- bodies ---

BodyId PhysicsWorld::createBody(const BodySettings& s) {
    Impl& w = *impl_;
    std::uint32_t index;
    // Freed slots are used first. Appending a slot may move all the others, which invalidates Body
    // pointers held elsewhere.
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = std::uint32_t(w.bodies.size());
        w.bodies.emplace_back();
    }
    Impl::Body& b = w.bodies[index];
    // The generation outlives the reset; destroyBody has already raised it, so ids of the slot's
    // former body stay stale.
    const std::uint32_t generation = b.generation;
    b = Impl::Body{};
    b.generation = generation;
    b.alive = true;
    // A body without positive mass is static unless it is kinematic. NaN also fails the test and
    // counts as no mass.
    b.isStatic = !(s.mass > 0) && !s.kinematic;
    b.kinematic = s.kinematic;
    b.trigger = s.trigger;
    b.useGravity = s.useGravity;
    b.allowSleep = s.allowSleep;
    // A kinematic body given no mass gets 1 kg, so it has something to work with if it is later
    // made dynamic.
    b.mass = s.mass > 0 ? s.mass : (s.kinematic ? 1.0f : 0.0f);
    b.drag = std::max(0.0f, s.drag);
    b.angularDrag = std::max(0.0f, s.angularDrag);
    b.material = s.material;
    b.user = s.userPointer;
    b.tag = s.tag;

    w.buildShape(b, s.colliders);
    btVector3 inertia(0, 0, 0);
    // Asked for 1 kg so that later mass changes only need a multiplication.
    b.shape->calculateLocalInertia(1, inertia);
    b.unitInertia = inertia * toBt(s.inertiaScale);
    b.ccdRadius = Impl::smallestHalfSize(*b.shape);

    // Starts with mass 0, which applyMassProps replaces below. There is no motion state, so poses
    // are read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = toBt(s.position, glm::normalize(s.rotation));
    info.m_friction = s.material.friction;
    info.m_restitution = s.material.restitution;
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb;
    rb.setUserIndex(int(index));
    // The second user index carries the collision group that PairFilter compares.
    rb.setUserIndex2(int(s.collisionGroup));
    // Keeps Bullet from overwriting the body's own gravity, which depends on useGravity and drag.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = rb.getCollisionFlags();
    if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet still finds the contacts, so events arrive, but they push nothing.
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    w.applyMassProps(b);
    w.applyDrag(b);
    if (!b.isStatic && !b.kinematic) {
        rb.setLinearVelocity(toBt(s.linearVelocity));
        rb.setAngularVelocity(toBt(s.angularVelocity));
    }
    if (s.continuousCollision) w.applyCcd(b, true);
    w.addToWorld(b);
    ++w.liveBodies;
    return BodyId{index, b.generation};
}

// Joints go first, since they refer to the rigid body, then the body leaves the world, and only
// then is the slot reset and freed. No exit events are raised for its contacts.
bool PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *impl_;
    Impl::Body* b = w.get(id);
    if (!b) return false;
    for (Impl::Joint* j : w.jointsOf(*b))
        destroyJoint(JointId{std::uint32_t(j - w.joints.data()), j->generation});
    if (b->enabled) w.world.removeRigidBody(b->rb.get());
    w.dropPairsOf(id.index);
    for (auto it = w.ignored.begin(); it != w.ignored.end();) {
        if (std::uint32_t(*it >> 32) == id.index || std::uint32_t(*it & 0xffffffffu) == id.index)
            it = w.ignored.erase(it);
        else
            ++it;
    }
    // Raising the generation makes old ids of this slot stale. After 4294967295 it wraps to 0,
    // which would read as invalid, so it goes on to 1.
    const std::uint32_t next = b->generation + 1;
    *b = Impl::Body{};
    b->generation = next == 0 ? 1 : next;
    w.freeBodies.push_back(id.index);
    --w.liveBodies;
    return true;
}

bool PhysicsWorld::isValid(BodyId id) const {
    return impl_->get(id) != nullptr;
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->liveBodies;
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
    Impl& w = *impl_;
    Impl::Body* b = w.get(id);
    if (!b || b->enabled == enabled) return;
    // Collected before the switch: joints leave ahead of the body and return after it, as in
    // rejoin.
    std::vector<Impl::Joint*> attached = w.jointsOf(*b);
    if (!enabled) {
        for (Impl::Joint* j : attached) w.removeJointFromWorld(*j);
        w.world.removeRigidBody(b->rb.get());
        b->enabled = false;
        w.dropPairsOf(id.index);
    } else {
        // Must come before the joints are added, because addJointToWorld leaves out a joint whose
        // body is disabled. A joint whose other body is still disabled stays out.
        b->enabled = true;
        w.addToWorld(*b);
        for (Impl::Joint* j : attached) w.addJointToWorld(*j);
    }
}

bool PhysicsWorld::bodyEnabled(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b && b->enabled;
}

glm::vec3 PhysicsWorld::position(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? toGlm(b->rb->getWorldTransform().getOrigin()) : glm::vec3(0);
}

glm::quat PhysicsWorld::rotation(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? toGlm(b->rb->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

// Teleports the body and keeps its velocity. Shapes it passes on the way are not hit.
void PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    Impl& w = *impl_;
    Impl::Body* b = w.get(id);
    if (!b) return;
    const btTransform t = toBt(position, glm::normalize(rotation));
    b->rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // pose, so setting both makes a jump count as no motion.
    b->rb->setInterpolationWorldTransform(t);
    // Updated at once, so that sphere queries before the next step find the body in its new place.
    if (b->enabled) w.world.updateSingleAabb(b->rb.get());
}

void PhysicsWorld::setPosition(BodyId id, glm::vec3 p) {
    setPose(id, p, rotation(id));
}
void PhysicsWorld::setRotation(BodyId id, glm::quat r) {
    setPose(id, position(id), r);
}

// For a kinematic body only the world pose changes, and Bullet turns the distance into a velocity
// that carries and pushes others: 0.02 m before a step of 0.01 s counts as 2 m/s. Other bodies are
// simply teleported.
void PhysicsWorld::movePosition(BodyId id, glm::vec3 p) {
    Impl::Body* b = impl_->get(id);
    if (!b) return;
    if (!b->kinematic) return setPosition(id, p);
    btTransform t = b->rb->getWorldTransform();
    t.setOrigin(toBt(p));
    b->rb->setWorldTransform(t);
}

void PhysicsWorld::moveRotation(BodyId id, glm::quat r) {
    Impl::Body* b = impl_->get(id);
    if (!b) return;
    if (!b->kinematic) return setRotation(id, r);
    // Starts from the present pose, so a movePosition made before the same step is kept.
    btTransform t = b->rb->getWorldTransform();
    t.setRotation(toBt(glm::normalize(r)));
    b->rb->setWorldTransform(t);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? toGlm(b->rb->getLinearVelocity()) : glm::vec3(0);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? toGlm(b->rb->getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 v) {
    if (Impl::Body* b = impl_->dynamicBody(id)) b->rb->setLinearVelocity(toBt(v));
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 v) {
    if (Impl::Body* b = impl_->dynamicBody(id)) b->rb->setAngularVelocity(toBt(v));
}

// Forces and accelerations collect until the next step, where prepareStep scales them for drag;
// impulses and velocity changes alter the velocity at once. The two modes that disregard mass
// multiply by it to cancel Bullet's division: 5 m/s² on 3 kg becomes 15 N.
void PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode) {
    Impl::Body* b = impl_->dynamicBody(id);
    if (!b) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->rb->applyCentralForce(f * b->mass);
            break;
        case ForceMode::Impulse:
            b->rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->rb->applyCentralImpulse(f * b->mass);
            break;
    }
}

void PhysicsWorld::addTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    Impl::Body* b = impl_->dynamicBody(id);
    if (!b) return;
    btVector3 t = toBt(torque);
    // Acceleration and velocity-change modes mean "whatever the inertia": scale by the inertia tensor.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        const btMatrix3x3& invI = b->rb->getInvInertiaTensorWorld();
        t = invI.inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->rb->applyTorque(t);
    else
        b->rb->applyTorqueImpulse(t);
}

void PhysicsWorld::addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    Impl::Body* b = impl_->dynamicBody(id);
    if (!b) return;
    btVector3 f = toBt(force);
    // Only the mass is cancelled, so the spin from an off-centre push still depends on the
    // inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= b->mass;
    // Bullet wants the lever arm from the centre of mass, in world axes, not the point itself.
    const btVector3 rel = toBt(worldPoint) - b->rb->getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->rb->applyForce(f, rel);
    else
        b->rb->applyImpulse(f, rel);
}

// The push fades in a straight line from full at the centre to nothing at the radius: force 500,
// radius 10 and distance 4 give 300. A radius of 0 or less means no limit and no fading.
void PhysicsWorld::addExplosionForce(BodyId id, float force, glm::vec3 center, float radius,
                                     float upwardsModifier, ForceMode mode) {
    const Impl::Body* b = impl_->dynamicBody(id);
    if (!b) return;
    const glm::vec3 p = toGlm(b->rb->getCenterOfMassPosition());
    const float distance = glm::length(p - center);
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // The modifier lowers the point the push comes from but not the distance used for fading. For
    // a body 3 m to the side, a modifier of 4 gives the direction (3, 4, 0) / 5 = (0.6, 0.8, 0).
    glm::vec3 dir = p - (center - glm::vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body right at the source has no direction of its own and is pushed straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0, 1, 0);
    addForce(id, dir * (force * falloff), mode);
}

float PhysicsWorld::mass(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b && !b->isStatic ? b->mass : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    Impl::Body* b = impl_->get(id);
    if (!b || b->isStatic) return;
    // Kept above 0 because Bullet would take a zero mass for a static body.
    b->mass = std::max(mass, 1e-6f);
    impl_->applyMassProps(*b);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b && b->kinematic;
}

// Switches a body between following its caller and being simulated. Static bodies are refused. The
// flag is stored first because applyMassProps, applyGravity and groupsOf all read it.
void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    Impl& w = *impl_;
    Impl::Body* b = w.get(id);
    if (!b || b->isStatic || b->kinematic == kinematic) return;
    b->kinematic = kinematic;
    int flags = b->rb->getCollisionFlags();
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    b->rb->setCollisionFlags(flags);
    w.applyMassProps(*b);
    // Leftover velocity would show up in contacts, and matching the interpolation pose keeps
    // Bullet from deriving a speed from an old one.
    if (kinematic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
        b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    }
    // Bullet reads the motion type and groups as a body enters, so the change takes effect only by
    // taking it out and adding it again.
    w.rejoin(*b);
}

bool PhysicsWorld::isStatic(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b && b->isStatic;
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b && b->trigger;
}

float PhysicsWorld::drag(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? b->drag : 0.0f;
}

void PhysicsWorld::setDrag(BodyId id, float drag) {
    Impl::Body* b = impl_->get(id);
    if (!b) return;
    b->drag = std::max(0.0f, finiteOr(drag, 0.0f));
    impl_->applyDrag(*b);
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    Impl::Body* b = impl_->get(id);
    if (!b) return;
    b->angularDrag = std::max(0.0f, finiteOr(drag, 0.0f));
    impl_->applyDrag(*b);
}

bool PhysicsWorld::usesGravity(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
    Impl::Body* b = impl_->get(id);
    if (!b) return;
    b->useGravity = use;
    impl_->applyGravity(*b);
}

void PhysicsWorld::setContinuousCollision(BodyId id, bool on) {
    if (Impl::Body* b = impl_->get(id)) impl_->applyCcd(*b, on);
}

PhysicsMaterial PhysicsWorld::material(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? b->material : PhysicsMaterial{};
}

void PhysicsWorld::setMaterial(BodyId id, PhysicsMaterial material) {
    Impl::Body* b = impl_->get(id);
    if (!b) return;
    b->material = material;
    b->rb->setFriction(material.friction);
    b->rb->setRestitution(material.restitution);
}

void PhysicsWorld::setFriction(BodyId id, float friction) {
    Impl::Body* b = impl_->get(id);
    if (!b) return;
    b->material.friction = friction;
    b->rb->setFriction(friction);
}

// The pointer is handed back as given; it is neither read through nor freed here.
void* PhysicsWorld::userPointer(BodyId id) const {
    const Impl::Body* b = impl_->get(id);
    return b ? b->user : nullptr;
}

void PhysicsWorld::setUserPointer(BodyId id, void* pointer) {
    if (Impl::Body* b = impl_->get(id)) b->user = pointer;
}

const std::string& PhysicsWorld::tag(BodyId id) const {
    // A stale id needs something lasting to refer to. For a live body the reference points into
    // its slot, so it is good only until the tag changes or a body is created or destroyed.
    static const std::string empty;
    const Impl::Body* b = impl_->get(id);
    return b ? b->tag : empty;
}

void PhysicsWorld::setTag(BodyId id, std::string tag) {
    if (Impl::Body* b = impl_->get(id)) b->tag = std::move(tag);
}

void PhysicsWorld::ignoreCollision(BodyId a, BodyId b, bool ignore) {
    Impl& w = *impl_;
    Impl::Body* ba = w.get(a);
    Impl::Body* bb = w.get(b);
    if (!ba || !bb || a == b) return;
    const std::uint64_t key = pairKey(a.index, b.index);
    const bool was = w.ignored.count(key) != 0;
    if (was == ignore) return;
    // The set changes before the pairs do, because PairFilter reads it while pairs are rebuilt. A
    // disabled first body needs no refresh, as it gets a new proxy when it is enabled.
    if (ignore)
        w.ignored.insert(key);
    else
        w.ignored.erase(key);
    if (ignore) {
        w.forgetPair(*ba, *bb);
    } else if (ba->enabled) {
        // A fresh broadphase proxy makes the pair cache ask the filter again about every pair of the body;
        // bodies at rest would otherwise not meet again until one of them moved.
        w.world.refreshBroadphaseProxy(ba->rb.get());
    }
}

bool PhysicsWorld::collisionIgnored(BodyId a, BodyId b) const {
    if (!isValid(a) || !isValid(b)) return false;
    return impl_->ignored.count(pairKey(a.index, b.index)) != 0;
}

std::vector<BodyId> PhysicsWorld::overlapSphere(glm::vec3 center, float radius, bool includeTriggers) const {
    struct Collector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        bool triggers = true;
        std::vector<std::uint32_t> hits;
        // Replaces Bullet's group and mask test, so the query finds static, kinematic and dynamic
        // bodies alike. Objects with a negative index are not bodies of this world.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() < 0) return false;
            // Triggers are the bodies created without contact response.
            if (!triggers && !o->hasContactResponse()) return false;
            return true;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet also reports points across a small gap; only those that touch or overlap
            // count.
            if (cp.getDistance() > 0) return 0;
            // The query sphere can be on either side of a result, so the body is whichever one is
            // not the sphere.
            const btCollisionObject* o =
                w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
            hits.push_back(std::uint32_t(o->getUserIndex()));
            return 0;
        }
    };
    Impl& w = *impl_;
    w.sphereShape.setUnscaledRadius(std::max(radius, 1e-4f));
    w.querySphere.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Collector collector;
    collector.self = &w.querySphere;
    collector.triggers = includeTriggers;
    w.world.contactTest(&w.querySphere, collector);
    // A body is recorded once for each contact point. Sorting and removing repeats gives it once,
    // in slot order.
    std::sort(collector.hits.begin(), collector.hits.end());
    collector.hits.erase(std::unique(collector.hits.begin(), collector.hits.end()), collector.hits.end());
    std::vector<BodyId> out;
    out.reserve(collector.hits.size());
    for (std::uint32_t i : collector.hits) out.push_back(w.idOf(i));
    return out;
}

// --- joints ---

JointId PhysicsWorld::createJoint(const JointSettings& s) {
    Impl& w = *impl_;
    Impl::Body* a = w.get(s.body);
    // The driven body must be alive and able to move, though a kinematic one is accepted, and a
    // body cannot be tied to itself.
    if (!a || a->isStatic || s.body == s.connected) return JointId{};
    Impl::Body* c = s.connected.valid() ? w.get(s.connected) : nullptr;
    // A connected id that has gone stale makes the call fail; otherwise the body would end up tied
    // to the world unnoticed.
    if (s.connected.valid() && !c) return JointId{};

    std::uint32_t index;
    if (!w.freeJoints.empty()) {
        index = w.freeJoints.back();
        w.freeJoints.pop_back();
    } else {
        index = std::uint32_t(w.joints.size());
        w.joints.emplace_back();
    }
    Impl::Joint& j = w.joints[index];
    const std::uint32_t generation = j.generation;
    j = Impl::Joint{};
    j.generation = generation;
    j.alive = true;
    j.body = s.body;
    j.connected = c ? s.connected : BodyId{};
    j.collideConnected = s.collideConnected;
    // Negative values and NaN become 0, which breaks the joint at the first force it carries.
    j.breakForce = s.breakForce > 0 ? s.breakForce : 0;
    j.measureForce = s.measureForce;

    btRigidBody& ra = *a->rb;
    const btVector3 pivotA = toBt(s.anchor);
    // The pivot where it is in the world now, from which the other side's anchor can be derived.
    const btVector3 worldPivot = ra.getWorldTransform() * pivotA;
    j.drive = c ? std::make_unique<DrivenJoint>(ra, *c->rb) : std::make_unique<DrivenJoint>(ra);
    if (s.linearLocked) {
        if (c) {
            // Brings the world pivot into the connected body's frame: a pivot at (2, 1, 0) and an
            // unrotated body at (2, 0, 0) give (0, 1, 0).
            j.drive->setBall(pivotA, s.autoConnectedAnchor ? c->rb->getWorldTransform().inverse() * worldPivot
                                                           : toBt(s.connectedAnchor));
        } else {
            // A joint to the world has its second pivot in world coordinates, so nothing is
            // converted.
            j.drive->setBall(pivotA, s.autoConnectedAnchor ? worldPivot : toBt(s.connectedAnchor));
        }
        // Comes after setBall because it asks whether the joint has a ball; without one there is
        // no pivot force to measure.
        Impl::updateFeedback(j);
    }
    j.drive->setTargetRotation(toBt(s.targetRotation));
    j.drive->setTargetAngularVelocity(toBt(s.targetAngularVelocity));
    w.addJointToWorld(j);
    const JointId id{index, j.generation};
    // The public setters do the clamping and unit changes in one place. They look the joint up by
    // id, so the slot must already be marked alive.
    setDrive(id, s.drive);
    setLimits(id, s.limits);
    setSolverIterations(id, s.solverIterations);
    return id;
}

// The constraint is taken out of Bullet before the slot reset frees it. A broken joint is already
// out, so that call does nothing for it, but its slot still has to be released here.
bool PhysicsWorld::destroyJoint(JointId id) {
    Impl& w = *impl_;
    Impl::Joint* j = w.get(id);
    if (!j) return false;
    w.removeJointFromWorld(*j);
    const std::uint32_t next = j->generation + 1;
    *j = Impl::Joint{};
    j->generation = next == 0 ? 1 : next;
    w.freeJoints.push_back(id.index);
    return true;
}

bool PhysicsWorld::isValid(JointId id) const {
    return impl_->get(id) != nullptr;
}

BodyId PhysicsWorld::jointBody(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j ? j->body : BodyId{};
}

BodyId PhysicsWorld::jointConnectedBody(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j ? j->connected : BodyId{};
}

void PhysicsWorld::setTargetRotation(JointId id, glm::quat target) {
    if (Impl::Joint* j = impl_->get(id)) j->drive->setTargetRotation(toBt(target));
}

glm::quat PhysicsWorld::targetRotation(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j ? toGlm(j->drive->targetRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::setTargetAngularVelocity(JointId id, glm::vec3 v) {
    if (Impl::Joint* j = impl_->get(id)) j->drive->setTargetAngularVelocity(toBt(v));
}

glm::vec3 PhysicsWorld::targetAngularVelocity(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j ? toGlm(j->drive->targetAngularVelocity()) : glm::vec3(0);
}

// Clamps the settings, keeps the clamped copy for drive() to return and passes it to the
// constraint. setSpring and setDamper also come through here, so no drive value escapes the
// clamping.
void PhysicsWorld::setDrive(JointId id, const AngularDrive& d) {
    Impl::Joint* j = impl_->get(id);
    if (!j) return;
    j->driveSettings = d;
    j->driveSettings.spring = std::max(0.0f, finiteOr(d.spring, 0.0f));
    j->driveSettings.damper = std::max(0.0f, finiteOr(d.damper, 0.0f));
    // Infinity is a valid limit, so finiteOr is not used. NaN still becomes 0, because max keeps
    // its first argument when the comparison fails.
    j->driveSettings.maxForce = std::max(0.0f, d.maxForce);
    j->driveSettings.maxCorrectionSpeed = std::max(0.0f, d.maxCorrectionSpeed);
    j->drive->setSpring(j->driveSettings.spring);
    j->drive->setDamper(j->driveSettings.damper);
    j->drive->setMaxTorque(j->driveSettings.maxForce);
    j->drive->setMaxCorrectionSpeed(j->driveSettings.maxCorrectionSpeed);
}

AngularDrive PhysicsWorld::drive(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j ? j->driveSettings : AngularDrive{};
}

// Changes one field of the stored copy and sends the whole set back, so the other drive values
// stay as they were.
void PhysicsWorld::setSpring(JointId id, float spring) {
    if (const Impl::Joint* j = impl_->get(id)) {
        AngularDrive d = j->driveSettings;
        d.spring = spring;
        setDrive(id, d);
    }
}

void PhysicsWorld::setDamper(JointId id, float damper) {
    if (const Impl::Joint* j = impl_->get(id)) {
        AngularDrive d = j->driveSettings;
        d.damper = damper;
        setDrive(id, d);
    }
}

void PhysicsWorld::setLimits(JointId id, const AngularLimits& l) {
    Impl::Joint* j = impl_->get(id);
    if (!j) return;
    j->limits = l;
    // Settings are in degrees and the constraint works in radians: 90 becomes about 1.5708.
    const btScalar k = SIMD_PI / 180;
    j->drive->setLimits(l.enabled, l.lowX * k, l.highX * k, l.y * k, l.z * k);
}

void PhysicsWorld::setConnectedAnchor(JointId id, glm::vec3 anchor) {
    Impl::Joint* j = impl_->get(id);
    // A joint that only drives rotation has no pivots, so the call does nothing for it.
    if (j && j->drive->hasBall()) j->drive->setPivotB(toBt(anchor));
}

glm::vec3 PhysicsWorld::connectedAnchor(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j && j->drive->hasBall() ? toGlm(j->drive->pivotInB()) : glm::vec3(0);
}

void PhysicsWorld::setAnchor(JointId id, glm::vec3 anchor) {
    Impl::Joint* j = impl_->get(id);
    if (j && j->drive->hasBall()) j->drive->setPivotA(toBt(anchor));
}

glm::vec3 PhysicsWorld::anchor(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j && j->drive->hasBall() ? toGlm(j->drive->pivotInA()) : glm::vec3(0);
}

void PhysicsWorld::setBreakForce(JointId id, float force) {
    if (Impl::Joint* j = impl_->get(id)) {
        j->breakForce = force > 0 ? force : 0;
        // The limit may have become finite or infinite, so the force measurement is switched to
        // match. A joint that has already broken stays broken.
        Impl::updateFeedback(*j);
    }
}

float PhysicsWorld::breakForce(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j ? j->breakForce : std::numeric_limits<float>::infinity();
}

// The force from the last step, or 0 when it is not being measured or the joint is out of the
// world, for instance after breaking.
float PhysicsWorld::jointForce(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j && j->feedback && j->inWorld ? float(j->feedback->m_appliedForceBodyA.length()) : 0.0f;
}

bool PhysicsWorld::isBroken(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j && j->broken;
}

void PhysicsWorld::setJointEnabled(JointId id, bool enabled) {
    Impl::Joint* j = impl_->get(id);
    if (!j) return;
    // The wish is stored even if the joint cannot act now; a joint on a disabled body joins the
    // world when that body is enabled.
    j->enabled = enabled;
    impl_->applyJointEnabled(*j);
}

// Tells whether the joint is meant to act: it stays true while one of its bodies is disabled,
// although the joint is out of the world then.
bool PhysicsWorld::jointEnabled(JointId id) const {
    const Impl::Joint* j = impl_->get(id);
    return j && j->enabled && !j->broken;
}

void PhysicsWorld::setSolverIterations(JointId id, int iterations) {
    Impl::Joint* j = impl_->get(id);
    if (!j) return;
    // -1 is Bullet's value for no override, which leaves the joint with the world's number of
    // passes.
    const int n = iterations > 0 ? iterations : -1;
    j->drive->setOverrideNumSolverIterations(n);
}

// Contact events and queries take an object's user index for a slot number, so an object added
// here directly must keep a negative one to be left out of them.
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

}  // namespace gb
