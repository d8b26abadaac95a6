#pragma once

#include "engine/core/Component.h"

#include <string>

namespace gb::ui {
class Animator;
class Text;
}  // namespace gb::ui

namespace gb::game {

class GarageCameraRig;
class GarageMenu;

/// The gate of one arena on the level map: the arena's levels stay behind it until the stars over all
/// levels reach its requirement and the player unlocks it; once unlocked it stays open. Asked too early, it
/// says how many stars are needed and held, shakes and plays the refusal sound.
class ArenaUnlockPanel : public ComponentOf<ArenaUnlockPanel> {
public:
    /// Levels whose stars count toward the total.
    static constexpr int kCountedLevels = 111;

    int arena = 2;
    int starsNeeded = 0;
    int totalStarsCount = 0;
    GameObject* unlockPanel = nullptr;
    /// The clip `unlockPanel`'s interface animator plays when the arena opens.
    std::string unlockClip = "Unlock";
    GameObject* levelsPanel = nullptr;
    /// What stands in the levels' place while the arena is closed; hidden once they show.
    GameObject* closedPlacard = nullptr;
    ui::Text* starsText = nullptr;
    GarageCameraRig* camera = nullptr;
    GarageMenu* garageMenu = nullptr;
    /// Where the refusal says what is missing; empty until the first refusal.
    ui::Text* refusalText = nullptr;
    /// The animator that plays `refusalClip` (a shake) on a refusal.
    ui::Animator* refusalAnimation = nullptr;
    std::string refusalClip = "NotEnoughStars";
    /// The refusal sound (played on the garage's shared audio source).
    std::string refusalSound = "refuse";

    void onFirstUpdate() override;
    void countStars();
    void updateTexts();
    void showUnlockState();
    void unlockIfEarned();
    /// The refusal's words for a total of `held` stars against `needed`.
    static std::string refusalFor(int needed, int held);
    void moveCamera();
    void closeUnlockPanel();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    bool unlocked() const;
    void refuse();
    void showLevels();
};

}  // namespace gb::game
