/*
 * Builds the 3D surroundings of the garage: the lit room with its shelves and lift, and a long
 * table carrying a small model of each arena. The room is placed around kRobotSpot, the table and
 * front wall around kMapZ, and heights start from kFloorY. Boxes are given by centre and full
 * size. mapX() sets where an arena stands along the table, and the camera's arena views use it
 * too, so models and views move together.
 */
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraComponent.h"
#include "scenes/Decor.h"
#include "scenes/garage/GarageBuilder.h"

namespace gb::scenes::garage {

void GarageBuilder::buildWorkshop() {
    const Palette& p = content_.garagePalette;
    auto& root = scene_.createObject("Garage");
    auto& light = addLighting(scene_, p, 17.0f);
    // A reference, so the changes below reach the component itself; a copy would lose them. The
    // lookup is not tested, so addLighting() has to return an object that carries SceneLighting.
    Lighting& lighting = light.getComponent<SceneLighting>()->lighting;
    lighting.shadowCentre = kRobotSpot + glm::vec3(0, 1, 5);
    // The sun comes from over the camera's shoulder, so the robot's front is lit and its shadow falls toward
    // the back wall.
    lighting.sunDirection = glm::normalize(glm::vec3(0.35f, -1.0f, -0.55f));
    lighting.ambientIntensity = 0.95f;
    const glm::vec3 c = kRobotSpot;
    Material floor = Material::paint(p.floor, 0.7f);
    floor.tileSize = 1.5f;
    floor.castsShadow = false;
    // The centre at -0.27 and a thickness of 0.5 put the top face at kFloorY - 0.02. The lift's
    // discs are set against that height.
    addBox(scene_, &root, "Floor", {c.x, kFloorY - 0.27f, c.z + 6}, {30, 0.5f, 34}, floor);
    const Material wall = Material::paint(p.wall, 0.6f);
    addBox(scene_, &root, "BackWall", {c.x, kFloorY + 4, c.z - 5.5f}, {30, 8, 0.5f}, wall);
    // This wall follows kMapZ, but the floor and side walls are sized from the robot's spot and
    // end at c.z + 23. A map moved beyond that would leave the room.
    addBox(scene_, &root, "FrontWall", {c.x, kFloorY + 4, kMapZ + 3.0f}, {30, 8, 0.5f}, wall);
    addBox(scene_, &root, "LeftWall", {c.x - 14, kFloorY + 4, c.z + 6}, {0.5f, 8, 34}, wall);
    addBox(scene_, &root, "RightWall", {c.x + 14, kFloorY + 4, c.z + 6}, {0.5f, 8, 34}, wall);
    buildWorkshopProps(root);
}

void GarageBuilder::buildWorkshopProps(GameObject& root) {
    const Palette& p = content_.garagePalette;
    const glm::vec3 c = kRobotSpot;
    const Material shelf = Material::metal(mix(p.wall, glm::vec3(0.7f), 0.4f), 0.35f);
    // Three levels at 1.6, 3.1 and 4.6 above the floor. On each, a shelf to either side covers 3.5
    // to 8.5 from the middle, which leaves the wall behind the robot free.
    for (int i = 0; i < 3; ++i) {
        const float y = kFloorY + 1.6f + i * 1.5f;
        for (float side : {-1.0f, 1.0f}) {
            addBox(scene_, &root, "Shelf", {c.x + side * 6.0f, y, c.z - 4.9f}, {5.0f, 0.12f, 0.9f}, shelf);
            for (int k = 0; k < 3; ++k) {
                // The sum k + i alternates the colours along a shelf and also from one level to
                // the next, so neighbours differ both ways.
                const glm::vec3 colour = (k + i) % 2 ? p.accent * 0.8f : mix(p.wall, glm::vec3(0.9f), 0.3f);
                addShape(scene_, &root, "Part", ShapeDesc::roundedBox({1, 1, 1}, 0.1f),
                         {c.x + side * 6.0f + (k - 1) * 1.5f + i * 0.2f, y + 0.35f, c.z - 4.9f},
                         glm::vec3(0.6f + 0.1f * k), Material::paint(colour, 0.5f));
            }
        }
    }
    const Material glow = Material::glow(p.accent, 3.0f);
    addBox(scene_, &root, "LightStrip", {c.x, kFloorY + 7.6f, c.z - 5.2f}, {24, 0.15f, 0.2f}, glow);
    addBox(scene_, &root, "LightStripFront", {c.x, kFloorY + 7.6f, kMapZ + 2.7f}, {24, 0.15f, 0.2f}, glow);
    // The pit of the lift in the floor: a dark ring with a glowing rim.
    addShape(scene_, &root, "LiftRim", ShapeDesc::cylinder(), {c.x, kFloorY - 0.032f, c.z},
             {4.6f, 0.04f, 4.6f}, glow);
    // Its centre is 0.006 above the rim's at the same thickness, so the dark top covers the glow
    // except for a narrow ring left by 4.4 against 4.6. At equal heights the two faces would
    // flicker against each other.
    addShape(scene_, &root, "LiftPit", ShapeDesc::cylinder(), {c.x, kFloorY - 0.026f, c.z},
             {4.4f, 0.04f, 4.4f}, Material::paint(glm::vec3(0.08f, 0.09f, 0.11f), 0.8f));
    // A tool cart and crates give the corner some life.
    const Material cart = Material::paint(mix(p.accent, glm::vec3(0.2f), 0.4f), 0.5f);
    addBox(scene_, &root, "ToolCart", {c.x + 4.2f, kFloorY + 0.55f, c.z - 2.5f}, {1.6f, 1.1f, 0.8f}, cart);
    addBox(scene_, &root, "Crate", {c.x - 4.5f, kFloorY + 0.45f, c.z - 3.0f}, {0.9f, 0.9f, 0.9f},
           Material::paint(glm::vec3(0.45f, 0.34f, 0.22f), 0.8f));
    addBox(scene_, &root, "Crate", {c.x - 5.3f, kFloorY + 0.35f, c.z - 2.2f}, {0.7f, 0.7f, 0.7f},
           Material::paint(glm::vec3(0.5f, 0.38f, 0.24f), 0.8f));
}

// Places run from 0 to 4, so place 2 is in line with the robot, and places 0 and 4 are two
// spacings to either side.
float GarageBuilder::mapX(int place) {
    return kRobotSpot.x + (place - 2) * kMapSpacing;
}

void GarageBuilder::buildMapDioramas() {
    auto& root = scene_.createObject("LevelMapSet");
    const Material table = Material::metal(glm::vec3(0.3f, 0.32f, 0.36f), 0.4f);
    // The table reaches 13 to each side and a diorama about 2 from its own middle, so a
    // kMapSpacing above 5.5 would push the outer ones over the edge.
    addBox(scene_, &root, "MapTable", {kRobotSpot.x, kFloorY + 0.45f, kMapZ}, {26, 0.9f, 3.4f}, table);
    for (int place = 0; place < 5; ++place) {
        const Palette& p = content_.arenas[place].palette;
        const float x = mapX(place);
        auto& d = scene_.createObject("Diorama" + std::to_string(place + 1), &root);
        // The origin is on the table top (0.45 plus half of 0.9), so the parts added to d below
        // use positions relative to it.
        d.transform().setPosition({x, kFloorY + 0.9f, kMapZ});
        Material floor = Material::paint(p.floor, 0.8f);
        floor.tileSize = 0.5f;
        addBox(scene_, &d, "Floor", {0, 0.08f, 0}, {4.0f, 0.16f, 2.8f}, floor);
        const Material wall = Material::paint(p.wall, 0.55f);
        addBox(scene_, &d, "WallBack", {0, 0.3f, 1.35f}, {4.0f, 0.45f, 0.12f}, wall);
        addBox(scene_, &d, "WallLeft", {-1.95f, 0.3f, 0}, {0.12f, 0.45f, 2.8f}, wall);
        // The side toward negative z gets no wall, because the arena views look in from there.
        addBox(scene_, &d, "WallRight", {1.95f, 0.3f, 0}, {0.12f, 0.45f, 2.8f}, wall);
        // The back wall ends at 0.3 + 0.225 = 0.525, exactly where this strip begins.
        addBox(scene_, &d, "Glow", {0, 0.55f, 1.35f}, {4.0f, 0.05f, 0.14f}, Material::glow(p.accent, 2.5f));
        for (int k = 0; k < 3; ++k)
            addShape(scene_, &d, "Prop",
                     k % 2 ? ShapeDesc::cylinder() : ShapeDesc::roundedBox({1, 1, 1}, 0.06f),
                     {-1.2f + k * 1.2f, 0.35f, 0.6f - 0.5f * (k % 2)}, glm::vec3(0.35f + 0.1f * k),
                     Material::paint(mix(p.wall, p.accent, 0.35f), 0.6f));
        // The arena's backdrop: a lit screen in its sky colour, so the map tells at a glance where it is.
        addBox(scene_, &root, "Backdrop", {x, kFloorY + 3.3f, kMapZ + 2.5f}, {4.6f, 4.2f, 0.2f},
               Material::glow(mix(p.sky, p.accent, 0.25f), 0.9f));
        // Backdrop and frame hang on the root and not on d, so they use world positions. The
        // backdrop's top is at 3.3 + 2.1 = 5.4, and this strip covers that edge.
        addBox(scene_, &root, "BackdropFrame", {x, kFloorY + 5.45f, kMapZ + 2.45f}, {4.6f, 0.12f, 0.22f},
               Material::glow(p.accent, 2.0f));
    }
}

}  // namespace gb::scenes::garage
