#include "app/BotPlasma.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"

namespace gb::app {
namespace {

/// Its own finger, apart from the camera drag's and the other habits'.
constexpr std::int64_t kFinger = 78;
/// How long the bot takes to find the marker once the fight has slowed, and how long it tries (unscaled s).
constexpr double kFindMarker = 0.3;
constexpr double kGiveUp = 1.5;
/// How long it looks for a marker that is not on screen (its robot behind the camera or gone) before it
/// lets the aim go, as a person does who sees nothing to tap (unscaled s).
constexpr double kNoMarker = 0.6;

const ui::Screen* screenAbove(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* s = o->getComponent<ui::Screen>()) return s;
    return nullptr;
}

/// Whether a control can be tapped: shown, drawn, and with its centre inside the window.
bool onScreen(const GameObject& object) {
    const auto* element = object.getComponent<ui::Element>();
    const ui::Screen* screen = screenAbove(object);
    if (!object.activeInHierarchy() || !element || !screen || element->opacity <= 0.0f) return false;
    const glm::vec2 c = element->screenBounds().centre();
    const glm::vec2 size = screen->size();
    return c.x > 0 && c.y > 0 && c.x < size.x && c.y < size.y;
}

}  // namespace

void BotPlasma::tap(BotContext& context, const GameObject& object) {
    const auto* element = object.getComponent<ui::Element>();
    const ui::Screen* screen = screenAbove(object);
    if (!element || !screen) return;
    fingerAt_ = screen->toPixels(element->screenBounds().centre());
    context.input.touchEvent(kFinger, fingerAt_, true, false);
    fingerDown_ = true;
}

void BotPlasma::cancelAim(BotContext& context) {
    if (GameObject* close = context.scene.find("CloseShoulderWeaponPanel"); close && onScreen(*close))
        tap(context, *close);
    stepStart_ = context.engine.time().unscaledTime();
}

void BotPlasma::update(BotContext& context) {
    const bool aiming = context.engine.values().get<game::ShoulderWeaponFlags>().isShoulderWeapon;
    if (aiming) context.attack = false;
    if (!buttonSought_) {
        buttonSought_ = true;
        if (GameObject* o = context.scene.find("ShoulderWeaponButton"))
            button_ = o->getComponent<ui::Button>();
    }
    if (!button_) return;
    // A screen that has just come back learns the window's size in the interface's next update, so the
    // button is tapped from its second frame on screen.
    const std::uint64_t frame = context.engine.time().frameCount();
    const bool shown = onScreen(button_->gameObject());
    if (!shown)
        buttonShownAt_ = 0;
    else if (buttonShownAt_ == 0)
        buttonShownAt_ = frame;
    if (fingerDown_) {
        context.input.touchEvent(kFinger, fingerAt_, false, true);
        fingerDown_ = false;
        return;
    }
    const double now = context.engine.time().unscaledTime();
    switch (step_) {
        case Step::Watch:
            if (aiming || !context.looked || !context.target || context.distance > range ||
                context.distance < closeRange)
                return;
            if (!shown || frame == buttonShownAt_ || !button_->interactable) return;
            tap(context, button_->gameObject());
            step_ = Step::AwaitAim;
            stepStart_ = now;
            return;
        case Step::AwaitAim: {
            if (!aiming) {
                if (now - stepStart_ > kGiveUp) step_ = Step::Watch;
                return;
            }
            const GameObject* marker =
                context.target ? context.target->shoulderWeaponTargetPanel.get() : nullptr;
            if (marker && onScreen(*marker)) {
                if (now - stepStart_ < kFindMarker) return;
                tap(context, *marker);
                step_ = Step::AwaitShot;
                stepStart_ = now;
            } else if (now - stepStart_ > kNoMarker) {
                cancelAim(context);
                step_ = Step::AwaitShot;
            }
            return;
        }
        case Step::AwaitShot:
            if (!aiming) {
                step_ = Step::Watch;
                // The attack button let go of the held attack when the controls hid; it takes a fresh press.
                context.attack = false;
            } else if (now - stepStart_ > kGiveUp) {
                cancelAim(context);
            }
            return;
    }
}

}  // namespace gb::app
