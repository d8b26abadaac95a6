/*
 * Builds the overlays that cover the whole fight screen: a pulsing warning frame, a green and a
 * red slide frame, and a full flash for the heavy punch. They are made once and left inactive,
 * with their clips already attached, and pointers to them go to the components that switch them
 * on. None of them blocks touches, so the controls beneath keep working.
 */
#include "engine/core/Scene.h"
#include "game/combat/ComboMeter.h"
#include "game/control/HeavyPunchFlash.h"
#include "game/levels/FightScreenController.h"
#include "scenes/fight/FightHudParts.h"

namespace gb::scenes::fight {
namespace {

using ui::Build;
using ui::Channel;
using ui::Clip;
using ui::Ease;
using ui::Place;

/// A see-through frame round the whole screen; touches pass through it.
ui::Image& screenFrame(GameObject& parent, std::string name, glm::vec4 color, float width) {
    // The fill takes the colour with zero opacity, so only the border is visible.
    ui::Image& frame =
        Build::image(parent, std::move(name), Place::fill(), {color.r, color.g, color.b, 0.0f});
    frame.borderWidth = width;
    frame.borderColor = color;
    frame.softness = width * 0.9f;
    frame.blocksTouches = false;
    return frame;
}

// Flares to full within 0.08 seconds and is gone at 0.6, while the frame shrinks from 1.04 to its
// normal size. The object then goes inactive.
Clip slideFlash() {
    Clip c;
    c.name = "Slide";
    c.deactivateAtEnd = true;
    c.track(Channel::Opacity, {{0.0f, 0.0f}, {0.08f, 1.0f, Ease::OutQuad}, {0.6f, 0.0f, Ease::InOutQuad}});
    c.track(Channel::Scale, {{0.0f, 1.04f}, {0.6f, 1.0f, Ease::OutQuad}});
    return c;
}

// Starts and ends at the same opacity of 0.25, so the loop has no visible jump.
Clip warningPulse() {
    Clip c;
    c.name = "WarningPanel";
    c.loop = true;
    c.track(Channel::Opacity,
            {{0.0f, 0.25f}, {0.45f, 1.0f, Ease::InOutQuad}, {0.9f, 0.25f, Ease::InOutQuad}});
    return c;
}

}  // namespace

void buildScreenFlashes(const FightHudParts& parts) {
    const FightLayout& layout = parts.layout;
    auto& overlays = Build::group(parts.screen, "Overlays");
    const glm::vec4 danger = layout.danger;
    auto& warningFrame =
        screenFrame(overlays.gameObject(), "WarningPanel", {danger.r, danger.g, danger.b, 0.55f}, 30);
    auto& warningAnimation = ui::Build::animator(warningFrame.gameObject());
    warningAnimation.addClip(warningPulse());
    // Unlike the looping pulse, this clip ends by switching the frame off, which lets the warning
    // fade instead of vanishing.
    warningAnimation.addClip(fadeFlash("WarningPanelFinish", 1.0f, 0.5f));
    warningFrame.gameObject().setActive(false);
    parts.ui.playerStatus.warningPanel = &warningFrame.gameObject();
    // One pass builds the good frame and one the bad, alike but for name, colour and the combo
    // field that receives them.
    for (const bool good : {true, false}) {
        auto& slide = screenFrame(overlays.gameObject(), good ? "SlideImageGreen" : "SlideImageRed",
                                  good ? layout.goodFlash : layout.hitFlash, 60);
        auto& anim = ui::Build::animator(slide.gameObject(), "Slide");
        anim.addClip(slideFlash());
        slide.gameObject().setActive(false);
        (good ? parts.combo.slideImageGreen : parts.combo.slideImageRed) = &slide.gameObject();
    }
    auto& flash =
        Build::image(overlays.gameObject(), "AimPunchFlash", Place::fill(), {1.0f, 0.95f, 0.85f, 1.0f});
    flash.blocksTouches = false;
    auto& flashAnimation = ui::Build::animator(flash.gameObject(), "Flash");
    flashAnimation.addClip(fadeFlash("Flash", 0.35f, 0.18f));
    flash.gameObject().setActive(false);
    // Two holders get the same object: the HUD record and the HeavyPunchFlash component on the
    // screen.
    parts.hud.aimPunchFlash = &flash.gameObject();
    parts.screen.addComponent<game::HeavyPunchFlash>().flash = &flash.gameObject();
}

}  // namespace gb::scenes::fight
