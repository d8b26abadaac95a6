/*
 * Builds the garage's eight catalog panels and, later, the cards inside them. buildCatalogs makes
 * the panels with their previews and ties them to the category buttons, the menu and the camera
 * views. Each panel carries a CatalogCards, which calls settleCardStates on its first activation
 * and buildCardsLater on the next, while its cards are not built. buildCatalogCards then lays out
 * the cards through buildCard, which joins a face, a shop item, its buttons and an upgrade panel.
 * The category number, 0 to 7, ties it all together as the index into catalogs_, so the panels
 * must exist before the buttons are bound or cards are built.
 */
#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Screen.h"
#include "game/combat/DamageTables.h"
#include "game/garage/ArmsCatalog.h"
#include "game/garage/ArmsShopItem.h"
#include "game/garage/BatteryCatalog.h"
#include "game/garage/BatteryShopItem.h"
#include "game/garage/BodyCatalog.h"
#include "game/garage/BodyShopItem.h"
#include "game/garage/Economy.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/HandWeaponCatalog.h"
#include "game/garage/HandWeaponShopItem.h"
#include "game/garage/HeadCatalog.h"
#include "game/garage/HeadShopItem.h"
#include "game/garage/LegsCatalog.h"
#include "game/garage/LegsShopItem.h"
#include "game/garage/ShieldCatalog.h"
#include "game/garage/ShieldShopItem.h"
#include "game/garage/ShoulderWeaponCatalog.h"
#include "game/garage/ShoulderWeaponShopItem.h"
#include "game/robot/LegsFriction.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotFactory.h"
#include "game/robot/StatTables.h"
#include "game/weapons/PlayerGun.h"
#include "scenes/Decor.h"
#include "scenes/garage/CatalogCards.h"
#include "scenes/garage/GarageBuilder.h"
#include "scenes/garage/GarageWidgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace gb::scenes::garage {

using game::CatalogPanel;
using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

