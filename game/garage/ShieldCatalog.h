#pragma once

#include "game/flow/StoreKeys.h"
#include "game/garage/CatalogPanel.h"

namespace gb::game {

/// The shield catalog: one model, no row and no frame. The shield preview shows only while the panel is
/// open: solid once the shield was activated, transparent before.
class ShieldCatalog : public ComponentOf<ShieldCatalog, CatalogPanel> {
public:
    GameObject* shield = nullptr;
    GameObject* shieldTransparent = nullptr;

    ShieldCatalog() {
        configure({7, keys::kShieldPrefs, keys::kActiveShield, 1, CatalogSettings::Row::None, false});
    }

    void onFirstUpdate() override;
    void showShield();
    void open() override;
    void refresh() override;
    void updateSelectedImagePlace() override;
    void close() override;
    void setActiveModel(int itemNum) override;
    void hideOtherModels() override {}
    std::vector<std::vector<GameObject*>*> solidLists() override { return {}; }
    std::vector<std::vector<GameObject*>*> transparentLists() override { return {}; }
    std::vector<GameObject*> previews() override { return {shield, shieldTransparent}; }
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    void hideBoth();
};

}  // namespace gb::game
