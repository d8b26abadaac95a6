#include "scenes/GarageScene.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/ui/Build.h"
#include "game/flow/LevelTable.h"
#include "game/garage/ArmsCatalog.h"
#include "game/garage/ArmsShopItem.h"
#include "game/garage/BatteryCatalog.h"
#include "game/garage/BatteryShopItem.h"
#include "game/garage/BodyCatalog.h"
#include "game/garage/BodyShopItem.h"
#include "game/garage/CloseObjectButton.h"
#include "game/garage/CloseUpgradePanels.h"
#include "game/garage/Economy.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/GarageRobotPose.h"
#include "game/garage/HandWeaponCatalog.h"
#include "game/garage/HandWeaponShopItem.h"
#include "game/garage/HeadCatalog.h"
#include "game/garage/HeadShopItem.h"
#include "game/garage/LegsCatalog.h"
#include "game/garage/LegsShopItem.h"
#include "game/garage/LevelMapScroller.h"
#include "game/garage/ShieldCatalog.h"
#include "game/garage/ShieldShopItem.h"
#include "game/garage/ShoulderWeaponCatalog.h"
#include "game/garage/ShoulderWeaponShopItem.h"
#include "game/garage/UpgradeRow.h"
#include "game/garage/Wallet.h"
#include "game/levels/ArenaUnlockPanel.h"
#include "game/levels/FightButtonEnergyCheck.h"
#include "game/levels/FightEnergy.h"
#include "game/levels/LevelButton.h"
#include "game/levels/LevelResultPanel.h"
#include "game/robot/RobotModels.h"
#include "game/robot/StatTables.h"
#include "scenes/Decor.h"
#include "scenes/SettingsPanel.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace gb::scenes {
namespace {

using game::CatalogPanel;
using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

// Where the robot stands (its root at legs model 0); the legs catalog moves it up and down from here.
constexpr glm::vec3 kRobotSpot{game::LegsCatalog::kRobotX, game::LegsCatalog::kRobotHeights[0],
                               game::LegsCatalog::kRobotZ};
constexpr float kFloorY = kRobotSpot.y;
// The level map's arena dioramas stand behind the menu camera, one place per arena.
constexpr float kMapZ = kRobotSpot.z + 11.5f;
constexpr float kMapSpacing = 5.0f;

constexpr glm::vec4 kGreen{0.3f, 0.82f, 0.42f, 1.0f};
constexpr glm::vec4 kHeartRed{1.0f, 0.36f, 0.4f, 1.0f};
constexpr glm::vec4 kBatteryYellow{1.0f, 0.86f, 0.25f, 1.0f};
constexpr glm::vec4 kStarGold{1.0f, 0.82f, 0.22f, 1.0f};
constexpr glm::vec4 kStarSlot{1.0f, 1.0f, 1.0f, 0.16f};

glm::vec4 rgba(glm::vec3 c, float a = 1.0f) {
    return {c, a};
}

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

/// Display facts of a stat row: its label, icon, colour and unit.
struct StatLook {
    const char* label;
    UiIcon icon;
    glm::vec4 colour;
    const char* unit;
};

StatLook statLook(game::StatKind kind) {
    using game::StatKind;
    switch (kind) {
        case StatKind::Health:
            return {"Health", UiIcon::Heart, kHeartRed, "HP"};
        case StatKind::RunSpeed:
            return {"Run speed", UiIcon::Play, palette::kCrystal, "speed"};
        case StatKind::PunchSpeed:
            return {"Punch speed", UiIcon::Circle, palette::kButtonWarm, "%"};
        case StatKind::FireRate:
            return {"Fire rate", UiIcon::Play, palette::kButtonWarm, "%"};
        case StatKind::Magazine:
            return {"Magazine", UiIcon::Circle, palette::kCoin, "rounds"};
        case StatKind::Recharge:
            return {"Plasma recharge", UiIcon::Crystal, palette::kCrystal, "rate"};
        case StatKind::Battery:
            return {"Battery charge", UiIcon::Battery, kBatteryYellow, "charge"};
        case StatKind::ShieldTime:
            return {"Shield time", UiIcon::Check, palette::kCrystal, "s"};
        case StatKind::ShieldRecharge:
            return {"Shield recharge", UiIcon::Battery, kGreen, "rate"};
    }
    return {"Stat", UiIcon::Circle, palette::kText, ""};
}

constexpr const char* kCategoryTitles[8] = {"HEADS",        "BODIES",           "ARMS",      "LEGS",
                                            "HAND WEAPONS", "SHOULDER WEAPONS", "BATTERIES", "SHIELD"};
constexpr const char* kBatteryNames[5] = {"Cell", "Twin Cell", "Power Pack", "Reactor", "Fusion Core"};

ui::Text& label(GameObject& parent, std::string name, const Place& place, std::string value, float size,
                bool bold = false, glm::vec4 colour = palette::kText, TextAlign align = TextAlign::Centre) {
    ui::Text& t = Build::text(parent, std::move(name), place, std::move(value), size, bold, colour);
    t.align = align;
    return t;
}

/// An icon followed by a number, as the wallet, prices and rewards show them.
ui::Text& iconNumber(GameObject& parent, std::string name, const Place& place, UiIcon icon, glm::vec4 colour,
                     std::string value, float size) {
    auto& group = Build::group(parent, std::move(name), place);
    const float h = place.size.y;
    Build::icon(group.gameObject(), "Icon", Place::at(anchor::kLeft, {0, 0}, {h * 0.8f, h * 0.8f}, {0, 0.5f}),
                icon, colour);
    ui::Text& t =
        Build::text(group.gameObject(), "Value",
                    Place::at(anchor::kLeft, {h * 0.95f, 0}, {place.size.x - h * 0.95f, h}, {0, 0.5f}),
                    std::move(value), size, true);
    t.align = TextAlign::Left;
    t.outlineWidth = 2.0f;
    return t;
}

ui::Clip shakeClip(const std::string& name) {
    ui::Clip c;
    c.name = name;
    c.track(ui::Channel::OffsetX, {{0.0f, 0.0f},
                                   {0.05f, -18.0f},
                                   {0.1f, 16.0f},
                                   {0.15f, -12.0f},
                                   {0.2f, 8.0f},
                                   {0.25f, -4.0f},
                                   {0.3f, 0.0f}});
    c.track(ui::Channel::Scale, {{0.0f, 1.0f}, {0.08f, 1.08f}, {0.3f, 1.0f}});
    return c;
}

ui::Clip unlockClip(const std::string& name) {
    ui::Clip c;
    c.name = name;
    c.track(ui::Channel::Scale, {{0.0f, 1.0f}, {0.25f, 1.35f, ui::Ease::OutBack}, {0.8f, 1.6f}});
    c.track(ui::Channel::Opacity, {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.8f, 0.0f}});
    return c;
}

void showModelAlpha(GameObject& object, float alpha) {
    for (auto* mesh : object.getComponents<ShapeRenderer>()) {
        mesh->material.baseColour.a = alpha;
        mesh->material.castsShadow = false;
    }
    for (auto* child : object.children()) showModelAlpha(*child, alpha);
}

/// Everything the builder hands from one part of the garage to another.
class GarageBuilder {
public:
    GarageBuilder(Scene& scene, const SceneContent& content)
        : scene_(scene),
          content_(content),
          engine_(scene.engine()),
          economy_(game::Economy::shared(engine_)),
          stats_(game::StatTables::shared(engine_)),
          models_(game::RobotModelLibrary::shared(engine_)) {}

