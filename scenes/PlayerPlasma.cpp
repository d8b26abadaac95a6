#include "scenes/ArenaWeapons.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/Body.h"
#include "engine/ui/Build.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/HitBurst.h"
#include "game/enemies/Enemy.h"
#include "game/levels/EnemyHealthBar.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/RobotAssembly.h"
#include "game/robot/RobotBody.h"
#include "game/weapons/PlasmaAiming.h"
#include "game/weapons/PlasmaLauncher.h"
#include "game/weapons/PlasmaProjectile.h"
#include "game/weapons/PlasmaSettings.h"
#include "game/weapons/PlasmaTarget.h"
#include "scenes/FightHud.h"
#include "scenes/PlayerRobot.h"

#include <string>
#include <tuple>
#include <utility>

namespace gb::scenes {
namespace {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;

/// The shoulder weapon's controls answer to F on the keyboard and the right shoulder button of a pad: one
/// press aims, the next one (on the aiming panel's close button) lets go.
constexpr Key kPlasmaKey = Key::F;
constexpr PadButton kPlasmaPad = PadButton::RightShoulder;

/// Screens of the aiming panel and the markers: over the fight HUD (5), under the arena entry (30); the
/// markers over the panel, so they take the taps first.
constexpr int kAimingPanelOrder = 8;
constexpr int kTargetMarkOrder = 9;

constexpr glm::vec4 kMarkColour{1.0f, 0.32f, 0.2f, 1.0f};

ShapeRenderer& glowBall(GameObject& object, glm::vec3 colour, float strength, float size, glm::vec3 at,
                        float alpha = 1.0f) {
    auto& mesh = object.addComponent<ShapeRenderer>();
    mesh.shape = ShapeDesc::sphere();
    mesh.material = Material::glow(colour, strength);
    mesh.material.baseColour.a = alpha;
    mesh.material.castsShadow = false;
    mesh.scale = glm::vec3(size);
    mesh.offset = at;
    return mesh;
}

/// A ring drawn round the PLASMA button whose sweep shows the charge, over a faint full track.
ui::Image& buildChargeRing(GameObject& button, float grow) {
    const float g = -grow;
    auto& track = Build::image(button, "ChargeTrack", Place::fill(g, g, g, g), {0, 0, 0, 0}, 200.0f);
    track.borderWidth = 9.0f;
    track.borderColor = {1.0f, 1.0f, 1.0f, 0.18f};
    auto& ring = Build::image(button, "ChargeFill", Place::fill(g, g, g, g), {0, 0, 0, 0}, 200.0f);
    ring.borderWidth = 9.0f;
    ring.borderColor = {0.45f, 0.95f, 1.0f, 1.0f};
    ring.fillMode = FillMode::Radial;
    ring.fillAmount = 0.0f;
    for (ui::Image* image : {&track, &ring}) image->blocksTouches = false;
    return ring;
}

/// The aiming panel: a dimmed, letterboxed frame that tells the player what to do, and a button to let go.
GameObject& buildAimingPanel(Scene& scene, game::PlasmaAiming& aiming, const game::PlasmaSettings& settings) {
    auto& screen = Build::screen(scene, "ShoulderWeaponPanel", kAimingPanelOrder);
    GameObject& panel = screen.gameObject();
    Build::animator(panel, "Open");
    const glm::vec4 shade{0.02f, 0.06f, 0.14f, 0.5f};
    for (auto [name, edge] : {std::pair{"BandTop", anchor::kTop}, std::pair{"BandBottom", anchor::kBottom}}) {
        auto& band = Build::image(panel, name, Place::at(edge, {0, 0}, {4000, 150}), shade);
        band.softness = 40.0f;
        band.blocksTouches = false;
    }
    // The slowed fight seen through a cool tint and a glowing frame, so slow motion reads at a glance.
    auto& tint = Build::image(panel, "SlowTint", Place::fill(), {0.2f, 0.45f, 0.9f, 0.1f});
    tint.blocksTouches = false;
    auto& frame = Build::image(panel, "SlowFrame", Place::fill(14, 14, 14, 14), {0, 0, 0, 0}, 36.0f);
    frame.borderWidth = 5.0f;
    frame.borderColor = {0.45f, 0.95f, 1.0f, 0.55f};
    frame.blocksTouches = false;

    const game::PlasmaScreenBox& h = settings.hint;
    auto& hint = Build::text(panel, "Hint", Place::at(h.anchor, h.position, h.size), "TAP A TARGET TO FIRE",
                             70, true, {0.6f, 0.95f, 1.0f, 1.0f});
    hint.outlineWidth = 5;
    auto& sub =
        Build::text(panel, "HintSub", Place::at(h.anchor, h.position + glm::vec2(0, -h.size.y), h.size),
                    "The shot homes on where the robot stands now", 38, false, ui::palette::kTextDim);
    sub.outlineWidth = 3;

    const game::PlasmaScreenBox& c = settings.closeButton;
    auto& close = Build::button(panel, "CloseShoulderWeaponPanel", Place::at(c.anchor, c.position, c.size),
                                "CANCEL", {0.35f, 0.4f, 0.5f, 1.0f}, 40.0f);
    close.bind(aiming, "CloseShoulderWeaponPanel");
    close.shortcutKey = kPlasmaKey;
    close.shortcutPad = kPlasmaPad;
    panel.setActive(false);
    return panel;
}

/// The five shots, one per model in model order, each with its striking tag, a body that never meets its
/// own robot, and a glowing head with a fading tail.
void buildProjectiles(Scene& scene, GameObject& holder, game::PlasmaLauncher& launcher,
                      const PlayerRobotParts& player, const game::PlasmaSettings& settings) {
    namespace tags = game::tags;
    const Body* pelvis = player.body ? player.body->pelvis() : nullptr;
    for (int m = 0; m < game::PlasmaSettings::kModels; ++m) {
        GameObject& shot = scene.createObject("PlasmaShot" + std::to_string(m + 1), &holder);
        shot.setTag(tags::numbered(tags::kShoulderWeaponBulletPrefix, m + 1));
        auto& body = shot.addComponent<Body>();
        body.colliders.push_back(ColliderSettings::sphere(settings.radius));
        body.mass = settings.mass;
        body.useGravity = false;
        body.angularDrag = 0.0f;
        body.continuousCollision = true;
        if (pelvis) body.collisionGroup = pelvis->collisionGroup;
        const glm::vec3 colour = settings.models[std::size_t(m)].colour;
        // Drawn well beyond its collider, so a shot reads across the arena; the tail trails behind it.
        const float r = settings.radius;
        glowBall(shot, glm::mix(colour, glm::vec3(1), 0.65f), 8.0f, r * 2.6f, glm::vec3(0));
        glowBall(shot, colour, 5.0f, r * 5.0f, glm::vec3(0), 0.45f);
        for (int k = 1; k <= 7; ++k) {
            const float fade = 1.0f - 0.12f * static_cast<float>(k);
            glowBall(shot, colour, 4.0f * fade, r * 3.2f * fade, {0, 0, -r * 1.8f * static_cast<float>(k)},
                     0.6f * fade);
        }
        auto& projectile = shot.addComponent<game::PlasmaProjectile>();
        projectile.launcher = &launcher;
        projectile.owner = player.body ? &player.body->gameObject() : nullptr;
        projectile.speed = settings.speed;
        projectile.turnDegreesPerStep = settings.turnDegreesPerStep;
        projectile.lifetimeSeconds = settings.lifetimeSeconds;
        launcher.projectiles.push_back(&projectile);
        shot.setActive(false);
    }
}

/// The muzzle at the end of the fitted weapon's barrel, riding on the chest (model 0's place when nothing
/// is fitted: there is nothing to fire then, but the launcher stays whole).
GameObject* buildMuzzle(Scene& scene, const PlayerRobotParts& player, const game::PlasmaSettings& settings) {
    if (!player.body) return nullptr;
    const std::optional<int> fitted = game::activeModel(scene.engine(), game::PartCategory::ShoulderWeapon);
    GameObject* parent = player.body->frame("spine2");
    if (fitted && player.assembly && *fitted < static_cast<int>(player.assembly->shoulderWeapons.size()))
        if (GameObject* model = player.assembly->shoulderWeapons[std::size_t(*fitted)]) parent = model;
    if (!parent) return nullptr;
    GameObject& muzzle = scene.createObject("PlasmaMuzzle", parent);
    muzzle.transform().setLocalPosition(settings.models[std::size_t(fitted.value_or(0))].muzzle);
    return &muzzle;
}

/// A burst of plasma where a shot lands.
GameObject& buildPlasmaHit(Scene& scene, GameObject& holder) {
    GameObject& hit = scene.createObject("PlasmaHit", &holder);
    glowBall(hit, {0.6f, 0.95f, 1.0f}, 6.0f, 0.7f, glm::vec3(0));
    glowBall(hit, {0.3f, 0.7f, 1.0f}, 4.0f, 1.3f, glm::vec3(0), 0.5f);
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        glowBall(hit, {0.9f, 1.0f, 1.0f}, 6.0f, 0.16f,
                 glm::vec3(std::cos(a), 0.4f * std::sin(2 * a), std::sin(a)) * 0.6f);
    }
    auto& burst = hit.addComponent<game::HitBurst>();
    burst.lifetime = 0.45f;
    burst.startScale = 0.3f;
    burst.endScale = 1.8f;
    hit.setActive(false);
    return hit;
}

}  // namespace

