#pragma once

#include "engine/ui/Build.h"
#include "game/garage/Economy.h"
#include "scenes/layout/GarageLayout.h"

#include <string>

namespace gb::scenes::garage {

inline glm::vec4 rgba(glm::vec3 c, float a = 1.0f) {
    return {c, a};
}

/// Display facts of a stat row: its label, icon, colour and unit.
struct StatLook {
    const char* label;
    UiIcon icon;
    glm::vec4 colour;
    const char* unit;
};
StatLook statLook(game::StatKind kind, const GarageLayout& layout);

inline constexpr const char* kCategoryTitles[8] = {"HEADS",        "BODIES",           "ARMS",      "LEGS",
                                                   "HAND WEAPONS", "SHOULDER WEAPONS", "BATTERIES", "SHIELD"};

ui::Text& label(GameObject& parent, std::string name, const ui::Place& place, std::string value, float size,
                bool bold = false, glm::vec4 colour = ui::palette::kText,
                TextAlign align = TextAlign::Centre);
/// A button with its label (if it has one) at `fontSize`.
ui::Button& button(GameObject& parent, std::string name, const ui::Place& place, float fontSize,
                   std::string text, glm::vec4 colour = ui::palette::kButton, float radius = 28.0f);
/// A button placed by a layout entry, its label at the entry's word size.
inline ui::Button& button(GameObject& parent, std::string name, const LayoutBox& box, std::string text,
                          glm::vec4 colour = ui::palette::kButton, float radius = 28.0f) {
    return button(parent, std::move(name), box.place(), box.fontSize, std::move(text), colour, radius);
}
/// An icon followed by a number, as the wallet, prices and rewards show them.
ui::Text& iconNumber(GameObject& parent, std::string name, const ui::Place& place, UiIcon icon,
                     glm::vec4 colour, std::string value, float size);

/// A sideways shake, for a panel that refuses what was asked of it.
ui::Clip shakeClip(const std::string& name);
/// A swell and fade, for a lock that opens.
ui::Clip unlockClip(const std::string& name);

}  // namespace gb::scenes::garage
