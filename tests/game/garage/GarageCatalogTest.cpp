/*
 * Builds catalog panels from bare objects in a GarageTestScene and checks what a selection does to
 * the card row, the frame, the arrows, the previews and the stored keys. makeCatalog wires a panel
 * inside the load callback, and the test then hands the preview lists to the fields of that panel
 * type. After loading, tests call the panel directly and read the result back through localX,
 * shownCards and shownPreviews. Keys that a panel has to find at its start are stored before load.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/BatteryCatalog.h"
#include "game/garage/HandWeaponCatalog.h"
#include "game/garage/HeadCatalog.h"
#include "game/garage/LegsCatalog.h"
#include "game/garage/ShieldCatalog.h"
#include "game/garage/ShoulderWeaponCatalog.h"
#include "tests/game/garage/GarageTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace gb::test {
namespace {

using game::CatalogPanel;

// Index m in both lists is the same model, once solid and once transparent. The scene creates the
// objects; these are plain pointers to them.
struct Lists {
    std::vector<GameObject*> solid, transparent;
};

// A catalog with its row, frame, arrows, `models` cards and one pair of preview lists.
template <class Panel>
Panel& makeCatalog(Scene& s, int models, Lists& lists, bool withRow = true) {
    // The preview lists are appended to and not cleared, so each call needs fresh Lists: a second
    // call for 12 models would leave 24 entries and shift the indices.
    GameObject& o = s.createObject("Catalog");
    Panel& p = o.addComponent<Panel>();
    // Without a row, itemsPanel and items keep their initial state, which is how the shoulder
    // weapon test gets a catalog that has only a frame and arrows.
    if (withRow) {
        p.itemsPanel = &s.createObject("Items", &o);
        p.itemsPanel->template addComponent<ui::Element>();
        for (int m = 0; m < models; ++m)
            p.items.push_back(&s.createObject("Card" + std::to_string(m), p.itemsPanel));
    }
    // The frame is a child of the catalog and not of the row, so scrolling the row does not carry
    // it along. With model 3 of 12 the row stands at -200 while the frame stays at 0.
    p.selectedImage = &s.createObject("Frame", &o);
    p.selectedImage->template addComponent<ui::Element>();
    p.leftButton = &s.createObject("Left", &o).addComponent<ui::Button>();
    p.rightButton = &s.createObject("Right", &o).addComponent<ui::Button>();
    // The previews hang under an object outside the catalog, so they can still be visible when the
    // catalog's own object is switched off.
    GameObject& robot = s.createObject("Robot");
    for (int m = 0; m < models; ++m) {
        lists.solid.push_back(&s.createObject("Solid" + std::to_string(m), &robot));
        lists.transparent.push_back(&s.createObject("Clear" + std::to_string(m), &robot));
    }
    return p;
}

std::vector<int> shownCards(const CatalogPanel& p) {
    std::vector<int> shown;
    for (int i = 0; i < static_cast<int>(p.items.size()); ++i)
        if (p.items[i]->activeSelf()) shown.push_back(i);
    return shown;
}

// Which preview shows: +m for the solid model m, -(m + 1) for the transparent one; 0 for none.
std::vector<int> shownPreviews(const Lists& l) {
    // Numbers are shifted by one so that model 0 can carry a sign too: solid 0 gives 1,
    // transparent 0 gives -1, transparent 7 gives -8. When nothing shows, the list is empty.
    std::vector<int> shown;
    for (int m = 0; m < static_cast<int>(l.solid.size()); ++m) {
        if (l.solid[m]->activeSelf()) shown.push_back(m + 1);
        if (l.transparent[m]->activeSelf()) shown.push_back(-(m + 1));
    }
    return shown;
}

// A scene with a twelve-head catalog. Call open() once per instance before using panel: it is null
// until then, and another call would append to the same lists.
struct HeadCatalogScene : GarageTestScene {
    Lists lists;
    game::HeadCatalog* panel = nullptr;
    void open(int activeModel = 0) {
        // The keys are written before load because the panel picks its first model from them as it
        // starts. The active head gets state 11 and the other eleven get 0, so just one head
        // counts as fitted.
        keys().setInt(keys::kActiveHead, activeModel);
        for (int m = 0; m < 12; ++m)
            keys().setInt(keys::numbered(keys::kHeadPrefs, m), m == activeModel ? 11 : 0);
        load([this](Scene& s) {
            panel = &makeCatalog<game::HeadCatalog>(s, 12, lists);
            panel->heads = lists.solid;
            panel->headsTransparent = lists.transparent;
        });
    }
};

// With five cards in view, the first card is k - 2 held between 0 and models - 5, the row stands
// at -200 times that, and the frame at 200 * (k - first - 2). For 12 models and k = 11, the first
// card is 7, the row -1400 and the frame 400.
TEST(GarageCatalogTest, TheRowScrollsAndTheFrameMovesByTheHighlightedModel) {
    struct Case {
        int models, k;
        float row, frame;
        int firstCard;
    };
    // Five cards show, 200 units apart: the frame walks to the centre, the row scrolls, the frame walks on.
    const Case cases[] = {{12, 0, 0, -400, 0},     {12, 1, 0, -200, 0},     {12, 2, 0, 0, 0},
                          {12, 3, -200, 0, 1},     {12, 4, -400, 0, 2},     {12, 9, -1400, 0, 7},
                          {12, 10, -1400, 200, 7}, {12, 11, -1400, 400, 7}, {14, 13, -1800, 400, 9},
                          {14, 7, -1000, 0, 5}};
    for (const Case& c : cases) {
        GarageTestScene h;
        Lists lists;
        CatalogPanel* panel = nullptr;
        h.load([&](Scene& s) {
            // The preview fields have different names in each panel type, so each branch fills its
            // own and the checks below go through the shared base pointer.
            if (c.models == 12) {
                auto& heads = makeCatalog<game::HeadCatalog>(s, 12, lists);
                heads.heads = lists.solid;
                heads.headsTransparent = lists.transparent;
                panel = &heads;
            } else {
                auto& weapons = makeCatalog<game::HandWeaponCatalog>(s, 14, lists);
                weapons.weapons = lists.solid;
                weapons.weaponsTransparent = lists.transparent;
                panel = &weapons;
            }
        });
        // No frame runs between the selection and the checks, so row, frame and cards must be in
        // place when the call returns.
        panel->selectItem(c.k);
        EXPECT_FLOAT_EQ(game::localX(*panel->itemsPanel), c.row) << "k = " << c.k;
        EXPECT_FLOAT_EQ(game::localX(*panel->selectedImage), c.frame) << "k = " << c.k;
        const std::vector<int> expected = {c.firstCard, c.firstCard + 1, c.firstCard + 2, c.firstCard + 3,
                                           c.firstCard + 4};
        EXPECT_EQ(shownCards(*panel), expected) << "k = " << c.k;
        EXPECT_EQ(panel->leftButton->interactable, c.k > 0);
        EXPECT_EQ(panel->rightButton->interactable, c.k < c.models - 1);
    }
}

TEST(GarageCatalogTest, AtGarageStartTheActiveModelShowsSolidAndThePanelCloses) {
    HeadCatalogScene h;
    h.open(0);
    // Nothing has been selected by the test: the start itself puts the frame on card 0, two cards
    // left of the centre, 200 * (0 - 2) = -400.
    EXPECT_FLOAT_EQ(game::localX(*h.panel->selectedImage), -400);
    EXPECT_FLOAT_EQ(game::localX(*h.panel->itemsPanel), 0);
    EXPECT_EQ(shownCards(*h.panel), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(shownPreviews(h.lists), std::vector<int>{1});
    EXPECT_FALSE(h.panel->leftButton->interactable);
    EXPECT_FALSE(h.panel->gameObject().activeSelf());
}

TEST(GarageCatalogTest, ArrowsPreviewUnownedModelsTransparentAndClosingReturnsToTheActiveOne) {
    HeadCatalogScene h;
    h.open(2);
    // Five steps from model 2 reach model 7, whose state is 0, so its transparent preview shows as
    // -8. Closing drops that choice and brings back solid model 2, read as 3.
    for (int i = 0; i < 5; ++i) h.panel->nextItem();
    EXPECT_EQ(h.panel->activeItemNumber, 7);
    EXPECT_EQ(shownPreviews(h.lists), std::vector<int>{-8});
    h.panel->close();
    EXPECT_EQ(h.panel->activeItemNumber, 2);
    EXPECT_EQ(shownPreviews(h.lists), std::vector<int>{3});
    // The arrows stop at the ends.
    for (int i = 0; i < 20; ++i) h.panel->previousItem();
    EXPECT_EQ(h.panel->activeItemNumber, 0);
    for (int i = 0; i < 20; ++i) h.panel->nextItem();
    EXPECT_EQ(h.panel->activeItemNumber, 11);
}

TEST(GarageCatalogTest, SetActiveModelStoresTheActiveKeyAndShowsItSolid) {
    HeadCatalogScene h;
    h.open(0);
    // Head 5 gets the same state 11 that open() gives the active head. Head 0 keeps its own 11,
    // yet its preview must go: the expected list holds just solid 5, read as 6.
    h.keys().setInt(keys::numbered(keys::kHeadPrefs, 5), 11);
    h.panel->setActiveModel(5);
    EXPECT_EQ(h.keys().getInt(keys::kActiveHead), 5);
    EXPECT_EQ(shownPreviews(h.lists), std::vector<int>{6});
}

TEST(GarageCatalogTest, TheFixedBatteryRowMovesOnlyTheFrame) {
    GarageTestScene h;
    Lists lists;
    game::BatteryCatalog* panel = nullptr;
    // Battery 3 of 5 puts the frame at 200 * (3 - 2) = 200. All five cards fit, so the row has no
    // reason to leave 0.
    h.keys().setInt(keys::kActiveBattery, 3);
    h.load([&](Scene& s) {
        panel = &makeCatalog<game::BatteryCatalog>(s, 5, lists);
        panel->batteries = lists.solid;
        panel->batteriesTransparent = lists.transparent;
    });
    EXPECT_FLOAT_EQ(game::localX(*panel->selectedImage), 200);
    EXPECT_FLOAT_EQ(game::localX(*panel->itemsPanel), 0);
    EXPECT_EQ(shownCards(*panel).size(), 5u);
}

TEST(GarageCatalogTest, TheLegsLiftTheRobotToTheHeightOfTheHighlightedLegs) {
    GarageTestScene h;
    Lists lists;
    game::LegsCatalog* panel = nullptr;
    h.load([&](Scene& s) {
        panel = &makeCatalog<game::LegsCatalog>(s, 12, lists);
        panel->pelvis = lists.solid;
        panel->pelvisTransparent = lists.transparent;
        panel->garageRobot = &s.createObject("BazaRobot");
    });
    // One height per leg model, indexed by k, so a new model needs its own entry here. Only y
    // changes with the selection; x and z are the same for all twelve.
    const float heights[] = {-2.75f, -1.73f, -1.73f, -1.18f, -0.87f, -1.42f,
                             -0.96f, -1.72f, -1.4f,  -1.37f, -1.99f, -0.63f};
    for (int k = 0; k < 12; ++k) {
        panel->selectItem(k);
        const glm::vec3 at = panel->garageRobot->transform().position();
        EXPECT_FLOAT_EQ(at.x, 1.19f);
        EXPECT_FLOAT_EQ(at.y, heights[k]) << "legs " << k;
        EXPECT_FLOAT_EQ(at.z, -11.68f);
    }
}

TEST(GarageCatalogTest, NoWeaponPreviewUntilOneIsFittedOrThePanelWasOpened) {
    GarageTestScene h;
    Lists lists;
    game::HandWeaponCatalog* panel = nullptr;
    h.load([&](Scene& s) {
        panel = &makeCatalog<game::HandWeaponCatalog>(s, 14, lists);
        panel->weapons = lists.solid;
        panel->weaponsTransparent = lists.transparent;
    });
    // No weapon is stored, so there is nothing to show at the start and nothing to return to on
    // closing. That differs from the heads, where closing brings the active model back.
    EXPECT_TRUE(shownPreviews(lists).empty());
    panel->selectItem(0);
    EXPECT_TRUE(shownPreviews(lists).empty()) << "the closed panel shows no weapon";
    panel->open();
    panel->selectItem(0);
    EXPECT_EQ(shownPreviews(lists), std::vector<int>{-1});
    panel->close();
    EXPECT_TRUE(shownPreviews(lists).empty());
}

TEST(GarageCatalogTest, TheShoulderWeaponFrameMovesWithoutARow) {
    GarageTestScene h;
    Lists lists;
    game::ShoulderWeaponCatalog* panel = nullptr;
    h.load([&](Scene& s) {
        panel = &makeCatalog<game::ShoulderWeaponCatalog>(s, 5, lists, false);
        panel->weapons = lists.solid;
        panel->weaponsTransparent = lists.transparent;
    });
    // The last of five cards lies two places right of the centre, so the frame goes to 400
    // although there is no row to measure against.
    panel->selectItem(4);
    EXPECT_FLOAT_EQ(game::localX(*panel->selectedImage), 400);
}

TEST(GarageCatalogTest, TheShieldShowsSolidOnlyAfterActivationAndOnlyWhileOpen) {
    GarageTestScene h;
    game::ShieldCatalog* panel = nullptr;
    GameObject *solid = nullptr, *clear = nullptr;
    h.load([&](Scene& s) {
        // The shield has a single model, so the panel is built by hand with two previews and no
        // cards, frame or arrows; opening and closing must work without them.
        panel = &s.createObject("Shield").addComponent<game::ShieldCatalog>();
        panel->shield = solid = &s.createObject("Solid");
        panel->shieldTransparent = clear = &s.createObject("Clear");
    });
    EXPECT_FALSE(solid->activeSelf());
    EXPECT_FALSE(clear->activeSelf());
    panel->open();
    EXPECT_TRUE(clear->activeSelf());
    EXPECT_FALSE(solid->activeSelf());
    // The key receives 1 although the model number is 0, unlike the heads, where the number itself
    // is stored.
    panel->setActiveModel(0);
    EXPECT_EQ(h.keys().getInt(keys::kActiveShield), 1);
    EXPECT_TRUE(solid->activeSelf());
    EXPECT_FALSE(clear->activeSelf());
    panel->close();
    EXPECT_FALSE(solid->activeSelf());
}

TEST(GarageCatalogTest, APanelRegistersForItsCategoryAndUnregistersWhenRemoved) {
    HeadCatalogScene h;
    h.open(0);
    auto& panels = h.engine.values().get<game::CatalogInstances>().panels;
    EXPECT_EQ(panels[0], h.panel);
    // The panel is looked up through a plain pointer in the engine's values, so the slot must be
    // emptied when its object goes, or it would point at a removed component. The check comes
    // after one frame.
    h.scene->destroy(h.panel->gameObject());
    h.frame();
    EXPECT_EQ(panels[0], nullptr);
}

}  // namespace
}  // namespace gb::test
