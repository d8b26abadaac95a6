#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace gb::game {

class PlasmaAiming;
class PlasmaProjectile;

/// Fires the shoulder weapon: the fitted model's projectile leaves the muzzle facing the aim point, which is
/// where the chosen target stood when it was chosen (a target that moves on is not followed). Firing ends
/// the aiming and restarts the charge; each shot fired counts in the fight's statistics. Where a shot lands,
/// the hit effect shows.
class PlasmaLauncher : public ComponentOf<PlasmaLauncher> {
public:
    // The projectiles, the hit effect and the aiming live on this object's tree and go with it.
    /// One projectile per shoulder weapon model, in model order, each hidden until fired.
    std::vector<PlasmaProjectile*> projectiles;
    /// The fitted model's projectile, chosen when created.
    PlasmaProjectile* projectile = nullptr;
    /// Where shots start: the fitted weapon's muzzle, on the player's robot.
    Ref<GameObject> muzzle;
    GameObject* hitEffect = nullptr;
    PlasmaAiming* aiming = nullptr;
    std::string shotClip = "plasma";
    /// The aim point of the current shot.
    glm::vec3 targetPosition{0.0f};

    /// Picks the fitted model's projectile and makes the shot sound's source.
    void onCreated() override;
    void onRemoved() override;

    /// Chooses the projectile of the stored shoulder weapon model (model 0 when none is fitted).
    void loadActiveProjectile();
    /// Fixes the aim point where `target` stands now.
    void setTarget(const GameObject& target);
    /// Fires at the aim point. While an aiming component is attached, only during aiming: a marker tapped
    /// once the aim is over fires nothing.
    void shoot();
    /// A shot landed at `point`: the hit effect starts over there.
    void hit(glm::vec3 point);

    void remapReferences(const CloneMap& map) override;

private:
    AudioSourceId sound_;
};

}  // namespace gb::game
