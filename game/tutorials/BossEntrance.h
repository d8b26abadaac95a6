#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {
class ContentReader;
class Engine;
}  // namespace gb

namespace gb::ui {
class Element;
class Text;
}  // namespace gb::ui

namespace gb::game {

/// The timetable of one boss entrance, in seconds from its start, and its camera and sounds.
struct BossEntranceScript {
    float seconds = 5.5f;
    /// The door (or gate) opens over `openSeconds` from `openAt`, with `openSound`.
    float openAt = 0.3f;
    float openSeconds = 1.0f;
    /// The boss strides out between these times; a step sound at each of `steps`, taking `stepSounds` in
    /// turn.
    float walkFrom = 1.0f;
    float walkTo = 3.4f;
    std::vector<float> steps;
    /// Then it takes its idle pose.
    float idleAt = 3.6f;
    /// A gate closes again behind the boss from this time, with `closeSound`; below 0 it stays open.
    float closeAt = -1.0f;
    float closeSeconds = 0.5f;
    std::string openSound;
    std::vector<std::string> stepSounds;
    std::string closeSound;
    /// The camera looks at the boss from the player's side, this far off and high at the start, closing in
    /// to the end values, swung this many degrees round the boss.
    float cameraDistance = 9.0f;
    float cameraHeight = 3.0f;
    float cameraEndDistance = 6.0f;
    float cameraEndHeight = 2.2f;
    float cameraSwingDegrees = 25.0f;
};

/// The two entrances, the name a boss goes by when its level names none, and a boss's look.
struct BossEntranceContent {
    BossEntranceScript door;
    BossEntranceScript gate;
    std::string defaultName = "BOSS";
    /// How a boss looks: its armour pieces this much bulkier, its glow this colour and strength, its paint
    /// tinted so.
    float lookScale = 1.25f;
    glm::vec3 lookAccent{1.0f, 0.18f, 0.08f};
    float lookGlow = 3.2f;
    glm::vec3 lookTint{1.0f};
    std::vector<std::string> faults;
};

/// Reads content/bosses/bosses.json's fields from `root`; a faulty entrance keeps its built-in timetable,
/// and every fault names the file and field.
BossEntranceContent readBossEntrances(const ContentReader& root);
/// The shipped (or --content-dir) file, read once per engine; faults go to the log as errors.
const BossEntranceContent& bossEntrances(Engine& engine);

/// A boss's entrance before its fight: the fight screens and the fight camera's view are set aside while a
/// door or gate opens at the boss point, the boss walks out to its footsteps and takes its idle, and the
/// camera holds on it with the boss's name over the picture. At its end (on time, or at the first tap or key
/// but the back keys) the screens come back and the enemies are let loose. Removes its own object.
class BossEntrance : public ComponentOf<BossEntrance> {
public:
    /// A piece of the door that moves between a closed and an open local position.
    struct Leaf {
        Ref<GameObject> object;
        glm::vec3 closed{0};
        glm::vec3 open{0};
    };

    BossEntranceScript script;
    /// Fight screens hidden meanwhile; they live as long as the arena.
    std::vector<GameObject*> interfaceScreens;
    /// The entrance's own overlay (the boss's name, the skip hint), removed with it.
    Ref<GameObject> overlay;
    Ref<ui::Text> nameText;
    /// The scene's camera, which lives as long as the scene.
    GameObject* cameraObject = nullptr;
    /// Where the boss enters and which way it faces (toward the player).
    glm::vec3 bossPoint{0};
    glm::vec3 towardPlayer{0, 0, -1};
    std::vector<Leaf> leaves;
    /// Finds the boss's pelvis once it has been spawned (the camera follows it); null for none yet.
    std::function<GameObject*()> findBoss;
    /// Plays a clip once; unset is silent.
    std::function<void(std::string_view)> playSound;

    void onCreated() override;
    void onFrame() override;
    /// Runs the timetable and moves the camera after the fight camera has placed it.
    void onAfterFrame() override;
    /// Shows the fight screens, lets the enemies fight and removes the entrance.
    void finishAnimation();

    bool finished() const { return finished_; }
    double elapsed() const { return elapsed_; }

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void runTimetable(double from, double to);
    void moveLeaves();
    void moveCamera();

    double elapsed_ = 0;
    bool finished_ = false;
    bool overridden_ = false;
    std::size_t stepsPlayed_ = 0;
    Ref<GameObject> boss_;
    glm::vec3 fightPosition_{0};
    glm::quat fightRotation_{1, 0, 0, 0};
    // The name's placement, found once rather than on every frame of the entrance.
    Ref<ui::Element> nameTextPlace_;
};

}  // namespace gb::game