namespace {

// Indexed by battery model in modelName with no range check, so it needs a name for each model the
// battery catalog offers, in model order.
constexpr const char* kBatteryNames[5] = {"Cell", "Twin Cell", "Power Pack", "Reactor", "Fusion Core"};

/// Calls `f` with the card class of a category (as a std::type_identity).
template <class F>
decltype(auto) withItemClass(int category, F&& f) {
    // Each case calls `f` with a different type, yet the function has one deduced return type, so
    // `f` must return the same type for all eight classes. The tag is an empty value: no shop item
    // is constructed here. Category 7, and any number outside 0 to 6, falls to the shield.
    switch (category) {
        case 0:
            return f(std::type_identity<game::HeadShopItem>{});
        case 1:
            return f(std::type_identity<game::BodyShopItem>{});
        case 2:
            return f(std::type_identity<game::ArmsShopItem>{});
        case 3:
            return f(std::type_identity<game::LegsShopItem>{});
        case 4:
            return f(std::type_identity<game::HandWeaponShopItem>{});
        case 5:
            return f(std::type_identity<game::ShoulderWeaponShopItem>{});
        case 6:
            return f(std::type_identity<game::BatteryShopItem>{});
        default:
            return f(std::type_identity<game::ShieldShopItem>{});
    }
}

game::ShopItem& makeItem(GameObject& card, int category) {
    // The return type is spelled out so that all the branches of withItemClass agree on the base
    // class; without it each would return a reference to its own item class and the call would not
    // compile.
    return withItemClass(category, [&](auto kind) -> game::ShopItem& {
        return card.addComponent<typename decltype(kind)::type>();
    });
}

/// One line of a card: an icon and a figure with its unit.
struct CardStat {
    UiIcon icon;
    glm::vec4 colour;
    // The whole figure, formatted and with its unit, such as "12 rounds"; buildCardFace prints it
    // as it is.
    std::string text;
};

// Whole numbers keep their decimal, so 2 reads "2.0" and the cards of a catalog stay comparable at
// a glance.
std::string oneDecimal(double value) {
    return fmt::format("{:.1f}", value);
}

/// The damage of a medium hit (weight 1) by the tag family's number `n` (1 …).
template <std::size_t N>
std::string damage(const std::array<float, N>& family, int n) {
    // `n` counts from 1 and the array from 0, so n = 1 reads family[0]. A number outside 1 to N
    // gives "0 dmg" rather than reading past the table.
    const float d = n >= 1 && n <= static_cast<int>(N) ? family[static_cast<std::size_t>(n - 1)] : 0.0f;
    return std::to_string(roundToInt(d)) + " dmg";
}

/// Shots a second of a gun whose shooting plays at `speed` times its clip: the robot's upper body fires a
/// shot at each of its gun's events in the clip of its shooting state, once a pass of the clip.
std::optional<double> shotsPerSecond(Engine& engine, float speed) {
    // The controller is the one a default RobotSpawn names, so the rate comes from the same
    // animation data the robot plays. With no such controller there is no rate, and the card
    // leaves the line out.
    const AnimationLibrary& library = AnimationLibrary::shared(engine);
    const auto controller = library.controller(game::RobotSpawn{}.bodyController);
    if (!controller) return std::nullopt;
    // A gun made just to ask which operations it knows: a clip event counts as a shot when its
    // name is among them.
    const game::PlayerGun gun;
    for (const LayerDef& layer : controller->layers)
        for (const StateDef& state : layer.states) {
            // A clip that is absent or has no length is passed over, which also keeps the division
            // below from dividing by zero.
            const auto clip = library.clip(state.clip);
            if (!clip || clip->length <= 0.0f) continue;
            const auto shots =
                std::count_if(clip->events.begin(), clip->events.end(),
                              [&](const AnimationEvent& e) { return gun.operations()->find(e.op); });
            // The first state with a shot in its clip decides, in layer order and then state
            // order. With speed 1.5, a state speed of 1, two shots and a clip of 0.5 s, the result
            // is 1.5 * 1 * 2 / 0.5 = 6 shots a second.
            if (shots > 0) return speed * state.speed * static_cast<double>(shots) / clip->length;
        }
    return std::nullopt;
}

/// What a card tells of its model, at its first level: health, damage, speed, magazine, charge time, as the
/// part has them.
std::vector<CardStat> cardStats(Engine& engine, const game::StatTables& t, const GarageLayout& layout,
                                int category, int model) {
    // Lines are added in the order the card shows them from top to bottom. A figure whose table
    // cell is empty is left out, so a card may have fewer lines than its category allows, or none.
    const auto& hits = game::DamageTables::shared(engine);
    std::vector<CardStat> out;
    const StatLook health = statLook(game::StatKind::Health, layout);
    // Categories 0 to 3 are the body parts (head, body, arms, legs), the ones that show health
    // here.
    if (category <= 3)
        if (auto hp = game::StatTables::cell(t.health[category], model, 1))
            out.push_back({health.icon, health.colour, std::to_string(*hp) + " HP"});
    const glm::vec4 strike = palette::kButtonWarm;
    // damage() counts from 1 while models count from 0, hence the + 1 here and in the lines below.
    if (category == 2) out.push_back({UiIcon::Circle, strike, damage(hits.playerHands, model + 1)});
    if (category == 3)
        if (auto push = game::StatTables::cell(t.runSpeed, model, 1)) {
            // The drive's push against the pelvis's drag while running: the top speed on the flat.
            const double top =
                *push * game::RobotBuild::shared(engine).pushPerUnit / game::LegsFriction::kRunningDrag;
            out.push_back({UiIcon::Play, palette::kCrystal, oneDecimal(top) + " m/s"});
        }
    // The hand weapon catalog holds two families: models below kFirstGun are clubs and show damage
    // alone, the rest are guns.
    if (category == 4 && model < game::StatTables::kFirstGun)
        out.push_back({UiIcon::Circle, strike, damage(hits.clubs, model + 1)});
    if (category == 4 && model >= game::StatTables::kFirstGun) {
        // The bullet, magazine and fire rate tables start at the first gun, so the model number is
        // shifted: the model equal to kFirstGun reads row 0.
        const int gun = model - game::StatTables::kFirstGun;
        out.push_back({UiIcon::Circle, strike, damage(hits.weaponBullets, gun + 1)});
        if (auto rounds = game::StatTables::cell(t.magazine, gun, 1))
            out.push_back({UiIcon::Circle, palette::kCoin, std::to_string(*rounds) + " rounds"});
        // The table's fire rate is a playing speed for the shooting clip, not shots a second, so
        // shotsPerSecond converts it. If either step has no value the line is dropped.
        if (auto speed = game::StatTables::cell(t.fireRate, gun, 1))
            if (auto rate = shotsPerSecond(engine, *speed)) {
                const StatLook fire = statLook(game::StatKind::FireRate, layout);
                out.push_back({fire.icon, fire.colour, oneDecimal(*rate) + " shots/s"});
            }
    }
    if (category == 5) {
        out.push_back({UiIcon::Circle, strike, damage(hits.shoulderWeaponBullets, model + 1)});
        // The table holds charge gained per second, so its inverse is the time for a full charge:
        // a rate of 0.5 shows "2.0 s charge". A rate of zero has no finite time and gives no line.
        if (auto rate = game::StatTables::cell(t.plasmaRecharge, model, 1); rate && *rate > 0.0f)
            out.push_back({UiIcon::Crystal, palette::kCrystal, oneDecimal(1.0 / *rate) + " s charge"});
    }
    if (category == 6)
        if (auto capacity = game::StatTables::cell(t.batteryCapacity, model, 1))
            out.push_back({UiIcon::Battery, layout.batteryYellow, std::to_string(*capacity) + " charge"});
    // The shield has a single model, so its tables are read by level alone.
    if (category == 7) {
        if (auto up = game::StatTables::cell(t.shieldTime, 1))
            out.push_back({UiIcon::Check, palette::kCrystal, oneDecimal(*up) + " s up"});
        if (auto rate = game::StatTables::cell(t.shieldRecharge, 1); rate && *rate > 0.0f)
            out.push_back({UiIcon::Battery, layout.green, oneDecimal(1.0 / *rate) + " s charge"});
    }
    return out;
}

}  // namespace

