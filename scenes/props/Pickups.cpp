/*
 * Assembles a pickup as a small tree of objects. The root carries the tag, trigger, sound and
 * pickup logic; the sphere under it holds the floor glow and the hovering ball, which in turn
 * holds the glass, caps, sparks and icon; the taken burst hangs from the root beside the sphere.
 * The kind selects the tag, colour, icon and sound clip, and the shapes are scaled from one tuning
 * radius. Trigger, sphere and burst are all left switched off, and game::Pickup is given the
 * sphere, the burst and the delay.
 */
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/HitBurst.h"
#include "game/combat/Pickup.h"
#include "game/combat/SoundSource.h"
#include "scenes/props/Hover.h"
#include "scenes/props/PropBuilders.h"
#include "scenes/props/PropShapes.h"
#include "scenes/props/PropTuning.h"

#include <cmath>

namespace gb::scenes::props {
namespace {

using game::PickupKind;

// Bullets breaks out to the last return, which also serves a value outside the enum, so there is a
// tag for any input. colourOf is laid out the same way.
std::string_view tagOf(PickupKind kind) {
    switch (kind) {
        case PickupKind::Energy:
            return game::tags::kEnergyBoost;
        case PickupKind::Health:
            return game::tags::kHealthBoost;
        case PickupKind::Coins:
            return game::tags::kCoinsBoost;
        case PickupKind::Bullets:
            break;
    }
    return game::tags::kBulletBoost;
}

/// The glow of each kind: health green, battery yellow, coins gold, bullets a cool white-blue.
glm::vec3 colourOf(PickupKind kind) {
    switch (kind) {
        case PickupKind::Energy:
            return {1.0f, 0.86f, 0.18f};
        case PickupKind::Health:
            return {0.25f, 0.95f, 0.4f};
        case PickupKind::Coins:
            return {1.0f, 0.7f, 0.15f};
        case PickupKind::Bullets:
            break;
    }
    return {0.55f, 0.8f, 1.0f};
}

/// The see-through glass round the icon, glowing faintly in the kind's colour.
Material shell(glm::vec3 colour) {
    Material m = Material::glow(colour, 1.1f);
    // Replaces the base colour with a darker tint at alpha 0.42, so the icon inside shows through
    // the glass.
    m.baseColour = glm::vec4(colour * 0.7f, 0.42f);
    m.roughness = 0.15f;
    m.castsShadow = false;
    return m;
}

/// Icons are drawn on all three axes (or round), so they read from any side as the pickup turns.
Material iconGlow(glm::vec3 colour, float strength) {
    Material m = Material::glow(colour, strength);
    m.castsShadow = false;
    return m;
}

// Three equal bars cross at the centre, one along each axis, so a cross shows from the front, the
// side and above. With r = 0.5 each bar is 0.575 long and 0.18 thick.
void crossIcon(GameObject& icon, float r) {
    const Material white = iconGlow({1.0f, 1.0f, 1.0f}, 3.0f);
    const float l = r * 1.15f, t = r * 0.36f;
    addShape(icon, ShapeDesc::roundedBox({1, 1, 1}, 0.2f), white, {l, t, t});
    addShape(icon, ShapeDesc::roundedBox({1, 1, 1}, 0.2f), white, {t, l, t});
    addShape(icon, ShapeDesc::roundedBox({1, 1, 1}, 0.2f), white, {t, t, l});
}

/// A charged battery cell: round, so it reads the same from every side.
void batteryIcon(GameObject& icon, float r) {
    addShape(icon, ShapeDesc::cylinder(), iconGlow({1.0f, 0.95f, 0.55f}, 3.0f),
             {r * 0.62f, r * 0.95f, r * 0.62f});
    Material band = darkSteel();
    band.castsShadow = false;
    // The bands are slightly wider than the cell, 0.66 against 0.62 of r, so they stand out from
    // its surface instead of coinciding with it.
    for (const float y : {-0.3f, 0.0f, 0.3f})
        addShape(icon, ShapeDesc::cylinder(), band, {r * 0.66f, r * 0.07f, r * 0.66f}, {0, y * r, 0});
    addShape(icon, ShapeDesc::cylinder(), band, {r * 0.26f, r * 0.16f, r * 0.26f}, {0, r * 0.54f, 0});
}

void coinIcon(GameObject& icon, float r) {
    Material gold = Material::metal({1.0f, 0.78f, 0.25f}, 0.25f);
    gold.castsShadow = false;
    // A cylinder's axis runs along y, so a quarter turn about x stands the coin on its edge with
    // its faces along z.
    const glm::quat upright = math::euler(90, 0, 0);
    addShape(icon, ShapeDesc::cylinder(), gold, {r * 1.1f, r * 0.16f, r * 1.1f}, glm::vec3(0), upright);
    // Narrower than the gold disc but thicker, 0.2 against 0.16 of r, so the glowing centre stands
    // out on both faces.
    addShape(icon, ShapeDesc::cylinder(), Material::glow({1.0f, 0.85f, 0.35f}, 1.6f),
             {r * 0.7f, r * 0.2f, r * 0.7f}, glm::vec3(0), upright);
}

void bulletsIcon(GameObject& icon, float r) {
    Material brass = Material::metal({0.88f, 0.66f, 0.3f}, 0.3f);
    brass.castsShadow = false;
    Material tip = Material::metal({0.78f, 0.45f, 0.3f}, 0.3f);
    tip.castsShadow = false;
    for (int i = 0; i < 3; ++i) {
        // The three rounds stand 120 degrees apart on a ring of 0.3 r. For i = 1 the angle is 120
        // degrees, which puts the round at x = -0.15 r and z = 0.26 r.
        const float a = 6.2831853f * static_cast<float>(i) / 3.0f;
        const glm::vec3 at{std::cos(a) * r * 0.3f, 0, std::sin(a) * r * 0.3f};
        addShape(icon, ShapeDesc::cylinder(), brass, {r * 0.26f, r * 0.72f, r * 0.26f},
                 at - glm::vec3(0, r * 0.1f, 0));
        addShape(icon, ShapeDesc::sphere(), tip, glm::vec3(r * 0.26f), at + glm::vec3(0, r * 0.27f, 0));
    }
}

/// The burst shown when the pickup is taken: a flash of its colour with sparks flying out.
GameObject& takenEffect(Scene& scene, GameObject& parent, glm::vec3 colour, float r) {
    GameObject& effect = scene.createObject("Effect", &parent);
    Material core = Material::glow(colour, 4.0f);
    core.castsShadow = false;
    addShape(effect, ShapeDesc::sphere(), core, glm::vec3(r * 1.6f));
    Material spark = Material::glow(glm::mix(colour, glm::vec3(1), 0.5f), 5.0f);
    spark.castsShadow = false;
    for (int i = 0; i < 10; ++i) {
        // Ten sparks, 36 degrees apart, on a ring of radius 1.4 r. Doubling the angle in the
        // height gives two waves round the ring, so the sparks stay between -0.28 r and 1.12 r and
        // do not look like a flat circle; the first sits at 0.42 r.
        const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
        addShape(effect, ShapeDesc::sphere(), spark, glm::vec3(r * 0.3f),
                 glm::vec3(std::cos(a), 0.5f * std::sin(2.0f * a) + 0.3f, std::sin(a)) * r * 1.4f);
    }
    auto& burst = effect.addComponent<game::HitBurst>();
    burst.lifetime = 0.6f;
    burst.startScale = 0.5f;
    burst.endScale = 2.4f;
    effect.setActive(false);
    return effect;
}

}  // namespace

// `data.position` is the spot on the floor; the root is raised above it by `look.height`, so
// everything below is placed relative to the floating centre.
GameObject& buildPickup(Scene& scene, GameObject& layout, const game::PickupData& data,
                        const PropTuning& tuning) {
    const PropTuning::Pickup& look = tuning.pickup;
    const glm::vec3 colour = colourOf(data.kind);
    GameObject& root = part(scene, layout, "Pickup_" + std::string(game::pickupKindName(data.kind)),
                            data.position + glm::vec3(0, look.height, 0));
    root.setTag(std::string(tagOf(data.kind)));
    // The trigger starts disabled, matching the sphere, which is made inactive at the end: a
    // pickup is built neither touchable nor visible.
    addTrigger(root, ColliderSettings::sphere(look.triggerRadius)).setEnabled(false);
    root.addComponent<game::SoundSource>().priority = 80;

    // The sphere stays put and holds the glow on the floor; the ball inside it floats.
    GameObject& sphere = part(scene, root, "Sphere");
    GameObject& ball = part(scene, sphere, "Ball");
    // Only the ball gets the hover, so neither the trigger on the root nor the glow on the floor
    // bobs or turns with it.
    auto& hover = ball.addComponent<Hover>();
    hover.height = look.bobHeight;
    hover.seconds = look.bobSeconds;
    hover.degreesPerSecond = look.spinDegreesPerSecond;
    const float r = look.radius;
    addShape(ball, ShapeDesc::sphere(), shell(colour), glm::vec3(r * 2));
    // A second, smaller and fainter layer of the same glass inside the first, 1.45 r across the
    // scale against 2 r.
    Material core = shell(colour);
    core.baseColour.a = 0.3f;
    addShape(ball, ShapeDesc::sphere(), core, glm::vec3(r * 1.45f));
    // Steel caps above and below the glass: a charge cell, not a bubble.
    Material cap = steel();
    cap.castsShadow = false;
    for (const float y : {-1.0f, 1.0f}) {
        addShape(ball, ShapeDesc::cylinder(), cap, {r * 1.1f, r * 0.22f, r * 1.1f}, {0, y * r * 0.93f, 0});
        // Narrower than the steel cap and centred a little farther out, so its glow shows at the
        // end of the cap.
        addShape(ball, ShapeDesc::cylinder(), iconGlow(colour, 2.5f), {r * 0.5f, r * 0.26f, r * 0.5f},
                 {0, y * r * 1.0f, 0});
    }
    // Three sparks circling it, so it reads as charged rather than as a bubble.
    Material spark = Material::glow(glm::mix(colour, glm::vec3(1), 0.4f), 3.5f);
    spark.castsShadow = false;
    for (int i = 0; i < 3; ++i) {
        // At 1.25 r the sparks lie outside the glass, at heights of -0.45 r, 0 and 0.45 r. They
        // have no motion of their own and circle because the ball turns.
        const float a = 6.2831853f * static_cast<float>(i) / 3.0f;
        addShape(ball, ShapeDesc::sphere(), spark, glm::vec3(r * 0.16f),
                 glm::vec3(std::cos(a) * r * 1.25f, (static_cast<float>(i) - 1) * r * 0.45f,
                           std::sin(a) * r * 1.25f));
    }
    GameObject& icon = part(scene, ball, "Icon");
    switch (data.kind) {
        case PickupKind::Energy:
            batteryIcon(icon, r);
            break;
        case PickupKind::Health:
            crossIcon(icon, r);
            break;
        case PickupKind::Coins:
            coinIcon(icon, r);
            break;
        case PickupKind::Bullets:
            bulletsIcon(icon, r);
            break;
    }
    // Its glow on the floor under it.
    Material pad = Material::glow(colour, 0.8f);
    pad.baseColour.a = 0.3f;
    pad.castsShadow = false;
    // Subtracting the root's height brings the pad back down to 0.02 above the floor spot: at a
    // height of 0.9 its local y is -0.88.
    addShape(sphere, ShapeDesc::cylinder(), pad, {r * 1.7f, 0.02f, r * 1.7f}, {0, 0.02f - look.height, 0});

    auto& pickup = root.addComponent<game::Pickup>();
    pickup.sphere = &sphere;
    // The burst is a child of the root, not of the sphere, so it can be shown while the sphere is
    // switched off.
    pickup.effect = &takenEffect(scene, root, colour, r);
    pickup.enabledTime = data.delay;
    pickup.coins = data.coins;
    pickup.clip = data.kind == PickupKind::Coins ? "coin" : "pickup";
    sphere.setActive(false);
    return root;
}

}  // namespace gb::scenes::props
