/*
 * Drives the garage's shop items on hand-built cards and checks what a purchase or activation
 * leaves in the wallet, the store and the card's objects. Each test puts money or stored keys in
 * place first, then loads a scene whose builder makes the cards, and then calls buy, activate or
 * refresh directly, without pointer input. The numbered part keys carry the state between items:
 * 11 is owned and active, 1 is owned but not active, 0 is not owned. Activating one model
 * therefore also has to rewrite the keys of the others.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/BatteryShopItem.h"
#include "game/garage/HandWeaponCatalog.h"
#include "game/garage/HandWeaponShopItem.h"
#include "game/garage/HeadCatalog.h"
#include "game/garage/HeadShopItem.h"
#include "game/garage/ShieldCatalog.h"
#include "game/garage/ShieldShopItem.h"
#include "tests/game/garage/GarageTestScene.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

namespace gb::test {
namespace {

/// One card with every object an item drives, and the panels it opens.
template <class Item>
Item& makeCard(Scene& s, int model, int price, bool crystal, GameObject* rewardPanel) {
    // The item's fields are filled only after addComponent has returned, so it can use them no
    // earlier than a later step of the load. The objects belong to the scene, and the returned
    // reference is good only while that scene lives. The upgrade panel has no parent, unlike the
    // buttons and the lock, so the card's own active state does not affect it.
    GameObject& card = s.createObject("Card" + std::to_string(model));
    Item& item = card.addComponent<Item>();
    item.model = model;
    item.price = price;
    item.isCrystal = crystal;
    item.priceText = &s.createObject("Price", &card).addComponent<ui::Text>();
    GameObject& buy = s.createObject("Buy", &card);
    item.buyButton = &buy.addComponent<ui::Button>();
    item.priceButtonImage = &buy.addComponent<ui::Image>();
    item.priceButtonObject = &buy;
    item.activateButtonObject = &s.createObject("Activate", &card);
    item.upgradeButtonObject = &s.createObject("Upgrade", &card);
    item.lockImage = &s.createObject("Lock", &card);
    item.upgradePanel = &s.createObject("UpgradePanel");
    // Starts hidden, so a test that finds it active knows the purchase opened it.
    item.upgradePanel->setActive(false);
    item.rewardPanel = rewardPanel;
    return item;
}

// Which of buy / activate / upgrade shows, and the lock.
std::string look(const game::ShopItem& item) {
    // Each button's word brings its own trailing space and "lock" has none, so the expected
    // strings must match exactly: "upgrade " for an active part, "buy lock" for one not owned.
    // activeSelf reads each object's own flag, whatever its parents are set to.
    std::string out;
    if (item.priceButtonObject->activeSelf()) out += "buy ";
    if (item.activateButtonObject->activeSelf()) out += "activate ";
    if (item.upgradeButtonObject->activeSelf()) out += "upgrade ";
    if (item.lockImage->activeSelf()) out += "lock";
    return out;
}

// A row of head cards that share one reward panel.
struct HeadShop : GarageTestScene {
    std::vector<game::HeadShopItem*> cards;
    game::HeadCatalog* catalog = nullptr;
    GameObject* reward = nullptr;
    // A price's position becomes the card's model number, so cards[m] is the card of head m: {0,
    // 150, 300, 500} makes head 3 cost 500. Call it once per HeadShop, since cards is appended to
    // and never cleared.
    void open(const std::vector<int>& prices) {
        load([&](Scene& s) {
            reward = &s.createObject("RewardPanel");
            reward->setActive(false);
            catalog = &s.createObject("Catalog").addComponent<game::HeadCatalog>();
            for (int m = 0; m < static_cast<int>(prices.size()); ++m)
                cards.push_back(&makeCard<game::HeadShopItem>(s, m, prices[m], false, reward));
        });
    }
    int state(int m) { return keys().getInt(keys::numbered(keys::kHeadPrefs, m)); }
};

TEST(GarageShopItemTest, AFreshStoreOwnsHeadZeroAndLocksTheRest) {
    HeadShop h;
    h.open({0, 150, 300, 500});
    EXPECT_EQ(h.state(0), 11);
    for (int m = 1; m < 4; ++m) {
        // Checked beside the value, so that the 0 is known to be written and not just an absent
        // key.
        EXPECT_TRUE(h.keys().hasKey(keys::numbered(keys::kHeadPrefs, m)));
        EXPECT_EQ(h.state(m), 0);
        EXPECT_EQ(look(*h.cards[m]), "buy lock");
    }
    EXPECT_EQ(look(*h.cards[0]), "upgrade ");
    EXPECT_TRUE(h.engine.log().contains("Its Working - "));
}

TEST(GarageShopItemTest, BuyingAHeadPaysActivatesItAndDemotesTheOldOne) {
    HeadShop h;
    h.wallet().coinsCount = 800;
    h.open({0, 150, 300, 500});
    // 800 coins less the price of 500 leaves 300. Head 3 goes to 11 and head 0, active until now,
    // drops from 11 to 1: still owned, so it can be activated again without paying.
    h.cards[3]->buy();
    EXPECT_EQ(h.wallet().coinsCount, 300);
    EXPECT_EQ(h.keys().getInt(keys::kGlobalCoinsCount), 300) << "the wallet is saved at once";
    EXPECT_EQ(h.state(3), 11);
    EXPECT_EQ(h.state(0), 1);
    EXPECT_EQ(h.keys().getInt(keys::kActiveHead), 3);
    EXPECT_EQ(look(*h.cards[3]), "upgrade ");
    // Back to head 0 by its activate button.
    h.cards[0]->refresh();
    EXPECT_EQ(look(*h.cards[0]), "activate ");
    h.cards[0]->activate();
    EXPECT_EQ(h.state(0), 11);
    EXPECT_EQ(h.state(3), 1);
    EXPECT_EQ(h.keys().getInt(keys::kActiveHead), 0);
}

TEST(GarageShopItemTest, TooFewCoinsOpenTheRewardPanelAndChangeNothing) {
    HeadShop h;
    h.wallet().coinsCount = 400;
    h.open({0, 150, 300, 500});
    h.cards[3]->buy();
    EXPECT_TRUE(h.reward->activeSelf());
    EXPECT_TRUE(h.engine.log().contains("No coins!"));
    EXPECT_EQ(h.wallet().coinsCount, 400);
    // The 400 coins were set in the wallet object alone, so an absent key shows that neither the
    // load nor the refused purchase saved the wallet.
    EXPECT_FALSE(h.keys().hasKey(keys::kGlobalCoinsCount));
    EXPECT_EQ(h.state(3), 0);
    EXPECT_EQ(h.state(0), 11);
}

TEST(GarageShopItemTest, ThePriceIsTintedByWhetherTheWalletCanPay) {
    struct Case {
        bool crystal;
        int money;
        glm::vec4 text, button;
    };
    // The colours are compared for exact equality, so the expected ones are built from 0–255
    // channels by the same division in float.
    const auto c = [](int r, int g, int b, int a) { return glm::vec4(r, g, b, a) / 255.0f; };
    // The price is 10 in each case, so 9 and 10 lie on either side of the limit: a wallet holding
    // exactly the price can pay.
    const Case cases[] = {{true, 9, c(255, 215, 210, 255), c(55, 80, 212, 255)},
                          {true, 10, c(31, 35, 77, 255), c(140, 165, 255, 255)},
                          {false, 9, c(90, 10, 0, 255), c(255, 122, 102, 255)},
                          {false, 10, c(5, 80, 0, 255), c(104, 255, 106, 255)}};
    for (const Case& k : cases) {
        GarageTestScene h;
        (k.crystal ? h.wallet().crystalsCount : h.wallet().coinsCount) = k.money;
        game::HandWeaponShopItem* item = nullptr;
        h.load([&](Scene& s) {
            item = &makeCard<game::HandWeaponShopItem>(s, 3, 10, k.crystal, nullptr);
            // Off beforehand, so finding it on after the load shows that the item switched it on.
            item->buyButton->interactable = false;
        });
        EXPECT_EQ(item->priceText->color, k.text) << k.crystal << " " << k.money;
        EXPECT_EQ(item->priceButtonImage->color, k.button) << k.crystal << " " << k.money;
        // Either way the price reads on its button.
        EXPECT_GE(gb::test::contrastRatio(glm::dvec3(item->priceText->color),
                                          glm::dvec3(item->priceButtonImage->color)),
                  4.5)
            << k.crystal << " " << k.money;
        // Made interactable when it can pay, never made non-interactable.
        EXPECT_EQ(item->buyButton->interactable, k.money >= 10);
        EXPECT_EQ(item->priceText->text, "10");
    }
}

TEST(GarageShopItemTest, ACrystalPriceSpendsCrystalsOnly) {
    GarageTestScene h;
    // Coins alone would cover the price of 45, so a purchase charged to the wrong currency would
    // show here.
    h.wallet().coinsCount = 1000;
    h.wallet().crystalsCount = 50;
    game::HandWeaponShopItem* item = nullptr;
    h.load([&](Scene& s) { item = &makeCard<game::HandWeaponShopItem>(s, 12, 45, true, nullptr); });
    item->buy();
    EXPECT_EQ(h.wallet().crystalsCount, 5);
    EXPECT_EQ(h.wallet().coinsCount, 1000);
    EXPECT_EQ(h.keys().getInt(keys::kGlobalCrystalsCount), 5);
}

TEST(GarageShopItemTest, TheSweepDemotesEveryOwnedModelAndWritesTheUnseenOnesAsNotOwned) {
    GarageTestScene h;
    // Weapons have no default: the sweep covers all 14 models.
    h.keys().setInt(keys::numbered(keys::kWeaponsPrefs, 2), 11);
    h.keys().setInt(keys::numbered(keys::kWeaponsPrefs, 9), 1);
    h.keys().setInt(keys::numbered(keys::kWeaponsPrefs, 4), 7);  // an unknown value is left alone
    game::HandWeaponShopItem* item = nullptr;
    // A price of 0 lets the purchase go through with no money put in the wallet.
    h.load([&](Scene& s) { item = &makeCard<game::HandWeaponShopItem>(s, 7, 0, false, nullptr); });
    item->buy();
    for (int m = 0; m < 14; ++m) {
        const std::string key = keys::numbered(keys::kWeaponsPrefs, m);
        ASSERT_TRUE(h.keys().hasKey(key)) << key;
        // The bought model 7 is active, 2 drops from 11 to 1, 9 stays at 1, 4 keeps its 7, and the
        // other ten get a written 0.
        const int expected = m == 7 ? 11 : m == 2 || m == 9 ? 1 : m == 4 ? 7 : 0;
        EXPECT_EQ(h.keys().getInt(key), expected) << key;
    }
    // The sweep ends at model 13 and leaves no key beyond it.
    EXPECT_FALSE(h.keys().hasKey(keys::numbered(keys::kWeaponsPrefs, 14)));
}

TEST(GarageShopItemTest, TheActivatedWeaponIsToldToItsCatalog) {
    GarageTestScene h;
    h.wallet().coinsCount = 600;
    game::HandWeaponShopItem* item = nullptr;
    h.load([&](Scene& s) {
        // makeCard gives the item no pointer to the catalog, so the item has to reach it by
        // itself.
        s.createObject("Catalog").addComponent<game::HandWeaponCatalog>();
        item = &makeCard<game::HandWeaponShopItem>(s, 7, 500, false, nullptr);
    });
    EXPECT_FALSE(h.keys().hasKey(keys::numbered(keys::kWeaponsPrefs, 7))) << "no default for weapons";
    item->buy();
    EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kWeaponsPrefs, 7)), 11);
    EXPECT_EQ(h.keys().getInt(keys::kActiveWeapon), 7);
}

TEST(GarageShopItemTest, ABatteryPurchaseOpensTheUpgradePanelEvenWhenItCannotPay) {
    GarageTestScene h;
    h.wallet().coinsCount = 10;
    game::BatteryShopItem* item = nullptr;
    GameObject* reward = nullptr;
    h.load([&](Scene& s) {
        reward = &s.createObject("Reward");
        reward->setActive(false);
        item = &makeCard<game::BatteryShopItem>(s, 2, 800, false, reward);
    });
    item->buy();
    EXPECT_TRUE(reward->activeSelf());
    // With 10 coins against a price of 800 both panels open, yet the battery's key stays at 0.
    EXPECT_TRUE(item->upgradePanel->activeSelf());
    EXPECT_EQ(h.keys().getInt(keys::numbered(keys::kBatteryPrefs, 2)), 0);
}

TEST(GarageShopItemTest, TheShieldIsOneKeyWithoutANumber) {
    // One coin short of the price, then exactly the price, each on a fresh scene.
    for (int coins : {999, 1000}) {
        GarageTestScene h;
        h.wallet().coinsCount = coins;
        game::ShieldShopItem* item = nullptr;
        h.load([&](Scene& s) {
            s.createObject("ShieldCatalog").addComponent<game::ShieldCatalog>();
            item = &makeCard<game::ShieldShopItem>(s, 0, 1000, false, nullptr);
        });
        EXPECT_FALSE(h.keys().hasKey(keys::kShieldPrefs)) << "no default for the shield";
        item->buy();
        EXPECT_TRUE(item->upgradePanel->activeSelf());
        if (coins < 1000) {
            EXPECT_FALSE(h.keys().hasKey(keys::kShieldPrefs));
            EXPECT_FALSE(h.keys().hasKey(keys::kActiveShield));
        } else {
            EXPECT_EQ(h.keys().getInt(keys::kShieldPrefs), 11);
            // A flag and not a model number: the card's model is 0, while kActiveHead holds the
            // number of the head.
            EXPECT_EQ(h.keys().getInt(keys::kActiveShield), 1);
            EXPECT_FALSE(h.keys().hasKey(keys::numbered(keys::kShieldPrefs, 0)));
        }
    }
}

}  // namespace
}  // namespace gb::test