void GarageBuilder::buildCatalogs() {
    // Both catalog builders fill catalogs_, which bindCategoryButtons reads for all eight
    // categories, so the binding has to come last.
    buildBodyCatalogs();
    buildGearCatalogs();
    bindCategoryButtons();
}

void GarageBuilder::buildBodyCatalogs() {
    using game::RobotList;
    // Each previews call fills two lists for one robot part, a solid one and a see-through one.
    // The lists handed over must belong to the part named in the same call, since nothing else
    // ties them together.
    auto& head = catalogObject<game::HeadCatalog>(0);
    previews(RobotList::Heads, 12, head.heads, head.headsTransparent);
    previews(RobotList::Necks, 12, head.necks, head.necksTransparent);
    auto& body = catalogObject<game::BodyCatalog>(1);
    previews(RobotList::Spine1, 12, body.spine1, body.spine1Transparent);
    previews(RobotList::Spine2, 12, body.spine2, body.spine2Transparent);
    // An arm model is made of six pieces, three a side, each with its own pair of lists in the
    // catalog.
    auto& arms = catalogObject<game::ArmsCatalog>(2);
    previews(RobotList::RightUpperArm, 12, arms.rightUpperArms, arms.rightUpperArmsTransparent);
    previews(RobotList::RightForeArm, 12, arms.rightForeArms, arms.rightForeArmsTransparent);
    previews(RobotList::RightHand, 12, arms.rightHands, arms.rightHandsTransparent);
    previews(RobotList::LeftUpperArm, 12, arms.leftUpperArms, arms.leftUpperArmsTransparent);
    previews(RobotList::LeftForeArm, 12, arms.leftForeArms, arms.leftForeArmsTransparent);
    previews(RobotList::LeftHand, 12, arms.leftHands, arms.leftHandsTransparent);
    auto& legs = catalogObject<game::LegsCatalog>(3);
    previews(RobotList::Pelvis, 12, legs.pelvis, legs.pelvisTransparent);
    previews(RobotList::RightThigh, 12, legs.rightThighs, legs.rightThighsTransparent);
    previews(RobotList::RightShin, 12, legs.rightShins, legs.rightShinsTransparent);
    previews(RobotList::RightFoot, 12, legs.rightFeet, legs.rightFeetTransparent);
    previews(RobotList::LeftThigh, 12, legs.leftThighs, legs.leftThighsTransparent);
    previews(RobotList::LeftShin, 12, legs.leftShins, legs.leftShinsTransparent);
    previews(RobotList::LeftFoot, 12, legs.leftFeet, legs.leftFeetTransparent);
    // Takes the pointer as it stands now, so the robot must be built before the catalogs; the legs
    // catalog uses it to raise and lower the robot.
    legs.garageRobot = robotRoot_;
}