    void build() {
        // Creation order is the order the components wake in: the wallet first (the cards read it when they
        // are first shown), the result before the level buttons (they read the result it writes).
        auto& logic = scene_.createObject("GarageLogic");
        wallet_ = &logic.addComponent<game::Wallet>();
        menu_ = &logic.addComponent<game::GarageMenu>();
        result_ = &logic.addComponent<game::LevelResultPanel>();
        energy_ = &logic.addComponent<game::FightEnergy>();
        checker_ = &logic.addComponent<game::FightButtonEnergyCheck>();
        checker_->fightEnergy = energy_;

        buildWorkshop();
        buildRobot();
        buildMapDioramas();
        buildCamera();

        screen_ = &Build::screen(scene_, "GarageInterface").gameObject();
        buildTopBar();
        buildFirstScreenAndMenu();
        buildRewardPanel();
        buildLevelMap();
        buildCatalogs();
        // The "not enough" panel opens from the cards and the upgrade rows, so it is drawn over them.
        rewardPanel_->setParent(nullptr, false);
        rewardPanel_->setParent(screen_, false);
        buildResultPanels();
        buildSettingsPanel(*screen_);
    }

private:
    // --- the workshop ---
    void buildWorkshop() {
        const Palette& p = content_.garagePalette;
        auto& root = scene_.createObject("Garage");
        auto& light = addLighting(scene_, p, 17.0f);
        Lighting& lighting = light.getComponent<SceneLighting>()->lighting;
        lighting.shadowCentre = kRobotSpot + glm::vec3(0, 1, 5);
        // The sun comes from over the camera's shoulder, so the robot's front is lit and its shadow falls
        // toward the back wall.
        lighting.sunDirection = glm::normalize(glm::vec3(0.35f, -1.0f, -0.55f));
        lighting.ambientIntensity = 0.95f;
        const glm::vec3 c = kRobotSpot;
        Material floor = Material::paint(p.floor, 0.7f);
        floor.tileSize = 1.5f;
        floor.castsShadow = false;
        addBox(scene_, &root, "Floor", {c.x, kFloorY - 0.27f, c.z + 6}, {30, 0.5f, 34}, floor);
        const Material wall = Material::paint(p.wall, 0.6f);
        addBox(scene_, &root, "BackWall", {c.x, kFloorY + 4, c.z - 5.5f}, {30, 8, 0.5f}, wall);
        addBox(scene_, &root, "FrontWall", {c.x, kFloorY + 4, kMapZ + 3.0f}, {30, 8, 0.5f}, wall);
        addBox(scene_, &root, "LeftWall", {c.x - 14, kFloorY + 4, c.z + 6}, {0.5f, 8, 34}, wall);
        addBox(scene_, &root, "RightWall", {c.x + 14, kFloorY + 4, c.z + 6}, {0.5f, 8, 34}, wall);
        const Material shelf = Material::metal(mix(p.wall, glm::vec3(0.7f), 0.4f), 0.35f);
        for (int i = 0; i < 3; ++i) {
            const float y = kFloorY + 1.6f + i * 1.5f;
            for (float side : {-1.0f, 1.0f}) {
                addBox(scene_, &root, "Shelf", {c.x + side * 6.0f, y, c.z - 4.9f}, {5.0f, 0.12f, 0.9f},
                       shelf);
                for (int k = 0; k < 3; ++k) {
                    const glm::vec3 colour =
                        (k + i) % 2 ? p.accent * 0.8f : mix(p.wall, glm::vec3(0.9f), 0.3f);
                    addShape(scene_, &root, "Part", ShapeDesc::roundedBox({1, 1, 1}, 0.1f),
                             {c.x + side * 6.0f + (k - 1) * 1.5f + i * 0.2f, y + 0.35f, c.z - 4.9f},
                             glm::vec3(0.6f + 0.1f * k), Material::paint(colour, 0.5f));
                }
            }
        }
        const Material glow = Material::glow(p.accent, 3.0f);
        addBox(scene_, &root, "LightStrip", {c.x, kFloorY + 7.6f, c.z - 5.2f}, {24, 0.15f, 0.2f}, glow);
        addBox(scene_, &root, "LightStripFront", {c.x, kFloorY + 7.6f, kMapZ + 2.7f}, {24, 0.15f, 0.2f},
               glow);
        // The pit of the lift in the floor: a dark ring with a glowing rim.
        addShape(scene_, &root, "LiftRim", ShapeDesc::cylinder(), {c.x, kFloorY - 0.032f, c.z},
                 {4.6f, 0.04f, 4.6f}, glow);
        addShape(scene_, &root, "LiftPit", ShapeDesc::cylinder(), {c.x, kFloorY - 0.026f, c.z},
                 {4.4f, 0.04f, 4.4f}, Material::paint(glm::vec3(0.08f, 0.09f, 0.11f), 0.8f));
        // A tool cart and crates give the corner some life.
        const Material cart = Material::paint(mix(p.accent, glm::vec3(0.2f), 0.4f), 0.5f);
        addBox(scene_, &root, "ToolCart", {c.x + 4.2f, kFloorY + 0.55f, c.z - 2.5f}, {1.6f, 1.1f, 0.8f},
               cart);
        addBox(scene_, &root, "Crate", {c.x - 4.5f, kFloorY + 0.45f, c.z - 3.0f}, {0.9f, 0.9f, 0.9f},
               Material::paint(glm::vec3(0.45f, 0.34f, 0.22f), 0.8f));
        addBox(scene_, &root, "Crate", {c.x - 5.3f, kFloorY + 0.35f, c.z - 2.2f}, {0.7f, 0.7f, 0.7f},
               Material::paint(glm::vec3(0.5f, 0.38f, 0.24f), 0.8f));
    }

    GameObject& pivot(const std::string& name) { return *pivots_.at(name); }

