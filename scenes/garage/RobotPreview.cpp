#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "game/garage/GarageRobotPose.h"
#include "scenes/Decor.h"
#include "scenes/garage/GarageBuilder.h"

namespace gb::scenes::garage {
namespace {

/// How solid a preview of a part not yet fitted is: see-through enough to tell it from a fitted part, solid
/// enough to be seen against the robot.
constexpr float kTrialAlpha = 0.7f;

// The robot's pieces in their rest pose: each pivot relative to its parent (the same frames the fight's
// assembly hangs the models on).
struct Pivot {
    const char* name;
    const char* parent;
    glm::vec3 at;
};
constexpr Pivot kPivots[] = {
    {"pelvis", nullptr, {0, 1.1f, 0}},          {"spine1", "pelvis", {0, 0.12f, 0}},
    {"spine2", "spine1", {0, 0.28f, 0}},        {"head", "spine2", {0, 0.45f, 0}},
    {"upperArmR", "spine2", {0.42f, 0.38f, 0}}, {"foreArmR", "upperArmR", {0, -0.42f, 0}},
    {"handR", "foreArmR", {0, -0.38f, 0}},      {"upperArmL", "spine2", {-0.42f, 0.38f, 0}},
    {"foreArmL", "upperArmL", {0, -0.42f, 0}},  {"handL", "foreArmL", {0, -0.38f, 0}},
    {"thighL", "pelvis", {-0.16f, 0, 0}},       {"shinL", "thighL", {0, -0.5f, 0}},
    {"footL", "shinL", {0, -0.48f, 0}},         {"thighR", "pelvis", {0.16f, 0, 0}},
    {"shinR", "thighR", {0, -0.5f, 0}},         {"footR", "shinR", {0, -0.48f, 0}},
};

void showModelAlpha(GameObject& object, float alpha) {
    for (auto* mesh : object.getComponents<ShapeRenderer>()) {
        mesh->material.baseColour.a = alpha;
        mesh->material.castsShadow = false;
    }
    for (auto* child : object.children()) showModelAlpha(*child, alpha);
}

/// One shape of a hand-made preview; a see-through preview casts no shadow.
void addPiece(GameObject& o, float alpha, ShapeDesc shape, glm::vec3 at, glm::vec3 scale, Material m) {
    auto& mesh = o.addComponent<ShapeRenderer>();
    mesh.shape = shape;
    mesh.offset = at;
    mesh.scale = scale;
    m.baseColour.a = alpha;
    if (alpha < 1) m.castsShadow = false;
    mesh.material = m;
}

}  // namespace

GameObject& GarageBuilder::pivot(const std::string& name) {
    return *pivots_.at(name);
}

void GarageBuilder::buildRobot() {
    const Palette& p = content_.garagePalette;
    robotRoot_ = &scene_.createObject("BazaRobot");
    robotRoot_->transform().setPosition(kRobotSpot);
    // The lift under the robot: the platform it stands on and a column reaching down through the floor, so a
    // robot on taller legs rides up on it.
    const Material steel = Material::metal(mix(p.wall, glm::vec3(0.85f), 0.5f), 0.3f);
    addShape(scene_, robotRoot_, "LiftPlatform", ShapeDesc::cylinder(), {0, -0.15f, 0}, {3.6f, 0.3f, 3.6f},
             steel);
    addShape(scene_, robotRoot_, "LiftTrim", ShapeDesc::cylinder(), {0, -0.12f, 0}, {3.7f, 0.06f, 3.7f},
             Material::glow(p.accent, 2.0f));
    addShape(scene_, robotRoot_, "LiftColumn", ShapeDesc::cylinder(), {0, -1.9f, 0}, {0.9f, 3.5f, 0.9f},
             Material::metal(glm::vec3(0.5f, 0.52f, 0.56f), 0.25f));
    auto& turn = scene_.createObject("Robot", robotRoot_);
    pose_ = &turn.addComponent<game::GarageRobotPose>();
    pose_->turnRoot = &turn;
    for (const Pivot& pv : kPivots) {
        GameObject& o = scene_.createObject(pv.name, pv.parent ? &pivot(pv.parent) : &turn);
        o.transform().setLocalPosition(pv.at);
        pivots_[pv.name] = &o;
    }
    pose_->rightUpperArm = &pivot("upperArmR");
    pose_->rightForeArm = &pivot("foreArmR");
}

/// Both previews of one entry of a model list, hidden; the catalog shows the one it needs.
void GarageBuilder::previews(game::RobotList list, int entries, std::vector<GameObject*>& solid,
                             std::vector<GameObject*>& transparent) {
    const auto& info = game::robotListInfo(list);
    GameObject& body = pivot(std::string(info.body));
    for (int e = 0; e < entries; ++e) {
        GameObject& s = models_.buildModel(scene_, body, list, e, game::RobotPaint::player());
        GameObject& t = models_.buildModel(scene_, body, list, e, game::RobotPaint::player());
        t.setName(t.name() + "Transparent");
        showModelAlpha(t, kTrialAlpha);
        s.setActive(false);
        t.setActive(false);
        solid.push_back(&s);
        transparent.push_back(&t);
    }
}

/// A battery pack on the robot's back, bigger and brighter with each model.
GameObject& GarageBuilder::batteryModel(int model, float alpha) {
    GameObject& o = scene_.createObject("Battery" + std::to_string(model) + (alpha < 1 ? "Transparent" : ""),
                                        &pivot("spine2"));
    o.transform().setLocalPosition({0, 0.05f, -0.34f});
    const float w = 0.34f + 0.05f * model, h = 0.36f + 0.05f * model;
    const glm::vec3 casing = mix(glm::vec3(0.2f, 0.22f, 0.26f), glm::vec3(0.85f, 0.7f, 0.2f), model / 4.0f);
    auto add = [&](ShapeDesc shape, glm::vec3 at, glm::vec3 scale, Material m) {
        addPiece(o, alpha, shape, at, scale, m);
    };
    add(ShapeDesc::roundedBox({1, 1, 1}, 0.08f), {0, 0, 0}, {w, h, 0.2f}, Material::paint(casing, 0.45f));
    for (int cell = 0; cell <= model; ++cell) {
        const float x = (cell - model * 0.5f) * (w / (model + 2));
        add(ShapeDesc::cylinder(), {x, 0, -0.1f}, {0.06f, h * 0.75f, 0.06f},
            Material::glow(glm::vec3(1.0f, 0.85f, 0.25f), 2.0f));
    }
    add(ShapeDesc::cylinder(), {0, h * 0.55f, 0}, {0.08f, 0.08f, 0.08f},
        Material::metal(glm::vec3(0.7f), 0.3f));
    o.setActive(false);
    return o;
}

GameObject& GarageBuilder::shieldModel(float alpha) {
    GameObject& o = scene_.createObject(alpha < 1 ? "ShieldTransparent" : "Shield", &pivot("foreArmL"));
    o.transform().setLocalPosition({-0.16f, -0.15f, 0.05f});
    o.transform().setLocalRotation(math::euler(0, 0, 90));
    auto add = [&](ShapeDesc shape, glm::vec3 at, glm::vec3 scale, Material m) {
        addPiece(o, alpha, shape, at, scale, m);
    };
    add(ShapeDesc::cylinder(), {0, 0, 0}, {0.75f, 0.06f, 0.75f},
        Material::paint(glm::vec3(0.2f, 0.45f, 0.8f), 0.35f));
    add(ShapeDesc::cylinder(), {0, 0.035f, 0}, {0.6f, 0.02f, 0.6f},
        Material::glow(glm::vec3(0.3f, 0.9f, 1.0f), 1.5f));
    add(ShapeDesc::sphere(), {0, 0.05f, 0}, {0.16f, 0.08f, 0.16f}, Material::metal(glm::vec3(0.75f), 0.3f));
    o.setActive(false);
    return o;
}

}  // namespace gb::scenes::garage