void GarageBuilder::buildGearCatalogs() {
    auto& weapons = catalogObject<game::HandWeaponCatalog>(4);
    previews(game::RobotList::Weapons, 14, weapons.weapons, weapons.weaponsTransparent);
    auto& shoulder = catalogObject<game::ShoulderWeaponCatalog>(5);
    previews(game::RobotList::ShoulderWeapons, 5, shoulder.weapons, shoulder.weaponsTransparent);
    auto& battery = catalogObject<game::BatteryCatalog>(6);
    // Solid and see-through models are pushed in the same pass, so index m means the same battery
    // in both lists.
    for (int m = 0; m < 5; ++m) {
        battery.batteries.push_back(&batteryModel(m, 1.0f));
        battery.batteriesTransparent.push_back(&batteryModel(m, 0.7f));
    }
    auto& shield = catalogObject<game::ShieldCatalog>(7);
    // One shield, so the catalog holds two plain pointers instead of lists: the opaque model and
    // the one at 0.7 alpha.
    shield.shield = &shieldModel(1.0f);
    shield.shieldTransparent = &shieldModel(0.7f);
}

void GarageBuilder::bindCategoryButtons() {
    // The category buttons open their panel (a weapon panel first hears that it is being opened).
    for (int i = 0; i < 8; ++i) {
        // An empty second name means the catalog has nothing to be told, and the button then calls
        // the menu alone.
        if (!categoryOps_[i].second.empty()) categoryButtons_[i]->bind(*catalogs_[i], categoryOps_[i].second);
        categoryButtons_[i]->bind(*menu_, categoryOps_[i].first);
    }
    // The menu has a named field for each catalog, so these lines fix which category number
    // belongs to which field; they must follow the order in which the catalogs were registered.
    menu_->headCatalog = &catalogs_[0]->gameObject();
    menu_->bodyCatalog = &catalogs_[1]->gameObject();
    menu_->armsCatalog = &catalogs_[2]->gameObject();
    menu_->legsCatalog = &catalogs_[3]->gameObject();
    menu_->handWeaponCatalog = &catalogs_[4]->gameObject();
    menu_->shoulderWeaponCatalog = &catalogs_[5]->gameObject();
    menu_->batteryCatalog = &catalogs_[6]->gameObject();
    menu_->shieldCatalog = &catalogs_[7]->gameObject();

    // Each close-up frames the part of the catalog that is open, between the top bar and the panel.
    rig_->screen = screen_->getComponent<ui::Screen>();
    if (GameObject* bar = screen_->findChild("TopBar")) rig_->topBar = bar->getComponent<ui::Element>();
    // The names are compared letter for letter with those of the rig's views, so "Battary" has to
    // stay spelled as the view spells it; a view that matches no name gets no catalog to frame.
    // Body and arms share one view, which is why "Body" lists two categories.
    const std::pair<const char*, std::vector<int>> framed[] = {
        {"Head", {0}},           {"Body", {1, 2}}, {"Legs", {3}},  {"Weapon", {4}},
        {"ShoulderWeapon", {5}}, {"Battary", {6}}, {"Shield", {7}}};
    for (auto& view : rig_->views)
        for (const auto& [name, categories] : framed)
            if (view.name == name) {
                // The view gets the catalog panels themselves, so catalogs_ must be filled by now.
                // The test below looks at the first category of the entry: 5, 6 and 7 also frame
                // the head, 4 does not.
                for (int c : categories) view.frames.push_back(catalogs_[c]);
                // Gear worn on the body is shown on the robot that wears it, head and all; a hand weapon
                // close up, beside the hand.
                if (categories.front() > 4) view.alsoFrame.push_back(&pivot("head"));
            }
}

