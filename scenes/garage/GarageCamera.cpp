/*
 * Sets up the garage camera and fills its rig with one idle view and a list of named views. The
 * robot views carry robotRoot_, while the arena views carry a null root. It dereferences menu_ and
 * copies robotRoot_ and pose_, so all three must be set before it runs, and it must itself run
 * before the steps that read rig_.
 */
#include "engine/core/Scene.h"
#include "game/garage/GarageCameraRig.h"
#include "game/garage/GarageMenu.h"
#include "scenes/Decor.h"
#include "scenes/garage/GarageBuilder.h"

namespace gb::scenes::garage {

void GarageBuilder::buildCamera() {
    auto& camera =
        addCamera(scene_, kRobotSpot + glm::vec3(0, 2.6f, 7.2f), kRobotSpot + glm::vec3(0, 1.3f, 0), 50.0f);
    rig_ = &camera.addComponent<game::GarageCameraRig>();
    using View = game::GarageCameraRig::View;
    rig_->idle = View{"Idle", {0.0f, 2.2f, 6.6f}, {0.0f, 1.25f, 0.0f}, robotRoot_};
    rig_->views = {
        View{"Focused", {-1.7f, 2.2f, 5.6f}, {-0.9f, 1.2f, 0.0f}, robotRoot_},
        View{"Head", {0.7f, 2.45f, 3.3f}, {0.0f, 1.75f, 0.0f}, robotRoot_},
        View{"Body", {0.7f, 1.75f, 3.2f}, {0.0f, 1.0f, 0.0f}, robotRoot_},
        View{"Legs", {0.9f, 1.1f, 3.6f}, {0.0f, 0.3f, 0.0f}, robotRoot_},
        View{"Weapon", {2.6f, 1.6f, 3.6f}, {0.4f, 0.55f, 0.4f}, robotRoot_},
        View{"Battary", {-2.6f, 2.4f, -2.6f}, {0.0f, 0.95f, 0.0f}, robotRoot_},
        View{"ShoulderWeapon", {-1.5f, 2.6f, 2.6f}, {-0.3f, 1.55f, 0.0f}, robotRoot_},
        View{"Shield", {-2.3f, 1.7f, 3.0f}, {-0.5f, 0.6f, 0.0f}, robotRoot_},
    };
    // Eight robot views precede these, so Arena1 to Arena5 land at indices 8 to 12.
    for (int place = 0; place < 5; ++place)
        rig_->views.push_back(View{"Arena" + std::to_string(place + 1),
                                   {mapX(place), kFloorY + 3.6f, kMapZ - 6.5f},
                                   {mapX(place), kFloorY + 2.2f, kMapZ + 2.0f},
                                   nullptr});
    menu_->camera = rig_;
    menu_->robotPose = pose_;
}

}  // namespace gb::scenes::garage
