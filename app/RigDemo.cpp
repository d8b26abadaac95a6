/*
 * Poses a physics-driven humanoid from animation clips and measures how it holds up. onCreated
 * builds the floor, the rig, one visual per body and the animator. Each physics step then advances
 * the animator and hands its bone rotations to the rig as the pose to drive toward, and after each
 * frame the visuals and the camera follow the bodies. The measurements go into a DemoReport on the
 * same object, if there is one. Everything after creation depends on built_, which stays false
 * when the scene has no ScenePhysics.
 */
#include "app/RigDemo.h"

#include "app/Demos.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ScenePhysics.h"

#include <cmath>

namespace gb::app {
namespace {
// Indexed by RigPart, so the order must match that enum. The same strings name the visual objects
// and look up the animator's bones.
constexpr const char* kBoneNames[kRigPartCount] = {
    "pelvis", "torso",  "head",  "upperArmL", "lowerArmL", "handL", "upperArmR", "lowerArmR",
    "handR",  "thighL", "shinL", "footL",     "thighR",    "shinR", "footR"};
}  // namespace

void RigDemo::onCreated() {
    ScenePhysics* physics = ScenePhysics::of(scene());
    if (!physics) return;
    PhysicsWorld& world = physics->world();
    BodySettings floor;
    floor.mass = 0;
    // A half height of 0.5 centred at y = -0.5 puts the floor's top face at y = 0, the height the
    // rig is built at.
    floor.colliders.push_back(ColliderSettings::box({30, 0.5f, 30}, {0, -0.5f, 0}));
    floor.material = {0.9f, 0.0f};
    world.createBody(floor);

    HumanoidRigSettings settings;
    settings.limbDrive = {spring, damper};
    settings.pelvisDrive = {spring, damper};
    settings.handContinuousCollision = true;
    rig_ = HumanoidRig::build(world, settings, {0, 0, 0}, 0, physics->newCollisionGroup());
    // Taken before any physics step, so the reported distance counts from the build position.
    start_ = world.position(rig_.body(RigPart::Pelvis));

    const auto pieces = HumanoidRig::describe(settings);
    const Material paint = Material::paint({0.85f, 0.55f, 0.2f}, 0.45f);
    const Material joint = Material::paint({0.2f, 0.22f, 0.26f}, 0.6f);
    for (std::size_t i = 0; i < kRigPartCount; ++i) {
        GameObject& v = scene().createObject(kBoneNames[i]);
        const ColliderSettings& c = pieces[i].collider;
        auto& mesh = v.addComponent<ShapeRenderer>();
        mesh.offset = c.center;
        mesh.offsetRotation = c.rotation;
        mesh.material =
            (i == std::size_t(RigPart::HandL) || i == std::size_t(RigPart::HandR)) ? joint : paint;
        // Boxes, spheres and cylinders are unit shapes stretched to the collider's size: a half
        // extent of 0.1 becomes a scale of 0.2. The capsule gets its size in the shape itself,
        // since uneven scaling would distort its round ends.
        switch (c.type) {
            case ShapeType::Box:
                mesh.shape = ShapeDesc::roundedBox({1, 1, 1}, 0.08f), mesh.scale = c.halfExtents * 2.0f;
                break;
            case ShapeType::Sphere:
                mesh.shape = ShapeDesc::sphere(), mesh.scale = glm::vec3(c.radius * 2);
                break;
            case ShapeType::Capsule:
                mesh.shape = ShapeDesc::capsule(c.radius, c.height);
                break;
            default:
                mesh.shape = ShapeDesc::cylinder(), mesh.scale = {c.radius * 2, c.height, c.radius * 2};
                break;
        }
        visuals_[i] = &v;
    }
    auto& library = AnimationLibrary::shared(engine());
    animator_ = Animator(library.controller("humanoid/fighter"), library, &log());
    for (std::size_t i = 0; i < kRigPartCount; ++i) boneOfPart_[i] = animator_.boneIndex(kBoneNames[i]);
    built_ = true;
}

void RigDemo::onPhysicsStep() {
    if (!built_) return;
    PhysicsWorld& world = ScenePhysics::of(scene())->world();
    const float dt = time().deltaTime();
    elapsed_ += dt;
    // With 3-second phases, 7.5 s gives 2.5, cut to 2, the punch; at 9 s the count wraps to 0 and
    // the rig stands again. phaseSeconds must be above zero.
    const int phase = static_cast<int>(elapsed_ / phaseSeconds) % 3;
    animator_.setBool("Run", phase == 1);
    animator_.setBool("Punch", phase == 2);
    animator_.update(dt);
    RigPose pose = HumanoidRig::restPose();
    // Starts at 1 so the pelvis keeps its rest rotation whatever the clip does. A part whose bone
    // was not found has a negative index and keeps its rest rotation too.
    for (std::size_t i = 1; i < kRigPartCount; ++i)
        if (boneOfPart_[i] >= 0) pose[i] = animator_.pose()[boneOfPart_[i]].rotation;
    rig_.setPose(world, pose);
    // Subtracting the pelvis velocity keeps a drift or fall of the whole rig from counting as hand
    // speed. The maximum covers the whole run and is not reset between phases.
    const glm::vec3 pelvisVelocity = world.linearVelocity(rig_.body(RigPart::Pelvis));
    for (RigPart hand : {RigPart::HandL, RigPart::HandR})
        maxHandSpeed_ =
            std::max(maxHandSpeed_, glm::length(world.linearVelocity(rig_.body(hand)) - pelvisVelocity));
}

void RigDemo::onAfterFrame() {
    if (!built_) return;
    const PhysicsWorld& world = ScenePhysics::of(scene())->world();
    for (std::size_t i = 0; i < kRigPartCount; ++i) {
        const BodyId id = rig_.body(static_cast<RigPart>(i));
        visuals_[i]->transform().setPositionAndRotation(world.position(id), world.rotation(id));
    }
    // The camera keeps the rig in view from the front, three quarters on.
    if (GameObject* camera = scene().find("Main Camera")) {
        const glm::vec3 pelvis = world.position(rig_.body(RigPart::Pelvis));
        const glm::vec3 eye = pelvis + glm::vec3(2.2f, 0.6f, 3.4f);
        camera->transform().setPositionAndRotation(eye, math::lookRotation(pelvis - eye));
    }
    if (auto* report = gameObject().getComponent<DemoReport>()) {
        const glm::vec3 p = world.position(rig_.body(RigPart::Pelvis));
        report->values["pelvis_height"] = p.y;
        report->values["tilt_deg"] = tiltDegrees();
        // Height is left out: 3 along x and 4 along z give 5, however far the pelvis has sunk.
        report->values["distance"] = glm::length(glm::vec2(p.x - start_.x, p.z - start_.z));
        report->values["max_hand_speed"] = maxHandSpeed_;
    }
}

float RigDemo::pelvisHeight() const {
    return built_ ? ScenePhysics::of(scene())->world().position(rig_.body(RigPart::Pelvis)).y : 0.0f;
}

// Compares the pelvis's own up axis with world up, so turning about the vertical reads 0 and lying
// flat reads 90.
float RigDemo::tiltDegrees() const {
    if (!built_) return 0;
    const glm::quat r = ScenePhysics::of(scene())->world().rotation(rig_.body(RigPart::Pelvis));
    return math::angleBetween(r * math::kUp, math::kUp);
}

}  // namespace gb::app