template <class Panel>
Panel& GarageBuilder::catalogObject(int category) {
    // The panel goes straight under the screen, so it becomes one of the siblings whose order
    // buildCardsLater relies on.
    auto& root = Build::panel(*screen_, std::string(kCategoryTitles[category]) + "Catalog",
                              layout_.catalogPanel.place(), palette::kPanel, 34);
    Build::animator(root.gameObject(), "Open");
    Panel& panel = root.gameObject().template addComponent<Panel>();
    // Registered under its category number, which is how the buttons, the camera views and the
    // late card building find this panel again.
    catalogs_[category] = &panel;
    label(root.gameObject(), "Title", layout_.catalogTitle.place(), kCategoryTitles[category],
          layout_.catalogTitle.fontSize, true, palette::kText, TextAlign::Left);
    auto& back = button(root.gameObject(), "Back", layout_.catalogBack, "< BACK", palette::kPanelLight);
    // Going back tells two listeners, the catalog and the menu: the catalog is bound first, as it
    // is on the category buttons.
    back.bind(panel, "CloseButton");
    back.bind(*menu_, "CloseShopButton");
    back.shortcutKey = Key::Escape;

    // The cards' window, scaled up from the layout units the catalog moves cards and frame by.
    auto& window = Build::group(root.gameObject(), "Window", layout_.catalogWindow.place());
    // Offsets inside the window are therefore larger on screen than in code: 400 units become 528.
    Build::element(window.gameObject()).scale = 1.32f;
    // The cards come when the panel first opens.
    auto& cards = root.gameObject().template addComponent<CatalogCards>();
    // Needs the builder to be owned by a shared_ptr already, or shared_from_this throws. The
    // pointer kept here lets the builder outlive the garage's construction until the cards are
    // wanted.
    cards.builder = shared_from_this();
    cards.category = category;
    return panel;
}

void GarageBuilder::settleCardStates(int category) {
    // Makes a temporary item of the category's class just to read its settings; it is attached to
    // no card and is gone after this line.
    const game::ShopItemSettings settings =
        withItemClass(category, [](auto kind) { return typename decltype(kind)::type{}.settings(); });
    // Categories that do not start with model 0 equipped write nothing here.
    if (!settings.defaultsToModelZero) return;
    ProgressStore& store = engine_.store();
    const std::string& prefix = game::ShopItem::categoryPrefixes()[static_cast<std::size_t>(category)];
    // With prefix P, models 0, 1 and 2 use the keys P0, P1 and P2, and the first visit stores
    // model 0 as active and the others as not owned. A category with a single model uses P itself.
    // Keys already in the store are left alone, so progress survives.
    for (int m = 0; m < game::Economy::kModelCounts[category]; ++m) {
        const std::string key = settings.singleModel ? prefix : prefix + std::to_string(m);
        if (!store.hasKey(key))
            store.setInt(key, m == 0 ? game::ShopItem::kActive : game::ShopItem::kNotOwned);
    }
}

void GarageBuilder::buildCardsLater(int category) {
    CatalogPanel& panel = *catalogs_[category];
    // Found by the name catalogObject gave it; renaming the window there without changing this
    // leaves the catalog with no cards.
    GameObject* window = panel.gameObject().findChild("Window");
    if (!window) return;
    // Made hidden, so each new component wakes when the panel shows it, with its fields filled in.
    const bool shown = window->activeInHierarchy();
    // The earlier state is remembered so that a window already hidden stays hidden at the end.
    if (shown) window->setActive(false);
    // A reference to the live child list, not a snapshot: the count after the build shows how many
    // panels were added, while `before` keeps the old one.
    const auto& siblings = screen_->children();
    const std::size_t before = siblings.size();
    // Set just around the build, so the upgrade panels are made under the hidden window; it must
    // be cleared afterwards, or later panels would be made there too.
    staging_ = window;
    buildCatalogCards(panel, *window, category);
    staging_ = nullptr;

    // The new upgrade panels join the earlier ones after the catalogs; what was drawn over them (the "not
    // enough" panel, the results, the settings) goes back on top, as when every card was built at the start.
    const auto last = std::find(siblings.begin(), siblings.end(), &catalogs_[7]->gameObject());
    if (last != siblings.end() && screen_->activeInHierarchy()) {
        // Skips the catalogs and the upgrade panels of earlier calls, leaving what must be drawn
        // on top. With the shield catalog at 20 and 24 children before the first build, `over`
        // takes 21 to 23. If that build adds 12 panels, the next call starts at 21 + 12 = 33,
        // where those three now stand. The list is a copy because moving children changes
        // `siblings`.
        const auto from = static_cast<std::size_t>(last - siblings.begin()) + 1 + lateUpgradePanels_;
        const std::vector<GameObject*> over(
            siblings.begin() + static_cast<std::ptrdiff_t>(std::min(from, before)),
            siblings.begin() + static_cast<std::ptrdiff_t>(before));
        // Detaching and attaching again puts each object at the end of the screen's children.
        // Going through the list from front to back keeps their order among themselves.
        for (GameObject* o : over) {
            o->setParent(nullptr, false);
            o->setParent(screen_, false);
        }
    }
    // Moving objects does not change the number of children, so the difference is exactly the
    // number of upgrade panels added by this call.
    lateUpgradePanels_ += siblings.size() - before;

    // The row laid out as the panel laid it out when the garage woke (the previews stay as the opening shows
    // them: a weapon panel being opened shows the highlighted weapon). The shield's one card has no row, and
    // its panel's refresh would hide the shield its opening shows.
    if (panel.settings().row != game::CatalogSettings::Row::None) panel.updateSelectedImagePlace();
    // Showing the window wakes the new components, so it has to stay after the cards are filled
    // in, the panels are in order and the row is laid out.
    if (shown) window->setActive(true);
}

