#pragma once

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace gb::ui {
class Image;
class Text;
}  // namespace gb::ui

namespace gb::game {

/// Dresses a HUD bar from its fill: the bar keeps `fullColor` down to a half, turns amber by 30 % and
/// `lowColor` by 10 %; a text shows the share in per cent, and an icon that draws a level (the battery)
/// mirrors the fill, so a state never reads by colour alone.
class StatusBarLook : public ComponentOf<StatusBarLook> {
public:
    ui::Image* bar = nullptr;
    glm::vec4 fullColor{0.3f, 0.9f, 0.4f, 1.0f};
    glm::vec4 midColor{1.0f, 0.62f, 0.16f, 1.0f};
    glm::vec4 lowColor{0.95f, 0.25f, 0.2f, 1.0f};
    ui::Text* valueText = nullptr;
    ui::Image* mirrorIcon = nullptr;
    /// An icon that takes the bar's colour (the heart turns amber, then red).
    ui::Image* tintIcon = nullptr;

    void onAfterFrame() override;
    void remapReferences(const CloneMap& map) override;

private:
    float shown_ = -1;
};

}  // namespace gb::game
