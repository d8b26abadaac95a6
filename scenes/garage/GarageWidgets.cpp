/*
 * Supplies the small pieces the garage panels share: the look of a stat, labels, buttons, icons
 * with numbers, and two animation clips. The widget helpers call ui::Build, adjust the result and
 * return a reference to it, so the caller can keep its address or set more fields. The clip
 * helpers return plain values, which the caller adds to an animator.
 */
#include "scenes/garage/GarageWidgets.h"

namespace gb::scenes::garage {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

StatLook statLook(game::StatKind kind, const GarageLayout& layout) {
    using game::StatKind;
    switch (kind) {
        case StatKind::Health:
            return {"Health", UiIcon::Heart, layout.heartRed, "HP"};
        case StatKind::RunSpeed:
            return {"Run speed", UiIcon::Play, palette::kCrystal, "speed"};
        case StatKind::PunchSpeed:
            return {"Punch speed", UiIcon::Circle, palette::kButtonWarm, "%"};
        case StatKind::FireRate:
            return {"Fire rate", UiIcon::Play, palette::kButtonWarm, "%"};
        case StatKind::Magazine:
            return {"Magazine", UiIcon::Circle, palette::kCoin, "rounds"};
        case StatKind::Recharge:
            // The rows count the charge gained per second in thousandths of a full charge.
            return {"Plasma recharge", UiIcon::Crystal, palette::kCrystal, "\u2030/s"};
        case StatKind::Battery:
            return {"Battery charge", UiIcon::Battery, layout.batteryYellow, "charge"};
        case StatKind::ShieldTime:
            return {"Shield time", UiIcon::Check, palette::kCrystal, "s"};
        case StatKind::ShieldRecharge:
            // In hundredths of a full charge per second.
            return {"Shield recharge", UiIcon::Battery, layout.green, "%/s"};
    }
    // There is no default case, so a compiler can warn when a new kind has no look. At run time
    // such a kind gets this neutral row.
    return {"Stat", UiIcon::Circle, palette::kText, ""};
}

ui::Text& label(GameObject& parent, std::string name, const Place& place, std::string value, float size,
                bool bold, glm::vec4 colour, TextAlign align) {
    ui::Text& t = Build::text(parent, std::move(name), place, std::move(value), size, bold, colour);
    t.align = align;
    return t;
}

ui::Button& button(GameObject& parent, std::string name, const Place& place, float fontSize, std::string text,
                   glm::vec4 colour, float radius) {
    ui::Button& b = Build::button(parent, std::move(name), place, std::move(text), colour, radius);
    // Zero or a negative size keeps the one Build::button() chose. Both lookups may find nothing,
    // and then the button is left as it is.
    if (fontSize > 0)
        if (GameObject* words = b.gameObject().findChild("Label"))
            if (auto* t = words->getComponent<ui::Text>()) t->fontSize = fontSize;
    return b;
}

ui::Text& iconNumber(GameObject& parent, std::string name, const Place& place, UiIcon icon, glm::vec4 colour,
                     std::string value, float size) {
    auto& group = Build::group(parent, std::move(name), place);
    // Icon and number are scaled from the height. A place 200 wide and 60 high gives an icon of
    // 48, a number starting at 57 and 143 units for its text. The width must exceed 0.95 of the
    // height, or nothing is left for the number.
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
    // Keys are pairs of time and value. The swings shrink from 18 to 4, and both tracks end at
    // their resting values at 0.3, so the panel finishes where it began.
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
    // Opacity holds at 1 until 0.3, so the swell to 1.35 at 0.25 is seen in full before the fade.
    // The clip ends invisible and enlarged, not at rest.
    c.track(ui::Channel::Opacity, {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.8f, 0.0f}});
    return c;
}

}  // namespace gb::scenes::garage