void GarageBuilder::buildCatalogCards(CatalogPanel& panel, GameObject& window, int category) {
    // The shield's one card needs no choosing, so it gets no row, frame or arrows, and the panel's
    // fields for them stay unset.
    if (category == 7) {
        buildCard(window, category, 0, {0, 0}, &panel);
        return;
    }
    // The shoulder weapon cards hang directly in the window and are not listed in the panel's
    // items; the other catalogs put theirs in a row of its own, which the panel can move as a
    // whole.
    const bool rowMoves = category != 5;
    GameObject* row = &window;
    if (rowMoves) {
        row = &Build::group(window, "Items", Place::at(anchor::kCentre, {0, 0}, layout_.catalogWindow.size))
                   .gameObject();
        panel.itemsPanel = row;
    }
    // The same count that settleCardStates uses, so each card built here has had its stored state
    // settled.
    const int models = game::Economy::kModelCounts[category];
    for (int m = 0; m < models; ++m) {
        // The first card sits 400 units left of the middle, and each next one a card spacing
        // further right.
        GameObject& card = buildCard(*row, category, m, {CatalogPanel::kCardSpacing * m - 400.0f, 0}, &panel);
        if (rowMoves) panel.items.push_back(&card);
    }
    // The frame comes after the cards, so it is drawn over them.
    auto& frame = Build::image(window, "SelectedFrame",
                               Place::at(anchor::kCentre, {0, 0}, layout_.card.size + glm::vec2(10, 10)),
                               {0, 0, 0, 0}, 26);
    // The frame is a fully transparent image with a border, so the card shows through; touches
    // must pass it as well, or it would cover the buttons of the chosen card.
    frame.borderWidth = 6;
    frame.borderColor = palette::kCoin;
    frame.blocksTouches = false;
    panel.selectedImage = &frame.gameObject();
    auto& left = button(window, "Left", layout_.catalogLeftArrow, "<", palette::kPanelLight);
    left.bind(panel, "ArrowLeftButt");
    auto& right = button(window, "Right", layout_.catalogRightArrow, ">", palette::kPanelLight);
    right.bind(panel, "ArrowRightButt");
    panel.leftButton = &left;
    panel.rightButton = &right;
}

std::string GarageBuilder::modelName(int category, int model) const {
    // The order is that of the catalog numbers, so a category doubles as an index here and in
    // modelPaints. Batteries and the shield are not in the robot model library and are named
    // separately.
    static constexpr game::RobotCategory kCategories[6] = {
        game::RobotCategory::Head, game::RobotCategory::Body,       game::RobotCategory::Arms,
        game::RobotCategory::Legs, game::RobotCategory::HandWeapon, game::RobotCategory::ShoulderWeapon};
    if (category >= 0 && category < 6) return models_.model(kCategories[category], model).name;
    if (category == 6) return kBatteryNames[model];
    return "Aegis Shield";
}

