/*
 * Builds an arena's static scenery, its lighting and its camera from simple shapes coloured by one
 * palette. Every visible piece goes through addShape, which places an object in its parent's space
 * and gives it a renderer. A piece's size is kept in the renderer's scale and not in the
 * transform, so children attached to it keep their own sizes and offsets in metres. buildArenaSet
 * derives the layout from `halfSize`, while the arena number decides only which prop stands in
 * which corner.
 */
#include "scenes/Decor.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraComponent.h"

#include <cmath>

namespace gb::scenes {

// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range go past them.
glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}

GameObject& addShape(Scene& scene, GameObject* parent, std::string name, const ShapeDesc& shape,
                     glm::vec3 position, glm::vec3 scale, const Material& material) {
    GameObject& object = scene.createObject(std::move(name), parent);
    object.transform().setLocalPosition(position);
    auto& mesh = object.addComponent<ShapeRenderer>();
    mesh.shape = shape;
    mesh.scale = scale;
    mesh.material = material;
    return object;
}

GameObject& addBox(Scene& scene, GameObject* parent, std::string name, glm::vec3 position, glm::vec3 size,
                   const Material& material) {
    return addShape(scene, parent, std::move(name), ShapeDesc::box(), position, size, material);
}

GameObject& addLighting(Scene& scene, const Palette& palette, float shadowRadius) {
    GameObject& object = scene.createObject("Lighting");
    // This must stay a reference: the lines below write straight into the component, and a copy
    // would lose them.
    auto& light = object.addComponent<SceneLighting>().lighting;
    light.sunDirection = glm::normalize(glm::vec3(0.5f, -1.0f, 0.3f));
    light.sunColour = mix(glm::vec3(1.0f, 0.96f, 0.9f), palette.accent, 0.12f);
    light.skyAmbient = mix(glm::vec3(0.55f, 0.6f, 0.7f), palette.sky, 0.5f);
    light.groundAmbient = mix(glm::vec3(0.3f), palette.floor, 0.6f);
    light.skyColour = palette.sky;
    // The horizon (and the fog that melts the far ground into it) takes the sky's hue, a little lighter,
    // so a night arena stays dark and a desert one stays warm.
    light.horizonColour = glm::min(palette.sky * 1.35f + palette.accent * 0.06f, glm::vec3(1.0f));
    light.fogStart = 30.0f;
    light.fogEnd = 110.0f;
    // The shadowed region is centred on the world origin, so `shadowRadius` has to be measured
    // from there and not from the arena's parent.
    light.shadowCentre = glm::vec3(0.0f);
    light.shadowRadius = shadowRadius;
    return object;
}

GameObject& addCamera(Scene& scene, glm::vec3 eye, glm::vec3 target, float fovY) {
    // addBossEntrance finds the camera by this exact name, so the two must change together.
    GameObject& object = scene.createObject("Main Camera");
    object.transform().setPosition(eye);
    object.transform().setRotation(math::lookRotation(target - eye));
    object.addComponent<CameraComponent>().fovY = fovY;
    return object;
}

