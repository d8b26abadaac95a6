#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace gb {
class AnimatorComponent;
}
namespace gb::ui {
class Image;
class Text;
}  // namespace gb::ui

namespace gb::game {

class SoundSource;

/// The fight's outcome: counts destroyed enemies against the fight's enemy total (FightTotals, shared by
/// the whole program), fills the kill bar, awards a star at each quarter of the enemies destroyed from the
/// first, and declares victory when every enemy is destroyed.
class VictoryTracker : public ComponentOf<VictoryTracker> {
public:
    /// Seconds from the last kill to the victory panel.
    static constexpr float kVictoryDelay = 1.2f;

    /// Share of one kill, 1 / enemy total (0 while the total is 0).
    float enemyTotal = 0;
    int killsCount = 0;
    /// Destroyed share summed kill by kill: the kill bar's fill.
    float progress = 0;
    ui::Image* progressBar = nullptr;
    ui::Text* killCountText = nullptr;
    GameObject* victoryPanel = nullptr;
    GameObject* star1 = nullptr;
    GameObject* star2 = nullptr;
    GameObject* star3 = nullptr;
    /// The player robot's body animator, for the victory pose: in another tree, so it may go first. The
    /// HUD pointers around it are fixtures of the arena's HUD, which lives as long as the scene.
    Ref<AnimatorComponent> playerAnimator;
    int starsCount = 0;
    /// Plays the star chimes and the victory sting.
    SoundSource* sound = nullptr;
    std::string starClip = "star";
    std::string victoryClip = "victory";
    /// Star k chimes at pitch 1 + (k − 1) × this: the three stars of a result rise a step each.
    static constexpr float kStarPitchStep = 0.12f;

    /// Listens for the enemies that join and fall (FightEvents) while it lives.
    void onCreated() override;
    void onRemoved() override;
    void onFirstUpdate() override;

    /// One enemy was destroyed; called once per destroyed enemy.
    void countKill();
    /// Redraws the kill bar and counter (after the enemy total grew).
    void updateTexts();
    /// Awards the stars the kills so far have earned: star k once 4 · kills ≥ k · total. Counted in whole
    /// numbers, so 9 kills of 12 give the third star (a float sum of twelfths falls just short of 0.75).
    void showStars();
    void win();
    void holdVictoryPose();
    /// The chime of the next star still waiting for its pop.
    void playWaitingStarChime();

    /// The fight's enemy total.
    float enemiesCount() const;
    /// Stars 0 … 3 for `kills` destroyed of `total`.
    static int starsFor(int kills, int total);
    /// The kill counter's text: kills, "/", the total in its shortest form ("3/12", "0/0").
    static std::string counterText(int kills, float total);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    void showStar(GameObject* star, int order, int rank);
    void playStarChime(int rank);

    /// Ranks (1 … 3) of the stars that popped at a kill but chime later, with their pop.
    std::vector<int> waitingChimes_;
};

}  // namespace gb::game
