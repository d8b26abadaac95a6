#include "scenes/FightHud.h"

#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/ui/Build.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "game/combat/HitBurst.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerHitSensor.h"
#include "game/combat/SoundSource.h"
#include "game/control/HeavyPunchFlash.h"
#include "game/levels/EnemyHealthBar.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/FightSummary.h"
#include "game/levels/StatusBarLook.h"
#include "game/levels/VictoryTracker.h"

#include <cmath>

namespace gb::scenes {

namespace {

using ui::Build;
using ui::Channel;
using ui::Clip;
using ui::Ease;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

constexpr glm::vec4 kHealth{0.32f, 0.9f, 0.42f, 1.0f};
constexpr glm::vec4 kBattery{1.0f, 0.84f, 0.22f, 1.0f};
constexpr glm::vec4 kDanger{0.96f, 0.26f, 0.22f, 1.0f};
constexpr glm::vec4 kKills{1.0f, 0.55f, 0.18f, 1.0f};
constexpr glm::vec4 kTrack{0.02f, 0.03f, 0.06f, 0.7f};
constexpr glm::vec4 kStarSlot{0.45f, 0.48f, 0.56f, 0.55f};
constexpr glm::vec4 kStarGold{1.0f, 0.82f, 0.22f, 1.0f};
constexpr glm::vec4 kGood{0.3f, 1.0f, 0.45f, 0.85f};
constexpr glm::vec4 kHit{1.0f, 0.18f, 0.12f, 0.85f};

ui::Text& label(GameObject& parent, std::string name, const Place& place, std::string value, float size,
                bool bold = true, glm::vec4 color = palette::kText) {
    ui::Text& t = Build::text(parent, std::move(name), place, std::move(value), size, bold, color);
    t.outlineWidth = 3.0f;
    return t;
}

/// A see-through frame round the whole screen; touches pass through it.
ui::Image& screenFrame(GameObject& parent, std::string name, glm::vec4 color, float width) {
    ui::Image& frame =
        Build::image(parent, std::move(name), Place::fill(), {color.r, color.g, color.b, 0.0f});
    frame.borderWidth = width;
    frame.borderColor = color;
    frame.softness = width * 0.9f;
    frame.blocksTouches = false;
    return frame;
}

Clip fadeFlash(std::string name, float peak, float seconds) {
    Clip c;
    c.name = std::move(name);
    c.deactivateAtEnd = true;
    c.track(Channel::Opacity, {{0.0f, peak, Ease::Linear}, {seconds, 0.0f, Ease::OutQuad}});
    return c;
}

Clip slideFlash() {
    Clip c;
    c.name = "Slide";
    c.deactivateAtEnd = true;
    c.track(Channel::Opacity, {{0.0f, 0.0f}, {0.08f, 1.0f, Ease::OutQuad}, {0.6f, 0.0f, Ease::InOutQuad}});
    c.track(Channel::Scale, {{0.0f, 1.04f}, {0.6f, 1.0f, Ease::OutQuad}});
    return c;
}

Clip warningPulse() {
    Clip c;
    c.name = "WarningPanel";
    c.loop = true;
    c.track(Channel::Opacity,
            {{0.0f, 0.25f}, {0.45f, 1.0f, Ease::InOutQuad}, {0.9f, 0.25f, Ease::InOutQuad}});
    return c;
}

Clip warningFinish() {
    Clip c = fadeFlash("WarningPanelFinish", 1.0f, 0.5f);
    return c;
}

Clip scrollNoEnergy() {
    Clip c;
    c.name = "ScrollNoEnergy";
    c.loop = true;
    c.track(Channel::Opacity, {{0.0f, 1.0f}, {0.3f, 0.45f, Ease::InOutQuad}, {0.6f, 1.0f, Ease::InOutQuad}});
    return c;
}

Clip scrollEnergy() {
    Clip c;
    c.name = "ScrollEnergy";
    c.track(Channel::Scale, {{0.0f, 1.08f}, {0.25f, 1.0f, Ease::OutBack}});
    return c;
}

/// One status row: an icon, a bar on a dark track and the share in per cent.
struct StatusRow {
    ui::Image* bar;
    ui::Image* icon;
    GameObject* group;
};

StatusRow statusRow(GameObject& panel, std::string name, float y, UiIcon icon, glm::vec4 color) {
    auto& row = Build::group(panel, name, Place::at(anchor::kTopLeft, {22, y}, {520, 64}, {0, 1}));
    auto& ic = Build::icon(row.gameObject(), name + "Icon",
                           Place::at(anchor::kLeft, {0, 0}, {62, 62}, {0, 0.5f}), icon, color);
    Build::image(row.gameObject(), name + "Track", Place::at(anchor::kLeft, {78, 0}, {324, 30}, {0, 0.5f}),
                 kTrack, 15);
    auto& bar = Build::image(row.gameObject(), name + "Scroll",
                             Place::at(anchor::kLeft, {78, 0}, {324, 30}, {0, 0.5f}), color, 15);
    bar.fillMode = FillMode::Horizontal;
    bar.blocksTouches = false;
    auto& value = label(row.gameObject(), name + "Value",
                        Place::at(anchor::kLeft, {414, 0}, {106, 50}, {0, 0.5f}), "100%", 34);
    value.align = TextAlign::Left;
    auto& look = row.gameObject().addComponent<game::StatusBarLook>();
    look.bar = &bar;
    look.fullColor = color;
    look.lowColor = kDanger;
    look.valueText = &value;
    if (icon == UiIcon::Battery) {
        ic.fillMode = FillMode::Horizontal;
        look.mirrorIcon = &ic;
    } else {
        look.tintIcon = &ic;
    }
    return {&bar, &ic, &row.gameObject()};
}

/// A warning line: an icon and a text, pulsing; hidden until the warning shows.
GameObject& warningLine(GameObject& parent, std::string name, glm::vec2 at, UiIcon icon,
                        const std::string& text, GameObject** textObject = nullptr) {
    auto& iconImg =
        Build::icon(parent, name + "IMG", Place::at(anchor::kTopLeft, at, {58, 58}, {0, 1}), icon, kDanger);
    if (icon == UiIcon::Battery) {
        iconImg.fillMode = FillMode::Horizontal;
        iconImg.fillAmount = 0.15f;
    }
    Build::animator(iconImg.gameObject(), "Pulse");
    iconImg.gameObject().setActive(false);
    auto& words =
        label(parent, name + "TXT", Place::at(anchor::kTopLeft, at + glm::vec2(68, 0), {260, 58}, {0, 1}),
              text, 32, true, {1.0f, 0.82f, 0.78f, 1.0f});
    words.align = TextAlign::Left;
    words.gameObject().setActive(false);
    if (textObject) {
        *textObject = &words.gameObject();
        return iconImg.gameObject();
    }
    // Health shows icon and text as one object.
    words.gameObject().setParent(&iconImg.gameObject(), true);
    ui::Build::element(words.gameObject()).place(anchor::kLeft, {68, 0}, {260, 58}, {0, 0.5f});
    words.gameObject().setActive(true);
    return iconImg.gameObject();
}

ui::Image& starIcon(GameObject& parent, std::string name, const Place& place, glm::vec4 color) {
    return Build::icon(parent, std::move(name), place, UiIcon::Star, color);
}

/// A defeat or victory panel: a dimmed screen and a card with an icon, a title, a line of text, the
/// fight's result, an optional slot and two buttons.
struct EndPanel {
    GameObject* root;
    GameObject* card;
    GameObject* slot;
    game::FightSummary* summary;
    ui::Image* icon;
};

EndPanel endPanel(GameObject& screen, const std::string& name, UiIcon icon, glm::vec4 accent,
                  const std::string& title, const std::string& line, bool withStars, bool withSlot) {
    auto& dim = Build::panel(screen, name, Place::fill(), {0.0f, 0.0f, 0.0f, 0.55f}, 0.0f);
    dim.borderWidth = 0;
    // Below the HUD's top row, so the fight's numbers stay readable behind it.
    auto& card =
        Build::panel(dim.gameObject(), name + "Card", Place::at(anchor::kCentre, {0, -40}, {1040, 690}));
    card.borderWidth = 5;
    card.borderColor = {accent.r, accent.g, accent.b, 0.75f};
    Build::animator(card.gameObject(), "Open");
    auto& summary = dim.gameObject().addComponent<game::FightSummary>();
    ui::Image* iconImage = nullptr;
    float y = -46;
    if (withStars) {
        for (int i = 0; i < 3; ++i) {
            const float x = (i - 1) * 170.0f;
            const float size = i == 1 ? 170.0f : 140.0f;
            const float lift = i == 1 ? 20.0f : 0.0f;
            starIcon(card.gameObject(), name + "StarSlot" + std::to_string(i + 1),
                     Place::at(anchor::kTop, {x, y + lift}, {size, size}, {0.5f, 1}), kStarSlot);
            auto& gold = starIcon(card.gameObject(), name + "Star" + std::to_string(i + 1),
                                  Place::at(anchor::kTop, {x, y + lift}, {size, size}, {0.5f, 1}), kStarGold);
            Build::animator(gold.gameObject());
            gold.gameObject().setActive(false);
            summary.stars.push_back(&gold.gameObject());
        }
        y -= 160;
    } else {
        iconImage = &Build::icon(card.gameObject(), name + "Icon",
                                 Place::at(anchor::kTop, {0, y}, {140, 140}, {0.5f, 1}), icon, accent);
        y -= 150;
    }
    auto& heading =
        label(card.gameObject(), name + "Title", Place::at(anchor::kTop, {0, y}, {960, 110}, {0.5f, 1}),
              title, 88, true, withStars ? kStarGold : palette::kText);
    heading.outlineWidth = 5.0f;
    y -= 104;
    label(card.gameObject(), name + "Line", Place::at(anchor::kTop, {0, y}, {900, 56}, {0.5f, 1}), line, 38,
          false, palette::kTextDim);
    y -= 76;
    // The fight's result: the robots knocked out against the total, and the coins with their icon.
    auto& result =
        Build::panel(card.gameObject(), name + "Result",
                     Place::at(anchor::kTop, {0, y}, {640, 90}, {0.5f, 1}), palette::kPanelLight, 24);
    label(result.gameObject(), "KillsLabel", Place::at(anchor::kLeft, {34, 0}, {70, 60}, {0, 0.5f}), "KO", 40,
          true, kKills);
    auto& kills = label(result.gameObject(), "Kills",
                        Place::at(anchor::kLeft, {110, 0}, {200, 70}, {0, 0.5f}), "0/0", 46);
    kills.align = TextAlign::Left;
    Build::icon(result.gameObject(), "CoinIcon", Place::at(anchor::kLeft, {340, 0}, {56, 56}, {0, 0.5f}),
                UiIcon::Coin, palette::kCoin);
    auto& coins =
        label(result.gameObject(), "Coins", Place::at(anchor::kLeft, {408, 0}, {210, 70}, {0, 0.5f}), "+0",
              46, true, palette::kCoin);
    coins.align = TextAlign::Left;
    summary.killsText = &kills;
    summary.coinsText = &coins;
    y -= 100;
    GameObject* slot = nullptr;
    if (withSlot)
        slot = &Build::group(card.gameObject(), "ContinueSlot",
                             Place::at(anchor::kTop, {0, y}, {560, 0}, {0.5f, 1}))
                    .gameObject();
    dim.gameObject().setActive(false);
    return {&dim.gameObject(), &card.gameObject(), slot, &summary, iconImage};
}

ui::Button& cardButton(GameObject& card, const std::string& name, float x, const std::string& text,
                       glm::vec4 color) {
    return Build::button(card, name, Place::at(anchor::kBottom, {x, 50}, {400, 130}, {0.5f, 0}), text, color);
}

}  // namespace

FightHud buildFightHud(Scene& scene) {
    FightHud hud;
    auto& sounds = scene.createObject("FightHudSounds").addComponent<game::SoundSource>();
    sounds.priority = 64;

    auto& screen = Build::screen(scene, "FightHud", 5);
    auto& general = Build::group(screen.gameObject(), "GeneralPanels");
    hud.generalPanels = &general.gameObject();
    GameObject& g = general.gameObject();

    auto& ui = scene.createObject("UIController").addComponent<game::FightScreenController>();
    auto& victoryTracker = scene.createObject("ViktoryController").addComponent<game::VictoryTracker>();
    auto& combo = scene.createObject("ComboController").addComponent<game::ComboMeter>();
    hud.ui = &ui;
    hud.victoryTracker = &victoryTracker;
    hud.combo = &combo;
    ui.hud = &g;
    ui.sound = &sounds;
    victoryTracker.sound = &sounds;
    combo.sound = &sounds;

    // Health and battery, top left.
    auto& status =
        Build::panel(g, "PlayerStatus", Place::at(anchor::kTopLeft, {40, -40}, {560, 170}, {0, 1}));
    const StatusRow health = statusRow(status.gameObject(), "Health", -16, UiIcon::Heart, kHealth);
    const StatusRow charge = statusRow(status.gameObject(), "Energy", -90, UiIcon::Battery, kBattery);
    ui.playerStatus.healthBar = health.bar;
    ui.playerStatus.energyBar = charge.bar;
    auto& chargeAnimation = ui::Build::animator(*charge.group);
    chargeAnimation.addClip(scrollNoEnergy());
    chargeAnimation.addClip(scrollEnergy());
    ui.playerStatus.energyBarAnimation = &chargeAnimation;

    // Low warnings under the status panel, each an icon with words.
    auto& warnings = Build::group(g, "Warnings", Place::at(anchor::kTopLeft, {48, -226}, {700, 70}, {0, 1}));
    ui.playerStatus.lowHealthWarning =
        &warningLine(warnings.gameObject(), "WarningHp", {0, 0}, UiIcon::Heart, "LOW HEALTH");
    GameObject* energyText = nullptr;
    ui.playerStatus.lowEnergyWarning = &warningLine(warnings.gameObject(), "WarningEnergy", {350, 0},
                                                    UiIcon::Battery, "LOW BATTERY", &energyText);
    ui.playerStatus.lowEnergyText = energyText;

    // Kills, top centre: counter, bar and the three stars at a quarter, a half and three quarters.
    auto& kills = Build::panel(g, "Kills", Place::at(anchor::kTop, {0, -40}, {620, 170}, {0.5f, 1}));
    auto& enemiesLabel =
        label(kills.gameObject(), "KillsLabel", Place::at(anchor::kTopLeft, {34, -22}, {300, 56}, {0, 1}),
              "DESTROYED", 34, true, palette::kTextDim);
    enemiesLabel.align = TextAlign::Left;
    auto& counter = label(kills.gameObject(), "KillCount",
                          Place::at(anchor::kTopRight, {-30, -10}, {300, 70}, {1, 1}), "0/0", 58);
    counter.align = TextAlign::Right;
    victoryTracker.killCountText = &counter;
    constexpr float kBarWidth = 540;
    Build::image(kills.gameObject(), "KillTrack",
                 Place::at(anchor::kBottom, {0, 34}, {kBarWidth, 30}, {0.5f, 0}), kTrack, 15);
    auto& killBar = Build::image(kills.gameObject(), "KillScroll",
                                 Place::at(anchor::kBottom, {0, 34}, {kBarWidth, 30}, {0.5f, 0}), kKills, 15);
    killBar.fillMode = FillMode::Horizontal;
    killBar.fillAmount = 0;
    victoryTracker.progressBar = &killBar;
    GameObject* stars[3] = {};
    for (int k = 1; k <= 3; ++k) {
        const float x = kBarWidth * (k * 0.25f - 0.5f);
        const Place at = Place::at(anchor::kBottom, {x, 49}, {76, 76}, {0.5f, 0.5f});
        starIcon(kills.gameObject(), "StarSlot" + std::to_string(k), at, kStarSlot);
        auto& star = starIcon(kills.gameObject(), "Star" + std::to_string(k), at, kStarGold);
        Build::animator(star.gameObject());
        star.gameObject().setActive(false);
        stars[k - 1] = &star.gameObject();
    }
    victoryTracker.star1 = stars[0];
    victoryTracker.star2 = stars[1];
    victoryTracker.star3 = stars[2];

    // Coins of the fight, top right.
    auto& coins = Build::panel(g, "Coins", Place::at(anchor::kTopRight, {-40, -40}, {330, 110}, {1, 1}));
    Build::icon(coins.gameObject(), "CoinIcon", Place::at(anchor::kLeft, {24, 0}, {70, 70}, {0, 0.5f}),
                UiIcon::Coin, palette::kCoin);
    auto& coinText =
        label(coins.gameObject(), "CoinsCount", Place::at(anchor::kLeft, {110, 0}, {200, 80}, {0, 0.5f}),
              "+0", 56, true, palette::kCoin);
    coinText.align = TextAlign::Left;
    ui.coinsCountText = &coinText;

    // Combo badges, under the coins: one per level, with a glow that pulses behind it.
    const struct {
        const char* text;
        glm::vec4 color;
    } levels[3] = {{"COMBO  x1.2", {1.0f, 0.86f, 0.3f, 1.0f}},
                   {"COMBO  x1.5", {1.0f, 0.55f, 0.15f, 1.0f}},
                   {"COMBO  x1.8", {1.0f, 0.28f, 0.5f, 1.0f}}};
    std::vector<GameObject*>* lists[3] = {&combo.level1Effects, &combo.level2Effects, &combo.level3Effects};
    for (int l = 0; l < 3; ++l) {
        const std::string n = std::to_string(l + 1);
        auto& glow =
            Build::image(g, "ComboGlow" + n, Place::at(anchor::kTopRight, {-30, -165}, {350, 110}, {1, 1}),
                         {levels[l].color.r, levels[l].color.g, levels[l].color.b, 0.45f}, 55);
        glow.softness = 40;
        glow.blocksTouches = false;
        Build::animator(glow.gameObject(), "Pulse");
        auto& badge =
            Build::panel(g, "ComboBadge" + n, Place::at(anchor::kTopRight, {-40, -175}, {330, 90}, {1, 1}),
                         palette::kPanel, 45);
        badge.borderWidth = 4;
        badge.borderColor = levels[l].color;
        Build::icon(badge.gameObject(), "Icon", Place::at(anchor::kLeft, {20, 0}, {54, 54}, {0, 0.5f}),
                    UiIcon::Star, levels[l].color);
        label(badge.gameObject(), "Text", Place::at(anchor::kLeft, {84, 0}, {230, 70}, {0, 0.5f}),
              levels[l].text, 40, true, levels[l].color)
            .align = TextAlign::Left;
        Build::animator(badge.gameObject(), "PopIn");
        badge.gameObject().setActive(false);
        glow.gameObject().setActive(false);
        // Entries 0 and 1 are switched together by the meter.
        lists[l]->push_back(&badge.gameObject());
        lists[l]->push_back(&glow.gameObject());
    }

    // Screen-wide flashes: the warning frame, the good and bad slides, and the heavy punch flash.
    auto& overlays = Build::group(screen.gameObject(), "Overlays");
    auto& warningFrame =
        screenFrame(overlays.gameObject(), "WarningPanel", {kDanger.r, kDanger.g, kDanger.b, 0.55f}, 30);
    auto& warningAnimation = ui::Build::animator(warningFrame.gameObject());
    warningAnimation.addClip(warningPulse());
    warningAnimation.addClip(warningFinish());
    warningFrame.gameObject().setActive(false);
    ui.playerStatus.warningPanel = &warningFrame.gameObject();
    for (const bool good : {true, false}) {
        auto& slide = screenFrame(overlays.gameObject(), good ? "SlideImageGreen" : "SlideImageRed",
                                  good ? kGood : kHit, 60);
        auto& anim = ui::Build::animator(slide.gameObject(), "Slide");
        anim.addClip(slideFlash());
        slide.gameObject().setActive(false);
        (good ? combo.slideImageGreen : combo.slideImageRed) = &slide.gameObject();
    }
    auto& flash =
        Build::image(overlays.gameObject(), "AimPunchFlash", Place::fill(), {1.0f, 0.95f, 0.85f, 1.0f});
    flash.blocksTouches = false;
    auto& flashAnimation = ui::Build::animator(flash.gameObject(), "Flash");
    flashAnimation.addClip(fadeFlash("Flash", 0.35f, 0.18f));
    flash.gameObject().setActive(false);
    hud.aimPunchFlash = &flash.gameObject();
    screen.gameObject().addComponent<game::HeavyPunchFlash>().flash = &flash.gameObject();

    // End panels on a screen of their own, above the fight controls.
    auto& panels = Build::screen(scene, "FightPanels", 20);
    const EndPanel loss = endPanel(panels.gameObject(), "LossPanel", UiIcon::Cross, kDanger,
                                   "ROBOT DESTROYED", "Your robot fell apart.", false, true);
    const EndPanel empty = endPanel(panels.gameObject(), "NoEnergyPanel", UiIcon::Battery, kBattery,
                                    "OUT OF ENERGY", "The battery ran flat.", false, true);
    // A flat battery: the icon draws its charge from the fill.
    empty.icon->fillMode = FillMode::Horizontal;
    empty.icon->fillAmount = 0.08f;
    empty.icon->color = kDanger;
    const EndPanel victory = endPanel(panels.gameObject(), "ViktoryPanel", UiIcon::Star, kStarGold,
                                      "VICTORY!", "Every enemy is scrap.", true, false);
    for (const EndPanel* p : {&loss, &empty}) {
        p->summary->victoryTracker = &victoryTracker;
        p->summary->fightScreen = &ui;
        cardButton(*p->card, "NoThanksButton", -220, "Garage", palette::kPanelLight).bind(ui, "NoThanks");
        cardButton(*p->card, "RestartButton", 220, "Retry", palette::kButton).bind(ui, "Restart");
    }
    victory.summary->victoryTracker = &victoryTracker;
    victory.summary->fightScreen = &ui;
    cardButton(*victory.card, "RestartButton", -220, "Again", palette::kPanelLight).bind(ui, "Restart");
    cardButton(*victory.card, "NextButton", 220, "Next", palette::kButtonWarm).bind(ui, "NextButton");
    ui.lossPanel = loss.root;
    ui.noEnergyPanel = empty.root;
    victoryTracker.victoryPanel = victory.root;
    hud.lossPanel = loss.root;
    hud.noEnergyPanel = empty.root;
    hud.victoryPanel = victory.root;
    hud.lossContinueSlot = loss.slot;
    hud.noEnergyContinueSlot = empty.slot;
    return hud;
}

FightHud buildArenaFight(Scene& scene, int arena, const game::EnemySpawnHooks& hooks) {
    FightHud hud = buildFightHud(scene);
    game::buildArenaLayouts(scene, arena, hooks);
    return hud;
}

namespace {

struct SparkLook {
    glm::vec3 color;
    float size;
    int shards;
    float lifetime;
};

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
    return {{1.0f, 0.3f, 0.55f}, 0.85f, 10, 0.45f};
}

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

GameObject& buildHitSpark(Scene& scene, GameObject* parent, HitSparkKind kind) {
    const SparkLook look = sparkLook(kind);
    GameObject& spark = scene.createObject("HitSpark", parent);
    glowingSphere(spark, look.color, 4.0f, look.size, glm::vec3(0));
    // Shards round the core, spread evenly on a tilted ring so the burst reads from any side.
    for (int i = 0; i < look.shards; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(look.shards);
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

GameObject& buildExplosion(Scene& scene, GameObject* parent) {
    GameObject& blast = scene.createObject("Explosion", parent);
    glowingSphere(blast, {1.0f, 0.55f, 0.15f}, 5.0f, 1.6f, glm::vec3(0));
    glowingSphere(blast, {1.0f, 0.9f, 0.6f}, 7.0f, 0.9f, glm::vec3(0));
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        glowingSphere(blast, {1.0f, 0.4f, 0.1f}, 4.0f, 0.45f,
                      glm::vec3(std::cos(a), 0.3f + 0.2f * (i % 3), std::sin(a)));
    }
    auto& burst = blast.addComponent<game::HitBurst>();
    burst.lifetime = 0.7f;
    burst.startScale = 0.4f;
    burst.endScale = 2.6f;
    burst.pushForce = 40.0f;
    burst.pushRadius = 3.5f;
    // The blast scatters the wreck it belongs to; the player's robot and other enemies stand their ground.
    burst.pushOnlyUnder = parent;
    blast.setActive(false);
    return blast;
}

void addEnemyFeedback(Scene& scene, game::EnemyHealth& hp, GameObject* head,
                      const std::vector<game::EnemyHitPart*>& parts) {
    GameObject& root = hp.gameObject();
    if (!root.getComponent<game::SoundSource>()) root.addComponent<game::SoundSource>();
    hp.explosionEffect = &buildExplosion(scene, &root);

    // One set of hit effects per robot, shared by its parts: each is placed where the hit lands.
    GameObject* effects[6];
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
        GameObject& crackle = buildHitSpark(scene, head, HitSparkKind::Light);
        crackle.getComponent<game::HitBurst>()->loop = true;
        hp.sparkEffects = {&crackle};
    }

    // The health bar: a small screen of the robot's own, so copies of the robot bring their bars along.
    GameObject& barScreen = scene.createObject("HealthBarScreen", &root);
    barScreen.addComponent<ui::Screen>().sortOrder = 2;
    auto& bar =
        Build::group(barScreen, "HealthBar", Place::at(anchor::kBottomLeft, {0, 0}, {130, 18}, {0.5f, 0}));
    Build::image(bar.gameObject(), "Track", Place::fill(-3, -3, -3, -3), {0.02f, 0.03f, 0.06f, 0.75f}, 11);
    auto& later = Build::image(bar.gameObject(), "Later", Place::fill(), {1.0f, 0.92f, 0.8f, 0.85f}, 12);
    later.fillMode = FillMode::Horizontal;
    auto& front = Build::image(bar.gameObject(), "Front", Place::fill(), kDanger, 12);
    front.fillMode = FillMode::Horizontal;
    front.bottomColor = glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
    for (ui::Image* image : {&later, &front}) image->blocksTouches = false;
    auto& follow = bar.gameObject().addComponent<game::EnemyHealthBar>();
    follow.follow = head ? head : &root;
    hp.healthBar = &front;
    hp.trailingHealthBar = &later;
    hp.healthBarObject = &barScreen;
}

void addPlayerFeedback(Scene& scene, game::PlayerHealth& hp,
                       const std::vector<game::PlayerHitSensor*>& sensors) {
    GameObject& root = hp.gameObject();
    auto* sound = root.getComponent<game::SoundSource>();
    if (!sound) sound = &root.addComponent<game::SoundSource>();
    hp.sound = sound;
    GameObject& spark = buildHitSpark(scene, &root, HitSparkKind::Medium);
    for (game::PlayerHitSensor* sensor : sensors)
        if (sensor) sensor->handHitEffect = &spark;
}

}  // namespace gb::scenes
