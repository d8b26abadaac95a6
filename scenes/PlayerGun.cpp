/*
 * Fits guns to the player and to the enemies from the same pieces: a muzzle on the right hand's
 * frame, a flash riding on the muzzle, a pool of bullets made in advance, and a gun component
 * holding pointers to them. The player also gets a switch panel on the fight screen and a
 * WeaponSwitch that its buttons drive. The robot's body has to exist beforehand, and for the
 * player also the screen named "FightScreen"; without them no gun is fitted.
 */
#include "scenes/ArenaWeapons.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/Body.h"
#include "engine/ui/Build.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/HitBurst.h"
#include "game/control/RobotDrive.h"
#include "game/robot/ActiveModels.h"
#include "game/robot/RobotAssembly.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotModels.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletPool.h"
#include "game/weapons/EnemyGun.h"
#include "game/weapons/GunTuning.h"
#include "game/weapons/Muzzle.h"
#include "game/weapons/PlayerGun.h"
#include "game/weapons/WeaponEffect.h"
#include "game/weapons/WeaponSwitch.h"
#include "scenes/FightHud.h"
#include "scenes/PlayerRobot.h"

#include <cmath>

namespace gb::scenes {
namespace {

using game::GunTuning;
using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;

constexpr glm::vec4 kFlashCore{1.0f, 0.97f, 0.85f, 1.0f};

// Tags are numbered from 1, so a count of 3 gives the prefix with 1, 2 and 3, and list index 0
// holds number 1. A count of zero gives an empty list.
std::vector<std::string> bulletTags(std::string_view prefix, int count) {
    std::vector<std::string> tags;
    for (int i = 1; i <= count; ++i) tags.push_back(game::tags::numbered(prefix, i));
    return tags;
}

/// A bullet: a small sphere with continuous collision that draws a glowing streak trailing behind it.
void addBullet(Scene& scene, game::BulletPool& pool, const GunTuning& t, std::uint32_t group, glm::vec3 color,
               std::string_view tag) {
    GameObject& object = scene.createObject("Bullet", &pool.gameObject());
    object.setTag(std::string(tag));
    auto& body = object.addComponent<Body>();
    body.colliders.push_back(ColliderSettings::sphere(t.bulletRadius));
    body.mass = t.bulletMass;
    body.useGravity = t.bulletGravity;
    // A small, fast body could otherwise pass through a thin collider between two physics steps
    // without touching it.
    body.continuousCollision = true;
    body.angularDrag = 0;
    body.collisionGroup = group;
    auto& tracer = object.addComponent<ShapeRenderer>();
    const float radius = t.tracerWidth * 0.5f;
    // A capsule cannot be shorter than its two round ends. At a width of 0.1 the radius is 0.05,
    // so any length under 0.1 is raised to 0.1 and the streak becomes a ball.
    const float length = std::max(t.tracerLength, 2 * radius);
    tracer.shape = ShapeDesc::capsule(radius, length);
    tracer.material = Material::glow(color, t.tracerGlow);
    tracer.material.castsShadow = false;
    // The capsule stands along Y; laid along the flight and trailing behind the bullet.
    tracer.offsetRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // Shifts the streak back until its front end lies level with the front of a ball of the
    // tracer's radius. With radius 0.05 and length 1 the offset is -0.45, so it reaches from 0.05
    // ahead of the bullet's centre to 0.95 behind it.
    tracer.offset = {0, 0, radius - length * 0.5f};
    auto& bullet = object.addComponent<game::Bullet>();
    bullet.body = &body;
    bullet.force = t.bulletForce;
    bullet.lifetime = t.bulletLifetime;
    // Bullets wait switched off in the pool; left active, they would all take part in the physics
    // from the start of the scene.
    object.setActive(false);
    pool.bullets.push_back(&bullet);
}

/// The bullets of one side, made once: `group` is the shooters' collision group, so a robot's bullets never
/// strike the robot (or, for the enemies, any enemy) that fired them.
game::BulletPool& buildBulletPool(Scene& scene, std::string name, int count, std::uint32_t group,
                                  glm::vec3 color, std::string_view tag) {
    const GunTuning& t = GunTuning::shared(scene.engine());
    // The holder has no parent, so bullets in flight are not carried along when the shooter moves
    // or turns.
    GameObject& holder = scene.createObject(std::move(name));
    auto& pool = holder.addComponent<game::BulletPool>();
    pool.bullets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) addBullet(scene, pool, t, group, color, tag);
    return pool;
}

/// The muzzle flash: a hot core and a star of short glowing shards, shown for a blink at each shot.
GameObject& buildMuzzleFlash(Scene& scene, GameObject& muzzle, glm::vec3 color) {
    const GunTuning& t = GunTuning::shared(scene.engine());
    GameObject& flash = scene.createObject("ShootFlash", &muzzle);
    // All parts of the flash are renderers on one object, so a single activation or scale change
    // affects the whole flash. Offsets are in the muzzle's frame, with Z pointing along the
    // barrel.
    auto glow = [&](glm::vec3 c, float strength, glm::vec3 scale, glm::vec3 offset) {
        auto& mesh = flash.addComponent<ShapeRenderer>();
        mesh.shape = ShapeDesc::sphere();
        mesh.material = Material::glow(c, strength);
        mesh.material.castsShadow = false;
        mesh.scale = scale;
        mesh.offset = offset;
    };
    const float s = t.flashSize;
    glow(glm::vec3(kFlashCore), 8.0f, glm::vec3(s * 0.55f), {0, 0, s * 0.2f});
    // The long lobe is pushed forward by half its length, so that it grows out of the muzzle
    // instead of reaching back into the gun.
    glow(color, 6.0f, {s * 0.35f, s * 0.35f, s * 1.1f}, {0, 0, s * 0.55f});
    for (int i = 0; i < 4; ++i) {
        // Quarter turns started at 45 degrees put the four shards on the diagonals, at 45, 135,
        // 225 and 315 degrees round the barrel.
        const float a = 1.5707963f * static_cast<float>(i) + 0.785f;
        glow(color, 5.0f, glm::vec3(s * 0.18f), {std::cos(a) * s * 0.35f, std::sin(a) * s * 0.35f, s * 0.3f});
    }
    auto& burst = flash.addComponent<game::HitBurst>();
    burst.lifetime = t.flashLifetime;
    burst.startScale = 1.0f;
    burst.endScale = 1.6f;
    flash.setActive(false);
    return flash;
}

// Places the muzzle at the barrel's end, worked out from the shapes of the fitted weapon model. An
// index outside the library leaves it at the origin of the hand frame, but it is still turned to
// the firing direction.
GameObject& buildMuzzle(Scene& scene, GameObject& handFrame, int handWeaponModel) {
    GameObject& muzzle = scene.createObject("Muzzle", &handFrame);
    const auto& library = game::RobotModelLibrary::shared(scene.engine());
    if (handWeaponModel >= 0 && handWeaponModel < library.entryCount(game::RobotList::Weapons))
        muzzle.transform().setLocalPosition(
            game::muzzlePoint(library.shapes(game::RobotList::Weapons, handWeaponModel)));
    muzzle.transform().setLocalRotation(game::muzzleRotation());
    return muzzle;
}

/// A spark on the hand that holds a weapon, restarted when the weapon meets something hard.
void addWeaponEffect(Scene& scene, game::RobotBody& body) {
    Body* hand = body.piece("handR");
    GameObject* frame = body.frame("handR");
    // Both are needed: the effect component goes on the physics piece, while the spark hangs from
    // the frame. If either is missing, nothing is added.
    if (!hand || !frame) return;
    auto& effect = hand->gameObject().addComponent<game::WeaponEffect>();
    GameObject& spark = buildHitSpark(scene, frame, HitSparkKind::Heavy);
    spark.transform().setLocalPosition({0, -0.35f, 0});
    effect.effects.push_back(&spark);
}

// Adds two clips that are later chosen by name, so "Press" and "NoBullets" must stay in step with
// the code that plays them. The first is a short pulse, the second a repeating fade.
ui::Animator& addButtonClips(GameObject& object) {
    auto& animator = Build::animator(object);
    ui::Clip press = ui::Clip::pulse();
    press.name = "Press";
    animator.addClip(press);
    ui::Clip empty;
    empty.name = "NoBullets";
    empty.loop = true;
    // Begins and ends at full opacity, so the loop has no jump: it fades to 0.45 at 0.35 seconds
    // and is back at 1 after 0.7.
    empty.track(ui::Channel::Opacity, {{0.0f, 1.0f}, {0.35f, 0.45f}, {0.7f, 1.0f}});
    animator.addClip(empty);
    return animator;
}

// Carries the finished controls from the builder to the wiring code. These are plain pointers to
// objects living in the scene, so the struct owns nothing and can be dropped after use.
struct GunControls {
    GameObject* panel = nullptr;
    GameObject* counterPanel = nullptr;
    ui::Text* counter = nullptr;
    ui::Animator* counterAnimator = nullptr;
    ui::Button* handButton = nullptr;
    ui::Button* gunButton = nullptr;
    GameObject* handArrow = nullptr;
    GameObject* gunArrow = nullptr;
};

// Positions count from the screen's bottom right corner, so a negative x moves a control inwards.
Place placeOf(const game::ControlPlace& p) {
    return Place::at(anchor::kBottomRight, p.at, p.size);
}

// Returns the button and hands its mark back through the arrow argument, since the caller needs
// both. The label's size changes only if the button has a "Label" child with a text.
ui::Button& switchButton(GameObject& panel, const char* name, const game::ControlPlace& place,
                         const char* label, glm::vec4 color, float fontSize, GameObject*& arrow) {
    auto& button = Build::button(panel, name, placeOf(place), label, color, place.size.y * 0.5f);
    if (GameObject* l = button.gameObject().findChild("Label"))
        if (auto* text = l->getComponent<ui::Text>()) text->fontSize = fontSize;
    // The selected button's mark: a bright bar under it.
    const glm::vec2 markAt{place.at.x - place.size.x * 0.2f, place.at.y - 22.0f};
    // The bar is 0.6 of the button's width, and the shift of 0.2 is half of what remains, which
    // centres it when both are placed by their right edges. A button 200 wide at x -40 gets a bar
    // 120 wide at x -80.
    arrow = &Build::image(panel, std::string(name) + "Arrow",
                          Place::at(anchor::kBottomRight, markAt, {place.size.x * 0.6f, 12.0f}),
                          {1.0f, 0.92f, 0.45f, 0.95f}, 6.0f)
                 .gameObject();
    return button;
}

/// The switch panel over the attack button: the fists and gun buttons with their marks, and the bullet
/// counter; hidden until the drive shows it in a fight with a gun.
GunControls buildGunControls(GameObject& screen, const GunTuning& t) {
    GunControls c;
    auto& panel = Build::group(screen, "WeaponSwitchPanel");
    c.panel = &panel.gameObject();
    c.handButton = &switchButton(*c.panel, "HandButton", t.handButton, "FISTS", ui::palette::kButtonWarm,
                                 t.buttonFontSize, c.handArrow);
    c.gunButton = &switchButton(*c.panel, "GunButton", t.gunButton, "GUN", ui::palette::kButton,
                                t.buttonFontSize, c.gunArrow);
    auto& counterPanel = Build::panel(*c.panel, "BulletsPanel", placeOf(t.counter), ui::palette::kPanel,
                                      t.counter.size.y * 0.5f);
    c.counterPanel = &counterPanel.gameObject();
    c.counter = &Build::text(*c.counterPanel, "BulletCount", Place::fill(12, 4, 12, 4), "0/0",
                             t.counterFontSize, true, ui::palette::kText);
    c.counter->outlineWidth = 2.5f;
    c.counterAnimator = &addButtonClips(*c.counterPanel);
    c.panel->setActive(false);
    return c;
}

}  // namespace

