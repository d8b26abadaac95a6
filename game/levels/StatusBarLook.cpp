#include "game/levels/StatusBarLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace gb::game {

void StatusBarLook::lateUpdate() {
    if (!bar || bar->fillAmount == shown_) return;
    shown_ = bar->fillAmount;
    // Full colour down to half, then toward the low colour, reaching it at a fifth.
    const float t = std::clamp((shown_ - 0.2f) / 0.3f, 0.0f, 1.0f);
    bar->color = lowColor + (fullColor - lowColor) * t;
    if (valueText) valueText->setText(fmt::format("{}%", static_cast<int>(std::lround(shown_ * 100))));
    if (mirrorIcon) mirrorIcon->setFillAmount(shown_);
}

void StatusBarLook::remapReferences(const CloneMap& map) {
    map.remap(bar);
    map.remap(valueText);
    map.remap(mirrorIcon);
}

}  // namespace gb::game
