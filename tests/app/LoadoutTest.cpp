/*
 * Checks how a text of eight comma-separated model numbers becomes a loadout and what applying it
 * leaves in the progress store. The parse cases look only at acceptance and at the reason given
 * for a refusal. The store cases parse a text, apply it to a store in a fresh directory and read
 * the keys back. They dereference the parse result directly, so their texts must be valid ones.
 */
#include "app/Loadout.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/ShopItem.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using gb::app::Loadout;
namespace keys = gb::keys;

struct ParseCase {
    const char* text;
    bool valid;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << (c.valid ? "takes " : "refuses ") << c.text;
}

class LoadoutParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LoadoutParseTest, TakesEightModelsInRangeAndRefusesTheRestWithAReason) {
    std::string why;
    const auto loadout = gb::app::parseLoadout(GetParam().text, why);
    EXPECT_EQ(loadout.has_value(), GetParam().valid) << why;
    if (!GetParam().valid) {
        EXPECT_FALSE(why.empty());
    }
}

// The accepted texts reach the upper ends 11, 11, 11, 11, 13, 4, 4 and 0, and -1 is taken in every
// place. The refused ones go one step past some of these ends, give seven or nine numbers, leave a
// field empty, or use a letter or an exponent.
INSTANTIATE_TEST_SUITE_P(
    Loadouts, LoadoutParseTest,
    ::testing::Values(ParseCase{"0,0,0,0,7,-1,0,-1", true}, ParseCase{"11,11,11,11,13,4,4,0", true},
                      ParseCase{"-1,-1,-1,-1,-1,-1,-1,-1", true}, ParseCase{"0,0,0,0,7,-1,0", false},
                      ParseCase{"0,0,0,0,7,-1,0,-1,0", false}, ParseCase{"12,0,0,0,0,0,0,0", false},
                      ParseCase{"0,0,0,0,14,0,0,0", false}, ParseCase{"0,0,0,0,0,5,0,0", false},
                      ParseCase{"0,0,0,0,0,0,0,1", false}, ParseCase{"0,0,0,0,0,0,0,-2", false},
                      ParseCase{"0,0,0,0,x,0,0,0", false}, ParseCase{"0,0,0,0,1e3,0,0,0", false},
                      ParseCase{"0,,0,0,0,0,0,0", false}, ParseCase{"", false}),
    gb::test::PrintedName());

// The order of the members matters: the store is opened with the directory and the log, so they
// are declared before it and destroyed after it. The clock always returns the same time.
struct LoadoutStoreTest : ::testing::Test {
    gb::test::TempDir dir;
    gb::Log log{gb::LogLevel::Off};
    std::unique_ptr<gb::ProgressStore> store =
        gb::ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); });
};

TEST_F(LoadoutStoreTest, ALoadoutFitsItsPartsAndTakesOffWhatItLeavesOut) {
    using gb::game::ShopItem;
    // What an earlier garage left: shoulder weapon 2 fitted and the shield owned, gun 8 active.
    store->setInt(keys::kActiveShoulderWeapon, 2);
    store->setInt(keys::numbered(keys::kShoulderWeaponsPrefs, 2), ShopItem::kActive);
    store->setInt(keys::kShieldPrefs, ShopItem::kActive);
    store->setInt(keys::kActiveWeapon, 8);
    store->setInt(keys::numbered(keys::kWeaponsPrefs, 8), ShopItem::kActive);
    std::string why;
    // In this text 3 is the head, 7 the gun, -1 the shoulder weapon, 1 the battery and the last -1
    // the shield; -1 leaves the part out.
    gb::app::applyLoadout(*store, *gb::app::parseLoadout("3,0,0,0,7,-1,1,-1", why));

    EXPECT_EQ(store->getInt(keys::kActiveHead), 3);
    EXPECT_EQ(store->getInt(keys::numbered(keys::kHeadPrefs, 3)), ShopItem::kActive);
    EXPECT_EQ(store->getInt(keys::kActiveWeapon), 7);
    EXPECT_EQ(store->getInt(keys::numbered(keys::kWeaponsPrefs, 7)), ShopItem::kActive);
    // The gun it replaced stays owned, not active: one active model per category, as the garage keeps it.
    EXPECT_EQ(store->getInt(keys::numbered(keys::kWeaponsPrefs, 8)), ShopItem::kOwned);
    // What is left out must lose its key altogether; a stored 0 would not do, since 0 is a valid
    // model number.
    EXPECT_FALSE(store->hasKey(keys::kActiveShoulderWeapon));
    EXPECT_FALSE(store->hasKey(keys::kShieldPrefs));
    EXPECT_FALSE(store->hasKey(keys::kActiveShield));
    EXPECT_EQ(store->getInt(keys::kActiveBattery), 1);
}

TEST_F(LoadoutStoreTest, UpgradesSetEveryRowOfTheFittedPartsAsBoughtLevels) {
    std::string why;
    // The row numbers below do not equal the model numbers: head 2 uses row 3, hands 5 row 6, gun
    // 9 row 3, shoulder weapon 3 row 4 and battery 4 row 5.
    Loadout loadout = *gb::app::parseLoadout("2,0,5,0,9,3,4,0", why);
    loadout.upgrades = 2;
    gb::app::applyLoadout(*store, loadout);
    // Two upgrades bought: the rows stand at level 3, the garage's count from 1.
    for (const std::string& key :
         {keys::numbered(keys::kHeadHealthType, 3), keys::numbered(keys::kHandsSpeedType, 6),
          keys::numbered(keys::kHandsHealthType, 6), keys::numbered(keys::kGunSpeedType, 3),
          keys::numbered(keys::kGunMagazineSizeType, 3), keys::numbered(keys::kShoulderWeaponReload, 4),
          keys::numbered(keys::kBatteryEnergyType, 5), std::string(keys::kShieldEnabledTimeType1),
          std::string(keys::kShieldRechargeType1)})
        EXPECT_EQ(store->getInt(key), 3) << key;
    // Parts not fitted keep their rows untouched.
    EXPECT_FALSE(store->hasKey(keys::numbered(keys::kHeadHealthType, 1)));
    // Shoulder weapon 3 is fitted and writes row 4, so row 1 must not appear in a store that began
    // empty.
    EXPECT_FALSE(store->hasKey(keys::numbered(keys::kShoulderWeaponReload, 1)));
}

}  // namespace
