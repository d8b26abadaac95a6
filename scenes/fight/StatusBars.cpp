/*
 * Builds the player's health and battery rows and the two low warnings below them. Each row pairs
 * a bar with a StatusBarLook that holds its colours, text and icon, while the bars, the battery
 * row's animator and the warnings are handed to the controller's player status. The warnings start
 * hidden. The health warning is one object, but the battery warning is an icon and a text that are
 * switched separately.
 */
#include "engine/core/Scene.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/StatusBarLook.h"
#include "scenes/fight/FightHudParts.h"

namespace gb::scenes::fight {
namespace {

using ui::Build;
using ui::Channel;
using ui::Clip;
using ui::Ease;
using ui::Place;
namespace anchor = ui::anchor;

// Dims to 0.45 and returns to full opacity at 0.6 seconds, so the loop joins up without a jump. It
// has no end of its own.
Clip scrollNoEnergy() {
    Clip c;
    c.name = "ScrollNoEnergy";
    c.loop = true;
    c.track(Channel::Opacity, {{0.0f, 1.0f}, {0.3f, 0.45f, Ease::InOutQuad}, {0.6f, 1.0f, Ease::InOutQuad}});
    return c;
}

// Plays once: the row starts slightly enlarged and settles at its normal size.
Clip scrollEnergy() {
    Clip c;
    c.name = "ScrollEnergy";
    c.track(Channel::Scale, {{0.0f, 1.08f}, {0.25f, 1.0f, Ease::OutBack}});
    return c;
}

/// One status row: an icon, a bar on a dark track and the share in per cent.
struct StatusRow {
    // Plain pointers to objects that live in the scene; the row itself owns nothing.
    ui::Image* bar;
    ui::Image* icon;
    GameObject* group;
};

StatusRow statusRow(GameObject& panel, const std::string& name, const LayoutBox& box, UiIcon icon,
                    glm::vec4 color, const FightLayout& layout) {
    auto& row = Build::group(panel, name, box.place());
    // The parts are placed from the row's left edge: icon from 0 to 62, bar from 78 to 402 and
    // text from 414 to 520. Widening one means moving those to its right.
    auto& ic = Build::icon(row.gameObject(), name + "Icon",
                           Place::at(anchor::kLeft, {0, 0}, {62, 62}, {0, 0.5f}), icon, color);
    Build::image(row.gameObject(), name + "Track", Place::at(anchor::kLeft, {78, 0}, {324, 30}, {0, 0.5f}),
                 layout.track, 15);
    auto& bar = Build::image(row.gameObject(), name + "Scroll",
                             Place::at(anchor::kLeft, {78, 0}, {324, 30}, {0, 0.5f}), color, 15);
    bar.fillMode = FillMode::Horizontal;
    bar.blocksTouches = false;
    auto& value = label(row.gameObject(), name + "Value",
                        Place::at(anchor::kLeft, {414, 0}, {106, 50}, {0, 0.5f}), "100%", box.fontSize);
    value.align = TextAlign::Left;
    auto& look = row.gameObject().addComponent<game::StatusBarLook>();
    look.bar = &bar;
    // Must be the colour the bar was built with, as the look component is told here what a full
    // bar looks like.
    look.fullColor = color;
    look.lowColor = layout.danger;
    look.valueText = &value;
    // The battery icon can be filled like a gauge, so it mirrors the bar; another icon, such as
    // the heart, is tinted instead.
    if (icon == UiIcon::Battery) {
        ic.fillMode = FillMode::Horizontal;
        look.mirrorIcon = &ic;
    } else {
        look.tintIcon = &ic;
    }
    return {&bar, &ic, &row.gameObject()};
}

/// A warning line: an icon and a text, pulsing; hidden until the warning shows.
GameObject& warningLine(GameObject& parent, const std::string& name, glm::vec2 at, UiIcon icon,
                        const std::string& text, const FightLayout& layout,
                        GameObject** textObject = nullptr) {
    auto& iconImg = Build::icon(parent, name + "IMG", Place::at(anchor::kTopLeft, at, {58, 58}, {0, 1}), icon,
                                layout.danger);
    if (icon == UiIcon::Battery) {
        iconImg.fillMode = FillMode::Horizontal;
        // A fixed sliver of charge, so that the icon itself reads as nearly empty.
        iconImg.fillAmount = 0.15f;
    }
    Build::animator(iconImg.gameObject(), "Pulse");
    iconImg.gameObject().setActive(false);
    auto& words =
        label(parent, name + "TXT", Place::at(anchor::kTopLeft, at + glm::vec2(68, 0), {260, 58}, {0, 1}),
              text, layout.warnings.fontSize, true, {1.0f, 0.82f, 0.78f, 1.0f});
    words.align = TextAlign::Left;
    words.gameObject().setActive(false);
    // A caller that asks for the text object gets two separate, hidden objects and has to show and
    // hide both. No group is made in that case.
    if (textObject) {
        *textObject = &words.gameObject();
        return iconImg.gameObject();
    }
    // Health shows icon and text as one object: a line that holds both, so the words lie inside what holds
    // them.
    auto& line = Build::group(parent, name, Place::at(anchor::kTopLeft, at, {328, 58}, {0, 1}));
    // Both were placed from the parent's top left, so after moving into the line they are placed
    // again, from the line's left edge and centred on its height. The line's width of 328 is the
    // text's start at 68 plus its width of 260.
    iconImg.gameObject().setParent(&line.gameObject(), true);
    ui::Build::element(iconImg.gameObject()).place(anchor::kLeft, {0, 0}, {58, 58}, {0, 0.5f});
    // Icon and words are switched on again because the line now does the hiding; left inactive,
    // they would stay unseen when the line is shown.
    iconImg.gameObject().setActive(true);
    words.gameObject().setParent(&line.gameObject(), true);
    ui::Build::element(words.gameObject()).place(anchor::kLeft, {68, 0}, {260, 58}, {0, 0.5f});
    words.gameObject().setActive(true);
    line.gameObject().setActive(false);
    return line.gameObject();
}

}  // namespace

void buildStatusBars(const FightHudParts& parts) {
    const FightLayout& layout = parts.layout;
    auto& status = Build::panel(parts.general, "PlayerStatus", layout.playerStatus.place());
    const StatusRow health =
        statusRow(status.gameObject(), "Health", layout.healthRow, UiIcon::Heart, layout.health, layout);
    const StatusRow charge =
        statusRow(status.gameObject(), "Energy", layout.energyRow, UiIcon::Battery, layout.battery, layout);
    auto& playerStatus = parts.ui.playerStatus;
    playerStatus.healthBar = health.bar;
    playerStatus.energyBar = charge.bar;
    // The animator sits on the whole row, so icon, bar and number dim and scale together.
    auto& chargeAnimation = ui::Build::animator(*charge.group);
    chargeAnimation.addClip(scrollNoEnergy());
    chargeAnimation.addClip(scrollEnergy());
    playerStatus.energyBarAnimation = &chargeAnimation;

    // Low warnings under the status panel, each an icon with words.
    auto& warnings = Build::group(parts.general, "Warnings", layout.warnings.place());
    playerStatus.lowHealthWarning =
        &warningLine(warnings.gameObject(), "WarningHp", {0, 0}, UiIcon::Heart, "LOW HEALTH", layout);
    // Passing this pointer's address selects the two-object form, and the call fills it in before
    // it is stored below.
    GameObject* energyText = nullptr;
    playerStatus.lowEnergyWarning = &warningLine(warnings.gameObject(), "WarningEnergy", layout.warnings.step,
                                                 UiIcon::Battery, "LOW BATTERY", layout, &energyText);
    playerStatus.lowEnergyText = energyText;
}

}  // namespace gb::scenes::fight
