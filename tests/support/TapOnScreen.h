#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Element.h"
#include "engine/ui/System.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

namespace gb::test {

/// A finger down and up on the middle of an object, as a player taps it: the object must be on screen and
/// be what the finger lands on. `advance` runs the game on after each of the two events.
template <class Advance>
void tapOnScreen(Engine& engine, ui::System& ui, Input& input, glm::vec2 viewport, GameObject* object,
                 Advance advance) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->activeInHierarchy()) << object->name() << " is not on screen";
    ui.update(engine, viewport);
    const glm::vec2 at = object->getComponent<ui::Element>()->pixelRect().centre();
    GameObject* top = ui.hitTest(engine, at, viewport);
    ASSERT_EQ(top, object) << object->name() << " is covered by " << (top ? top->name() : "nothing");
    input.touchEvent(7, at, true, false);
    advance();
    input.touchEvent(7, at, false, true);
    advance();
}

}  // namespace gb::test
