/*
 * Turns a RobotBuild into a live robot under one root object. A first pass makes the skeleton's
 * bones, nested as the pieces are; a second makes the bodies side by side under the root, tied
 * together by joints, with trackers pointing at the bones. The RobotBody lists grow in piece
 * order, so index i means the same piece in each. Both passes need parents listed before children.
 * The feet are wired last, from the finished bodies.
 */
#include "game/robot/RobotFactory.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ScenePhysics.h"
#include "game/robot/BoneTracker.h"
#include "game/robot/EasedBoneTracker.h"
#include "game/robot/LegsFriction.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotBuild.h"

namespace gb::game {
namespace {

// The frame sits at the pivot, so the mesh is offset by the collider's centre to cover the
// collider.
void addPlaceholder(GameObject& frame, const RobotPieceBuild& piece) {
    auto& mesh = frame.addComponent<ShapeRenderer>();
    const ColliderSettings& c = piece.collider;
    mesh.offset = c.center;
    mesh.material = Material::paint({0.55f, 0.6f, 0.68f}, 0.5f);
    switch (c.type) {
        case ShapeType::Box:
            mesh.shape = ShapeDesc::roundedBox({1, 1, 1}, 0.06f);
            // The mesh is one unit wide, so the scale is the full size: half extents of (0.1, 0.2,
            // 0.1) give (0.2, 0.4, 0.2).
            mesh.scale = c.halfExtents * 2.0f;
            break;
        case ShapeType::Sphere:
            mesh.shape = ShapeDesc::sphere();
            mesh.scale = glm::vec3(c.radius * 2);
            break;
        default:
            mesh.shape = ShapeDesc::capsule(c.radius, c.height);
            break;
    }
}

}  // namespace

RobotBody* RobotFactory::build(Scene& scene, GameObject* parent, const RobotBuild& build,
                               const RobotSpawn& spawn) {
    if (build.pieces.empty()) {
        scene.engine().log().errorf("Robot \"{}\" not built: the robot build has no pieces", spawn.name);
        return nullptr;
    }
    ScenePhysics* physics = ScenePhysics::of(scene);
    // Taken once per build and given to each piece, so the whole robot shares one number; it is 0
    // when the scene has no physics.
    const std::uint32_t group = physics ? physics->newCollisionGroup() : 0;

    GameObject& root = scene.createObject(spawn.name, parent);
    root.transform().setPosition(spawn.position);
    // Set in world space, so a turned parent does not turn the robot. The pieces below are placed
    // by plain addition to the spawn position, which fits only an unrotated root.
    root.transform().setRotation(glm::quat(1, 0, 0, 0));
    RobotBody& body = root.addComponent<RobotBody>();
    auto& feet = root.addComponent<LegsFriction>();

    // The skeleton comes before the pieces, so its animators advance before the pieces read their bones in
    // the same physics step.
    GameObject& skeleton = scene.createObject("Skeleton", &root);
    body.skeleton = &skeleton;
    auto& legs = skeleton.addComponent<AnimatorComponent>();
    legs.controllerName = spawn.legsController;
    legs.updateInPhysicsStep = true;
    // The root carries LegsFriction, so animation events have to go there rather than to the
    // skeleton.
    legs.eventReceiver = &root;
    auto& upper = skeleton.addComponent<AnimatorComponent>();
    upper.controllerName = spawn.bodyController;
    upper.updateInPhysicsStep = true;
    upper.eventReceiver = &root;
    body.legsAnimator = &legs;
    body.bodyAnimator = &upper;

    for (const RobotPieceBuild& p : build.pieces) {
        const int parentIndex = build.find(p.parent);
        GameObject* parentBone = parentIndex < 0 ? &skeleton : body.bones[std::size_t(parentIndex)];
        const glm::vec3 parentPivot =
            parentIndex < 0 ? glm::vec3(0.0f) : build.pieces[std::size_t(parentIndex)].pivot;
        GameObject& bone = scene.createObject(p.name, parentBone);
        // Pivots are in robot space, so the local position is their difference: a pivot at y = 1.3
        // under a parent at y = 1.0 gives 0.3.
        bone.transform().setLocalPosition(p.pivot - parentPivot);
        body.bones.push_back(&bone);
        body.names.push_back(p.name);
    }

    for (std::size_t i = 0; i < build.pieces.size(); ++i) {
        const RobotPieceBuild& p = build.pieces[i];
        // Bodies hang directly from the root rather than from their parent piece, because the
        // joints hold them together, not the object tree.
        GameObject& object = scene.createObject(p.name, &root);
        object.setTag(spawn.tag);
        object.transform().setPosition(spawn.position + p.centre());
        auto& rb = object.addComponent<Body>();
        ColliderSettings collider = p.collider;
        collider.center = glm::vec3(0.0f);  // the body's origin is its centre of mass
        rb.colliders.push_back(collider);
        rb.mass = p.mass;
        rb.inertiaScale = p.inertiaScale;
        rb.angularDrag = build.angularDrag;
        rb.material = build.body;
        rb.continuousCollision = p.continuousCollision;
        rb.collisionGroup = group;

        GameObject& frame = scene.createObject("Frame", &object);
        // Moves the frame from the centre of mass back to the pivot: a collider centre of (0,
        // -0.2, 0) puts the frame at (0, 0.2, 0).
        frame.transform().setLocalPosition(-p.collider.center);
        if (spawn.placeholderVisuals) addPlaceholder(frame, p);

        auto& joint = object.addComponent<ConfigurableJoint>();
        joint.drive = p.drive;
        joint.limits = p.limits;
        joint.solverIterations = p.iterations;
        if (p.parent.empty()) {
            // The pelvis has no connected body, and a locked position would pin it to one spot in
            // the world.
            joint.linearLocked = false;
        } else {
            // The parent's body is already in the list because parents come first. The anchor is
            // the pivot seen from this body's origin.
            joint.connectedBody = body.pieces[std::size_t(build.find(p.parent))];
            joint.anchor = -p.collider.center;
        }
        // A piece with BoneFollow::None gets no tracker, so something else has to steer its joint.
        if (p.follow == BoneFollow::Direct) {
            object.addComponent<BoneTracker>().target = body.bones[i];
        } else if (p.follow == BoneFollow::Eased) {
            auto& eased = object.addComponent<EasedBoneTracker>();
            eased.target = body.bones[i];
            eased.easeRate = p.rotateVelocity;
        }
        body.pieces.push_back(&rb);
        body.joints.push_back(&joint);
        body.frames.push_back(&frame);
    }

    // Feet: every piece whose name starts with "foot" grips or slides on the legs animation's events.
    for (std::size_t i = 0; i < build.pieces.size(); ++i) {
        const std::string& n = build.pieces[i].name;
        if (n == "footL") feet.leftFoot.push_back(body.pieces[i]);
        if (n == "footR") feet.rightFoot.push_back(body.pieces[i]);
        // Replaces the body material set in the loop above, so the feet start out gripping.
        if (n == "footL" || n == "footR") body.pieces[i]->material = build.grip;
    }
    feet.gripMaterial = build.grip;
    feet.slideMaterial = build.slide;
    feet.pelvisBody = body.pelvis();
    feet.maxDragValue = build.maxDrag;
    return &body;
}

}  // namespace gb::game