void attachPlayerPlasma(Scene& scene, const PlayerRobotParts& player, const FightHud&) {
    const game::PlasmaSettings& settings = game::PlasmaSettings::shared(scene.engine());
    GameObject& holder = scene.createObject("ShoulderWeapon");
    auto& aiming = holder.addComponent<game::PlasmaAiming>();
    auto& launcher = holder.addComponent<game::PlasmaLauncher>();
    launcher.aiming = &aiming;
    aiming.aimTimeScale = settings.aimTimeScale;
    aiming.aimPhysicsStep = settings.aimPhysicsStep;
    if (GameObject* controls = scene.find("FightScreen")) aiming.generalPanels.push_back(controls);
    GameObject* buttonObject = player.assembly ? player.assembly->shoulderWeaponButton : nullptr;
    if (auto* button = buttonObject ? buttonObject->getComponent<ui::Button>() : nullptr) {
        button->bind(aiming, "ShoulderWeapon");
        button->shortcutKey = kPlasmaKey;
        button->shortcutPad = kPlasmaPad;
        aiming.button = button;
        aiming.fillImage = &buildChargeRing(*buttonObject, settings.chargeRingGrow);
    }
    aiming.aimingPanel = &buildAimingPanel(scene, aiming, settings);
    buildProjectiles(scene, holder, launcher, player, settings);
    launcher.muzzle = buildMuzzle(scene, player, settings);
    launcher.hitEffect = &buildPlasmaHit(scene, holder);
}

