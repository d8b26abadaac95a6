#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/DragHandler.h"

#include <functional>

namespace gb::ui {

/// A region that turns touches into drags: every movement of a touch that went down on it is reported, in
/// interface units since the last report, to `onDrag` and to every DragHandler component on the same
/// object. Put it early in the tree (under the buttons) over the free part of the screen: touches that
/// start on a button or the joystick are theirs and never reach it. Several fingers drag independently.
class DragArea : public ComponentOf<DragArea, Control> {
public:
    std::function<void(const DragEvent&)> onDrag;

    /// Fingers dragging it now.
    int activeDrags() const { return drags_; }

    bool pointerDown(const PointerEvent& event) override;
    void pointerMove(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event, bool cancelled) override;
    void onDeactivated() override { drags_ = 0; }

private:
    template <class F>
    void toHandlers(F&& f);
    int drags_ = 0;
};

}  // namespace gb::ui
