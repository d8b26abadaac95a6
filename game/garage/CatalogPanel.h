#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace gb::ui {
class Button;
}

namespace gb::game {

/// What one catalog panel is: its category, keys, model count and how its row of cards moves.
struct CatalogSettings {
    /// How the cards and the highlight frame move.
    enum class Row {
        /// Five cards visible of 12 or 14; the row scrolls and the frame moves within it.
        Scrolling,
        /// All five cards always shown; only the frame moves.
        Fixed,
        /// No row object: only the frame moves.
        FrameOnly,
        /// No row, no frame (the shield).
        None,
    };
    /// Category index 0 head … 7 shield, the index the shop items use.
    int category = 0;
    std::string_view statePrefix;
    std::string_view activeKey;
    int models = 1;
    Row row = Row::Scrolling;
    /// The weapon panels show no preview while closed and no model is fitted.
    bool weaponShop = false;
};

/// A catalog panel of the garage: a row of item cards with a highlight frame moved by two arrows, and the
/// preview of the highlighted model on the garage robot: solid when it is the active model, transparent
/// otherwise. The eight catalog classes share this design and differ by their settings and preview lists.
class CatalogPanel : public Component {
public:
    /// Card spacing of the row in interface units.
    static constexpr float kCardSpacing = 200.0f;
    /// Cards visible at a time in a scrolling row.
    static constexpr int kVisibleCards = 5;

    GameObject* itemsPanel = nullptr;
    GameObject* selectedImage = nullptr;
    std::vector<GameObject*> items;
    ui::Button* leftButton = nullptr;
    ui::Button* rightButton = nullptr;
    int activeItemNumber = 0;
    /// Weapon panels only: true from open until close.
    bool isWeaponShopOpen = false;

    const CatalogSettings& settings() const { return settings_; }

    void onCreated() override;
    void onFirstUpdate() override;
    void onRemoved() override;

    void nextItem();
    void previousItem();
    void selectItem(int num);
    virtual void close();
    /// Called by a shop item when its model becomes the active one.
    virtual void setActiveModel(int itemNum);
    virtual void open();
    /// The refresh: buttons, cards, layout and preview.
    virtual void updateSelectedImagePlace();
    virtual void refresh();
    virtual void hideOtherModels();

    /// The solid and the transparent preview lists of the panel, each indexed by model number.
    virtual std::vector<std::vector<GameObject*>*> solidLists() = 0;
    virtual std::vector<std::vector<GameObject*>*> transparentLists() = 0;
    /// Every preview object the panel may show, solid and transparent (the garage camera frames the shown
    /// ones).
    virtual std::vector<GameObject*> previews();

    /// First visible card of a scrolling row of `models` cards with the highlight on `k`.
    static int firstVisible(int k, int models);

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

protected:
    /// Each catalog class gives its settings when it is made.
    void configure(const CatalogSettings& settings) { settings_ = settings; }
    int activeFromStore() const;
    int stateOf(int model) const;
    /// Extra step of the legs panel: the robot's height for the highlighted legs.
    virtual void placeRobot() {}

private:
    void layOut();
    CatalogSettings settings_;
};

/// Sets an interface object's local position (its element's, or its transform's without one).
void setLocalX(GameObject& object, float x);
/// The local x of an interface object, as setLocalX sets it.
float localX(const GameObject& object);

}  // namespace gb::game