void attachPlayerGun(Scene& scene, const PlayerRobotParts& player, const FightHud&) {
    if (!player.body) return;
    Engine& engine = scene.engine();
    const std::optional<int> fitted = game::activeModel(engine, game::PartCategory::HandWeapon);
    // Any fitted hand weapon gets the contact spark, including models that are not guns; those
    // stop at the next line, without bullets or a switch panel.
    if (fitted) addWeaponEffect(scene, *player.body);
    if (!fitted || *fitted < game::kFirstGunModel) return;
    const int gun = *fitted;
    const GunTuning& t = GunTuning::shared(engine);
    game::RobotBody& body = *player.body;
    GameObject& root = body.gameObject();
    GameObject* handFrame = body.frame("handR");
    GameObject* screen = scene.find("FightScreen");
    // Checked before the muzzle, pool and panel are made, so a missing piece cannot leave a
    // half-wired gun behind.
    if (!handFrame || !screen || !body.pelvis()) return;

    GameObject& muzzle = buildMuzzle(scene, *handFrame, gun);
    GameObject& flash = buildMuzzleFlash(scene, muzzle, t.playerTracerColor);
    game::BulletPool& pool =
        buildBulletPool(scene, "PlayerBullets", t.playerPoolSize, body.pelvis()->collisionGroup,
                        t.playerTracerColor, game::tags::numbered(game::tags::kWeaponBulletPrefix, 1));
    const GunControls controls = buildGunControls(*screen, t);

    auto& gunner = root.addComponent<game::PlayerGun>();
    gunner.gunBody = body.piece("handR");
    gunner.muzzle = &muzzle;
    gunner.shootFlash = &flash;
    gunner.bullets = &pool;
    // The pooled bullets were tagged with number 1; the gun receives the whole numbered list as
    // well.
    gunner.bulletTags = bulletTags(game::tags::kWeaponBulletPrefix, game::tags::kWeaponBulletCount);
    gunner.impulse = t.playerRecoil;
    gunner.shotVolume = t.shotVolume;
    gunner.counterText = controls.counter;
    gunner.counterAnimator = controls.counterAnimator;
    // The clips are added to this button once, and the weapon switch below reuses the same
    // animator. A second call here would add the clips again.
    gunner.switchButtonAnimator = &addButtonClips(controls.gunButton->gameObject());

    auto& weaponSwitch = root.addComponent<game::WeaponSwitch>();
    if (game::RobotAssembly* a = player.assembly) {
        const auto entry = static_cast<std::size_t>(gun);
        // The two lists are indexed differently: weapons holds all hand weapons, pelvisWeapons
        // starts at the first gun. If the first gun were model 5, gun 7 would use weapons[7] and
        // pelvisWeapons[2]. An index past the end leaves that side of the switch unset.
        const auto holster = static_cast<std::size_t>(gun - game::kFirstGunModel);
        if (entry < a->weapons.size()) weaponSwitch.handWeapons = a->weapons[entry];
        if (holster < a->pelvisWeapons.size()) weaponSwitch.pelvisWeapons = a->pelvisWeapons[holster];
    }
    weaponSwitch.handButtonArrow = controls.handArrow;
    weaponSwitch.weaponButtonArrow = controls.gunArrow;
    weaponSwitch.robotAnimator = body.bodyAnimator;
    weaponSwitch.handButtonAnimator = &addButtonClips(controls.handButton->gameObject());
    weaponSwitch.weaponButtonAnimator = gunner.switchButtonAnimator;
    weaponSwitch.camera = player.camera;
    // The button is bound by method name, so the string has to match the one WeaponSwitch answers
    // to.
    controls.handButton->bind(weaponSwitch, "ChangeHandButt");
    controls.gunButton->bind(weaponSwitch, "ChangeWeaponButt");
    if (game::RobotDrive* drive = player.move) {
        // Copies the drive's button pointers as they are now, so the drive must have received its
        // buttons before this function runs. In return the drive gets the two panels, which it
        // needs in order to show them.
        weaponSwitch.punchButton = drive->punchButton;
        weaponSwitch.shootButton = drive->shootButton;
        drive->changeWeaponPanel = controls.panel;
        drive->bulletsPanel = controls.counterPanel;
    }
}

