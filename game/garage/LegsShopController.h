#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

#include <array>

namespace gb::game {

/// The legs catalog: 12 leg sets in a scrolling row; previews the pelvis and both legs and lifts the garage
/// robot to the height the highlighted legs need.
class LegsShopController : public ComponentOf<LegsShopController, CatalogPanel> {
public:
    /// World height of the garage robot's root for each legs model.
    static constexpr std::array<float, 12> kRobotHeights = {-2.75f, -1.73f, -1.73f, -1.18f, -0.87f, -1.42f,
                                                            -0.96f, -1.72f, -1.4f,  -1.37f, -1.99f, -0.63f};
    /// World x and z of the garage robot's root.
    static constexpr float kRobotX = 1.19f, kRobotZ = -11.68f;

    std::vector<GameObject*> _pelvis, _pelvisTransparent;
    std::vector<GameObject*> _rl, _rlTransparent;
    std::vector<GameObject*> _rf, _rfTransparent;
    std::vector<GameObject*> _rfd, _rfdTransparent;
    std::vector<GameObject*> _ll, _llTransparent;
    std::vector<GameObject*> _lf, _lfTransparent;
    std::vector<GameObject*> _lfd, _lfdTransparent;
    GameObject* _bazaRobot = nullptr;

    LegsShopController() {
        configure(
            {3, keys::kPelvisPrefs, keys::kPelvisAktivePrefs, 12, CatalogSettings::Row::Scrolling, false});
    }
    std::vector<std::vector<GameObject*>*> solidLists() override {
        return {&_pelvis, &_rl, &_rf, &_rfd, &_ll, &_lf, &_lfd};
    }
    std::vector<std::vector<GameObject*>*> transparentLists() override {
        return {&_pelvisTransparent, &_rlTransparent, &_rfTransparent, &_rfdTransparent,
                &_llTransparent,     &_lfTransparent, &_lfdTransparent};
    }
    void remapReferences(const CloneMap& map) override {
        CatalogPanel::remapReferences(map);
        map.remap(_bazaRobot);
    }

protected:
    void placeRobot() override {
        const int k = _activeItemNumber;
        if (!_bazaRobot || k < 0 || k >= static_cast<int>(kRobotHeights.size())) return;
        _bazaRobot->transform().setPosition({kRobotX, kRobotHeights[k], kRobotZ});
    }
};

}  // namespace gb::game
