#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The shield catalog: one model, no row and no frame. The shield preview shows only while the panel is
/// open: solid once the shield was activated, transparent before.
class ShieldShopController : public ComponentOf<ShieldShopController, CatalogPanel> {
public:
    GameObject* _shield = nullptr;
    GameObject* _shieldTransp = nullptr;

    ShieldShopController() {
        configure(
            {7, keys::kShieldPrefs, keys::kShieldPrefsAktivePrefs, 1, CatalogSettings::Row::None, false});
    }

    void onFirstUpdate() override;
    void AktivateModel();
    void OpenWeaponShop() override;
    void UpdatedData() override;
    void UpdateSelectedImagePlace() override;
    void CloseButton() override;
    void SetActiveModel(int itemNum) override;
    void CheckModelsNum() override {}
    std::vector<std::vector<GameObject*>*> solidLists() override { return {}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {}; }
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    void hideBoth();
};

}  // namespace gb::game
