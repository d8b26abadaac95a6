#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace gb::ui {

/// One step of a drag over a drag area, in interface units (y up).
struct DragEvent {
    std::int64_t pointer = 0;
    glm::vec2 position{0.0f};
    /// Movement since the last event of this drag.
    glm::vec2 delta{0.0f};
};

/// Mixed into a component that sits on a drag area's object to receive its drags (the fight camera does).
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const DragEvent& event) = 0;
    /// A drag began (the touch went down on the area).
    virtual void onDragStart(const DragEvent&) {}
    virtual void onDragEnd(const DragEvent&) {}
};

}  // namespace gb::ui
