#pragma once

#include "engine/core/Component.h"

#include <string>

namespace gb::ui {
class Text;
}

namespace gb::game {

class GarageCameraRig;
class StartButt;

/// The gate of one arena on the level map: the arena's levels stay behind it until the stars over all
/// levels reach its requirement and the player unlocks it; once unlocked it stays open.
class UnlockLVLPanel : public ComponentOf<UnlockLVLPanel> {
public:
    /// Levels whose stars count toward the total.
    static constexpr int kCountedLevels = 111;

    int _arenaNum = 2;
    int _unlockStarsCount = 0;
    int totalStarsCount = 0;
    GameObject* _unlockLvlsPanel = nullptr;
    /// The clip `_unlockLvlsPanel`'s interface animator plays when the arena opens.
    std::string _unlockClip = "Unlock";
    GameObject* _lvlsPanel = nullptr;
    ui::Text* _starsCountTXT = nullptr;
    GarageCameraRig* _cameraAnimator = nullptr;
    StartButt* _startButt = nullptr;

    void onFirstUpdate() override;
    void CheckTotalStarsCount();
    void UpdateUI();
    void CheckIfArenaIsUnlock();
    void CheckToUnlockLvls();
    void SetCameraAnimation();
    void CloseUnlockPanelAnimation();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    bool unlocked() const;
};

}  // namespace gb::game
