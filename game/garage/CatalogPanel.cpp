/*
 * Runs a garage catalog: it tracks the model being browsed, places the cards and the selection
 * frame, and shows the matching robot preview. Browsing changes only `activeItemNumber`;
 * setActiveModel also writes the choice to the store, and close goes back to the stored one. Each
 * of these ends in updateSelectedImagePlace, which rebuilds the whole view from that number.
 * Subclasses supply the settings and the solid and transparent model lists, and panels register by
 * category in a program-wide table.
 */
#include "game/garage/CatalogPanel.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/GarageMenu.h"

#include <algorithm>

namespace gb::game {

// The other coordinates are set to 0 as well, so an object moved here must not rely on an offset
// of its own there.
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

// The entry is cleared only if it is still this panel, so a panel of the same category registered
// later keeps its place.
void CatalogPanel::onRemoved() {
    auto& panels = engine().values().get<CatalogInstances>().panels;
    if (settings_.category >= 0 && settings_.category < static_cast<int>(panels.size()) &&
        panels[settings_.category] == this)
        panels[settings_.category] = nullptr;
}

// The view is built from the stored model before the panel hides itself.
void CatalogPanel::onFirstUpdate() {
    activeItemNumber = activeFromStore();
    updateSelectedImagePlace();
    gameObject().setActive(false);
}

int CatalogPanel::activeFromStore() const {
    return engine().store().getInt(settings_.activeKey);
}

int CatalogPanel::stateOf(int model) const {
    return engine().store().getInt(keys::numbered(settings_.statePrefix, model));
}

// Stops at the last model instead of wrapping: with 12 models, number 11 stays 11. The sound and
// the redraw happen even then.
void CatalogPanel::nextItem() {
    if (activeItemNumber < settings_.models - 1) ++activeItemNumber;
    GarageMenu::playButtonSound(engine());
    updateSelectedImagePlace();
}

void CatalogPanel::previousItem() {
    if (activeItemNumber > 0) --activeItemNumber;
    GarageMenu::playButtonSound(engine());
    updateSelectedImagePlace();
}

void CatalogPanel::selectItem(int num) {
    activeItemNumber = num;
    GarageMenu::playButtonSound(engine());
    updateSelectedImagePlace();
}

// Drops an unconfirmed choice. The shop flag is cleared before the redraw because hideOtherModels
// reads it.
void CatalogPanel::close() {
    activeItemNumber = activeFromStore();
    if (settings_.weaponShop) isWeaponShopOpen = false;
    GarageMenu::playButtonSound(engine());
    updateSelectedImagePlace();
}

void CatalogPanel::setActiveModel(int itemNum) {
    activeItemNumber = itemNum;
    engine().store().setInt(settings_.activeKey, itemNum);
    updateSelectedImagePlace();
}

void CatalogPanel::open() {
    if (settings_.weaponShop) isWeaponShopOpen = true;
}

// The order matters: refresh turns on every card and turns off every preview, then layOut hides
// the cards outside the window and hideOtherModels brings back the chosen preview. Running refresh
// later would undo both.
void CatalogPanel::updateSelectedImagePlace() {
    refresh();
    layOut();
    placeRobot();
    hideOtherModels();
}

void CatalogPanel::refresh() {
    const int k = activeItemNumber;
    if (leftButton) leftButton->setInteractable(k > 0);
    if (rightButton) rightButton->setInteractable(k < settings_.models - 1);
    for (GameObject* card : items)
        if (card) card->setActive(true);
    for (const auto& lists : {solidLists(), transparentLists()})
        for (auto* list : lists)
            for (GameObject* model : *list)
                if (model) model->setActive(false);
}

// Keeps two cards before the chosen one where possible and stops at either end of the row. Models
// 0 to 2 all start from card 0; model 5 asks for card 3, unless the last full window starts
// earlier.
int CatalogPanel::firstVisible(int k, int models) {
    return std::min(std::max(k - 2, 0), models - kVisibleCards);
}

void CatalogPanel::layOut() {
    // The number may come from an edited save. Held a row's width beyond the cards either way, the frame
    // still shows off the row as before, and the sums below cannot overflow.
    const int k = std::clamp(activeItemNumber, -kVisibleCards, std::max(settings_.models, 0) + kVisibleCards);
    switch (settings_.row) {
        case CatalogSettings::Row::Scrolling: {
            const int f = firstVisible(k, settings_.models);
            // The row moves left by the cards scrolled past, and the frame takes the remaining
            // distance. With k = 5 and f = 3 the frame is at 0; with k = 0 and f = 0 it is two
            // spacings to the left.
            if (itemsPanel) setLocalX(*itemsPanel, -kCardSpacing * f);
            if (selectedImage) setLocalX(*selectedImage, kCardSpacing * (k - f - 2));
            for (int i = 0; i < static_cast<int>(items.size()); ++i)
                if (items[i]) items[i]->setActive(i >= f && i < f + kVisibleCards);
            break;
        }
        case CatalogSettings::Row::Fixed:
            // The row stays still here, so the frame alone moves: model 2 is at 0 and model 4 two
            // spacings to the right.
            if (selectedImage) setLocalX(*selectedImage, kCardSpacing * (k - 2));
            if (itemsPanel) setLocalX(*itemsPanel, 0.0f);
            break;
        case CatalogSettings::Row::FrameOnly:
            if (selectedImage) setLocalX(*selectedImage, kCardSpacing * (k - 2));
            break;
        case CatalogSettings::Row::None:
            break;
    }
}

void CatalogPanel::hideOtherModels() {
    const int k = activeItemNumber;
    // An absent key reads as 0, so without this check a closed weapon shop would show model 0
    // although no weapon was ever made active.
    if (settings_.weaponShop && !isWeaponShopOpen && !engine().store().hasKey(settings_.activeKey)) return;
    const int v = stateOf(k);
    std::vector<std::vector<GameObject*>*> lists;
    // States 0 and 1 show the transparent preview and 11 the solid one; any other state leaves
    // `lists` empty and shows nothing.
    if (v == 0 || v == 1)
        lists = transparentLists();
    else if (v == 11)
        lists = solidLists();
    // The unclamped number is used here, so one outside a list shows no model from it.
    for (auto* list : lists)
        if (k >= 0 && k < static_cast<int>(list->size()) && (*list)[k]) (*list)[k]->setActive(true);
}

// Solid models come first, then transparent ones, with empty slots left out, so a position in the
// result is not a model number.
std::vector<GameObject*> CatalogPanel::previews() {
    std::vector<GameObject*> all;
    for (const auto& lists : {solidLists(), transparentLists()})
        for (const auto* list : lists)
            for (GameObject* model : *list)
                if (model) all.push_back(model);
    return all;
}

const OperationTable* CatalogPanel::operations() const {
    static const OperationTable table =
        OperationTable()
            .add("ArrowRightButt", &CatalogPanel::nextItem)
            .add("ArrowLeftButt", &CatalogPanel::previousItem)
            .add("SelectedItem", &CatalogPanel::selectItem)
            .add("CloseButton", &CatalogPanel::close)
            .add("OpenWeaponShop", &CatalogPanel::open)
            .add("UpdateSelectedImagePlace", &CatalogPanel::updateSelectedImagePlace);
    return &table;
}

void CatalogPanel::remapReferences(const CloneMap& map) {
    map.remap(itemsPanel);
    map.remap(selectedImage);
    map.remapAll(items);
    map.remap(leftButton);
    map.remap(rightButton);
    // The lists are pointers to the subclass's own vectors, so remapping them here updates those
    // fields without an override in the subclass.
    for (const auto& lists : {solidLists(), transparentLists()})
        for (auto* list : lists) map.remapAll(*list);
}

}  // namespace gb::game
