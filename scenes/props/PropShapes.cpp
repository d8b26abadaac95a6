/*
 * Keeps the props' shared materials in one place and wraps the repeated steps of adding child
 * objects, drawn shapes and physics bodies. The part, shape and body helpers return what they
 * made, so a builder can adjust it further.
 */
#include "scenes/props/PropShapes.h"

#include "engine/core/Scene.h"
#include "engine/physics/Body.h"

namespace gb::scenes::props {

Material steel() {
    return Material::metal({0.62f, 0.64f, 0.68f}, 0.32f);
}

Material darkSteel() {
    return Material::metal({0.26f, 0.27f, 0.3f}, 0.45f);
}

Material hazardYellow() {
    return Material::paint({0.98f, 0.74f, 0.08f}, 0.5f);
}

Material hazardBlack() {
    return Material::paint({0.07f, 0.07f, 0.08f}, 0.6f);
}

Material framePaint() {
    return Material::paint({0.34f, 0.4f, 0.5f}, 0.5f);
}

Material warningGlow(float strength) {
    return Material::glow({1.0f, 0.45f, 0.08f}, strength);
}

GameObject& part(Scene& scene, GameObject& parent, std::string name, glm::vec3 position, glm::quat rotation) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalRotation(rotation);
    return object;
}

ShapeRenderer& addShape(GameObject& object, const ShapeDesc& shape, const Material& material, glm::vec3 scale,
                        glm::vec3 offset, glm::quat rotation) {
    // Each call adds another renderer component, so one object can carry many shapes that move
    // with it.
    auto& mesh = object.addComponent<ShapeRenderer>();
    mesh.shape = shape;
    mesh.material = material;
    mesh.scale = scale;
    mesh.offset = offset;
    mesh.offsetRotation = rotation;
    return mesh;
}

void addHazardBand(GameObject& object, glm::vec3 centre, glm::vec3 size, int count) {
    const float step = size.x / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // The half step centres each block in its share of the band. A band 2 long with 4 blocks
        // round x = 0 has a step of 0.5 and centres at -0.75, -0.25, 0.25 and 0.75.
        const float x = centre.x - size.x * 0.5f + step * (static_cast<float>(i) + 0.5f);
        addShape(object, ShapeDesc::box(), i % 2 == 0 ? hazardYellow() : hazardBlack(),
                 {step, size.y, size.z}, {x, centre.y, centre.z});
    }
}

Body& addStaticBody(GameObject& object, const ColliderSettings& collider) {
    auto& body = object.addComponent<Body>();
    body.isStatic = true;
    body.colliders.push_back(collider);
    body.material = {0.6f, 0.0f};
    return body;
}

Body& addMovingBody(GameObject& object, const ColliderSettings& collider) {
    auto& body = object.addComponent<Body>();
    // Kinematic, so the machine's own motion places it and neither gravity nor a robot's push
    // moves it.
    body.isKinematic = true;
    body.useGravity = false;
    body.mass = 50;
    body.colliders.push_back(collider);
    body.material = {0.4f, 0.0f};
    return body;
}

Body& addTrigger(GameObject& object, const ColliderSettings& collider) {
    auto& body = object.addComponent<Body>();
    body.isStatic = true;
    // A trigger reports overlaps without blocking, so robots pass through it.
    body.isTrigger = true;
    body.colliders.push_back(collider);
    return body;
}

}  // namespace gb::scenes::props
