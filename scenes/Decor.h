#pragma once

#include "engine/graphics/ShapeRenderer.h"
#include "scenes/SceneContent.h"

#include <glm/glm.hpp>

#include <string>

namespace gb {
class GameObject;
class Scene;
}  // namespace gb

/// Small builders for the static set pieces of the scenes: floors, walls, props, lights and cameras.
namespace gb::scenes {

/// An object showing one shape, at a local position, with a shape scale and a material.
GameObject& addShape(Scene& scene, GameObject* parent, std::string name, const ShapeDesc& shape,
                     glm::vec3 position, glm::vec3 scale, const Material& material);
/// A box-shaped piece (scale = edge lengths).
GameObject& addBox(Scene& scene, GameObject* parent, std::string name, glm::vec3 position, glm::vec3 size,
                   const Material& material);

/// A square arena floor with tile seams, a low wall around it with posts and accent lights, and a few props.
/// `halfSize` is half the floor's edge length in metres.
void buildArenaSet(Scene& scene, GameObject& parent, const Palette& palette, float halfSize, int arenaNumber);
/// The scene's sun and ambient light in the palette's mood.
GameObject& addLighting(Scene& scene, const Palette& palette, float shadowRadius);
/// A camera object at `eye` looking at `target`.
GameObject& addCamera(Scene& scene, glm::vec3 eye, glm::vec3 target, float fovY = 55.0f);

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t);

}  // namespace gb::scenes
