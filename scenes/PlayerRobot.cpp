/*
 * Builds the player's side of a fight in one pass: static arena colliders, the physical robot with
 * its models attached, its drive and steering, the touch controls and the orbiting camera.
 * buildPlayerRobot runs the sequence and collects pointers to the results in PlayerRobotParts,
 * which stay null for whatever was not reached. The robot's root object carries the components
 * that the later steps share, so the body must exist before the drive is attached, and the drive
 * before the buttons are bound. The other two public functions do the collider and drive steps and
 * can be called separately.
 */
#include "scenes/PlayerRobot.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/ui/Build.h"
#include "game/control/AttackInput.h"
#include "game/control/FightCamera.h"
#include "game/control/Follow.h"
#include "game/control/FollowPosition.h"
#include "game/control/MotorHum.h"
#include "game/control/PelvisSteering.h"
#include "game/control/RobotDrive.h"
#include "game/robot/RobotAssembly.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotFactory.h"
#include "game/robot/RobotModels.h"

namespace gb::scenes {
namespace {

using game::RobotList;

// How far the direction markers stand from the pelvis; far enough that the pelvis never reaches one.
constexpr float kMarkerRadius = 6.0f;

// Maps a list id to the matching vector inside the assembly. The pointer refers to the assembly's
// own member, so pushing through it fills the assembly directly. A value with no case gives
// nullptr, which dressRobot skips; a new RobotList value needs a case here or its models are never
// built.
std::vector<GameObject*>* listOf(game::RobotAssembly& a, RobotList list) {
    switch (list) {
        case RobotList::Heads:
            return &a.heads;
        case RobotList::Necks:
            return &a.necks;
        case RobotList::Spine1:
            return &a.spine1;
        case RobotList::Spine2:
            return &a.spine2;
        case RobotList::RightUpperArm:
            return &a.rightUpperArms;
        case RobotList::LeftUpperArm:
            return &a.leftUpperArms;
        case RobotList::RightForeArm:
            return &a.rightForeArms;
        case RobotList::LeftForeArm:
            return &a.leftForeArms;
        case RobotList::RightHand:
            return &a.rightHands;
        case RobotList::LeftHand:
            return &a.leftHands;
        case RobotList::Pelvis:
            return &a.pelvis;
        case RobotList::LeftThigh:
            return &a.leftThighs;
        case RobotList::RightThigh:
            return &a.rightThighs;
        case RobotList::LeftShin:
            return &a.leftShins;
        case RobotList::RightShin:
            return &a.rightShins;
        case RobotList::LeftFoot:
            return &a.leftFeet;
        case RobotList::RightFoot:
            return &a.rightFeet;
        case RobotList::Weapons:
            return &a.weapons;
        case RobotList::PelvisWeapons:
            return &a.pelvisWeapons;
        case RobotList::ShoulderWeapons:
            return &a.shoulderWeapons;
    }
    return nullptr;
}

// Every model of every list on its body's frame, hidden; assembly shows the active ones.
void dressRobot(Scene& scene, game::RobotBody& body, game::RobotAssembly& assembly) {
    const game::RobotModelLibrary& library = game::RobotModelLibrary::shared(scene.engine());
    const game::RobotPaint paint = game::RobotPaint::player();
    // The lists are walked by number, which relies on RobotList values running from 0 to
    // kRobotListCount - 1.
    for (int l = 0; l < game::kRobotListCount; ++l) {
        const auto list = static_cast<RobotList>(l);
        const game::RobotListInfo& info = game::robotListInfo(list);
        GameObject* frame = body.frame(info.body);
        std::vector<GameObject*>* entries = listOf(assembly, list);
        // A list is passed over when the robot has no frame for its body, leaving that vector
        // without models rather than failing the whole build.
        if (!frame || !entries) continue;
        for (int e = 0; e < library.entryCount(list); ++e) {
            GameObject& model = library.buildModel(scene, *frame, list, e, paint);
            model.setActive(false);
            // Models are appended in the library's entry order, so a list's order follows the
            // entry index e.
            entries->push_back(&model);
        }
    }
}

}  // namespace

// All five boxes hang under one "ArenaColliders" object. Sizes are half extents, so each centre is
// set off by half a thickness to put the face that matters exactly on the boundary.
void addArenaColliders(Scene& scene, GameObject& parent, float halfSize) {
    GameObject& colliders = scene.createObject("ArenaColliders", &parent);
    auto addStatic = [&](const char* name, glm::vec3 centre, glm::vec3 half) {
        GameObject& o = scene.createObject(name, &colliders);
        o.transform().setPosition(centre);
        auto& rb = o.addComponent<Body>();
        rb.isStatic = true;
        rb.colliders.push_back(ColliderSettings::box(half));
        rb.material = {0.9f, 0.0f};
    };
    // Centred at -0.5 with a half height of 0.5, the floor has its top at y = 0. It reaches 4 past
    // the walls on every side.
    addStatic("FloorCollider", {0, -0.5f, 0}, {halfSize + 4, 0.5f, halfSize + 4});
    // t is half a wall's thickness and h half its height. With halfSize 10, the north wall is
    // centred at z = 10.3 and spans 10 to 10.6, so its inner face lies at halfSize, and it stands
    // from y = 0 to 3.
    const float t = 0.3f, h = 1.5f;
    addStatic("WallNorth", {0, h, halfSize + t}, {halfSize + 2 * t, h, t});
    addStatic("WallSouth", {0, h, -halfSize - t}, {halfSize + 2 * t, h, t});
    // The east and west walls stop at halfSize, while the north and south ones run 2 * t further
    // at each end. The corners are therefore closed without boxes overlapping.
    addStatic("WallEast", {halfSize + t, h, 0}, {t, h, halfSize});
    addStatic("WallWest", {-halfSize - t, h, 0}, {t, h, halfSize});
}

// Works in two stages: the components on the root are added whether or not there is a pelvis, then
// the steering and its markers only if there is one.
GameObject& attachPlayerDrive(Scene& scene, game::RobotBody& body, const game::RobotBuild& build,
                              GameObject* camera, ui::Element* joystickHandle, game::RobotDrive** moveOut,
                              game::PelvisSteering** steeringOut) {
    GameObject& root = body.gameObject();
    Body* pelvis = body.pelvis();
    auto& move = root.addComponent<game::RobotDrive>();
    move.legsAnimator = body.legsAnimator;
    move.bodyAnimator = body.bodyAnimator;
    move.pelvisBody = pelvis;
    move.pushPerUnit = build.pushPerUnit;
    auto& hum = root.addComponent<game::MotorHum>();
    hum.pelvisBody = pelvis;
    hum.drive = &move;
    root.addComponent<game::AttackInput>();

    GameObject& markers = scene.createObject("DirectionMarkers", &root);
    auto& follow = markers.addComponent<game::Follow>();
    // The holder takes its position from the pelvis and its rotation from the camera, so "front"
    // for the markers means away from the camera's view, not the way the robot faces.
    follow.positionTarget = pelvis ? &pelvis->gameObject() : nullptr;
    follow.rotationTarget = camera;
    // s is the diagonal's share on each axis: 6 * 0.7071 is about 4.243, and a marker at (4.243,
    // 0, 4.243) is again 6 from the centre. All eight markers thus lie on one circle.
    const float d = kMarkerRadius, s = kMarkerRadius * 0.70710678f;
    auto marker = [&](const char* name, glm::vec3 at) {
        GameObject& m = scene.createObject(name, &markers);
        m.transform().setLocalPosition(at);
        return &m;
    };
    // With no pelvis the holder is returned empty and neither out pointer is written, so callers
    // should initialise theirs to null.
    if (!pelvis) return markers;
    auto& steering = pelvis->gameObject().addComponent<game::PelvisSteering>();
    steering.frontTarget = marker("FrontTarget", {0, 0, d});
    steering.backTarget = marker("BackTarget", {0, 0, -d});
    steering.rightTarget = marker("RightTarget", {d, 0, 0});
    steering.leftTarget = marker("LeftTarget", {-d, 0, 0});
    steering.leftFrontTarget = marker("LeftFrontTarget", {-s, 0, s});
    steering.rightFrontTarget = marker("RightFrontTarget", {s, 0, s});
    steering.leftBackTarget = marker("LeftBackTarget", {-s, 0, -s});
    steering.rightBackTarget = marker("RightBackTarget", {s, 0, -s});
    // Steering starts with a valid target, the front marker, before any input arrives.
    steering.target = steering.frontTarget;
    steering.pelvisObject = &pelvis->gameObject();
    steering.joystickHandle = joystickHandle;
    if (moveOut) *moveOut = &move;
    if (steeringOut) *steeringOut = &steering;
    return markers;
}

PlayerRobotParts buildPlayerRobot(Scene& scene, GameObject& arenaRoot, float halfSize, glm::vec3 spawn) {
    PlayerRobotParts parts;
    addArenaColliders(scene, arenaRoot, halfSize);
    const game::RobotBuild& build = game::RobotBuild::shared(scene.engine());
    game::RobotSpawn how;
    how.name = "PlayerRobot";
    how.position = spawn;
    how.tag = "Player";
    game::RobotBody* body = game::RobotFactory::build(scene, nullptr, build, how);
    // If the factory yields no body, every pointer in the result is null, but the arena colliders
    // have already been added.
    if (!body) return parts;
    parts.body = body;
    GameObject& root = body->gameObject();

    auto& assembly = root.addComponent<game::RobotAssembly>();
    assembly.rightPunchHand = body->piece("handR") ? &body->piece("handR")->gameObject() : nullptr;
    assembly.leftPunchHand = body->piece("handL") ? &body->piece("handL")->gameObject() : nullptr;
    dressRobot(scene, *body, assembly);
    parts.assembly = &assembly;

    // The fight screen: the drag area first, under everything else, so touches on the controls stay theirs.
    GameObject* camera = scene.find("Main Camera");
    auto& screen = ui::Build::screen(scene, "FightScreen");
    auto& drag = ui::Build::dragArea(screen.gameObject(), "CameraDrag");
    auto& stick = ui::Build::joystick(screen.gameObject(), "Joystick",
                                      ui::Place::at(ui::anchor::kBottomLeft, {300, 300}, {300, 300}));
    // The punch and shoot buttons share the same place, size, bindings and shortcuts. Only punch
    // starts active; shoot is hidden further down, and the drive receives both objects.
    auto& punch = ui::Build::button(screen.gameObject(), "PunchButton",
                                    ui::Place::at(ui::anchor::kBottomRight, {-280, 260}, {260, 260}), "PUNCH",
                                    ui::palette::kButtonWarm, 130.0f);
    auto& shoot = ui::Build::button(screen.gameObject(), "ShootButton",
                                    ui::Place::at(ui::anchor::kBottomRight, {-280, 260}, {260, 260}), "SHOOT",
                                    ui::palette::kButton, 130.0f);
    auto& shoulder = ui::Build::button(screen.gameObject(), "ShoulderWeaponButton",
                                       ui::Place::at(ui::anchor::kBottomRight, {-560, 200}, {170, 170}),
                                       "PLASMA", ui::palette::kButton, 85.0f);
    auto& aim =
        ui::Build::icon(screen.gameObject(), "AimMark", ui::Place::at(ui::anchor::kCentre, {0, 60}, {56, 56}),
                        UiIcon::Circle, {1.0f, 1.0f, 1.0f, 0.55f});
    assembly.shoulderWeaponButton = &shoulder.gameObject();
    parts.joystick = &stick;
    parts.attackButton = &punch;

    parts.markers =
        &attachPlayerDrive(scene, *body, build, camera, stick.handle, &parts.move, &parts.steering);
    // attachPlayerDrive adds AttackInput before its pelvis check, so the component is there to
    // dereference even for a robot without a pelvis. This lookup must stay after that call.
    auto* punchTarget = root.getComponent<game::AttackInput>();
    for (ui::Button* b : {&punch, &shoot}) {
        // Press and release go to the same handler and differ only in the value: 1 for down, 0 for
        // up.
        b->bindPress(*punchTarget, "OnPunch", 1);
        b->bindRelease(*punchTarget, "OnPunch", 0);
    }
    punch.shortcutKey = Key::Space;
    punch.shortcutPad = PadButton::X;
    shoot.shortcutKey = Key::Space;
    shoot.shortcutPad = PadButton::X;
    // The drive pointer is still null here when the robot has no pelvis.
    if (parts.move) {
        parts.move->punchButton = &punch.gameObject();
        parts.move->shootButton = &shoot.gameObject();
    }
    shoot.gameObject().setActive(false);

    // The camera orbits a point that rides on the pelvis.
    GameObject& orbitPoint = scene.createObject("CameraTarget", &arenaRoot);
    if (Body* pelvis = body->pelvis()) {
        // Placing the point on the pelvis now gives the camera a correct centre from the start,
        // before FollowPosition has had a chance to move it.
        orbitPoint.transform().setPosition(pelvis->gameObject().transform().position());
        orbitPoint.addComponent<game::FollowPosition>().target = &pelvis->gameObject();
    }
    // The camera control lives on the drag area's object and works on the scene's camera through
    // cameraObject.
    auto& cam = drag.gameObject().addComponent<game::FightCamera>();
    cam.cameraObject = camera;
    cam.target = &orbitPoint;
    cam.distanceMin = 6;
    cam.distanceMax = 16;
    cam.tiltMin = -10;
    cam.tiltMax = 50;
    cam.yOffset = 2;
    cam.aimImage = &aim.gameObject();
    parts.camera = &cam;
    return parts;
}

}  // namespace gb::scenes
