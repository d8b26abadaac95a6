#pragma once

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Action.h"
#include "engine/ui/Control.h"

#include <glm/vec4.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gb::ui {

class Drawable;

/// An on-screen button. A press on it fires the press actions and shows the pressed look while the touch is
/// held over it; lifting the touch fires the release actions, and the click actions too when it lifts over
/// the button. A button that is not interactable shows its disabled look, still takes the touches that
/// land on it (they never reach what lies below) and fires nothing. A keyboard key or gamepad button can
/// stand in for a touch while the button is on screen and not covered.
class Button : public ComponentOf<Button, Control> {
public:
    bool interactable = true;
    /// The drawable that shows the looks; when never set, the first image or text on the button's own
    /// object. Held by reference: it often sits on a child, which is removed before the button when the
    /// whole button goes.
    Ref<Drawable> look;
    /// Colour multipliers of the three looks.
    glm::vec4 normalTint{1.0f};
    glm::vec4 pressedTint{0.72f, 0.72f, 0.72f, 1.0f};
    glm::vec4 disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    std::vector<Action> pressActions;
    std::vector<Action> releaseActions;
    std::vector<Action> clickActions;
    std::optional<Key> shortcutKey;
    std::optional<PadButton> shortcutPad;

    /// A click calls `target`'s operation by name (with an optional argument).
    Button& bind(Component& target, std::string operation, OperationArg argument = {});
    /// A press calls `target`'s operation by name.
    Button& bindPress(Component& target, std::string operation, OperationArg argument = {});
    /// A release (after a press, wherever it lifts) calls `target`'s operation by name.
    Button& bindRelease(Component& target, std::string operation, OperationArg argument = {});
    Button& onClick(std::function<void()> fn);
    Button& onPress(std::function<void()> fn);
    Button& onRelease(std::function<void()> fn);

    void setInteractable(bool value);
    /// A touch or shortcut holds the button down.
    bool held() const { return holder_.has_value(); }
    /// The pressed look is showing.
    bool showsPressed() const { return holder_.has_value() && hover_ && interactable; }
    /// Presses and clicks at once, as a tap would (for scripted play and tests of game code).
    void click();

    bool pointerDown(const PointerEvent& event) override;
    void pointerMove(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event, bool cancelled) override;
    void frame(const Input& input, bool reachable) override;
    void onDeactivated() override;
    void remapReferences(const CloneMap& map) override;

    /// The drawable the looks go to.
    Drawable* lookDrawable() const;
    void refreshLook();

private:
    static constexpr std::int64_t kShortcut = INT64_MIN;
    void press(std::int64_t holder);
    void release(bool clicked);

    std::optional<std::int64_t> holder_;
    bool hover_ = false;
};

}  // namespace gb::ui