void buildArenaSet(Scene& scene, GameObject& parent, const Palette& palette, float halfSize,
                   int arenaNumber) {
    Material floor = Material::paint(palette.floor, 0.8f);
    floor.tileSize = 2.0f;
    floor.castsShadow = false;
    // The slab is 0.5 thick and centred at -0.25, which puts its top at y = 0, the level the walls
    // and props stand on. The extra 2 carries it 1 m past `halfSize` on each side, under the 0.6
    // thick walls.
    addBox(scene, &parent, "Floor", {0, -0.25f, 0}, {halfSize * 2 + 2, 0.5f, halfSize * 2 + 2}, floor);

    // The ground beyond the walls, a shade darker, so the arena sits on something instead of floating.
    Material ground = Material::paint(palette.floor * 0.55f, 0.95f);
    ground.castsShadow = false;
    // The ground's top is at -0.35, well below the floor's top, so the two surfaces never coincide
    // and flicker.
    addBox(scene, &parent, "Ground", {0, -0.6f, 0}, {halfSize * 16, 0.5f, halfSize * 16}, ground);

    const Material wall = Material::paint(palette.wall, 0.55f);
    const Material trim = Material::metal(mix(palette.wall, glm::vec3(0.8f), 0.35f), 0.3f);
    const Material glow = Material::glow(palette.accent, 2.5f);
    const float wallHeight = 1.2f, thickness = 0.6f;
    // Centre line of the walls: half a thickness beyond `halfSize`, so their inner faces lie
    // exactly at `halfSize` and take nothing from the fighting area.
    const float edge = halfSize + thickness * 0.5f;
    // Sides 0 to 3 are +z, +x, -z and -x: parity picks the axis, and the first two get the
    // positive sign.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side % 2 == 0;
        const float sign = side < 2 ? 1.0f : -1.0f;
        const glm::vec3 centre = alongX ? glm::vec3(0, wallHeight * 0.5f, sign * edge)
                                        : glm::vec3(sign * edge, wallHeight * 0.5f, 0);
        // The walls along x are longer by two thicknesses and fill the corners; the others stop at
        // the inner faces, so they do not overlap. With `halfSize` 10 the lengths are 21.2 and 20.
        const glm::vec3 size = alongX ? glm::vec3(halfSize * 2 + thickness * 2, wallHeight, thickness)
                                      : glm::vec3(thickness, wallHeight, halfSize * 2);
        auto& w = addBox(scene, &parent, "Wall" + std::to_string(side), centre, size, wall);
        (void)w;
        // A lit strip along the top of each wall.
        addBox(scene, &parent, "WallStrip" + std::to_string(side),
               centre + glm::vec3(0, wallHeight * 0.5f + 0.05f, 0),
               alongX ? glm::vec3(size.x, 0.1f, 0.25f) : glm::vec3(0.25f, 0.1f, size.z), glow);
    }
    // Posts on the corners and along the walls.
    const int postsPerSide = 4;
    // Four gaps need five posts, hence `<=`. With `halfSize` 10, `t` is -10, -5, 0, 5 and 10. Both
    // walls meeting at a corner place a post there, at (10, 10.3) and (10.3, 10) for example, and
    // the pair merges into one thicker post.
    for (int i = 0; i <= postsPerSide; ++i) {
        const float t = -halfSize + 2 * halfSize * i / postsPerSide;
        const glm::vec3 spots[] = {{t, 0, edge}, {t, 0, -edge}, {edge, 0, t}, {-edge, 0, t}};
        for (const auto& p : spots) {
            addShape(scene, &parent, "Post", ShapeDesc::cylinder(), p + glm::vec3(0, wallHeight * 0.75f, 0),
                     {0.9f, wallHeight * 1.5f, 0.9f}, trim);
            addShape(scene, &parent, "PostLight", ShapeDesc::sphere(),
                     p + glm::vec3(0, wallHeight * 1.55f, 0), glm::vec3(0.45f), glow);
        }
    }
    // A few props that tell the arenas apart; placed in the corners, clear of the fighting ground.
    const Material prop = Material::paint(mix(palette.wall, palette.accent, 0.25f), 0.5f);
    const Material dark = Material::paint(palette.floor * 0.5f, 0.7f);
    const float c = halfSize - 2.5f;
    const glm::vec3 corners[] = {{c, 0, c}, {-c, 0, c}, {c, 0, -c}, {-c, 0, -c}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at = corners[i];
        // Adding the corner index shifts the sequence from arena to arena: arena 1 gets a drum, a
        // pylon, crates and a drum. Corners 0 and 3 lie diagonally opposite and always match, and
        // arenas whose numbers differ by 3 share a layout.
        switch ((arenaNumber + i) % 3) {
            case 0:  // stacked crates
                addShape(scene, &parent, "Crate", ShapeDesc::roundedBox({1, 1, 1}, 0.08f),
                         at + glm::vec3(0, 0.7f, 0), glm::vec3(1.4f), prop);
                // The lower crate is 1.4 high, so a centre at 1.9 rests this 1.0 crate on top of
                // it, spanning 1.4 to 2.4.
                addShape(scene, &parent, "Crate", ShapeDesc::roundedBox({1, 1, 1}, 0.08f),
                         at + glm::vec3(0.3f, 1.9f, -0.2f), glm::vec3(1.0f), dark);
                break;
            case 1:  // a drum
                addShape(scene, &parent, "Drum", ShapeDesc::cylinder(), at + glm::vec3(0, 0.8f, 0),
                         {1.4f, 1.6f, 1.4f}, Material::metal(palette.accent * 0.7f, 0.4f));
                break;
            default:  // a pylon with a light
                addShape(scene, &parent, "Pylon", ShapeDesc::cone(), at + glm::vec3(0, 1.0f, 0),
                         {1.2f, 2.0f, 1.2f}, prop);
                addShape(scene, &parent, "PylonLight", ShapeDesc::sphere(), at + glm::vec3(0, 2.1f, 0),
                         glm::vec3(0.35f), glow);
                break;
        }
    }
    // A ring painted on the floor marks the middle of the arena.
    Material ring = Material::paint(mix(palette.floor, palette.accent, 0.45f), 0.6f);
    ring.castsShadow = false;
    // The ring is a full disc with a smaller one in the floor's own material laid over it, leaving
    // the rim between 5.4 and 6.0 visible. The second disc sits 5 mm higher, as level surfaces
    // would flicker.
    addShape(scene, &parent, "CentreRing", ShapeDesc::cylinder(), {0, 0.005f, 0}, {6.0f, 0.01f, 6.0f}, ring);
    addShape(scene, &parent, "CentreDisc", ShapeDesc::cylinder(), {0, 0.01f, 0}, {5.4f, 0.01f, 5.4f}, floor);
}

}  // namespace gb::scenes