std::pair<glm::vec3, glm::vec3> GarageBuilder::modelPaints(int category, int model) const {
    static constexpr game::RobotCategory kCategories[6] = {
        game::RobotCategory::Head, game::RobotCategory::Body,       game::RobotCategory::Arms,
        game::RobotCategory::Legs, game::RobotCategory::HandWeapon, game::RobotCategory::ShoulderWeapon};
    if (category < 6) {
        const auto& info = models_.model(kCategories[category], model);
        return {info.primary, info.secondary};
    }
    // The first paint runs from grey to gold across the five batteries: model 0 is plain grey,
    // model 2 lies halfway at (0.575, 0.5, 0.25), and model 4 is full gold.
    if (category == 6)
        return {mix(glm::vec3(0.3f), glm::vec3(0.85f, 0.7f, 0.2f), model / 4.0f), glm::vec3(1, 0.85f, 0.25f)};
    return {glm::vec3(0.2f, 0.45f, 0.8f), glm::vec3(0.3f, 0.9f, 1.0f)};
}

GameObject& GarageBuilder::buildCard(GameObject& row, int category, int model, glm::vec2 at,
                                     CatalogPanel* panel) {
    const game::ModelOffer& offer = economy_.offer(category, model);
    auto& card = Build::button(row, "Card" + std::to_string(model), layout_.card.placeAt(at), "",
                               palette::kPanelLight, 22);
    // Choosing a card tells the panel its model number; the shield's lone card has nothing to
    // choose between. `panel` must not be null for the other categories.
    if (category != 7) card.bind(*panel, "SelectedItem", model);
    buildCardFace(card.gameObject(), category, model, offer);

    // The item has to exist before the buttons, which are bound to it and store their parts in its
    // fields.
    game::ShopItem& item = makeItem(card.gameObject(), category);
    item.model = model;
    item.price = offer.price;
    item.isCrystal = offer.crystals;
    item.rewardPanel = rewardPanel_;
    buildCardButtons(card.gameObject(), item, offer);
    // Made outside the card, one for each model, and linked to it by this pointer alone; these are
    // the panels that buildCardsLater counts and puts in order.
    item.upgradePanel = &buildUpgradePanel(category, model, offer);
    return card.gameObject();
}

void GarageBuilder::buildCardFace(GameObject& card, int category, int model, const game::ModelOffer&) {
    const auto [primary, secondary] = modelPaints(category, model);
    auto& nameText = label(card, "Name", Place::at(anchor::kTop, {0, -12}, {176, 60}, {0.5f, 1}),
                           modelName(category, model), layout_.card.fontSize, true);
    // Two words may take two lines; one long word shrinks to fit rather than break inside.
    nameText.wrap = modelName(category, model).find(' ') != std::string::npos;
    // What kind of weapon it is, beside two chips of the model's paint.
    std::string kind;
    // cardStats makes the same split by StatTables::kFirstGun, so the two must move together.
    if (category == 4) kind = model < 7 ? "CLUB" : "GUN";
    if (category == 5) kind = "PLASMA";
    // With a kind the chips move 46 units left: their centres go from -22 and 22 to -68 and -24,
    // so the second ends at -4 and the label, 88 wide around 48, begins at 4.
    const float chips = kind.empty() ? 0.0f : -46.0f;
    Build::image(card, "Paint", Place::at(anchor::kTop, {chips - 22, -80}, {40, 22}, {0.5f, 1}),
                 rgba(primary), 8);
    Build::image(card, "Trim", Place::at(anchor::kTop, {chips + 22, -80}, {40, 22}, {0.5f, 1}),
                 rgba(secondary), 8);
    if (!kind.empty())
        label(card, "Kind", Place::at(anchor::kTop, {48, -74}, {88, 34}, {0.5f, 1}), kind, 20, true,
              palette::kTextDim);
    // What the part does, each figure with its unit.
    const std::vector<CardStat> lines = cardStats(engine_, stats_, layout_, category, model);
    // A gun tells three figures: they stand closer, so the last keeps clear of the lock or OWNED below.
    const bool dense = lines.size() > 2;
    // Both spacings end at nearly the same depth: three dense lines reach 100 + 3 * 27 = 181 units
    // down, two wide ones 106 + 2 * 38 = 182. A fourth line would run lower, to 208.
    const float top = dense ? 100.0f : 106.0f, pitch = dense ? 27.0f : 38.0f;
    const float icon = dense ? 24.0f : 32.0f, fontSize = dense ? 22.0f : 26.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto& stat = Build::group(card, "Stat" + std::to_string(i),
                                  Place::at(anchor::kTop, {0, -top - pitch * i}, {176, pitch}, {0.5f, 1}));
        Build::icon(stat.gameObject(), "Icon", Place::at(anchor::kLeft, {2, 0}, {icon, icon}, {0, 0.5f}),
                    lines[i].icon, lines[i].colour);
        // The text starts 8 units after the icon and takes the rest of the 176 unit line: with a
        // 24 unit icon, from 32 over a width of 144.
        label(stat.gameObject(), "Value",
              Place::at(anchor::kLeft, {icon + 8, 0}, {168 - icon, pitch}, {0, 0.5f}), lines[i].text,
              fontSize, true, palette::kText, TextAlign::Left);
    }
}

