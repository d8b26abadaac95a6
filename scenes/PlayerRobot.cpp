#include "scenes/PlayerRobot.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/ui/Build.h"
#include "game/control/ButtonsMovePunch.h"
#include "game/control/CameraRotation.h"
#include "game/control/Follow.h"
#include "game/control/FollowPosition.h"
#include "game/control/Move.h"
#include "game/control/RotatePelvis.h"
#include "game/robot/ArenaRobotBodyPartsLoadController.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotFactory.h"
#include "game/robot/RobotModels.h"

namespace gb::scenes {
namespace {

using game::RobotList;

// How far the direction markers stand from the pelvis; far enough that the pelvis never reaches one.
constexpr float kMarkerRadius = 6.0f;

std::vector<GameObject*>* listOf(game::ArenaRobotBodyPartsLoadController& a, RobotList list) {
    switch (list) {
        case RobotList::Heads:
            return &a._heads;
        case RobotList::Necks:
            return &a._necks;
        case RobotList::Spine1:
            return &a._spine1;
        case RobotList::Spine2:
            return &a._spine2;
        case RobotList::RightUpperArm:
            return &a._rua;
        case RobotList::LeftUpperArm:
            return &a._lua;
        case RobotList::RightForeArm:
            return &a._ra;
        case RobotList::LeftForeArm:
            return &a._la;
        case RobotList::RightHand:
            return &a._rh;
        case RobotList::LeftHand:
            return &a._lh;
        case RobotList::Pelvis:
            return &a._pelvis;
        case RobotList::LeftThigh:
            return &a._ll;
        case RobotList::RightThigh:
            return &a._rl;
        case RobotList::LeftShin:
            return &a._lf;
        case RobotList::RightShin:
            return &a._rf;
        case RobotList::LeftFoot:
            return &a._lfd;
        case RobotList::RightFoot:
            return &a._rfd;
        case RobotList::Weapons:
            return &a._weapons;
        case RobotList::PelvisWeapons:
            return &a._pelvisWeapons;
        case RobotList::ShoulderWeapons:
            return &a._shoulderWeapons;
    }
    return nullptr;
}

// Every model of every list on its body's frame, hidden; assembly shows the active ones.
void dressRobot(Scene& scene, game::RobotBody& body, game::ArenaRobotBodyPartsLoadController& assembly) {
    const game::RobotModelLibrary& library = game::RobotModelLibrary::shared(scene.engine());
    const game::RobotPaint paint = game::RobotPaint::player();
    for (int l = 0; l < game::kRobotListCount; ++l) {
        const auto list = static_cast<RobotList>(l);
        const game::RobotListInfo& info = game::robotListInfo(list);
        GameObject* frame = body.frame(info.body);
        std::vector<GameObject*>* entries = listOf(assembly, list);
        if (!frame || !entries) continue;
        for (int e = 0; e < library.entryCount(list); ++e) {
            GameObject& model = library.buildModel(scene, *frame, list, e, paint);
            model.setActive(false);
            entries->push_back(&model);
        }
    }
}

}  // namespace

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
    addStatic("FloorCollider", {0, -0.5f, 0}, {halfSize + 4, 0.5f, halfSize + 4});
    const float t = 0.3f, h = 1.5f;
    addStatic("WallNorth", {0, h, halfSize + t}, {halfSize + 2 * t, h, t});
    addStatic("WallSouth", {0, h, -halfSize - t}, {halfSize + 2 * t, h, t});
    addStatic("WallEast", {halfSize + t, h, 0}, {t, h, halfSize});
    addStatic("WallWest", {-halfSize - t, h, 0}, {t, h, halfSize});
}

GameObject& attachPlayerDrive(Scene& scene, game::RobotBody& body, const game::RobotBuild& build,
                              GameObject* camera, ui::Element* joystickHandle, game::Move** moveOut,
                              game::RotatePelvis** steeringOut) {
    GameObject& root = body.gameObject();
    Body* pelvis = body.pelvis();
    auto& move = root.addComponent<game::Move>();
    move._animLegs = body.legsAnimator;
    move._animBody = body.bodyAnimator;
    move._pelvisBody = pelvis;
    move.pushPerUnit = build.pushPerUnit;
    root.addComponent<game::ButtonsMovePunch>();

    GameObject& markers = scene.createObject("DirectionMarkers", &root);
    auto& follow = markers.addComponent<game::Follow>();
    follow._positionTarget = pelvis ? &pelvis->gameObject() : nullptr;
    follow._rotationTarget = camera;
    const float d = kMarkerRadius, s = kMarkerRadius * 0.70710678f;
    auto marker = [&](const char* name, glm::vec3 at) {
        GameObject& m = scene.createObject(name, &markers);
        m.transform().setLocalPosition(at);
        return &m;
    };
    if (!pelvis) return markers;
    auto& steering = pelvis->gameObject().addComponent<game::RotatePelvis>();
    steering._frontTarget = marker("FrontTarget", {0, 0, d});
    steering._backTarget = marker("BackTarget", {0, 0, -d});
    steering._rightTarget = marker("RightTarget", {d, 0, 0});
    steering._leftTarget = marker("LeftTarget", {-d, 0, 0});
    steering._leftFrontTarget = marker("LeftFrontTarget", {-s, 0, s});
    steering._rightFrontTarget = marker("RightFrontTarget", {s, 0, s});
    steering._leftBackTarget = marker("LeftBackTarget", {-s, 0, -s});
    steering._rightBackTarget = marker("RightBackTarget", {s, 0, -s});
    steering._target = steering._frontTarget;
    steering._pelvisObject = &pelvis->gameObject();
    steering._joistickHandle = joystickHandle;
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
    if (!body) return parts;
    parts.body = body;
    GameObject& root = body->gameObject();

    auto& assembly = root.addComponent<game::ArenaRobotBodyPartsLoadController>();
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
    assembly._shoulderWeaponButton = &shoulder.gameObject();
    parts.joystick = &stick;
    parts.attackButton = &punch;

    parts.markers =
        &attachPlayerDrive(scene, *body, build, camera, stick.handle, &parts.move, &parts.steering);
    auto* punchTarget = root.getComponent<game::ButtonsMovePunch>();
    for (ui::Button* b : {&punch, &shoot}) {
        b->bindPress(*punchTarget, "OnPunch", 1);
        b->bindRelease(*punchTarget, "OnPunch", 0);
    }
    punch.shortcutKey = Key::Space;
    punch.shortcutPad = PadButton::X;
    shoot.shortcutKey = Key::Space;
    shoot.shortcutPad = PadButton::X;
    if (parts.move) {
        parts.move->_punchButt = &punch.gameObject();
        parts.move->_shootButt = &shoot.gameObject();
    }
    shoot.gameObject().setActive(false);

    // The camera orbits a point that rides on the pelvis.
    GameObject& orbitPoint = scene.createObject("CameraTarget", &arenaRoot);
    if (Body* pelvis = body->pelvis()) {
        orbitPoint.transform().setPosition(pelvis->gameObject().transform().position());
        orbitPoint.addComponent<game::FollowPosition>()._target = &pelvis->gameObject();
    }
    auto& cam = drag.gameObject().addComponent<game::CameraRotation>();
    cam.cameraObject = camera;
    cam.target = &orbitPoint;
    cam.distanceMin = 6;
    cam.distanceMax = 16;
    cam.tiltMin = -10;
    cam.tiltMax = 50;
    cam.yOffset = 2;
    cam._aimImage = &aim.gameObject();
    parts.camera = &cam;
    return parts;
}

}  // namespace gb::scenes
