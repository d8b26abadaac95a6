/*
 * Shared pieces for the fight screen's parts, so that labels, stars and fading flashes look and
 * behave alike wherever they are used.
 */
#include "scenes/fight/FightHudParts.h"

namespace gb::scenes::fight {

ui::Text& label(GameObject& parent, std::string name, const ui::Place& place, std::string value, float size,
                bool bold, glm::vec4 color) {
    ui::Text& t = ui::Build::text(parent, std::move(name), place, std::move(value), size, bold, color);
    t.outlineWidth = 3.0f;
    return t;
}

ui::Image& starIcon(GameObject& parent, std::string name, const ui::Place& place, glm::vec4 color) {
    return ui::Build::icon(parent, std::move(name), place, UiIcon::Star, color);
}

ui::Clip fadeFlash(std::string name, float peak, float seconds) {
    ui::Clip c;
    c.name = std::move(name);
    // Once the fade is over the object goes inactive, so it has to be activated again before the
    // next flash.
    c.deactivateAtEnd = true;
    c.track(ui::Channel::Opacity, {{0.0f, peak, ui::Ease::Linear}, {seconds, 0.0f, ui::Ease::OutQuad}});
    return c;
}

}  // namespace gb::scenes::fight
