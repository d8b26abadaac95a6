/*
 * Builds what a robot shows and sounds like when it is hit. Two builders make effect objects out
 * of glowing spheres, give them a HitBurst that sets their timing and growth, and leave them
 * inactive. The two feedback functions create those effects once, under the robot's own objects,
 * and hand pointers to the health, hit part and sensor components, which are expected to place and
 * activate them later. An enemy also gets an explosion, a looping spark on its head if it has one,
 * and a floating health bar.
 */
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/ui/Build.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "game/combat/HitBurst.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerHitSensor.h"
#include "game/combat/SoundSource.h"
#include "game/levels/EnemyHealthBar.h"
#include "scenes/FightHud.h"
#include "scenes/layout/FightLayout.h"

#include <cmath>

namespace gb::scenes {

namespace {

using ui::Build;
using ui::Place;

// Size is the scale of the core sphere, and the shards' own size and distance are worked out from
// it, so changing it resizes the whole spark.
struct SparkLook {
    glm::vec3 color;
    float size;
    int shards;
    float lifetime;
};

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later and not handled here.
SparkLook sparkLook(HitSparkKind kind) {
    switch (kind) {
        case HitSparkKind::Light:
            return {{1.0f, 0.85f, 0.55f}, 0.25f, 3, 0.25f};
        case HitSparkKind::Medium:
            return {{1.0f, 0.65f, 0.25f}, 0.4f, 5, 0.3f};
        case HitSparkKind::Heavy:
            return {{1.0f, 0.45f, 0.15f}, 0.6f, 7, 0.35f};
        case HitSparkKind::Combo1:
            return {{1.0f, 0.86f, 0.3f}, 0.55f, 6, 0.35f};
        case HitSparkKind::Combo2:
            return {{1.0f, 0.55f, 0.15f}, 0.7f, 8, 0.4f};
        case HitSparkKind::Combo3:
            break;
    }
    // Combo3 breaks out to this look. It also serves as the fallback for a value outside the enum,
    // so the function returns a look whatever it is given.
    return {{1.0f, 0.3f, 0.55f}, 0.85f, 10, 0.45f};
}

// Adds one more renderer to the object on each call, so a single object can carry a whole cluster
// of spheres. Scale and offset are therefore set on the mesh and not on the object they share.
ShapeRenderer& glowingSphere(GameObject& object, glm::vec3 color, float strength, float size,
                             glm::vec3 offset) {
    auto& mesh = object.addComponent<ShapeRenderer>();
    mesh.shape = ShapeDesc::sphere();
    mesh.material = Material::glow(color, strength);
    mesh.material.castsShadow = false;
    mesh.scale = glm::vec3(size);
    mesh.offset = offset;
    return mesh;
}

}  // namespace

// The returned spark is inactive, and whoever shows it must place and activate it.
GameObject& buildHitSpark(Scene& scene, GameObject* parent, HitSparkKind kind) {
    const SparkLook look = sparkLook(kind);
    GameObject& spark = scene.createObject("HitSpark", parent);
    glowingSphere(spark, look.color, 4.0f, look.size, glm::vec3(0));
    // Shards round the core, spread evenly on a tilted ring so the burst reads from any side.
    for (int i = 0; i < look.shards; ++i) {
        // Splits a full turn evenly: 5 shards stand 1.257 radians, or 72 degrees, apart.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(look.shards);
        // The height follows a wave with three crests per turn, at most 0.45 up or down. For the
        // second of 5 shards the direction is about (0.31, -0.26, 0.95), and at size 0.4 it ends
        // up at (0.11, -0.10, 0.34).
        const glm::vec3 dir{std::cos(a), 0.45f * std::sin(3.0f * a), std::sin(a)};
        glowingSphere(spark, {1.0f, 0.95f, 0.8f}, 5.0f, look.size * 0.22f, dir * look.size * 0.9f);
    }
    auto& burst = spark.addComponent<game::HitBurst>();
    burst.lifetime = look.lifetime;
    burst.startScale = 0.3f;
    burst.endScale = 1.5f;
    spark.setActive(false);
    return spark;
}

// The parent has two roles here: the blast hangs under it, and the push is limited to what lies
// under it.
GameObject& buildExplosion(Scene& scene, GameObject* parent) {
    GameObject& blast = scene.createObject("Explosion", parent);
    glowingSphere(blast, {1.0f, 0.55f, 0.15f}, 5.0f, 1.6f, glm::vec3(0));
    // A smaller and brighter sphere at the same centre gives the fireball a hot core.
    glowingSphere(blast, {1.0f, 0.9f, 0.6f}, 7.0f, 0.9f, glm::vec3(0));
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        // The offset repeats the heights 0.3, 0.5 and 0.7 round the ring, so the outer balls all
        // sit above the centre at uneven levels.
        glowingSphere(blast, {1.0f, 0.4f, 0.1f}, 4.0f, 0.45f,
                      glm::vec3(std::cos(a), 0.3f + 0.2f * (i % 3), std::sin(a)));
    }
    auto& burst = blast.addComponent<game::HitBurst>();
    burst.lifetime = 0.7f;
    burst.startScale = 0.4f;
    burst.endScale = 2.6f;
    // The sparks leave the push fields at their defaults; the explosion sets them.
    burst.pushForce = 40.0f;
    burst.pushRadius = 3.5f;
    // The blast scatters the wreck it belongs to; the player's robot and other enemies stand their ground.
    burst.pushOnlyUnder = parent;
    blast.setActive(false);
    return blast;
}

