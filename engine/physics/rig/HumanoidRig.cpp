/*
 * Builds a fifteen-piece ragdoll from a table of plain piece descriptions and steers it through
 * joint targets. describe lays out and scales the pieces in rig space, and build turns them into
 * bodies and joints of the given world. The rig stores only their handles and the pelvis's rest
 * rotation, so setPose, setFacing and setDrives must be given the world it was built in. The
 * handle arrays are indexed by RigPart.
 */
#include "engine/physics/rig/HumanoidRig.h"

#include "engine/physics/PhysicsWorld.h"

namespace gb {

namespace {

// A positive angle turns +Z toward +X: 90 degrees takes (0, 0, 1) to (1, 0, 0).
glm::quat yaw(float deg) {
    return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0));
}

}  // namespace

// With default settings the masses add up to 82: 37 for pelvis, torso and head, 9 for both arms,
// and 36 for both legs with feet of 6.
std::array<RigPieceSpec, kRigPartCount> HumanoidRig::describe(const HumanoidRigSettings& st) {
    const float s = st.scale;
    const float m = st.massScale;
    // A rig of about 1.8 m and 82 kg at scale 1: arms hang beside the torso, feet point forward.
    auto piece = [&](RigPart part, RigPart parent, ColliderSettings c, float mass, glm::vec3 pos,
                     glm::vec3 jointPoint) {
        RigPieceSpec p;
        p.part = part;
        p.parent = parent;
        c.halfExtents *= s;
        c.radius *= s;
        c.height *= s;
        p.collider = c;
        p.mass = mass * m;
        p.position = pos * s;
        p.jointPoint = jointPoint * s;
        return p;
    };
    using P = RigPart;
    const auto box = [](float x, float y, float z) { return ColliderSettings::box({x, y, z}); };
    const auto capsule = [](float r, float h) { return ColliderSettings::capsule(r, h); };
    std::array<RigPieceSpec, kRigPartCount> out{};
    out[0] = piece(P::Pelvis, P::Pelvis, box(0.16f, 0.09f, 0.10f), 12, {0, 1.0f, 0}, {0, 1.0f, 0});
    out[1] = piece(P::Torso, P::Pelvis, box(0.18f, 0.22f, 0.11f), 20, {0, 1.32f, 0}, {0, 1.10f, 0});
    out[2] = piece(P::Head, P::Torso, ColliderSettings::sphere(0.11f), 5, {0, 1.69f, 0}, {0, 1.56f, 0});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.245f : 0.245f;
        // The casts below rely on the order of RigPart: base is 3 on the left and 6 on the right,
        // so base + 2 is HandL or HandR. Joints sit half a height from the centre: an upper arm at
        // 1.35 with height 0.30 has its shoulder at 1.50 and its elbow at 1.20.
        const int base = 3 + side * 3;
        out[base] = piece(P(base), P::Torso, capsule(0.045f, 0.30f), 2.5f, {x, 1.35f, 0}, {x, 1.50f, 0});
        out[base + 1] =
            piece(P(base + 1), P(base), capsule(0.04f, 0.26f), 1.5f, {x, 1.07f, 0}, {x, 1.20f, 0});
        out[base + 2] =
            piece(P(base + 2), P(base + 1), box(0.035f, 0.06f, 0.02f), 0.5f, {x, 0.88f, 0}, {x, 0.94f, 0});
    }
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.09f : 0.09f;
        const int base = 9 + side * 3;
        out[base] = piece(P(base), P::Pelvis, capsule(0.07f, 0.42f), 8, {x, 0.71f, 0}, {x, 0.92f, 0});
        out[base + 1] = piece(P(base + 1), P(base), capsule(0.055f, 0.42f), 4, {x, 0.29f, 0}, {x, 0.50f, 0});
        RigPieceSpec foot =
            piece(P(base + 2), P(base + 1), box(0.05f, 0.04f, 0.12f), 1, {x, 0.04f, 0.04f}, {x, 0.08f, 0});
        // Replaces the mass of 1 passed above; massScale is applied again here because piece() has
        // already run.
        foot.mass = st.footMass * m;
        foot.inertiaScale = glm::vec3(st.footInertiaScale);
        out[base + 2] = foot;
    }
    return out;
}

HumanoidRig HumanoidRig::build(PhysicsWorld& world, const HumanoidRigSettings& st, glm::vec3 position,
                               float yawDeg, std::uint32_t collisionGroup) {
    HumanoidRig rig;
    const glm::quat turn = yaw(yawDeg);
    const auto pieces = describe(st);
    for (const RigPieceSpec& p : pieces) {
        BodySettings b;
        b.colliders.push_back(p.collider);
        b.mass = p.mass;
        // Offsets turn with the rig: at yaw 90, a foot's 0.04 forward along z becomes 0.04 along
        // x.
        b.position = position + turn * p.position;
        b.rotation = turn;
        b.inertiaScale = p.inertiaScale;
        b.material = st.material;
        b.collisionGroup = collisionGroup;
        b.continuousCollision =
            st.handContinuousCollision && (p.part == RigPart::HandL || p.part == RigPart::HandR);
        rig.bodies_[std::size_t(p.part)] = world.createBody(b);
    }
    // Joints come in a second pass, once the bodies they connect exist.
    for (const RigPieceSpec& p : pieces) {
        JointSettings j;
        j.body = rig.body(p.part);
        if (p.part == RigPart::Pelvis) {
            // The pelvis gets no connected body and may travel freely; its drive acts on rotation
            // only.
            j.linearLocked = false;
            j.drive = st.pelvisDrive;
            j.solverIterations = st.pelvisIterations;
        } else {
            j.connected = rig.body(p.parent);
            // For a hand at scale 1 this is 0.94 - 0.88 = 0.06 above its centre.
            j.anchor = p.jointPoint - p.position;  // the rig is built unrotated relative to itself
            j.drive = st.limbDrive;
            j.solverIterations = st.limbIterations;
        }
        rig.joints_[std::size_t(p.part)] = world.createJoint(j);
    }
    rig.pelvisRest_ = turn;
    return rig;
}

void HumanoidRig::setPose(PhysicsWorld& world, const RigPose& pose) const {
    // Starts at 1 because setFacing steers the pelvis. All pieces are built with the same
    // rotation, so a limb's rest relative to its parent is the identity and its target is simply
    // the inverse of the goal.
    for (std::size_t i = 1; i < kRigPartCount; ++i)
        world.setTargetRotation(joints_[i], glm::inverse(pose[i]));
}

// Asking for the yaw the rig was built with gives the identity target.
void HumanoidRig::setFacing(PhysicsWorld& world, float yawDeg) const {
    // goal = rest · inverse(target), so the target that gives the goal yaw(yawDeg) is inverse(goal) · rest.
    world.setTargetRotation(joint(RigPart::Pelvis), glm::inverse(yaw(yawDeg)) * pelvisRest_);
}

// Overrides both limbDrive and pelvisDrive from the build settings with one common pair of values.
void HumanoidRig::setDrives(PhysicsWorld& world, float spring, float damper) const {
    for (JointId j : joints_) {
        world.setSpring(j, spring);
        world.setDamper(j, damper);
    }
}

RigPose HumanoidRig::restPose() {
    RigPose pose;
    // The glm constructor takes w first, so this is the identity.
    pose.fill(glm::quat(1, 0, 0, 0));
    return pose;
}

}  // namespace gb