void GarageBuilder::buildCardButtons(GameObject& card, game::ShopItem& item, const game::ModelOffer& offer) {
    // Not owned: the lock stands where an owned card says OWNED or EQUIPPED, clear of the stats.
    auto& lock = Build::icon(card, "Lock", Place::at(anchor::kBottom, {0, 116}, {40, 40}, {0.5f, 0}),
                             UiIcon::Lock, palette::kTextDim);
    item.lockImage = &lock.gameObject();

    // BUY, EQUIP and UPGRADE all sit in this one place, so they overlap unless the item shows one
    // state at a time.
    const Place bottom = layout_.cardButton.place();
    auto& buy = Build::button(card, "Buy", bottom, "", palette::kButton, 20);
    buy.bind(item, "BuyButton");
    item.buyButton = &buy;
    item.priceButtonObject = &buy.gameObject();
    // The button's look may be some other drawable, in which case the pointer is null and the
    // colour change below is skipped.
    item.priceButtonImage = dynamic_cast<ui::Image*>(buy.lookDrawable());
    if (item.priceButtonImage) item.priceButtonImage->bottomColor.reset();
    auto& price = Build::group(buy.gameObject(), "Price", Place::fill(10, 0, 10, 0));
    Build::icon(price.gameObject(), "Icon", Place::at(anchor::kLeft, {0, 0}, {50, 50}, {0, 0.5f}),
                offer.crystals ? UiIcon::Crystal : UiIcon::Coin,
                offer.crystals ? palette::kCrystal : palette::kCoin);
    item.priceText = &label(
        price.gameObject(), "Text", Place::at(anchor::kLeft, {54, 0}, {98, 80}, {0, 0.5f}),
        std::to_string(offer.price), layout_.cardButton.fontSize, true, palette::kText, TextAlign::Left);

    // The group fills the card so that its children anchor as if placed on the card itself, while
    // the item can switch label and button together through one object.
    auto& owned = Build::group(card, "Owned", Place::fill());
    label(owned.gameObject(), "State", Place::at(anchor::kBottom, {0, 118}, {170, 36}, {0.5f, 0}), "OWNED",
          26, true, palette::kTextDim);
    Build::button(owned.gameObject(), "Equip", bottom, "EQUIP", layout_.green, 20)
        .bind(item, "ActivateButton");
    item.activateButtonObject = &owned.gameObject();

    // Built like the owned group and in the same spots, with the badge in place of the OWNED label
    // and UPGRADE in place of EQUIP.
    auto& active = Build::group(card, "Active", Place::fill());
    auto& badge = Build::group(active.gameObject(), "Badge",
                               Place::at(anchor::kBottom, {0, 118}, {170, 36}, {0.5f, 0}));
    Build::icon(badge.gameObject(), "Check", Place::at(anchor::kLeft, {6, 0}, {34, 34}, {0, 0.5f}),
                UiIcon::Check, layout_.green);
    label(badge.gameObject(), "Text", Place::at(anchor::kLeft, {44, 0}, {126, 36}, {0, 0.5f}), "EQUIPPED", 24,
          true, layout_.green, TextAlign::Left);
    Build::button(active.gameObject(), "Upgrade", bottom, "UPGRADE", palette::kButtonWarm, 20)
        .bind(item, "UpgradeButt");
    item.upgradeButtonObject = &active.gameObject();
}

}  // namespace gb::scenes::garage