// Meant to run once per enemy, as a second call would build another set of effects and another bar
// screen. The head may be null, and so may entries of the part list.
void addEnemyFeedback(Scene& scene, game::EnemyHealth& hp, GameObject* head,
                      const std::vector<game::EnemyHitPart*>& parts) {
    GameObject& root = hp.gameObject();
    // A source that is already there is kept, with whatever settings it was given.
    if (!root.getComponent<game::SoundSource>()) root.addComponent<game::SoundSource>();
    hp.explosionEffect = &buildExplosion(scene, &root);

    // One set of hit effects per robot, shared by its parts: each is placed where the hit lands.
    GameObject* effects[6];
    // The order here must match the indexes used below, 0 to 2 for light, medium and strong hits
    // and 3 to 5 for the combos.
    const HitSparkKind kinds[6] = {HitSparkKind::Light,  HitSparkKind::Medium, HitSparkKind::Heavy,
                                   HitSparkKind::Combo1, HitSparkKind::Combo2, HitSparkKind::Combo3};
    for (int i = 0; i < 6; ++i) effects[i] = &buildHitSpark(scene, &root, kinds[i]);
    for (game::EnemyHitPart* part : parts) {
        if (!part) continue;
        part->lightHitEffect = effects[0];
        part->mediumHitEffect = effects[1];
        part->strongHitEffect = effects[2];
        part->comboEffect1 = effects[3];
        part->comboEffect2 = effects[4];
        part->comboEffect3 = effects[5];
    }
    if (head) {
        // The crackle is a spark of its own. Setting loop on the shared light spark instead would
        // make the ordinary light hits loop as well.
        GameObject& crackle = buildHitSpark(scene, head, HitSparkKind::Light);
        crackle.getComponent<game::HitBurst>()->loop = true;
        hp.sparkEffects = {&crackle};
    }

    // The health bar: a small screen of the robot's own, so copies of the robot bring their bars along.
    GameObject& barScreen = scene.createObject("HealthBarScreen", &root);
    barScreen.addComponent<ui::Screen>().sortOrder = 2;
    const FightLayout& layout = fightLayout(scene.engine());
    auto& bar = Build::group(barScreen, "HealthBar", layout.enemyHealthBar.place());
    auto& track = Build::image(bar.gameObject(), "Track", Place::fill(-3, -3, -3, -3),
                               {0.02f, 0.03f, 0.06f, 0.75f}, 11);
    // Fills the same area as the front bar, so it can be seen where its fill reaches further than
    // the front one's.
    auto& later = Build::image(bar.gameObject(), "Later", Place::fill(), {1.0f, 0.92f, 0.8f, 0.85f}, 12);
    later.fillMode = FillMode::Horizontal;
    auto& front = Build::image(bar.gameObject(), "Front", Place::fill(), layout.danger, 12);
    front.fillMode = FillMode::Horizontal;
    front.bottomColor = glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
    // The bar floats over the arena wherever the camera's projection puts the robot's head, so a touch it
    // took would swallow camera drags that begin over an enemy, on some window shapes and not others.
    for (ui::Image* image : {&track, &later, &front}) image->blocksTouches = false;
    auto& follow = bar.gameObject().addComponent<game::EnemyHealthBar>();
    // Without a head the bar follows the robot's root.
    follow.follow = head ? head : &root;
    hp.healthBar = &front;
    hp.trailingHealthBar = &later;
    // The health component gets the whole screen object, so switching it off takes the track and
    // both fills along.
    hp.healthBarObject = &barScreen;
}

// The player gets one medium spark, shared by the sensors that are not null, and no explosion or
// floating bar.
void addPlayerFeedback(Scene& scene, game::PlayerHealth& hp,
                       const std::vector<game::PlayerHitSensor*>& sensors) {
    GameObject& root = hp.gameObject();
    auto* sound = root.getComponent<game::SoundSource>();
    // Reuses an existing source or adds one, so the pointer stored in the health component is set
    // either way.
    if (!sound) sound = &root.addComponent<game::SoundSource>();
    hp.sound = sound;
    GameObject& spark = buildHitSpark(scene, &root, HitSparkKind::Medium);
    for (game::PlayerHitSensor* sensor : sensors)
        if (sensor) sensor->handHitEffect = &spark;
}

}  // namespace gb::scenes
