#pragma once

#include "engine/render/UiStyle.h"
#include "engine/ui/Drawable.h"

#include <optional>

namespace gb::ui {

/// A filled shape on its element: a rectangle (rounded when `radius` > 0) or, with `icon` set, a procedural
/// icon fitted in the element's centred square. `fillAmount` crops it: Horizontal shows the left share,
/// Vertical the bottom share, Radial the sector swept clockwise from twelve o'clock (see Fill).
class Image : public ComponentOf<Image, Drawable> {
public:
    /// Corner radius in interface units (clamped to half the shorter side when drawn).
    float radius = 0.0f;
    std::optional<UiIcon> icon;
    FillMode fillMode = FillMode::None;
    /// 0 … 1.
    float fillAmount = 1.0f;
    /// Border inside the edge, in interface units.
    float borderWidth = 0.0f;
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Colour at the bottom edge for a vertical gradient (tinted like `color`).
    std::optional<glm::vec4> bottomColor;
    /// Edge blur in interface units, for shadows and glows.
    float softness = 0.0f;

    /// Sets the fill, clamped to 0 … 1.
    void setFillAmount(float amount);

    void draw(Painter& painter, const DrawContext& context) override;
};

}  // namespace gb::ui
