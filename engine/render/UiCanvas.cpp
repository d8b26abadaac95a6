/*
 * Records a frame's interface drawings as a flat list of pixel-space commands. Three stacks hold
 * the current transform, clip and opacity. Each drawing call reads their top entries, bakes them
 * into a command and appends it, so later pushes and pops leave recorded commands unchanged.
 * Rectangles, circles and the circle icon all end up in the box path, while text bytes go into one
 * shared string that commands index. A frame starts with begin, which gives every stack a base
 * entry that the pops never remove.
 */
#include "engine/render/UiCanvas.h"

#include "engine/render/Utf8.h"

#include <cassert>

namespace gb {

glm::vec2 measureTextBlock(const Font* font, std::string_view utf8, const TextStyle& style, float maxWidth) {
    // Only explicit newlines count as line breaks here, and maxWidth is ignored. The width is an
    // average over the lines: "abcd\nef" at size 10 has 7 code points on 2 lines, giving 0.6 * 10
    // * 7 / 2 = 21 wide and 23.4 high at a line spacing of 1.
    if (!font) {
        // Without a font, layout still needs plausible sizes: average DejaVu letters are about 0.6 em.
        const float lines = 1.0f + static_cast<float>(std::count(utf8.begin(), utf8.end(), '\n'));
        return {0.6f * style.size * static_cast<float>(utf8::length(utf8)) / lines,
                1.17f * style.size * lines * style.lineSpacing};
    }
    const std::vector<TextLine> lines = font->breakLines(utf8, style.size, maxWidth);
    float width = 0.0f;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    const float lineBox = font->ascent(style.size) + font->descent(style.size);
    const float advance = font->lineHeight(style.size) * style.lineSpacing;
    // Line spacing applies only between baselines, so three lines take one ascent-plus-descent box
    // and two advances. UiGeometry::lineOrigins computes its block height the same way, and the
    // two must agree for measured text to fit where it is drawn.
    return {width, lineBox + advance * static_cast<float>(lines.size() - 1)};
}

UiCanvas::UiCanvas(const FontLibrary& fonts) : fonts_(fonts) {
    begin(pixelSize_);
}

void UiCanvas::begin(glm::vec2 pixelSize) {
    pixelSize_ = pixelSize;
    transforms_.assign(1, {1.0f, glm::vec2(0.0f)});
    clips_.assign(1, {0.0f, 0.0f, pixelSize.x, pixelSize.y});
    opacities_.assign(1, 1.0f);
    commands_.clear();
    text_.clear();
}

// The new transform applies first and the enclosing one second. Inside scale 2 and offset 10,
// pushing scale 3 and offset 5 stores scale 6 and offset 5 * 2 + 10 = 20, so x = 1 lands on pixel
// 26.
void UiCanvas::pushTransform(float scale, glm::vec2 offset) {
    const Transform& t = transforms_.back();
    transforms_.push_back({scale * t.scale, offset * t.scale + t.offset});
}

void UiCanvas::popTransform() {
    assert(transforms_.size() > 1 && "popTransform without pushTransform");
    // The base entry stays even where asserts are compiled out, because every drawing call reads
    // back() without checking.
    if (transforms_.size() > 1) transforms_.pop_back();
}

void UiCanvas::pushClip(const UiRect& rect) {
    // The rectangle is converted with the transform current at this moment, so transforms pushed
    // afterwards do not move the clip.
    clips_.push_back(clips_.back().intersect(rectToPixels(rect)));
}

void UiCanvas::popClip() {
    assert(clips_.size() > 1 && "popClip without pushClip");
    if (clips_.size() > 1) clips_.pop_back();
}

void UiCanvas::pushOpacity(float opacity) {
    opacities_.push_back(opacities_.back() * std::clamp(opacity, 0.0f, 1.0f));
}

void UiCanvas::popOpacity() {
    assert(opacities_.size() > 1 && "popOpacity without pushOpacity");
    if (opacities_.size() > 1) opacities_.pop_back();
}

UiRect UiCanvas::rectToPixels(const UiRect& r) const {
    const Transform& t = transforms_.back();
    return {r.x * t.scale + t.offset.x, r.y * t.scale + t.offset.y, r.width * t.scale, r.height * t.scale};
}

bool UiCanvas::visible(const UiRect& pixelRect) const {
    return opacities_.back() > 0.0f && !clips_.back().empty() && !clips_.back().intersect(pixelRect).empty();
}

void UiCanvas::box(const UiRect& rect, const BoxStyle& style) {
    UiCommand c;
    c.kind = UiCommand::Kind::Box;
    c.rect = rectToPixels(rect);
    const float s = scale();
    c.box = style;
    // The radius is limited after scaling, against the pixel size. A 100 by 40 box at scale 2 with
    // radius 30 asks for 60 and gets 40, half of its 80 pixel height.
    c.box.radius = std::clamp(style.radius * s, 0.0f, 0.5f * std::min(c.rect.width, c.rect.height));
    c.box.borderWidth = std::max(style.borderWidth * s, 0.0f);
    c.box.softness = std::max(style.softness * s, 0.0f);
    c.box.fillAmount = std::clamp(style.fillAmount, 0.0f, 1.0f);
    c.box.colour = faded(style.colour);
    // This is filled in even without a gradient, since UiGeometry::addShape dereferences it
    // unconditionally.
    c.box.bottomColour = faded(style.bottomColour.value_or(style.colour));
    c.box.borderColour = faded(style.borderColour);
    // The test includes the blur margin, so a shadow whose core lies just outside the clip is
    // still recorded if its soft edge reaches in.
    if (!visible(c.rect.expanded(c.box.softness))) return;
    if (style.fill != FillMode::None && c.box.fillAmount <= 0.0f) return;
    c.clip = clips_.back();
    commands_.push_back(c);
}

void UiCanvas::rect(const UiRect& r, const glm::vec4& colour) {
    BoxStyle style;
    style.colour = colour;
    box(r, style);
}

void UiCanvas::roundedRect(const UiRect& r, float radius, const glm::vec4& colour, float borderWidth,
                           const glm::vec4& borderColour) {
    BoxStyle style;
    style.colour = colour;
    style.radius = radius;
    style.borderWidth = borderWidth;
    style.borderColour = borderColour;
    box(r, style);
}

void UiCanvas::circle(glm::vec2 centre, float radius, const glm::vec4& colour, float borderWidth,
                      const glm::vec4& borderColour) {
    roundedRect(UiRect::centred(centre, glm::vec2(2.0f * radius)), radius, colour, borderWidth, borderColour);
}

void UiCanvas::icon(UiIcon kind, const UiRect& r, const glm::vec4& colour, FillMode fill, float fillAmount) {
    const float side = std::min(r.width, r.height);
    const UiRect square = UiRect::centred(r.centre(), glm::vec2(side));
    // A circle is a box whose radius is half its side, so it needs no icon command.
    if (kind == UiIcon::Circle) {
        BoxStyle style;
        style.colour = colour;
        style.radius = side * 0.5f;
        style.fill = fill;
        style.fillAmount = fillAmount;
        box(square, style);
        return;
    }
    UiCommand c;
    c.kind = UiCommand::Kind::Icon;
    c.icon = kind;
    c.rect = rectToPixels(square);
    c.box.colour = faded(colour);
    c.box.bottomColour = c.box.colour;
    // A battery is never cropped, but its fill amount still travels along as the charge. With the
    // mode set to None, the zero-fill exit below does not drop an empty battery.
    c.box.fill = kind == UiIcon::Battery ? FillMode::None : fill;
    c.box.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (!visible(c.rect)) return;
    if (c.box.fill != FillMode::None && c.box.fillAmount <= 0.0f) return;
    c.clip = clips_.back();
    commands_.push_back(c);
}

void UiCanvas::text(std::string_view utf8, const UiRect& box, const TextStyle& style) {
    if (utf8.empty()) return;
    UiCommand c;
    c.kind = UiCommand::Kind::Text;
    c.rect = rectToPixels(box);
    const float s = scale();
    c.text = style;
    c.text.size = style.size * s;
    c.text.outlineWidth = std::max(style.outlineWidth * s, 0.0f);
    c.text.colour = faded(style.colour);
    c.text.outlineColour = faded(style.outlineColour);
    // The box itself is not tested against the clip, because text may overflow it and anchored
    // text has a box of zero size.
    if (opacities_.back() <= 0.0f || clips_.back().empty() || c.text.size <= 0.0f) return;
    c.clip = clips_.back();
    // An offset and a byte count remain valid when text_ reallocates as it grows, which a view
    // into it would not.
    c.textBegin = static_cast<std::uint32_t>(text_.size());
    c.textLength = static_cast<std::uint32_t>(utf8.size());
    text_.append(utf8);
    commands_.push_back(c);
}

void UiCanvas::text(std::string_view utf8, glm::vec2 anchor, const TextStyle& style) {
    TextStyle unwrapped = style;
    // The box made below has zero width, so the alignment formulas reduce to the anchor point and
    // there is no width to wrap at.
    unwrapped.wrap = false;
    text(utf8, UiRect{anchor.x, anchor.y, 0.0f, 0.0f}, unwrapped);
}

glm::vec2 UiCanvas::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) const {
    return measureTextBlock(fonts_.font(style.weight), utf8, style, maxWidth);
}

}  // namespace gb