    void buildRobot() {
        const Palette& p = content_.garagePalette;
        resultPanel_ = &scene_.createObject("BazaRobot");
        resultPanel_->transform().setPosition(kRobotSpot);
        // The lift under the robot: the platform it stands on and a column reaching down through the floor,
        // so a robot on taller legs rides up on it.
        const Material steel = Material::metal(mix(p.wall, glm::vec3(0.85f), 0.5f), 0.3f);
        addShape(scene_, resultPanel_, "LiftPlatform", ShapeDesc::cylinder(), {0, -0.15f, 0},
                 {3.6f, 0.3f, 3.6f}, steel);
        addShape(scene_, resultPanel_, "LiftTrim", ShapeDesc::cylinder(), {0, -0.12f, 0}, {3.7f, 0.06f, 3.7f},
                 Material::glow(p.accent, 2.0f));
        addShape(scene_, resultPanel_, "LiftColumn", ShapeDesc::cylinder(), {0, -1.9f, 0}, {0.9f, 3.5f, 0.9f},
                 Material::metal(glm::vec3(0.5f, 0.52f, 0.56f), 0.25f));
        auto& turn = scene_.createObject("Robot", resultPanel_);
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
    void previews(game::RobotList list, int entries, std::vector<GameObject*>& solid,
                  std::vector<GameObject*>& transparent) {
        const auto& info = game::robotListInfo(list);
        GameObject& body = pivot(std::string(info.body));
        for (int e = 0; e < entries; ++e) {
            GameObject& s = models_.buildModel(scene_, body, list, e, game::RobotPaint::player());
            GameObject& t = models_.buildModel(scene_, body, list, e, game::RobotPaint::player());
            t.setName(t.name() + "Transparent");
            showModelAlpha(t, 0.35f);
            s.setActive(false);
            t.setActive(false);
            solid.push_back(&s);
            transparent.push_back(&t);
        }
    }

    /// A battery pack on the robot's back, bigger and brighter with each model.
    GameObject& batteryModel(int model, float alpha) {
        GameObject& o = scene_.createObject(
            "Battery" + std::to_string(model) + (alpha < 1 ? "Transparent" : ""), &pivot("spine2"));
        o.transform().setLocalPosition({0, 0.05f, -0.34f});
        const float w = 0.34f + 0.05f * model, h = 0.36f + 0.05f * model;
        const glm::vec3 casing =
            mix(glm::vec3(0.2f, 0.22f, 0.26f), glm::vec3(0.85f, 0.7f, 0.2f), model / 4.0f);
        auto add = [&](ShapeDesc shape, glm::vec3 at, glm::vec3 scale, Material m) {
            auto& mesh = o.addComponent<ShapeRenderer>();
            mesh.shape = shape;
            mesh.offset = at;
            mesh.scale = scale;
            m.baseColour.a = alpha;
            if (alpha < 1) m.castsShadow = false;
            mesh.material = m;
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

    GameObject& shieldModel(float alpha) {
        GameObject& o = scene_.createObject(alpha < 1 ? "ShieldTransparent" : "Shield", &pivot("foreArmL"));
        o.transform().setLocalPosition({-0.16f, -0.15f, 0.05f});
        o.transform().setLocalRotation(math::euler(0, 0, 90));
        auto add = [&](ShapeDesc shape, glm::vec3 at, glm::vec3 scale, Material m) {
            auto& mesh = o.addComponent<ShapeRenderer>();
            mesh.shape = shape;
            mesh.offset = at;
            mesh.scale = scale;
            m.baseColour.a = alpha;
            if (alpha < 1) m.castsShadow = false;
            mesh.material = m;
        };
        add(ShapeDesc::cylinder(), {0, 0, 0}, {0.75f, 0.06f, 0.75f},
            Material::paint(glm::vec3(0.2f, 0.45f, 0.8f), 0.35f));
        add(ShapeDesc::cylinder(), {0, 0.035f, 0}, {0.6f, 0.02f, 0.6f},
            Material::glow(glm::vec3(0.3f, 0.9f, 1.0f), 1.5f));
        add(ShapeDesc::sphere(), {0, 0.05f, 0}, {0.16f, 0.08f, 0.16f},
            Material::metal(glm::vec3(0.75f), 0.3f));
        o.setActive(false);
        return o;
    }

    // --- the level map's dioramas and the camera ---
    static float mapX(int place) { return kRobotSpot.x + (place - 2) * kMapSpacing; }

    void buildMapDioramas() {
        auto& root = scene_.createObject("LevelMapSet");
        const Material table = Material::metal(glm::vec3(0.3f, 0.32f, 0.36f), 0.4f);
        addBox(scene_, &root, "MapTable", {kRobotSpot.x, kFloorY + 0.45f, kMapZ}, {26, 0.9f, 3.4f}, table);
        for (int place = 0; place < 5; ++place) {
            const Palette& p = content_.arenas[place].palette;
            const float x = mapX(place);
            auto& d = scene_.createObject("Diorama" + std::to_string(place + 1), &root);
            d.transform().setPosition({x, kFloorY + 0.9f, kMapZ});
            Material floor = Material::paint(p.floor, 0.8f);
            floor.tileSize = 0.5f;
            addBox(scene_, &d, "Floor", {0, 0.08f, 0}, {4.0f, 0.16f, 2.8f}, floor);
            const Material wall = Material::paint(p.wall, 0.55f);
            addBox(scene_, &d, "WallBack", {0, 0.3f, 1.35f}, {4.0f, 0.45f, 0.12f}, wall);
            addBox(scene_, &d, "WallLeft", {-1.95f, 0.3f, 0}, {0.12f, 0.45f, 2.8f}, wall);
            addBox(scene_, &d, "WallRight", {1.95f, 0.3f, 0}, {0.12f, 0.45f, 2.8f}, wall);
            addBox(scene_, &d, "Glow", {0, 0.55f, 1.35f}, {4.0f, 0.05f, 0.14f},
                   Material::glow(p.accent, 2.5f));
            for (int k = 0; k < 3; ++k)
                addShape(scene_, &d, "Prop",
                         k % 2 ? ShapeDesc::cylinder() : ShapeDesc::roundedBox({1, 1, 1}, 0.06f),
                         {-1.2f + k * 1.2f, 0.35f, 0.6f - 0.5f * (k % 2)}, glm::vec3(0.35f + 0.1f * k),
                         Material::paint(mix(p.wall, p.accent, 0.35f), 0.6f));
            // The arena's backdrop: a lit screen in its sky colour, so the map tells at a glance where it is.
            addBox(scene_, &root, "Backdrop", {x, kFloorY + 3.3f, kMapZ + 2.5f}, {4.6f, 4.2f, 0.2f},
                   Material::glow(mix(p.sky, p.accent, 0.25f), 0.9f));
            addBox(scene_, &root, "BackdropFrame", {x, kFloorY + 5.45f, kMapZ + 2.45f}, {4.6f, 0.12f, 0.22f},
                   Material::glow(p.accent, 2.0f));
        }
    }

    void buildCamera() {
        auto& camera = addCamera(scene_, kRobotSpot + glm::vec3(0, 2.6f, 7.2f),
                                 kRobotSpot + glm::vec3(0, 1.3f, 0), 50.0f);
        rig_ = &camera.addComponent<game::GarageCameraRig>();
        using View = game::GarageCameraRig::View;
        rig_->idle = View{"Idle", {0.0f, 2.2f, 6.6f}, {0.0f, 1.25f, 0.0f}, resultPanel_};
        rig_->views = {
            View{"Focused", {-1.7f, 2.2f, 5.6f}, {-0.9f, 1.2f, 0.0f}, resultPanel_},
            View{"Head", {0.7f, 2.45f, 3.3f}, {0.0f, 1.75f, 0.0f}, resultPanel_},
            View{"Body", {0.7f, 1.75f, 3.2f}, {0.0f, 1.0f, 0.0f}, resultPanel_},
            View{"Legs", {0.9f, 1.1f, 3.6f}, {0.0f, 0.3f, 0.0f}, resultPanel_},
            View{"Weapon", {2.6f, 1.6f, 3.6f}, {0.4f, 0.55f, 0.4f}, resultPanel_},
            View{"Battary", {-2.6f, 2.4f, -2.6f}, {0.0f, 0.95f, 0.0f}, resultPanel_},
            View{"ShoulderWeapon", {-1.5f, 2.6f, 2.6f}, {-0.3f, 1.55f, 0.0f}, resultPanel_},
            View{"Shield", {-2.3f, 1.7f, 3.0f}, {-0.5f, 0.6f, 0.0f}, resultPanel_},
        };
        for (int place = 0; place < 5; ++place)
            rig_->views.push_back(View{"Arena" + std::to_string(place + 1),
                                       {mapX(place), kFloorY + 3.6f, kMapZ - 6.5f},
                                       {mapX(place), kFloorY + 2.2f, kMapZ + 2.0f},
                                       nullptr});
        menu_->camera = rig_;
        menu_->robotPose = pose_;
    }

    // --- the interface ---
    void buildTopBar() {
        auto& bar =
            Build::panel(*screen_, "TopBar", Place::at(anchor::kTopLeft, {40, -40}, {520, 110}, {0, 1}),
                         palette::kPanel, 28);
        label(bar.gameObject(), "Title", Place::fill(30, 0, 30, 0), "GARAGE", 60, true);

        auto& coins =
            Build::panel(*screen_, "CoinsPanel",
                         Place::at(anchor::kTopRight, {-270, -40}, {560, 110}, {1, 1}), palette::kPanel, 28);
        menu_->coinsPanel = &coins.gameObject();
        wallet_->coinsCountText =
            &iconNumber(coins.gameObject(), "Coins", Place::at(anchor::kLeft, {24, 0}, {270, 80}, {0, 0.5f}),
                        UiIcon::Coin, palette::kCoin, "0", 50);
        wallet_->coinsCountText->color = palette::kCoin;
        wallet_->crystalsCountText = &iconNumber(coins.gameObject(), "Crystals",
                                                 Place::at(anchor::kLeft, {314, 0}, {230, 80}, {0, 0.5f}),
                                                 UiIcon::Crystal, palette::kCrystal, "0", 50);
        wallet_->crystalsCountText->color = palette::kCrystal;

        auto& energy =
            Build::panel(*screen_, "EnergyPanel",
                         Place::at(anchor::kTopRight, {-850, -40}, {380, 110}, {1, 1}), palette::kPanel, 28);
        Build::animator(energy.gameObject()).addClip(shakeClip("NoEnergy"));
        checker_->noEnergyAnimation = energy.gameObject().getComponent<ui::Animator>();
        auto& battery =
            Build::icon(energy.gameObject(), "Icon", Place::at(anchor::kLeft, {20, 0}, {80, 80}, {0, 0.5f}),
                        UiIcon::Battery, kBatteryYellow);
        battery.setFillAmount(1.0f);
        energy_->energyText =
            &label(energy.gameObject(), "Count", Place::at(anchor::kLeft, {108, 0}, {140, 80}, {0, 0.5f}),
                   "10/10", 48, true, kBatteryYellow, TextAlign::Left);
        auto& timer = Build::group(energy.gameObject(), "Timer",
                                   Place::at(anchor::kRight, {-18, 0}, {120, 80}, {1, 0.5f}));
        energy_->timerObject = &timer.gameObject();
        energy_->timerText = &label(timer.gameObject(), "Text", Place::fill(), "10:0", 38, false,
                                    palette::kTextDim, TextAlign::Right);
    }

    void buildFirstScreenAndMenu() {
        auto& first =
            Build::button(*screen_, "FirstButton", Place::at(anchor::kBottom, {0, 90}, {640, 160}, {0.5f, 0}),
                          "ENTER GARAGE", palette::kButtonWarm, 40);
        first.bind(*menu_, "EnterGame");
        first.shortcutKey = Key::Enter;
        Build::animator(first.gameObject(), "Pulse");
        menu_->enterButton = &first.gameObject();

        auto& parts =
            Build::panel(*screen_, "BodyPartButtons",
                         Place::at(anchor::kRight, {-40, 20}, {700, 660}, {1, 0.5f}), palette::kPanel, 32);
        Build::animator(parts.gameObject(), "Open");
        label(parts.gameObject(), "Title", Place::at(anchor::kTop, {0, -18}, {640, 76}, {0.5f, 1}),
              "UPGRADE YOUR ROBOT", 44, true);
        struct Entry {
            const char* label;
            const char* op;
            const char* openOp;  // the weapon panels also hear that they were opened
            int category;
        };
        const Entry entries[8] = {{"Head", "HeadButton", nullptr, 0},
                                  {"Body", "BodyButton", nullptr, 1},
                                  {"Arms", "HandsButton", nullptr, 2},
                                  {"Legs", "PelvisButton", nullptr, 3},
                                  {"Weapon", "WeaponButton", "OpenWeaponShop", 4},
                                  {"Shoulder", "ShoulderWeaponButton", "OpenWeaponShop", 5},
                                  {"Battery", "BattaryButton", nullptr, 6},
                                  {"Shield", "ShieldButton", "OpenWeaponShop", 7}};
        for (int i = 0; i < 8; ++i) {
            const float x = (i % 2 == 0) ? -165.0f : 165.0f;
            const float y = 170.0f - (i / 2) * 140.0f;
            auto& b = Build::button(parts.gameObject(), std::string(entries[i].label) + "Button",
                                    Place::at(anchor::kCentre, {x, y - 30}, {310, 124}), entries[i].label,
                                    palette::kButton);
            categoryButtons_[i] = &b;
            categoryOps_[i] = {entries[i].op, entries[i].openOp ? entries[i].openOp : ""};
        }
        menu_->bodyPartButtonsPanel = &parts.gameObject();

        auto& fight = Build::button(*screen_, "FightButton",
                                    Place::at(anchor::kBottomRight, {-40, 40}, {700, 170}, {1, 0}), "",
                                    palette::kButtonWarm, 40);
        fight.bind(*menu_, "FightButton");
        Build::icon(fight.gameObject(), "Play", Place::at(anchor::kLeft, {70, 0}, {90, 90}, {0, 0.5f}),
                    UiIcon::Play, palette::kText);
        auto& fl = label(fight.gameObject(), "Label", Place::fill(150, 0, 30, 0), "FIGHT", 72, true);
        fl.outlineWidth = 3;
        menu_->fightButton = &fight.gameObject();

        auto& home =
            Build::button(*screen_, "HomeButton", Place::at(anchor::kTopLeft, {40, -170}, {320, 110}, {0, 1}),
                          "< GARAGE", palette::kPanelLight);
        home.bind(*menu_, "HomeButton");
        home.shortcutKey = Key::Escape;
        menu_->homeButton = &home.gameObject();
        auto arrow = [&](const char* name, glm::vec2 anchorPoint, float x, const char* text, const char* op,
                         Key key) {
            auto& b = Build::button(*screen_, name, Place::at(anchorPoint, {x, -40}, {130, 230}, anchorPoint),
                                    text, palette::kPanelLight);
            b.bind(*menu_, op);
            b.shortcutKey = key;
            b.gameObject().setActive(false);
            return &b.gameObject();
        };
        menu_->leftArrow = arrow("LeftButt", anchor::kLeft, 30, "<", "LeftButt", Key::Left);
        menu_->rightArrow = arrow("RightButt", anchor::kRight, -30, ">", "RightButt", Key::Right);
        home.gameObject().setActive(false);
        fight.gameObject().setActive(false);
    }

    void buildRewardPanel() {
        auto& dim = Build::panel(*screen_, "NotEnoughPanel", Place::fill(), {0, 0, 0, 0.55f}, 0.0f);
        auto& card = Build::panel(dim.gameObject(), "Card", Place::at(anchor::kCentre, {0, 0}, {940, 520}));
        Build::animator(card.gameObject(), "Open");
        label(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -50}, {860, 90}, {0.5f, 1}),
              "NOT ENOUGH", 64, true, palette::kButtonWarm);
        Build::icon(card.gameObject(), "Coin", Place::at(anchor::kCentre, {-70, 60}, {100, 100}),
                    UiIcon::Coin, palette::kCoin);
        Build::icon(card.gameObject(), "Crystal", Place::at(anchor::kCentre, {70, 60}, {100, 100}),
                    UiIcon::Crystal, palette::kCrystal);
        auto& t = label(card.gameObject(), "Text", Place::at(anchor::kCentre, {0, -50}, {820, 100}),
                        "Win more fights to earn coins and crystals.", 40);
        t.wrap = true;
        auto& close = card.gameObject().addComponent<game::CloseObjectButton>();
        close.objectToClose = &dim.gameObject();
        Build::button(card.gameObject(), "OK", Place::at(anchor::kBottom, {0, 40}, {320, 120}, {0.5f, 0}),
                      "OK")
            .bind(close, "CloseObject");
        rewardPanel_ = &dim.gameObject();
        dim.gameObject().setActive(false);
    }

    // --- the level map ---
    void buildLevelMap() {
        auto& map = Build::group(*screen_, "LevelMap", Place::fill(0, 0, 0, 150));
        auto& strip = Build::group(map.gameObject(), "Strip", Place::fill());
        auto& scroller = map.gameObject().addComponent<game::LevelMapScroller>();
        scroller.camera = rig_;
        scroller.strip = &strip;
        // The category buttons stay out of sight on the first screen and the map, also after a fight, when
        // the menu was never entered in this garage.
        scroller.menuPanels = {&Build::element(*menu_->bodyPartButtonsPanel)};
        levelButtons_.assign(game::levels::kLevelCount, nullptr);
        for (int place = 0; place < 5; ++place)
            buildArenaPlace(strip.gameObject(), place, scroller.placeSpacing);
        result_->levelButtons = levelButtons_;
        // A gate stands at the end of the arena before the one it opens, so its arena's levels are built
        // only after it.
        for (int arena = 2; arena <= 5; ++arena)
            if (gates_[arena]) gates_[arena]->levelsPanel = levelsPanels_[arena];
    }

    void buildArenaPlace(GameObject& strip, int place, float spacing) {
        const int arena = place + 1;
        const ArenaSetup& setup = content_.arenas[place];
        const glm::vec4 accent = rgba(setup.palette.accent);
        auto& group = Build::group(strip, "Arena" + std::to_string(arena),
                                   Place::at(anchor::kCentre, {spacing * place, 0}, {1920, 930}));
        auto& banner =
            Build::panel(group.gameObject(), "Banner",
                         Place::at(anchor::kTop, {0, 0}, {1100, 100}, {0.5f, 1}), palette::kPanel, 26);
        const int first = game::levels::firstLevelOf(arena);
        const int last = arena < 5 ? game::levels::firstLevelOf(arena + 1) - 1 : game::levels::kLevelCount;
        auto& title = label(banner.gameObject(), "Title", Place::fill(30, 0, 30, 0),
                            "ARENA " + std::to_string(arena) + " - " + setup.name, 50, true, accent);
        title.outlineWidth = 2;
        label(group.gameObject(), "Levels", Place::at(anchor::kTop, {0, -108}, {1000, 50}, {0.5f, 1}),
              "Levels " + std::to_string(first) + " - " + std::to_string(last), 34, false, palette::kTextDim);

        const bool gate = arena < 5;
        const int columns = arena == 1 ? 5 : arena == 2 ? 6 : arena == 5 ? 9 : 7;
        const int count = last - first + 1;
        const int rows = (count + columns - 1) / columns;
        // Few levels get bigger buttons; the largest arena still fits nine across.
        const float kCell = columns <= 6 ? 200.0f : 166.0f, kSize = kCell - 16.0f;
        const float gridW = columns * kCell + 60, gridH = rows * kCell + 60;
        const float gridX = gate ? -190.0f : 0.0f;

        if (arena > 1) {
            // Under the grid while the arena is closed.
            auto& closed =
                Build::panel(group.gameObject(), "ClosedPlacard",
                             Place::at(anchor::kCentre, {gridX, -70}, {gridW, gridH}), palette::kPanel, 30);
            Build::icon(closed.gameObject(), "Lock", Place::at(anchor::kCentre, {0, 70}, {170, 170}),
                        UiIcon::Lock, palette::kTextDim);
            auto& t =
                label(closed.gameObject(), "Text", Place::at(anchor::kCentre, {0, -90}, {gridW - 80, 120}),
                      "LOCKED - collect " + std::to_string(economy_.unlockStars[arena]) +
                          " stars and open it at the end of Arena " + std::to_string(arena - 1),
                      40, true, palette::kTextDim);
            t.wrap = true;
        }
        auto& panel = Build::panel(group.gameObject(), "LevelsPanel",
                                   Place::at(anchor::kCentre, {gridX, -70}, {gridW, gridH}),
                                   glm::vec4(glm::vec3(setup.palette.wall) * 0.45f, 0.7f), 30);
        panel.borderColor = glm::vec4(setup.palette.accent, 0.5f);
        for (int i = 0; i < count; ++i) {
            const int level = first + i;
            const int col = i % columns, row = i / columns;
            const glm::vec2 at{(col - (columns - 1) * 0.5f) * kCell, ((rows - 1) * 0.5f - row) * kCell};
            levelButtons_[level - 1] = &buildLevelButton(panel.gameObject(), level, at, kSize, setup.palette);
        }
        if (arena > 1) {
            levelsPanels_[arena] = &panel.gameObject();
            panel.gameObject().setActive(false);
        }
        if (gate) buildGate(group.gameObject(), arena + 1, {gridX + gridW * 0.5f + 210, -70});
    }

    game::LevelButton& buildLevelButton(GameObject& parent, int level, glm::vec2 at, float size,
                                        const Palette& p) {
        auto& b = Build::button(parent, "Level" + std::to_string(level),
                                Place::at(anchor::kCentre, at, {size, size}), "",
                                glm::vec4(mix(p.accent, glm::vec3(0.15f), 0.45f), 1.0f), 26);
        auto& c = b.gameObject().addComponent<game::LevelButton>();
        c.buttonLevel = level;
        c.fightEnergy = energy_;
        c.energyCheck = checker_;
        b.bind(c, "StartLVL");
        c.levelText =
            &label(b.gameObject(), "Number", Place::at(anchor::kTop, {0, -14}, {size, 76}, {0.5f, 1}),
                   std::to_string(level), 58, true);
        c.levelText->outlineWidth = 3;
        for (int s = 0; s < 3; ++s) {
            const glm::vec2 starAt{(s - 1) * 40.0f, 30.0f + (s == 1 ? 6.0f : 0.0f)};
            Build::icon(b.gameObject(), "StarSlot" + std::to_string(s),
                        Place::at(anchor::kBottom, starAt, {40, 40}), UiIcon::Star, kStarSlot);
            auto& simple = Build::icon(b.gameObject(), "Star" + std::to_string(s),
                                       Place::at(anchor::kBottom, starAt, {40, 40}), UiIcon::Star, kStarGold);
            simple.gameObject().setActive(false);
            c.simpleStars.push_back(&simple.gameObject());
            auto& animated =
                Build::icon(b.gameObject(), "NewStar" + std::to_string(s),
                            Place::at(anchor::kBottom, starAt, {40, 40}), UiIcon::Star, kStarGold);
            Build::animator(animated.gameObject(), "PopIn");
            animated.gameObject().setActive(false);
            c.animatedStars.push_back(&animated.gameObject());
        }
        auto& lock = Build::image(b.gameObject(), "Lock", Place::fill(), {0.03f, 0.04f, 0.06f, 0.5f}, 26);
        lock.blocksTouches = false;
        Build::icon(lock.gameObject(), "Icon", Place::at(anchor::kBottom, {0, 30}, {54, 54}), UiIcon::Lock,
                    {0.9f, 0.92f, 1.0f, 0.95f});
        Build::animator(lock.gameObject()).addClip(unlockClip("Unlock"));
        c.lockImage = &lock.gameObject();
        return c;
    }

    void buildGate(GameObject& group, int arena, glm::vec2 at) {
        auto& logic = Build::group(group, "Gate" + std::to_string(arena) + "Logic",
                                   Place::at(anchor::kCentre, at, {1, 1}));
        auto& unlock = logic.gameObject().addComponent<game::ArenaUnlockPanel>();
        unlock.arena = arena;
        unlock.starsNeeded = economy_.unlockStars[arena];
        unlock.camera = rig_;
        unlock.garageMenu = menu_;
        gates_[arena] = &unlock;
        const glm::vec4 accent = rgba(content_.arenas[arena - 1].palette.accent);
        auto& card = Build::panel(group, "Gate" + std::to_string(arena),
                                  Place::at(anchor::kCentre, at, {360, 640}), palette::kPanel, 30);
        card.borderColor = glm::vec4(glm::vec3(accent), 0.7f);
        card.borderWidth = 4;
        Build::animator(card.gameObject()).addClip(unlockClip("Unlock"));
        unlock.unlockPanel = &card.gameObject();
        label(card.gameObject(), "Next", Place::at(anchor::kTop, {0, -30}, {320, 50}, {0.5f, 1}), "NEXT", 36,
              true, palette::kTextDim);
        label(card.gameObject(), "Arena", Place::at(anchor::kTop, {0, -80}, {320, 70}, {0.5f, 1}),
              "ARENA " + std::to_string(arena), 54, true, accent);
        auto& name =
            label(card.gameObject(), "Name", Place::at(anchor::kTop, {0, -150}, {320, 60}, {0.5f, 1}),
                  content_.arenas[arena - 1].name, 34, false, palette::kText);
        name.wrap = true;
        Build::icon(card.gameObject(), "Lock", Place::at(anchor::kCentre, {0, 20}, {130, 130}), UiIcon::Lock,
                    palette::kTextDim);
        auto& stars =
            Build::group(card.gameObject(), "Stars", Place::at(anchor::kCentre, {0, -110}, {300, 80}));
        Build::icon(stars.gameObject(), "Star", Place::at(anchor::kLeft, {10, 0}, {70, 70}, {0, 0.5f}),
                    UiIcon::Star, kStarGold);
        unlock.starsText =
            &label(stars.gameObject(), "Count", Place::at(anchor::kLeft, {90, 0}, {210, 80}, {0, 0.5f}),
                   "0/0", 50, true, kStarGold, TextAlign::Left);
        Build::button(card.gameObject(), "Unlock", Place::at(anchor::kBottom, {0, 30}, {300, 120}, {0.5f, 0}),
                      "UNLOCK", palette::kButtonWarm)
            .bind(unlock, "CheckToUnlockLvls");
    }

    // --- catalogs, cards and upgrade panels ---
    struct CatalogParts {
        CatalogPanel* panel = nullptr;
        GameObject* row = nullptr;
    };

    void buildCatalogs() {
        auto& head = catalogObject<game::HeadCatalog>(0);
        previews(game::RobotList::Heads, 12, head.heads, head.headsTransparent);
        previews(game::RobotList::Necks, 12, head.necks, head.necksTransparent);
        auto& body = catalogObject<game::BodyCatalog>(1);
        previews(game::RobotList::Spine1, 12, body.spine1, body.spine1Transparent);
        previews(game::RobotList::Spine2, 12, body.spine2, body.spine2Transparent);
        auto& arms = catalogObject<game::ArmsCatalog>(2);
        previews(game::RobotList::RightUpperArm, 12, arms.rightUpperArms, arms.rightUpperArmsTransparent);
        previews(game::RobotList::RightForeArm, 12, arms.rightForeArms, arms.rightForeArmsTransparent);
        previews(game::RobotList::RightHand, 12, arms.rightHands, arms.rightHandsTransparent);
        previews(game::RobotList::LeftUpperArm, 12, arms.leftUpperArms, arms.leftUpperArmsTransparent);
        previews(game::RobotList::LeftForeArm, 12, arms.leftForeArms, arms.leftForeArmsTransparent);
        previews(game::RobotList::LeftHand, 12, arms.leftHands, arms.leftHandsTransparent);
        auto& legs = catalogObject<game::LegsCatalog>(3);
        previews(game::RobotList::Pelvis, 12, legs.pelvis, legs.pelvisTransparent);
        previews(game::RobotList::RightThigh, 12, legs.rightThighs, legs.rightThighsTransparent);
        previews(game::RobotList::RightShin, 12, legs.rightShins, legs.rightShinsTransparent);
        previews(game::RobotList::RightFoot, 12, legs.rightFeet, legs.rightFeetTransparent);
        previews(game::RobotList::LeftThigh, 12, legs.leftThighs, legs.leftThighsTransparent);
        previews(game::RobotList::LeftShin, 12, legs.leftShins, legs.leftShinsTransparent);
        previews(game::RobotList::LeftFoot, 12, legs.leftFeet, legs.leftFeetTransparent);
        legs.garageRobot = resultPanel_;
        auto& weapons = catalogObject<game::HandWeaponCatalog>(4);
        previews(game::RobotList::Weapons, 14, weapons.weapons, weapons.weaponsTransparent);
        auto& shoulder = catalogObject<game::ShoulderWeaponCatalog>(5);
        previews(game::RobotList::ShoulderWeapons, 5, shoulder.weapons, shoulder.weaponsTransparent);
        auto& battery = catalogObject<game::BatteryCatalog>(6);
        for (int m = 0; m < 5; ++m) {
            battery.batteries.push_back(&batteryModel(m, 1.0f));
            battery.batteriesTransparent.push_back(&batteryModel(m, 0.35f));
        }
        auto& shield = catalogObject<game::ShieldCatalog>(7);
        shield.shield = &shieldModel(1.0f);
        shield.shieldTransparent = &shieldModel(0.35f);

        // The category buttons open their panel (a weapon panel first hears that it is being opened).
        for (int i = 0; i < 8; ++i) {
            if (!categoryOps_[i].second.empty())
                categoryButtons_[i]->bind(*catalogs_[i], categoryOps_[i].second);
            categoryButtons_[i]->bind(*menu_, categoryOps_[i].first);
        }
        menu_->headCatalog = &catalogs_[0]->gameObject();
        menu_->bodyCatalog = &catalogs_[1]->gameObject();
        menu_->armsCatalog = &catalogs_[2]->gameObject();
        menu_->legsCatalog = &catalogs_[3]->gameObject();
        menu_->handWeaponCatalog = &catalogs_[4]->gameObject();
        menu_->shoulderWeaponCatalog = &catalogs_[5]->gameObject();
        menu_->batteryCatalog = &catalogs_[6]->gameObject();
        menu_->shieldCatalog = &catalogs_[7]->gameObject();
    }

    template <class Panel>
    Panel& catalogObject(int category) {
        auto& root =
            Build::panel(*screen_, std::string(kCategoryTitles[category]) + "Catalog",
                         Place::at(anchor::kBottom, {0, 24}, {1860, 600}, {0.5f, 0}), palette::kPanel, 34);
        Build::animator(root.gameObject(), "Open");
        Panel& panel = root.gameObject().template addComponent<Panel>();
        catalogs_[category] = &panel;
        label(root.gameObject(), "Title", Place::at(anchor::kTopLeft, {300, -20}, {900, 70}, {0, 1}),
              kCategoryTitles[category], 50, true, palette::kText, TextAlign::Left);
        auto& back = Build::button(root.gameObject(), "Back",
                                   Place::at(anchor::kTopLeft, {24, -16}, {250, 96}, {0, 1}), "< BACK",
                                   palette::kPanelLight);
        back.bind(panel, "CloseButton");
        back.bind(*menu_, "CloseShopButton");
        back.shortcutKey = Key::Escape;

        // The cards' window, scaled up from the layout units the catalog moves cards and frame by.
        auto& window =
            Build::group(root.gameObject(), "Window", Place::at(anchor::kCentre, {0, -44}, {1000, 340}));
        Build::element(window.gameObject()).scale = 1.32f;
        const int models = game::Economy::kModelCounts[category];
        if (category == 7) {
            buildCard(window.gameObject(), category, 0, {0, 0}, &panel);
            return panel;
        }
        const bool rowMoves = category != 5;
        GameObject* row = &window.gameObject();
        if (rowMoves) {
            row = &Build::group(window.gameObject(), "Items", Place::at(anchor::kCentre, {0, 0}, {1000, 340}))
                       .gameObject();
            panel.itemsPanel = row;
        }
        for (int m = 0; m < models; ++m) {
            GameObject& card =
                buildCard(*row, category, m, {CatalogPanel::kCardSpacing * m - 400.0f, 0}, &panel);
            if (rowMoves) panel.items.push_back(&card);
        }
        // The frame comes after the cards, so it is drawn over them.
        auto& frame = Build::image(window.gameObject(), "SelectedFrame",
                                   Place::at(anchor::kCentre, {0, 0}, {198, 344}), {0, 0, 0, 0}, 26);
        frame.borderWidth = 6;
        frame.borderColor = palette::kCoin;
        frame.blocksTouches = false;
        panel.selectedImage = &frame.gameObject();
        auto& left =
            Build::button(window.gameObject(), "Left", Place::at(anchor::kCentre, {-575, 0}, {100, 180}), "<",
                          palette::kPanelLight);
        left.bind(panel, "ArrowLeftButt");
        auto& right =
            Build::button(window.gameObject(), "Right", Place::at(anchor::kCentre, {575, 0}, {100, 180}), ">",
                          palette::kPanelLight);
        right.bind(panel, "ArrowRightButt");
        panel.leftButton = &left;
        panel.rightButton = &right;
        return panel;
    }

    std::string modelName(int category, int model) const {
        switch (category) {
            case 0:
                return models_.model(game::RobotCategory::Head, model).name;
            case 1:
                return models_.model(game::RobotCategory::Body, model).name;
            case 2:
                return models_.model(game::RobotCategory::Arms, model).name;
            case 3:
                return models_.model(game::RobotCategory::Legs, model).name;
            case 4:
                return models_.model(game::RobotCategory::HandWeapon, model).name;
            case 5:
                return models_.model(game::RobotCategory::ShoulderWeapon, model).name;
            case 6:
                return kBatteryNames[model];
            default:
                return "Aegis Shield";
        }
    }

    std::pair<glm::vec3, glm::vec3> modelPaints(int category, int model) const {
        static constexpr game::RobotCategory kCats[6] = {
            game::RobotCategory::Head, game::RobotCategory::Body,       game::RobotCategory::Arms,
            game::RobotCategory::Legs, game::RobotCategory::HandWeapon, game::RobotCategory::ShoulderWeapon};
        if (category < 6) {
            const auto& info = models_.model(kCats[category], model);
            return {info.primary, info.secondary};
        }
        if (category == 6)
            return {mix(glm::vec3(0.3f), glm::vec3(0.85f, 0.7f, 0.2f), model / 4.0f),
                    glm::vec3(1, 0.85f, 0.25f)};
        return {glm::vec3(0.2f, 0.45f, 0.8f), glm::vec3(0.3f, 0.9f, 1.0f)};
    }

    template <class Item>
    game::ShopItem& addItem(GameObject& card) {
        return card.addComponent<Item>();
    }

    game::ShopItem& makeItem(GameObject& card, int category) {
        switch (category) {
            case 0:
                return addItem<game::HeadShopItem>(card);
            case 1:
                return addItem<game::BodyShopItem>(card);
            case 2:
                return addItem<game::ArmsShopItem>(card);
            case 3:
                return addItem<game::LegsShopItem>(card);
            case 4:
                return addItem<game::HandWeaponShopItem>(card);
            case 5:
                return addItem<game::ShoulderWeaponShopItem>(card);
            case 6:
                return addItem<game::BatteryShopItem>(card);
            default:
                return addItem<game::ShieldShopItem>(card);
        }
    }

    GameObject& buildCard(GameObject& row, int category, int model, glm::vec2 at, CatalogPanel* panel) {
        const game::ModelOffer& offer = economy_.offer(category, model);
        auto& card = Build::button(row, "Card" + std::to_string(model),
                                   Place::at(anchor::kCentre, at, {188, 334}), "", palette::kPanelLight, 22);
        if (category != 7) card.bind(*panel, "SelectedItem", model);
        const auto [primary, secondary] = modelPaints(category, model);
        auto& nameText =
            label(card.gameObject(), "Name", Place::at(anchor::kTop, {0, -12}, {176, 60}, {0.5f, 1}),
                  modelName(category, model), 28, true);
        nameText.wrap = true;
        // What kind of weapon it is, beside two chips of the model's paint.
        std::string kind;
        if (category == 4) kind = model < 7 ? "CLUB" : "GUN";
        if (category == 5) kind = "PLASMA";
        const float chips = kind.empty() ? 0.0f : -42.0f;
        Build::image(card.gameObject(), "Paint",
                     Place::at(anchor::kTop, {chips - 22, -80}, {40, 22}, {0.5f, 1}), rgba(primary), 8);
        Build::image(card.gameObject(), "Trim",
                     Place::at(anchor::kTop, {chips + 22, -80}, {40, 22}, {0.5f, 1}), rgba(secondary), 8);
        if (!kind.empty())
            label(card.gameObject(), "Kind", Place::at(anchor::kTop, {46, -74}, {92, 34}, {0.5f, 1}), kind,
                  22, true, palette::kTextDim);
        // The first stat.
        if (!offer.upgrades.empty()) {
            const auto& first = offer.upgrades.front();
            const StatLook look = statLook(first.stat);
            const auto values = game::Economy::shownValues(stats_, category, model, first.stat);
            auto& stat = Build::group(card.gameObject(), "Stat",
                                      Place::at(anchor::kTop, {0, -116}, {170, 44}, {0.5f, 1}));
            Build::icon(stat.gameObject(), "Icon", Place::at(anchor::kLeft, {4, 0}, {38, 38}, {0, 0.5f}),
                        look.icon, look.colour);
            label(stat.gameObject(), "Value", Place::at(anchor::kLeft, {48, 0}, {120, 44}, {0, 0.5f}),
                  std::to_string(values ? values->front() : 0) + " " + look.unit, 30, true, palette::kText,
                  TextAlign::Left);
        }

        game::ShopItem& item = makeItem(card.gameObject(), category);
        item.model = model;
        item.price = offer.price;
        item.isCrystal = offer.crystals;
        item.rewardPanel = rewardPanel_;

        auto& lock = Build::icon(card.gameObject(), "Lock", Place::at(anchor::kCentre, {0, -14}, {64, 64}),
                                 UiIcon::Lock, palette::kTextDim);
        item.lockImage = &lock.gameObject();

        const Place bottom = Place::at(anchor::kBottom, {0, 10}, {172, 100}, {0.5f, 0});
        auto& buy = Build::button(card.gameObject(), "Buy", bottom, "", palette::kButton, 20);
        buy.bind(item, "BuyButton");
        item.buyButton = &buy;
        item.priceButtonObject = &buy.gameObject();
        item.priceButtonImage = dynamic_cast<ui::Image*>(buy.lookDrawable());
        if (item.priceButtonImage) item.priceButtonImage->bottomColor.reset();
        auto& price = Build::group(buy.gameObject(), "Price", Place::fill(10, 0, 10, 0));
        Build::icon(price.gameObject(), "Icon", Place::at(anchor::kLeft, {0, 0}, {50, 50}, {0, 0.5f}),
                    offer.crystals ? UiIcon::Crystal : UiIcon::Coin,
                    offer.crystals ? palette::kCrystal : palette::kCoin);
        item.priceText =
            &label(price.gameObject(), "Text", Place::at(anchor::kLeft, {54, 0}, {100, 80}, {0, 0.5f}),
                   std::to_string(offer.price), 36, true, palette::kText, TextAlign::Left);

        auto& owned = Build::group(card.gameObject(), "Owned", Place::fill());
        label(owned.gameObject(), "State", Place::at(anchor::kBottom, {0, 118}, {170, 36}, {0.5f, 0}),
              "OWNED", 26, true, palette::kTextDim);
        Build::button(owned.gameObject(), "Equip", bottom, "EQUIP", kGreen, 20).bind(item, "ActivateButton");
        item.activateButtonObject = &owned.gameObject();

        auto& active = Build::group(card.gameObject(), "Active", Place::fill());
        auto& badge = Build::group(active.gameObject(), "Badge",
                                   Place::at(anchor::kBottom, {0, 118}, {170, 36}, {0.5f, 0}));
        Build::icon(badge.gameObject(), "Check", Place::at(anchor::kLeft, {6, 0}, {34, 34}, {0, 0.5f}),
                    UiIcon::Check, kGreen);
        label(badge.gameObject(), "Text", Place::at(anchor::kLeft, {44, 0}, {126, 36}, {0, 0.5f}), "EQUIPPED",
              24, true, kGreen, TextAlign::Left);
        Build::button(active.gameObject(), "Upgrade", bottom, "UPGRADE", palette::kButtonWarm, 20)
            .bind(item, "UpgradeButt");
        item.upgradeButtonObject = &active.gameObject();

        item.upgradePanel = &buildUpgradePanel(category, model, offer);
        return card.gameObject();
    }

    GameObject& buildUpgradePanel(int category, int model, const game::ModelOffer& offer) {
        auto& dim =
            Build::panel(*screen_, "Upgrades" + std::to_string(category) + "_" + std::to_string(model),
                         Place::fill(), {0, 0, 0, 0.5f}, 0.0f);
        const int rows = static_cast<int>(offer.upgrades.size());
        const float height = 260.0f + std::max(1, rows) * 170.0f;
        auto& card =
            Build::panel(dim.gameObject(), "Card", Place::at(anchor::kCentre, {0, 40}, {1360, height}));
        Build::animator(card.gameObject(), "Open");
        label(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -36}, {1100, 80}, {0.5f, 1}),
              modelName(category, model) + " - UPGRADES", 52, true);
        auto& close = card.gameObject().addComponent<game::CloseUpgradePanels>();
        close.panels = {&dim.gameObject()};
        auto& x = Build::button(card.gameObject(), "Close",
                                Place::at(anchor::kTopRight, {-24, -24}, {110, 110}, {1, 1}), "",
                                palette::kPanelLight);
        Build::icon(x.gameObject(), "Icon", Place::at(anchor::kCentre, {0, 0}, {56, 56}), UiIcon::Cross,
                    palette::kText);
        x.bind(close, "ClosePanels");
        x.shortcutKey = Key::Escape;
        if (rows == 0) {
            auto& t = label(
                card.gameObject(), "NoUpgrades", Place::at(anchor::kCentre, {0, -30}, {1100, 120}),
                "Clubs need no upgrades: they hit as hard as they are built.", 40, false, palette::kTextDim);
            t.wrap = true;
        }
        for (int r = 0; r < rows; ++r)
            buildUpgradeRow(card.gameObject(), category, model, offer.upgrades[r],
                            {0, height * 0.5f - 200 - r * 170});
        dim.gameObject().setActive(false);
        return dim.gameObject();
    }

    void buildUpgradeRow(GameObject& card, int category, int model, const game::UpgradeRowSpec& spec,
                         glm::vec2 at) {
        const StatLook look = statLook(spec.stat);
        auto& row = Build::panel(card, spec.key, Place::at(anchor::kCentre, {0, at.y - 40}, {1260, 150}),
                                 palette::kPanelLight, 24);
        auto& c = row.gameObject().addComponent<game::UpgradeRow>();
        c.key = spec.key;
        if (const auto values = game::Economy::shownValues(stats_, category, model, spec.stat)) {
            c.levelValues.assign(values->begin(), values->end());
            c.startValue = values->front();
        }
        c.startPrice = spec.price;
        c.priceFactor = spec.priceFactor;
        c.bonusRewardPanel = rewardPanel_;
        Build::icon(row.gameObject(), "Icon", Place::at(anchor::kLeft, {24, 0}, {90, 90}, {0, 0.5f}),
                    look.icon, look.colour);
        label(row.gameObject(), "Stat", Place::at(anchor::kLeft, {130, 26}, {330, 56}, {0, 0.5f}), look.label,
              38, true, palette::kText, TextAlign::Left);
        label(row.gameObject(), "Unit", Place::at(anchor::kLeft, {130, -30}, {330, 44}, {0, 0.5f}), look.unit,
              30, false, palette::kTextDim, TextAlign::Left);
        c.currentValueText =
            &label(row.gameObject(), "Value", Place::at(anchor::kLeft, {460, 0}, {150, 90}, {0, 0.5f}), "0",
                   62, true, palette::kText, TextAlign::Right);
        c.futureValueText =
            &label(row.gameObject(), "Next", Place::at(anchor::kLeft, {620, 0}, {120, 80}, {0, 0.5f}), "+0",
                   44, true, kGreen, TextAlign::Left);
        for (int s = 0; s < 5; ++s) {
            const Place starPlace = Place::at(anchor::kLeft, {750 + s * 56.0f, 0}, {52, 52}, {0, 0.5f});
            Build::icon(row.gameObject(), "Slot" + std::to_string(s), starPlace, UiIcon::Star, kStarSlot);
            auto& star =
                Build::icon(row.gameObject(), "Star" + std::to_string(s), starPlace, UiIcon::Star, kStarGold);
            star.gameObject().setActive(false);
            c.stars.push_back(&star.gameObject());
        }
        auto& buy =
            Build::button(row.gameObject(), "Buy", Place::at(anchor::kRight, {-20, 0}, {200, 110}, {1, 0.5f}),
                          "", palette::kButton, 22);
        buy.bind(c, "BuyUpgrade");
        c.buyButton = &buy;
        c.buyButtonObject = &buy.gameObject();
        c.buyImage = dynamic_cast<ui::Image*>(buy.lookDrawable());
        if (c.buyImage) c.buyImage->bottomColor.reset();
        Build::icon(buy.gameObject(), "Coin", Place::at(anchor::kLeft, {16, 0}, {54, 54}, {0, 0.5f}),
                    UiIcon::Coin, palette::kCoin);
        c.priceText =
            &label(buy.gameObject(), "Price", Place::at(anchor::kLeft, {74, 0}, {116, 90}, {0, 0.5f}), "0",
                   40, true, palette::kText, TextAlign::Left);
    }

    // --- the result of the last fight ---
    void buildResultPanels() {
        struct Kind {
            const char* name;
            const char* title;
            glm::vec4 colour;
            GameObject** slot;
        };
        const Kind kinds[3] = {
            {"ViktoryPanel", "VICTORY!", kStarGold, &result_->victoryPanel},
            {"NotFinishedPanel", "LEVEL NOT FINISHED", palette::kButton, &result_->notFinishedPanel},
            {"FailedPanel", "LEVEL FAILED", kHeartRed, &result_->failedPanel}};
        for (const Kind& k : kinds) {
            auto& dim = Build::panel(*screen_, k.name, Place::fill(), {0, 0, 0, 0.55f}, 0.0f);
            auto& card =
                Build::panel(dim.gameObject(), "Card", Place::at(anchor::kCentre, {0, -20}, {1040, 760}));
            Build::animator(card.gameObject(), "Open");
            auto& title =
                label(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -40}, {960, 100}, {0.5f, 1}),
                      k.title, 76, true, k.colour);
            title.outlineWidth = 4;
            auto& lvl = Build::group(card.gameObject(), "Level",
                                     Place::at(anchor::kTop, {0, -150}, {600, 60}, {0.5f, 1}));
            label(lvl.gameObject(), "Label", Place::at(anchor::kCentre, {-75, 0}, {200, 60}), "LEVEL", 44,
                  false, palette::kTextDim, TextAlign::Right);
            result_->levelTexts.push_back(&label(lvl.gameObject(), "Number",
                                                 Place::at(anchor::kCentre, {115, 0}, {160, 60}), "0", 50,
                                                 true, palette::kText, TextAlign::Left));
            std::vector<GameObject*>* stars[3] = {&result_->oneStarImages, &result_->twoStarImages,
                                                  &result_->threeStarImages};
            for (int s = 0; s < 3; ++s) {
                const Place place =
                    Place::at(anchor::kCentre, {(s - 1) * 180.0f, 90.0f + (s == 1 ? 30.0f : 0.0f)},
                              {s == 1 ? 170.0f : 150.0f, s == 1 ? 170.0f : 150.0f});
                Build::icon(card.gameObject(), "Slot" + std::to_string(s), place, UiIcon::Star, kStarSlot);
                auto& star = Build::icon(card.gameObject(), "Star" + std::to_string(s), place, UiIcon::Star,
                                         kStarGold);
                Build::animator(star.gameObject(), "PopIn");
                star.gameObject().setActive(false);
                stars[s]->push_back(&star.gameObject());
            }
            auto& rewards =
                Build::panel(card.gameObject(), "Rewards", Place::at(anchor::kCentre, {0, -120}, {720, 120}),
                             palette::kPanelLight, 26);
            result_->coinRewards.push_back(&iconNumber(
                rewards.gameObject(), "Coins", Place::at(anchor::kLeft, {60, 0}, {300, 90}, {0, 0.5f}),
                UiIcon::Coin, palette::kCoin, "0", 60));
            result_->coinRewards.back()->color = palette::kCoin;
            result_->crystalRewards.push_back(&iconNumber(
                rewards.gameObject(), "Crystals", Place::at(anchor::kLeft, {400, 0}, {280, 90}, {0, 0.5f}),
                UiIcon::Crystal, palette::kCrystal, "0", 60));
            result_->crystalRewards.back()->color = palette::kCrystal;
            auto& collect = Build::button(card.gameObject(), "Collect",
                                          Place::at(anchor::kBottom, {0, 50}, {460, 140}, {0.5f, 0}),
                                          "COLLECT", kGreen, 36);
            collect.bind(*result_, "CollectButton");
            collect.shortcutKey = Key::Enter;
            result_->collectButtons.push_back(&collect);
            *k.slot = &dim.gameObject();
            dim.gameObject().setActive(false);
        }
    }

    Scene& scene_;
    const SceneContent& content_;
    Engine& engine_;
    const game::Economy& economy_;
    const game::StatTables& stats_;
    const game::RobotModelLibrary& models_;
    GameObject* screen_ = nullptr;
    GameObject* resultPanel_ = nullptr;
    GameObject* rewardPanel_ = nullptr;
    std::map<std::string, GameObject*> pivots_;
    game::Wallet* wallet_ = nullptr;
    game::GarageMenu* menu_ = nullptr;
    game::LevelResultPanel* result_ = nullptr;
    game::FightEnergy* energy_ = nullptr;
    game::FightButtonEnergyCheck* checker_ = nullptr;
    game::GarageCameraRig* rig_ = nullptr;
    game::GarageRobotPose* pose_ = nullptr;
    std::array<CatalogPanel*, 8> catalogs_{};
    std::array<ui::Button*, 8> categoryButtons_{};
    std::array<std::pair<std::string, std::string>, 8> categoryOps_{};
    std::array<GameObject*, 6> levelsPanels_{};
    std::array<game::ArenaUnlockPanel*, 6> gates_{};
    std::vector<game::LevelButton*> levelButtons_;
};

}  // namespace

void buildGarageScene(Scene& scene, const SceneContent& content) {
    GarageBuilder(scene, content).build();
}

}  // namespace gb::scenes
