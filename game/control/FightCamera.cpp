/*
 * Moves the fight camera around a target in two stages. Drags and view switches only change goals:
 * the shared CameraOrbit rotation and `scrollDistance`. onAfterFrame then eases the real rotation
 * and `distance` towards those goals and places the camera from them. The orbit lives in the
 * engine's shared values, so its heading outlasts this component.
 */
#include "game/control/FightCamera.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/ActiveModels.h"

#include <algorithm>
#include <optional>

namespace gb::game {

namespace {
// The optional tells a view that has not been loaded from one that holds only defaults.
struct SharedWeaponView {
    std::optional<WeaponView> view;
};
}  // namespace

// Starts from the built-in values and replaces those the file supplies within range: distance 1 to
// 50, height -10 to 20. Faults from the nested object are reported through the root reader.
WeaponView WeaponView::load(const std::filesystem::path& file, Log& log) {
    WeaponView view;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return view;
    const ContentReader root = ContentReader::load(file);
    if (root.ok() && root.expectObject()) {
        root.onlyFields({"about", "weaponView"});
        const ContentReader weapon = root.child("weaponView");
        if (weapon.present() && weapon.expectObject()) {
            weapon.onlyFields({"distance", "height"});
            view.distance = weapon.numberOr("distance", view.distance, 1.0f, 50.0f);
            view.height = weapon.numberOr("height", view.height, -10.0f, 20.0f);
        }
    }
    for (const std::string& fault : root.faults()) log.warnf("{}; the built-in value is kept", fault);
    return view;
}

const WeaponView& WeaponView::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedWeaponView>();
    if (!slot.view) slot.view = load(contentDir() / "control" / "camera.json", engine.log());
    return *slot.view;
}

glm::quat FightCamera::orbit(float tiltDeg, float lookDeg) {
    return math::euler(tiltDeg, lookDeg, 0);
}

// Steps back along the camera's own view axis, then adds the offsets in world axes, so tilting
// does not turn them. With no rotation, a target at the origin, distance 8 and yOffset 2.4, the
// camera stands at (0, 2.4, -8).
glm::vec3 FightCamera::followPosition(glm::vec3 targetPosition, glm::quat cameraRotation) const {
    return targetPosition + cameraRotation * glm::vec3(0, 0, -distance) + glm::vec3(0, yOffset, 0) +
           glm::vec3(-xOffset, 0, 0);
}

void FightCamera::onCreated() {
    weaponView = WeaponView::shared(engine());
    CameraOrbit& orbitState = engine().values().get<CameraOrbit>();
    // The tilt and distance start at the middle of their ranges, 0 degrees and 20 units by
    // default, even when there is no camera or target. The look angle is left as the last fight
    // set it.
    orbitState.tiltAngle = (tiltMin + tiltMax) * 0.5f;
    distance = scrollDistance = (distanceMin + distanceMax) * 0.5f;
    const GameObject* followed = target.get();
    if (!cameraObject || !followed) return;
    orbitState.rotation = orbit(orbitState.tiltAngle, orbitState.lookAngle);
    Transform& cam = cameraObject->transform();
    // Sets the rotation and position outright, so the first frame does not swing in from wherever
    // the camera was.
    cam.setRotation(orbitState.rotation);
    cam.setPosition(followPosition(followed->transform().position(), cam.rotation()));
    const bool gun = activeModel(engine(), PartCategory::HandWeapon) > 6;
    if (gun)
        useWeaponView();
    else
        useHandView();
}

// Changes only the goal distance and the aiming state; onAfterFrame eases the distance and picks
// the matching height.
void FightCamera::useWeaponView() {
    scrollDistance = weaponView.distance;
    if (aimImage) aimImage->setActive(true);
    aimingWeapon = true;
}

void FightCamera::useHandView() {
    scrollDistance = 10.5f;
    if (aimImage) aimImage->setActive(false);
    aimingWeapon = false;
}

void FightCamera::onAfterFrame() {
    // A camera whose target has gone stays where it last was.
    const GameObject* followed = target.get();
    if (!cameraObject || !followed) return;
    const CameraOrbit& orbitState = engine().values().get<CameraOrbit>();
    const float dt = time().deltaTime();
    Transform& cam = cameraObject->transform();
    const glm::quat now = cam.rotation();
    // A dot product near 1 means the rotations practically agree, so the blend is skipped.
    // Otherwise the share is clamped: at rotationSpeed 20, a frame of 0.05 s or longer goes the
    // whole way without overshooting.
    if (glm::dot(now, orbitState.rotation) <= 0.999999f)
        cam.setRotation(math::nlerp(now, orbitState.rotation, math::clamp01(dt * rotationSpeed)));
    if (engine().hasInput()) {
        const float wheel = engine().input().mouseWheelDelta();
        if (wheel != 0)
            scrollDistance =
                std::clamp(scrollDistance - wheel * dt * scrollSensitivity, distanceMin, distanceMax);
    }
    if (distance != scrollDistance)
        distance = math::criticallyDamped(distance, scrollDistance, velocity, dt * scrollSmoothing, dt);
    cam.setPosition(followPosition(followed->transform().position(), cam.rotation()));
    // Set after the camera is placed, so these offsets apply from the next frame. An xOffset given
    // from outside therefore lasts for one placement.
    xOffset = 0;
    yOffset = aimingWeapon ? weaponView.height : 2.0f;
}

void FightCamera::orbitBy(glm::vec2 delta) {
    if (!cameraObject || !target) return;
    CameraOrbit& orbitState = engine().values().get<CameraOrbit>();
    orbitState.lookAngle += delta.x * rotationSensitivity;
    // Tilt stops at its limits while the heading turns freely. At the default sensitivity a
    // 100-unit horizontal drag adds 50 degrees. The camera itself moves later, in onAfterFrame.
    orbitState.tiltAngle = std::clamp(orbitState.tiltAngle - delta.y * rotationSensitivity, tiltMin, tiltMax);
    orbitState.rotation = orbit(orbitState.tiltAngle, orbitState.lookAngle);
}

const OperationTable* FightCamera::operations() const {
    static const OperationTable table = OperationTable()
                                            .add<FightCamera>("SetWeaponUsing", &FightCamera::useWeaponView)
                                            .add<FightCamera>("SetHandUsing", &FightCamera::useHandView);
    return &table;
}

void FightCamera::remapReferences(const CloneMap& map) {
    map.remap(cameraObject);
    map.remap(target);
    map.remap(aimImage);
}

}  // namespace gb::game
