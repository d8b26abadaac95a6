/*
 * Forwards touches as drag events to the DragHandler components on the same object. Handlers are
 * looked up again for each event, so one disabled during a drag misses the rest, including its
 * end.
 */
#include "engine/ui/DragArea.h"

#include "engine/core/GameObject.h"

namespace gb::ui {

template <class F>
void DragArea::toHandlers(F&& f) {
    for (const auto& c : gameObject().components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<DragHandler*>(c.get())) f(*h);
    }
}

bool DragArea::pointerDown(const PointerEvent& event) {
    ++drags_;
    const DragEvent e{event.pointer, event.position, {0.0f, 0.0f}};
    toHandlers([&](DragHandler& h) { h.onDragStart(e); });
    return true;
}

void DragArea::pointerMove(const PointerEvent& event) {
    // Events without movement are dropped, so handlers never see a zero-length drag step.
    if (event.delta.x == 0.0f && event.delta.y == 0.0f) return;
    const DragEvent e{event.pointer, event.position, event.delta};
    if (onDrag) onDrag(e);
    toHandlers([&](DragHandler& h) { h.onDrag(e); });
}

// A cancelled touch ends the drag like a lifted one.
void DragArea::pointerUp(const PointerEvent& event, bool) {
    if (drags_ > 0) --drags_;
    const DragEvent e{event.pointer, event.position, event.delta};
    toHandlers([&](DragHandler& h) { h.onDragEnd(e); });
}

}  // namespace gb::ui
