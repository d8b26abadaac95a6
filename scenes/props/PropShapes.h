#pragma once

#include "engine/graphics/ShapeRenderer.h"
#include "engine/physics/BodySettings.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace gb {
class Body;
class GameObject;
class Scene;
}  // namespace gb

/// Small pieces the props are built from: the workshop's materials, shapes added to an object, hazard
/// stripes and the props' bodies.
namespace gb::scenes::props {

/// The arena's machinery: bare and dark steel, hazard paint, a warning light.
Material steel();
Material darkSteel();
Material hazardYellow();
Material hazardBlack();
Material warningGlow(float strength = 3.0f);
/// The machines' frames: painted steel in the workshop's blue-grey.
Material framePaint();

/// An empty child object at a local pose.
GameObject& part(Scene& scene, GameObject& parent, std::string name, glm::vec3 position = glm::vec3(0),
                 glm::quat rotation = glm::quat(1, 0, 0, 0));
/// One more shape drawn by `object`, at an offset in its frame.
ShapeRenderer& addShape(GameObject& object, const ShapeDesc& shape, const Material& material, glm::vec3 scale,
                        glm::vec3 offset = glm::vec3(0), glm::quat rotation = glm::quat(1, 0, 0, 0));
/// A band of yellow and black blocks along the x axis of `object`'s frame, `count` blocks over `size`.
void addHazardBand(GameObject& object, glm::vec3 centre, glm::vec3 size, int count);

/// A solid, unmoving collider on `object` (the frame of a machine, which robots bump into).
Body& addStaticBody(GameObject& object, const ColliderSettings& collider);
/// A body the machine moves itself: it shoves robots and reports the speed it strikes at.
Body& addMovingBody(GameObject& object, const ColliderSettings& collider);
/// A trigger volume that does not move.
Body& addTrigger(GameObject& object, const ColliderSettings& collider);

}  // namespace gb::scenes::props
