#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace gb {
class Engine;
}
namespace gb::ui {
class Text;
}

namespace gb::game {

class SoundSource;

/// The combo meter: counts the player's hits on enemies since the last hard hit taken and turns the count
/// into the fight's combo level 0 … 3 (kept program-wide in ComboShared). A level change holds for 3 s
/// before a lower count may take it back.
class ComboMeter : public ComponentOf<ComboMeter> {
public:
    /// Hit counts from which levels 1, 2 and 3 start.
    static constexpr int kLevel1Hits = 5;
    static constexpr int kLevel2Hits = 15;
    static constexpr int kLevel3Hits = 40;
    /// Seconds of scaled time a level change holds.
    static constexpr float kHoldSeconds = 3.0f;

    int hits = 0;
    /// On-screen effects of levels 1, 2 and 3; entries 0 and 1 of each list are switched together. These,
    /// the text, the slides and the sound are fixtures of the fight HUD, which lives as long as the arena.
    std::vector<GameObject*> level1Effects, level2Effects, level3Effects;
    ui::Text* countText = nullptr;
    GameObject* slideImageGreen = nullptr;
    GameObject* slideImageRed = nullptr;
    bool holding = false;
    SoundSource* sound = nullptr;
    /// The sound of a combo lost after it reached a level: a soft falling blip, not the alarm, which is
    /// kept for low health and charge.
    std::string lostClip = "combo_lost";

    /// Starts the fight at level 0 (the level is shared, but it belongs to one fight).
    void onCreated() override;

    /// One counted hit on an enemy.
    void addHit();
    /// A hard hit on the player: the count starts over (the level may hold).
    void reset();
    /// Restarts the green (good event) or red (hit taken) slide image.
    void slideImage(bool isGood);
    void updateLevel();
    /// The holding routine: a level change stays for kHoldSeconds.
    void endHold();

    /// The fight's combo level 0 … 3.
    int level() const;
    bool combo1() const { return level() == 1; }
    bool combo2() const { return level() == 2; }
    bool combo3() const { return level() == 3; }
    /// The combo level of the running fight, for components that hold no reference to the meter.
    static int levelOf(Engine& engine);
    /// Damage multiplier on enemies at a combo level: 1, 1.2, 1.5, 1.8.
    static float damageFactor(int level);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void setLevel(int level);
    void showLevelEffects(int level);
};

}  // namespace gb::game
