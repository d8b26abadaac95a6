#pragma once

#include "engine/ui/Build.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace gb::scenes {

/// Where one panel or control of a screen sits, in the terms a designer tunes it by: the point of its
/// parent it hangs from (`anchor`), the point of itself that goes there (`pivot`), the offset between the two
/// and its size in interface units, and the size of its words (0 for an entry without words of its own).
/// `step` is the offset from one item to the next for an entry that places a row or grid of like items.
struct LayoutBox {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 pivot{0.5f};
    float fontSize = 0.0f;
    glm::vec2 step{0.0f};

    ui::Place place() const { return ui::Place::at(anchor, position, size, pivot); }
    /// The box moved by `offset`, for items whose place the builder works out from this one.
    ui::Place placeAt(glm::vec2 offset) const {
        return ui::Place::at(anchor, position + offset, size, pivot);
    }
};

/// A named box of a layout, as its file lists it.
struct LayoutBoxEntry {
    const char* name;
    LayoutBox* box;
};

/// A named colour of a layout (sRGB with straight alpha), as its file lists it.
struct LayoutColourEntry {
    const char* name;
    glm::vec4* colour;
};

}  // namespace gb::scenes