void addEnemyTargetMark(Scene& scene, GameObject& enemyRoot, game::RobotBody& enemy) {
    const game::PlasmaSettings& settings = game::PlasmaSettings::shared(scene.engine());
    // The shot goes for the head: at the shot's speed a hit there always weighs, where one on the body only
    // does while the robot comes on. The marker rides on the chest, round the robot rather than over its
    // health bar.
    Body* head = enemy.piece("head");
    Body* chest = enemy.piece("spine2");
    GameObject* aimPoint = head ? &head->gameObject() : &enemyRoot;
    GameObject* markPoint = chest ? &chest->gameObject() : aimPoint;

    // A small screen of the robot's own, so every copy of the robot brings its marker along.
    GameObject& holder = scene.createObject("TargetMarkScreen", &enemyRoot);
    holder.addComponent<ui::Screen>().sortOrder = kTargetMarkOrder;
    auto& target = holder.addComponent<game::PlasmaTarget>();
    target.aimPoint = aimPoint;

    const glm::vec2 size = settings.targetMarkSize;
    // Centred on the aim point, which the follower puts at the marker's pivot.
    auto& mark = Build::group(holder, "ShoulderWeaponTarget",
                              Place::at(anchor::kBottomLeft, {0, 0}, size, {0.5f, 0.5f}));
    auto& button = mark.gameObject().addComponent<ui::Button>();
    // The button's look is the glow on its own object: a marker goes while shown (its robot destroyed
    // during an aim), and a look on a child would be gone before the button lets go of it.
    auto& glow = mark.gameObject().addComponent<ui::Image>();
    glow.color = {1, 0.4f, 0.2f, 0.25f};
    glow.radius = size.x;
    glow.softness = 24.0f;
    auto& ring = Build::image(mark.gameObject(), "Ring", Place::fill(14, 14, 14, 14), {0, 0, 0, 0}, size.x);
    ring.borderWidth = 10.0f;
    ring.borderColor = kMarkColour;
    const float tick = size.x * 0.2f;
    for (auto [name, at, extent] : {std::tuple{"TickTop", anchor::kTop, glm::vec2(10, tick)},
                                    std::tuple{"TickBottom", anchor::kBottom, glm::vec2(10, tick)},
                                    std::tuple{"TickLeft", anchor::kLeft, glm::vec2(tick, 10)},
                                    std::tuple{"TickRight", anchor::kRight, glm::vec2(tick, 10)}})
        Build::image(mark.gameObject(), name, Place::at(at, {0, 0}, extent), {1, 1, 1, 0.95f}, 4.0f);
    Build::icon(mark.gameObject(), "Dot", Place::at(anchor::kCentre, {0, 0}, {22, 22}), UiIcon::Circle,
                {1, 1, 1, 0.95f});
    for (ui::Image* image : {&glow, &ring}) image->blocksTouches = false;
    button.bind(target, "ChooseTarget");
    Build::animator(mark.gameObject(), "Pulse");
    auto& follow = mark.gameObject().addComponent<game::EnemyHealthBar>();
    follow.follow = markPoint;
    follow.offset = glm::vec3(0);

    target.marker = &mark.gameObject();
    mark.gameObject().setActive(false);
    if (auto* fighter = enemyRoot.getComponent<game::Enemy>())
        fighter->shoulderWeaponTargetPanel = &mark.gameObject();
}

}  // namespace gb::scenes
