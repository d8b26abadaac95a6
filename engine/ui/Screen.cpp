/*
 * Maps between window pixels and interface units, and enters and leaves the engine's ScreenList as
 * the screen is switched on and off. The conversions share scale(), which follows from the
 * viewport and the reference size, so setViewport() has to run before positions are read for a
 * resized window.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"

#include <glm/common.hpp>

#include <algorithm>

namespace gb::ui {

float Screen::scaleFor(glm::vec2 viewport, glm::vec2 reference) {
    if (viewport.x <= 0.0f || viewport.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    return std::min(viewport.x / reference.x, viewport.y / reference.y);
}

void Screen::setViewport(glm::vec2 pixels) {
    // At least one pixel on both axes, so scale() stays above zero where the conversions divide by
    // it.
    viewport_ = glm::max(pixels, glm::vec2(1.0f));
}

glm::vec2 Screen::toPixels(glm::vec2 units) const {
    const float s = scale();
    return {units.x * s, viewport_.y - units.y * s};
}

glm::vec2 Screen::fromPixels(glm::vec2 pixels) const {
    const float s = scale();
    return {pixels.x / s, (viewport_.y - pixels.y) / s};
}

UiRect Screen::toPixels(const Bounds& units) const {
    // The y axis flips, so the top left pixel comes from the largest y: at 1280×720, unit (0,
    // 1080) is pixel (0, 0).
    const glm::vec2 topLeft = toPixels(glm::vec2(units.min.x, units.max.y));
    const glm::vec2 size = units.size() * scale();
    return {topLeft.x, topLeft.y, size.x, size.y};
}

glm::vec2 Screen::deltaFromPixels(glm::vec2 pixelDelta) const {
    const float s = scale();
    return {pixelDelta.x / s, -pixelDelta.y / s};
}

void Screen::onActivated() {
    auto& list = engine().values().get<ScreenList>().screens;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    listed_ = true;
}

void Screen::onDeactivated() {
    // onRemoved() calls this too; a second call finds listed_ false and does nothing.
    if (!listed_) return;
    auto& list = engine().values().get<ScreenList>().screens;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

void Screen::onRemoved() {
    onDeactivated();
}

}  // namespace gb::ui