// Arms the enemy with the same parts as the player, but without screen controls. It needs the
// right hand's frame and the pelvis, whose collision group the bullets take over, and does nothing
// if either is missing.
void addEnemyGun(Scene& scene, GameObject& enemyRoot, game::RobotBody& enemy) {
    const GunTuning& t = GunTuning::shared(scene.engine());
    GameObject* handFrame = enemy.frame("handR");
    if (!handFrame || !enemy.pelvis()) return;
    addWeaponEffect(scene, enemy);
    // The muzzle finds the end of its barrel when a copy knows which gun it carries.
    GameObject& muzzle = scene.createObject("Muzzle", handFrame);
    muzzle.transform().setLocalRotation(game::muzzleRotation());
    GameObject& flash = buildMuzzleFlash(scene, muzzle, t.enemyTracerColor);
    // One pool for every enemy's gun: enemies share a collision group, so they never shoot one another.
    game::BulletPool& pool =
        buildBulletPool(scene, "EnemyBullets", t.enemyPoolSize, enemy.pelvis()->collisionGroup,
                        t.enemyTracerColor, game::tags::numbered(game::tags::kEnemyBulletPrefix, 1));
    auto& gun = enemyRoot.addComponent<game::EnemyGun>();
    gun.gunBody = enemy.piece("handR");
    gun.muzzle = &muzzle;
    gun.shootFlash = &flash;
    gun.bullets = &pool;
    gun.bulletTags = bulletTags(game::tags::kEnemyBulletPrefix, game::tags::kEnemyBulletCount);
    gun.impulse = t.enemyRecoil;
    // Enemy shots play at 70 percent of the player's volume; a shared setting of 0.5 gives 0.35.
    gun.shotVolume = t.shotVolume * 0.7f;
}

}  // namespace gb::scenes
