#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/DragHandler.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <filesystem>

namespace gb {
class Log;
namespace ui {
class Image;
}
}  // namespace gb

namespace gb::game {

/// How the camera follows while a gun is in use, read from content/control/camera.json: nearer and higher
/// than with the fists, so the player aims over the robot's shoulders, yet far and low enough that the
/// whole robot, head to feet, stays in the picture at every tilt of the orbit.
struct WeaponView {
    /// The follow distance the camera eases to (not limited by the wheel's zoom range).
    float distance = 8.0f;
    /// The height added to the camera's position, in world up.
    float height = 2.4f;

    /// Reads `file`; a missing or faulty value is logged as a warning naming the file and the field and
    /// keeps its built-in value; a missing file changes nothing.
    static WeaponView load(const std::filesystem::path& file, Log& log);
    /// The view of an engine run, read from the content folder the first time it is asked for.
    static const WeaponView& shared(Engine& engine);
};

/// The fight camera: sits on the drag area over the free part of the fight screen, turns the orbit around
/// the robot with horizontal drags and tilts it with vertical ones, zooms with the mouse wheel, and after
/// every frame follows the robot at a smoothed distance while easing towards the orbit. The heading is kept
/// from one fight to the next; the tilt starts afresh.
class FightCamera : public ComponentOf<FightCamera>, public ui::DragHandler {
public:
    /// The scene's camera, which lives as long as the scene.
    GameObject* cameraObject = nullptr;
    /// The point on the robot that the camera orbits.
    Ref<GameObject> target;
    float distanceMin = 10, distanceMax = 30;
    float yOffset = 0;
    float xOffset = 0;
    float scrollSensitivity = 1000;
    float scrollSmoothing = 10;
    float tiltMin = -85, tiltMax = 85;
    /// Degrees of turn or tilt per interface unit of drag.
    float rotationSensitivity = 0.5f;
    float rotationSpeed = 20;
    float distance = 0;
    float scrollDistance = 0;
    float velocity = 0;
    /// The aiming mark, shown while a gun is in use; on the same fight screen as this component.
    GameObject* aimImage = nullptr;
    bool aimingWeapon = false;
    /// The distance and height while a gun is in use; taken from the content when the camera is created.
    WeaponView weaponView;

    void onCreated() override;
    void onAfterFrame() override;
    void remapReferences(const CloneMap& map) override;
    void onDrag(const ui::DragEvent& event) override { orbitBy(event.delta); }

    /// Turns and tilts the orbit by a drag movement in interface units.
    void orbitBy(glm::vec2 delta);
    void useWeaponView();
    void useHandView();
    const OperationTable* operations() const override;

    /// Where the camera stands for a target position, a camera rotation and the current distance and offsets.
    glm::vec3 followPosition(glm::vec3 targetPosition, glm::quat cameraRotation) const;
    /// The orbit rotation of a tilt and a heading in degrees.
    static glm::quat orbit(float tiltDeg, float lookDeg);
};

}  // namespace gb::game
