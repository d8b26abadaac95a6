#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace gb::ui {
class Element;
class Text;
}  // namespace gb::ui

namespace gb::game {

/// The arena's opening: the fight screens stay hidden while the level number shows and the camera swings
/// down from a wide view onto the player's robot; at its end (or at the first tap or key) the screens come
/// back and the enemies are released. Removes its own object when done.
class ArenaEntry : public ComponentOf<ArenaEntry> {
public:
    /// Fight screens hidden while the entry runs; they live as long as the arena.
    std::vector<GameObject*> interfaceScreens;
    /// The entry's own overlay (level number and skip hint), removed with the entry; a screen of its own,
    /// so it may also go first, and the entry then runs on without it.
    Ref<GameObject> overlay;
    Ref<ui::Text> levelText;
    /// The scene's camera, which lives as long as the scene.
    GameObject* cameraObject = nullptr;
    /// The point the fight camera orbits (it rides on the player's pelvis); without it the camera is left
    /// to the fight camera.
    Ref<GameObject> focus;
    float seconds = 2.8f;
    /// The opening viewpoint relative to where the fight camera will be: this much farther out, higher up
    /// and swung round the robot, closing in as the entry runs.
    float extraDistance = 14.0f;
    float extraHeight = 9.0f;
    float sweepDegrees = 70.0f;

    /// Hides the fight screens and writes the stored level's number.
    void onCreated() override;
    /// Hands the fight camera back the pose it chose last frame.
    void onFrame() override;
    /// Moves the camera after the fight camera has placed it, and ends on time or at a tap or key.
    void onAfterFrame() override;
    /// Shows the fight screens, lets the enemies fight and removes the entry.
    void finishAnimation();

    bool finished() const { return finished_; }

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    double elapsed_ = 0;
    bool finished_ = false;
    bool overridden_ = false;
    glm::vec3 fightPosition_{0};
    glm::quat fightRotation_{1, 0, 0, 0};
    // The level number's placement, found once rather than on every frame of the entry.
    Ref<ui::Element> levelTextPlace_;
};

}  // namespace gb::game
