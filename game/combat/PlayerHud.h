#pragma once

#include "engine/core/Component.h"

namespace gb::ui {
class Animator;
class Image;
}  // namespace gb::ui

namespace gb::game {

/// The HUD's widgets of the player robot's health and battery.
struct PlayerStatusWidgets {
    ui::Image* healthBar = nullptr;
    ui::Image* energyBar = nullptr;
    GameObject* lowHealthWarning = nullptr;
    GameObject* lowEnergyWarning = nullptr;
    GameObject* lowEnergyText = nullptr;
    GameObject* warningPanel = nullptr;
    ui::Animator* energyBarAnimation = nullptr;
};

/// What the player robot's health needs of the fight's HUD: the widgets it fills and the defeat panels it
/// opens and closes. The fight's screen controller is one; declared here, beside its user, so that combat
/// does not depend on the screens built on top of it. PlayerHealth takes the one of its scene when its own
/// references are not set up, so robot and HUD can be built apart.
class PlayerHud : public Component {
public:
    PlayerStatusWidgets playerStatus;

    /// The robot broke: the loss panel.
    virtual void showLoss() = 0;
    /// The battery ran out: the out-of-energy panel.
    virtual void showNoEnergy() = 0;
    /// After a repair or recharge: the HUD again, both defeat panels hidden.
    virtual void hideNoEnergy() = 0;
};

}  // namespace gb::game
