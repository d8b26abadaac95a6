#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/Body.h"
#include "engine/ui/Build.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotPaint.h"
#include "game/weapons/ShieldController.h"
#include "game/weapons/ShieldIgnoreCollisions.h"
#include "game/weapons/ShieldLook.h"
#include "game/weapons/ShieldMount.h"
#include "game/weapons/ShieldSettings.h"
#include "scenes/ArenaWeapons.h"
#include "scenes/PlayerRobot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gb::scenes {
namespace {

/// The shield glows in the player's accent, so the panel reads as the robot's own.
const glm::vec3 kGlow = game::RobotPaint::player().accent;
constexpr glm::vec4 kButtonColour{0.1f, 0.62f, 0.74f, 1.0f};

ShapeRenderer& addShape(GameObject& o, ShapeDesc shape, glm::vec3 at, glm::vec3 scale, const Material& m,
                        glm::quat turn = glm::quat(1, 0, 0, 0)) {
    auto& r = o.addComponent<ShapeRenderer>();
    r.shape = shape;
    r.offset = at;
    r.offsetRotation = turn;
    r.scale = scale;
    r.material = m;
    return r;
}

Material seeThroughGlow(float alpha, float strength) {
    Material m = Material::glow(kGlow, strength);
    m.baseColour = glm::vec4(kGlow * 0.5f, alpha);
    m.roughness = 0.15f;
    m.castsShadow = false;
    return m;
}

/// One segment of the energy panel in its metal frame, on `visual` at its place, facing outward.
void dressSegment(GameObject& visual, game::ShieldLook& look, const game::ShieldSettings::Segment& place,
                  float height, float thickness, bool outer) {
    const float w = 2 * place.halfWidth, h = height, t = thickness;
    const float bar = std::min(0.08f, 0.3f * h);
    const glm::quat turn = math::euler(0, place.yaw, 0);
    const auto at = [&](glm::vec3 local) { return place.centre + turn * local; };
    look.panels.push_back(&addShape(visual, ShapeDesc::roundedBox({1, 1, 1}, 0.03f), at({0, 0, 0}),
                                    {w + 0.01f, h - bar, t * 0.35f}, seeThroughGlow(0.28f, 0.8f), turn));
    for (int i = 0; i < look.linesPerPanel; ++i)
        look.scanLines.push_back(&addShape(visual, ShapeDesc::box(), at({0, 0, 0.004f}),
                                           {w + 0.01f, 0.016f, t * 0.45f}, seeThroughGlow(0.75f, 2.6f),
                                           turn));
    const Material frame = Material::metal({0.32f, 0.35f, 0.4f}, 0.35f);
    const Material lamp = Material::glow(kGlow, 3.0f);
    for (float y : {h / 2 - bar / 2, -h / 2 + bar / 2}) {
        addShape(visual, ShapeDesc::roundedBox({1, 1, 1}, 0.03f), at({0, y, 0}), {w + 0.02f, bar, t}, frame,
                 turn);
        addShape(visual, ShapeDesc::box(), at({0, y, t * 0.5f}), {w * 0.7f, bar * 0.22f, 0.01f}, lamp, turn);
    }
    if (!outer) return;
    // The outer edges carry the emitters.
    const float side = place.yaw < 0 ? -1.0f : 1.0f;
    addShape(visual, ShapeDesc::roundedBox({1, 1, 1}, 0.02f), at({side * (w / 2 + 0.01f), 0, 0}),
             {0.05f, h, t * 1.2f}, frame, turn);
    for (float y : {h / 2 - bar / 2, -h / 2 + bar / 2})
        addShape(visual, ShapeDesc::sphere(), at({side * (w / 2 + 0.01f), y, t * 0.5f}), glm::vec3(bar),
                 lamp);
}

/// The curved energy panel, its front's middle on `visual`'s origin, facing the robot's front (+Z).
void dressPanel(GameObject& visual, game::ShieldLook& look, const game::ShieldSettings& s) {
    const std::vector<game::ShieldSettings::Segment> places = s.segmentPlaces();
    for (std::size_t i = 0; i < places.size(); ++i)
        dressSegment(visual, look, places[i], 2 * s.halfExtents.y, 2 * s.halfExtents.z,
                     places.size() > 1 && (i == 0 || i + 1 == places.size()));
    look.scanHeight = 2 * s.halfExtents.y - 0.16f;
    // The emblem in the middle: a ring of light the blows land on.
    addShape(visual, ShapeDesc::cylinder(), {0, 0.05f * s.halfExtents.y, 0.01f}, {0.34f, 0.01f, 0.34f},
             seeThroughGlow(0.45f, 1.8f), math::euler(90, 0, 0));
}

/// The piece: a kinematic body of the panel's segments that rides in front of the robot, passes through
/// its own pieces and shots, and is hidden until raised. It has no hit sensor: what strikes it just stops
/// there.
game::ShieldLook& buildPiece(Scene& scene, game::RobotBody& robot, const game::ShieldSettings& s) {
    GameObject& piece = scene.createObject("Shield", &robot.gameObject());
    Body* pelvis = robot.pelvis();
    if (pelvis) piece.transform().setPosition(pelvis->gameObject().transform().position() + s.offset);
    auto& body = piece.addComponent<Body>();
    body.isKinematic = true;
    body.useGravity = false;
    for (const game::ShieldSettings::Segment& place : s.segmentPlaces())
        body.colliders.push_back(
            ColliderSettings::box({place.halfWidth + 0.01f, s.halfExtents.y, s.halfExtents.z}, place.centre,
                                  math::euler(0, place.yaw, 0)));
    body.material = {0.3f, 0.0f};
    auto& mount = piece.addComponent<game::ShieldMount>();
    mount.anchor = pelvis;
    mount.offset = s.offset;
    // In the robot's own group, like its bullets and plasma shots: they fly out through it.
    if (pelvis) body.collisionGroup = pelvis->collisionGroup;
    piece.addComponent<game::ShieldIgnoreCollisions>().ignoreColliders = robot.pieces;
    auto& look = piece.addComponent<game::ShieldLook>();
    look.raiseSeconds = s.raiseSeconds;
    look.lowerSeconds = game::ShieldController::kHideDelay;
    GameObject& visual = scene.createObject("Panel", &piece);
    look.visual = &visual;
    dressPanel(visual, look, s);
    piece.setActive(false);
    return look;
}

/// The button with its recharge ring, over the shoulder weapon's; hidden until the controller has looked at
/// the store.
GameObject& buildButton(GameObject& fightScreen, game::ShieldController& controller,
                        const game::ShieldSettings& s) {
    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    const float ringSide = s.buttonSize + 2 * s.ringWidth;
    auto& group =
        Build::group(fightScreen, "ShieldControls",
                     Place::at(anchor::kBottomRight, s.buttonPosition, {ringSide, ringSide}, {0.5f, 0.5f}));
    auto& track = Build::image(group.gameObject(), "ChargeTrack", Place::fill(), {0.02f, 0.03f, 0.06f, 0.55f},
                               ringSide / 2);
    track.blocksTouches = false;
    auto& ring =
        Build::image(group.gameObject(), "ChargeRing", Place::fill(), glm::vec4(kGlow, 0.95f), ringSide / 2);
    ring.blocksTouches = false;
    ring.fillMode = FillMode::Radial;
    auto& button = Build::button(group.gameObject(), "ShieldButton",
                                 Place::at(anchor::kCentre, {0, 0}, {s.buttonSize, s.buttonSize}), "SHIELD",
                                 kButtonColour, s.buttonSize / 2);
    button.bindPress(controller, "ShieldOn");
    button.shortcutKey = Key::Shift;
    button.shortcutPad = PadButton::LeftShoulder;
    controller.button = &button;
    controller.fillImage = &ring;
    group.gameObject().setActive(false);
    return group.gameObject();
}

}  // namespace

void attachPlayerShield(Scene& scene, const PlayerRobotParts& player, const FightHud&) {
    if (!player.body) return;
    const game::ShieldSettings settings = game::ShieldSettings::shipped(scene.engine());
    game::RobotBody& robot = *player.body;
    auto& controller =
        scene.createObject("ShieldController", &robot.gameObject()).addComponent<game::ShieldController>();
    controller.look = &buildPiece(scene, robot, settings);
    controller.shield = &controller.look->gameObject();
    if (GameObject* screen = scene.find("FightScreen"))
        controller.buttonObject = &buildButton(*screen, controller, settings);
}

}  // namespace gb::scenes
