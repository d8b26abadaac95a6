#include "game/garage/CatalogPanel.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/StartButt.h"

#include <algorithm>

namespace gb::game {

void setLocalX(GameObject& object, float x) {
    if (auto* e = object.getComponent<ui::Element>()) {
        e->position = {x, 0.0f};
        return;
    }
    object.transform().setLocalPosition({x, 0.0f, 0.0f});
}

float localX(const GameObject& object) {
    if (auto* e = object.getComponent<ui::Element>()) return e->position.x;
    return object.transform().localPosition().x;
}

void CatalogPanel::onCreated() {
    auto& panels = engine().values().get<CatalogInstances>().panels;
    if (settings_.category >= 0 && settings_.category < static_cast<int>(panels.size()))
        panels[settings_.category] = this;
}

void CatalogPanel::onRemoved() {
    auto& panels = engine().values().get<CatalogInstances>().panels;
    if (settings_.category >= 0 && settings_.category < static_cast<int>(panels.size()) &&
        panels[settings_.category] == this)
        panels[settings_.category] = nullptr;
}

void CatalogPanel::onFirstUpdate() {
    _activeItemNumber = activeFromStore();
    UpdateSelectedImagePlace();
    gameObject().setActive(false);
}

int CatalogPanel::activeFromStore() const {
    return engine().store().getInt(settings_.activeKey);
}

int CatalogPanel::stateOf(int model) const {
    return engine().store().getInt(keys::numbered(settings_.statePrefix, model));
}

void CatalogPanel::ArrowRightButt() {
    if (_activeItemNumber < settings_.models - 1) ++_activeItemNumber;
    StartButt::SetButtonAudio(engine());
    UpdateSelectedImagePlace();
}

void CatalogPanel::ArrowLeftButt() {
    if (_activeItemNumber > 0) --_activeItemNumber;
    StartButt::SetButtonAudio(engine());
    UpdateSelectedImagePlace();
}

void CatalogPanel::SelectedItem(int num) {
    _activeItemNumber = num;
    StartButt::SetButtonAudio(engine());
    UpdateSelectedImagePlace();
}

void CatalogPanel::CloseButton() {
    _activeItemNumber = activeFromStore();
    if (settings_.weaponShop) _isWeaponShopOpen = false;
    StartButt::SetButtonAudio(engine());
    UpdateSelectedImagePlace();
}

void CatalogPanel::SetActiveModel(int itemNum) {
    _activeItemNumber = itemNum;
    engine().store().setInt(settings_.activeKey, itemNum);
    UpdateSelectedImagePlace();
}

void CatalogPanel::OpenWeaponShop() {
    if (settings_.weaponShop) _isWeaponShopOpen = true;
}

void CatalogPanel::UpdateSelectedImagePlace() {
    UpdatedData();
    layOut();
    placeRobot();
    CheckModelsNum();
}

void CatalogPanel::UpdatedData() {
    const int k = _activeItemNumber;
    if (_leftButton) _leftButton->setInteractable(k > 0);
    if (_rightButton) _rightButton->setInteractable(k < settings_.models - 1);
    for (GameObject* card : _items)
        if (card) card->setActive(true);
    for (const auto& lists : {solidLists(), transparentLists()})
        for (auto* list : lists)
            for (GameObject* model : *list)
                if (model) model->setActive(false);
}

int CatalogPanel::firstVisible(int k, int models) {
    return std::min(std::max(k - 2, 0), models - kVisibleCards);
}

void CatalogPanel::layOut() {
    const int k = _activeItemNumber;
    switch (settings_.row) {
        case CatalogSettings::Row::Scrolling: {
            const int f = firstVisible(k, settings_.models);
            if (_itemsPanel) setLocalX(*_itemsPanel, -kCardSpacing * f);
            if (_selectedImage) setLocalX(*_selectedImage, kCardSpacing * (k - f - 2));
            for (int i = 0; i < static_cast<int>(_items.size()); ++i)
                if (_items[i]) _items[i]->setActive(i >= f && i < f + kVisibleCards);
            break;
        }
        case CatalogSettings::Row::Fixed:
            if (_selectedImage) setLocalX(*_selectedImage, kCardSpacing * (k - 2));
            if (_itemsPanel) setLocalX(*_itemsPanel, 0.0f);
            break;
        case CatalogSettings::Row::FrameOnly:
            if (_selectedImage) setLocalX(*_selectedImage, kCardSpacing * (k - 2));
            break;
        case CatalogSettings::Row::None:
            break;
    }
}

void CatalogPanel::CheckModelsNum() {
    const int k = _activeItemNumber;
    if (settings_.weaponShop && !_isWeaponShopOpen && !engine().store().hasKey(settings_.activeKey)) return;
    const int v = stateOf(k);
    std::vector<std::vector<GameObject*>*> lists;
    if (v == 0 || v == 1)
        lists = transparentLists();
    else if (v == 11)
        lists = solidLists();
    for (auto* list : lists)
        if (k >= 0 && k < static_cast<int>(list->size()) && (*list)[k]) (*list)[k]->setActive(true);
}

const OperationTable* CatalogPanel::operations() const {
    static const OperationTable table =
        OperationTable()
            .add("ArrowRightButt", &CatalogPanel::ArrowRightButt)
            .add("ArrowLeftButt", &CatalogPanel::ArrowLeftButt)
            .add("SelectedItem", &CatalogPanel::SelectedItem)
            .add("CloseButton", &CatalogPanel::CloseButton)
            .add("OpenWeaponShop", &CatalogPanel::OpenWeaponShop)
            .add("UpdateSelectedImagePlace", &CatalogPanel::UpdateSelectedImagePlace);
    return &table;
}

void CatalogPanel::remapReferences(const CloneMap& map) {
    map.remap(_itemsPanel);
    map.remap(_selectedImage);
    map.remapAll(_items);
    map.remap(_leftButton);
    map.remap(_rightButton);
    for (const auto& lists : {solidLists(), transparentLists()})
        for (auto* list : lists) map.remapAll(*list);
}

}  // namespace gb::game
