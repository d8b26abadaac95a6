/*
 * Recolours a bar when its fill changes and hands the same fill and colour to an optional text and
 * icons.
 */
#include "game/levels/StatusBarLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace gb::game {

void StatusBarLook::onAfterFrame() {
    // Fills are not negative, so the initial -1 lets the first one through.
    if (!bar || bar->fillAmount == shown_) return;
    shown_ = bar->fillAmount;
    // Two ramps meet at 0.3: a fill of 0.4 lies halfway between midColor and fullColor, 0.2
    // halfway between lowColor and midColor.
    const float upper = std::clamp((shown_ - 0.3f) / 0.2f, 0.0f, 1.0f);
    const float lower = std::clamp((shown_ - 0.1f) / 0.2f, 0.0f, 1.0f);
    bar->color =
        shown_ >= 0.3f ? midColor + (fullColor - midColor) * upper : lowColor + (midColor - lowColor) * lower;
    if (valueText) valueText->setText(fmt::format("{}%", static_cast<int>(std::lround(shown_ * 100))));
    if (mirrorIcon) mirrorIcon->setFillAmount(shown_);
    if (tintIcon) tintIcon->color = bar->color;
}

void StatusBarLook::remapReferences(const CloneMap& map) {
    map.remap(bar);
    map.remap(valueText);
    map.remap(mirrorIcon);
    map.remap(tintIcon);
}

}  // namespace gb::game
