/*
 * Turns an element's anchors, pivot, position and size into a rectangle, and its scale and offset
 * into a mapping applied on top. Layout calls placeIn() first and hands the result to tween();
 * screenBounds() and pixelRect() go the other way and ask Layout for the finished node.
 */
#include "engine/ui/Element.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"

namespace gb::ui {

Element& Element::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // With left 40 and right 0 in a 1920-wide parent, size.x is -40 and position.x is 20: the
    // centre lands at 980, the width is 1880, and the element spans 40 to 1920.
    size = {-(left + right), -(bottom + top)};
    position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return *this;
}

Element& Element::place(glm::vec2 anchorPoint, glm::vec2 at, glm::vec2 extent) {
    return place(anchorPoint, at, extent, anchorPoint);
}

Element& Element::place(glm::vec2 anchorPoint, glm::vec2 at, glm::vec2 extent, glm::vec2 pivotPoint) {
    anchorMin = anchorMax = anchorPoint;
    pivot = pivotPoint;
    position = at;
    size = extent;
    return *this;
}

Bounds Element::placeIn(const Bounds& parent) const {
    const glm::vec2 regionMin = parent.at(anchorMin);
    const glm::vec2 regionMax = parent.at(anchorMax);
    const glm::vec2 extent = (regionMax - regionMin) + size;
    const glm::vec2 pivotAt = regionMin + (regionMax - regionMin) * pivot + position;
    const glm::vec2 min = pivotAt - extent * pivot;
    return {min, min + extent};
}

Xform Element::tween(const Bounds& placed) const {
    const glm::vec2 pivotAt = placed.at(pivot);
    // Shifting by pivot × (1 − scale) keeps the pivot still: at scale 0.5 a pivot at 100 maps to
    // 50 + 50.
    return {scale, pivotAt * (1.0f - scale) + offset};
}

Bounds Element::screenBounds() const {
    const auto node = Layout::resolve(gameObject());
    return node ? node->bounds : Bounds{};
}

UiRect Element::pixelRect() const {
    const auto node = Layout::resolve(gameObject());
    if (!node || !node->screen) return {};
    return node->screen->toPixels(node->bounds);
}

}  // namespace gb::ui
