#pragma once

#include "engine/render/UiStyle.h"
#include "engine/ui/Drawable.h"

#include <string>

namespace gb::ui {

/// A UTF-8 text drawn in its element's rectangle. A text too large for the rectangle is drawn smaller, down
/// to `minFontSize`, so a long label or a big number shrinks instead of spilling out of its panel.
class Text : public ComponentOf<Text, Drawable> {
public:
    Text() { blocksTouches = false; }

    std::string text;
    /// Em size in interface units.
    float fontSize = 40.0f;
    bool bold = false;
    TextAlign align = TextAlign::Centre;
    TextVAlign verticalAlign = TextVAlign::Middle;
    /// Wrap at the rectangle's width.
    bool wrap = false;
    /// Shrink to fit the rectangle; off lets the text overflow.
    bool shrinkToFit = true;
    float minFontSize = 14.0f;
    /// Outline around the letters in interface units (legible over the 3D picture).
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    float lineSpacing = 1.0f;

    void setText(std::string value) { text = std::move(value); }

    /// The style the text is drawn with inside `pixels`, after shrinking to fit.
    TextStyle fittedStyle(const Painter& painter, const DrawContext& context);
    void draw(Painter& painter, const DrawContext& context) override;

private:
    // Measuring is the costly part of drawing text; the fitted size is kept until something it depends on
    // changes.
    struct Fit {
        std::string text;
        float size = -1.0f, width = -1.0f, height = -1.0f;
        bool bold = false, wrap = false;
        float lineSpacing = 1.0f;
        float fitted = 0.0f;
    };
    Fit fit_;
};

}  // namespace gb::ui
