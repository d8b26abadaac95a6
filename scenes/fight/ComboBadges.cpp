/*
 * Builds a badge and a pulsing glow for each of the three combo levels and hands them to the combo
 * meter through its effect lists. Everything starts hidden, and this code does not show it again;
 * that is left to whoever holds the lists.
 */
#include "engine/core/Scene.h"
#include "game/combat/ComboMeter.h"
#include "scenes/fight/FightHudParts.h"

namespace gb::scenes::fight {

using ui::Build;
using ui::Place;
namespace anchor = ui::anchor;
namespace palette = ui::palette;

void buildComboBadges(const FightHudParts& parts) {
    // Under the coins: one badge per level, with a glow that pulses behind it.
    const FightLayout& layout = parts.layout;
    const struct {
        const char* text;
        glm::vec4 color;
    } levels[3] = {
        {"COMBO  x1.2", layout.combo1}, {"COMBO  x1.5", layout.combo2}, {"COMBO  x1.8", layout.combo3}};
    game::ComboMeter& combo = parts.combo;
    // The order must match the levels table, because one index picks the text, the colour and the
    // list.
    std::vector<GameObject*>* lists[3] = {&combo.level1Effects, &combo.level2Effects, &combo.level3Effects};
    for (int l = 0; l < 3; ++l) {
        const std::string n = std::to_string(l + 1);
        const glm::vec4 color = levels[l].color;
        // All three levels use the same two places, so pairs shown at the same time would cover
        // each other.
        auto& glow = Build::image(parts.general, "ComboGlow" + n, layout.comboGlow.place(),
                                  {color.r, color.g, color.b, 0.45f}, 55);
        glow.softness = 40;
        // The glow is decoration and must not catch touches meant for what lies beneath.
        glow.blocksTouches = false;
        Build::animator(glow.gameObject(), "Pulse");
        auto& badge =
            Build::panel(parts.general, "ComboBadge" + n, layout.comboBadge.place(), palette::kPanel, 45);
        badge.borderWidth = 4;
        badge.borderColor = color;
        Build::icon(badge.gameObject(), "Icon", Place::at(anchor::kLeft, {20, 0}, {54, 54}, {0, 0.5f}),
                    UiIcon::Star, color);
        label(badge.gameObject(), "Text", Place::at(anchor::kLeft, {84, 0}, {230, 70}, {0, 0.5f}),
              levels[l].text, layout.comboBadge.fontSize, true, color)
            .align = TextAlign::Left;
        Build::animator(badge.gameObject(), "PopIn");
        // Both objects are hidden only after they are fully built, and the lists keep pointers to
        // them while inactive.
        badge.gameObject().setActive(false);
        glow.gameObject().setActive(false);
        // Entries 0 and 1 are switched together by the meter.
        lists[l]->push_back(&badge.gameObject());
        lists[l]->push_back(&glow.gameObject());
    }
}

}  // namespace gb::scenes::fight
