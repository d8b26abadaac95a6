#pragma once

#include "engine/core/Component.h"

#include <string>

namespace gb::ui {
class Text;
}

namespace gb::game {

class GarageCameraRig;
class GarageMenu;

/// The gate of one arena on the level map: the arena's levels stay behind it until the stars over all
/// levels reach its requirement and the player unlocks it; once unlocked it stays open.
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
    ui::Text* starsText = nullptr;
    GarageCameraRig* camera = nullptr;
    GarageMenu* garageMenu = nullptr;

    void onFirstUpdate() override;
    void countStars();
    void updateTexts();
    void showUnlockState();
    void unlockIfEarned();
    void moveCamera();
    void closeUnlockPanel();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    bool unlocked() const;
};

}  // namespace gb::game
