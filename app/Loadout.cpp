/*
 * Turns a robot description into progress-store keys and back. parseLoadout checks the text and
 * yields one model number per category; applyLoadout writes the ownership and fitting keys and
 * then, if asked, calls applyUpgrades, which reads the fitting keys just written; fittedLoadout
 * goes the other way. All of them index kCategoryKeys by category, so the order of that table, of
 * kNames and of the text must stay the same. The shield is handled apart: whether it is there is
 * read from its ownership key.
 */
#include "app/Loadout.h"

#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/Economy.h"
#include "game/garage/ShopItem.h"
#include "game/robot/ActiveModels.h"

#include <fmt/format.h>

#include <charconv>

namespace gb::app {
namespace {

// For the numbered categories `owned` is combined with a model number by keys::numbered, while the
// shield uses it as it stands. Valid models run from 0 to models - 1.
struct CategoryKeys {
    std::string_view owned;
    std::string_view active;
    int models;
};

// In the command line's order; the shield has one model and its ownership key has no number.
constexpr std::array<CategoryKeys, Loadout::kCategories> kCategoryKeys{{
    {keys::kHeadPrefs, keys::kActiveHead, 12},
    {keys::kBodyPrefs, keys::kActiveBody, 12},
    {keys::kHandsPrefs, keys::kActiveHands, 12},
    {keys::kPelvisPrefs, keys::kActiveLegs, 12},
    {keys::kWeaponsPrefs, keys::kActiveWeapon, 14},
    {keys::kShoulderWeaponsPrefs, keys::kActiveShoulderWeapon, 5},
    {keys::kBatteryPrefs, keys::kActiveBattery, 5},
    {keys::kShieldPrefs, keys::kActiveShield, 1},
}};
constexpr int kShield = 7;
constexpr const char* kNames[] = {"head", "body", "arms", "legs", "hand", "shoulder", "battery", "shield"};

}  // namespace

std::optional<Loadout> parseLoadout(const std::string& text, std::string& why) {
    Loadout out;
    std::size_t start = 0;
    for (int c = 0; c < Loadout::kCategories; ++c) {
        const std::size_t end = text.find(',', start);
        const bool last = c == Loadout::kCategories - 1;
        // Eight items need exactly seven commas, so too few and too many both fail here: "1,2"
        // stops at its second item, where no comma follows.
        if ((end == std::string::npos) != last) {
            why = "must be 8 numbers: head,body,arms,legs,hand,shoulder,battery,shield";
            return std::nullopt;
        }
        const std::string_view item(text.data() + start, (last ? text.size() : end) - start);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        const int models = kCategoryKeys[static_cast<std::size_t>(c)].models;
        // The whole item must be consumed, so an empty one, "3x" or " 3" is refused. The battery
        // has 5 models, so 4 passes and 5 does not.
        if (ec != std::errc() || ptr != item.data() + item.size() || value < -1 || value >= models) {
            why = fmt::format("{} must be -1 (none) or a model 0 … {}, not \"{}\"", kNames[c], models - 1,
                              item.substr(0, 12));
            return std::nullopt;
        }
        out.models[static_cast<std::size_t>(c)] = value;
        start = end + 1;
    }
    return out;
}

void applyLoadout(ProgressStore& store, const Loadout& loadout) {
    using game::ShopItem;
    for (int c = 0; c < Loadout::kCategories; ++c) {
        const CategoryKeys& k = kCategoryKeys[static_cast<std::size_t>(c)];
        const int model = loadout.models[static_cast<std::size_t>(c)];
        if (c == kShield) {
            if (model < 0) {
                store.deleteKey(k.owned);
                store.deleteKey(k.active);
            } else {
                store.setInt(k.owned, ShopItem::kActive);
                store.setInt(k.active, 1);
            }
            continue;
        }
        // Keeps a single model active: going from 3 to 5 marks 5 active and turns 3 back to owned.
        // With -1 no number matches, so the old part is taken off but stays owned.
        for (int m = 0; m < k.models; ++m) {
            const std::string owned = keys::numbered(k.owned, m);
            if (m == model)
                store.setInt(owned, ShopItem::kActive);
            else if (store.getInt(owned) == ShopItem::kActive)
                store.setInt(owned, ShopItem::kOwned);
        }
        if (model >= 0)
            store.setInt(k.active, model);
        else
            store.deleteKey(k.active);
    }
    // Has to come last, because applyUpgrades finds the fitted models through the active keys set
    // above.
    if (loadout.upgrades) applyUpgrades(store, *loadout.upgrades);
}

void applyUpgrades(ProgressStore& store, int upgrades) {
    using game::StatKind;
    // Stored levels start at 1: no upgrades gives 1 and four give 5. An input of 9 is clamped to 4
    // and also gives 5.
    const int level = std::clamp(upgrades, 0, 4) + 1;
    constexpr StatKind kStats[] = {StatKind::Health,   StatKind::PunchSpeed, StatKind::RunSpeed,
                                   StatKind::FireRate, StatKind::Magazine,   StatKind::Recharge,
                                   StatKind::Battery,  StatKind::ShieldTime, StatKind::ShieldRecharge};
    for (int c = 0; c < Loadout::kCategories; ++c) {
        const CategoryKeys& k = kCategoryKeys[static_cast<std::size_t>(c)];
        int model = 0;
        if (c != kShield) {
            if (!store.hasKey(k.active)) continue;
            model = store.getInt(k.active);
        } else if (!store.hasKey(k.owned)) {
            continue;
        }
        for (StatKind stat : kStats) {
            const std::string key = game::Economy::upgradeKey(c, model, stat);
            // Pairs for which upgradeKey gives no key are skipped, so the loop can try the same
            // list of stats on each category.
            if (!key.empty()) store.setInt(key, level);
        }
    }
}

Loadout fittedLoadout(const ProgressStore& store) {
    Loadout out;
    constexpr int kBattery = 6;
    for (int c = 0; c < Loadout::kCategories; ++c) {
        const CategoryKeys& k = kCategoryKeys[static_cast<std::size_t>(c)];
        int& model = out.models[static_cast<std::size_t>(c)];
        if (c == kShield) {
            model = store.getInt(k.owned) == game::ShopItem::kActive ? 0 : -1;
            continue;
        }
        const bool defaultsToFirst = c <= 3 || c == kBattery;
        model = store.hasKey(k.active) ? store.getInt(k.active) : (defaultsToFirst ? 0 : -1);
        // A stored number at or past the model count falls back to the category's default: hand
        // weapon 14 becomes -1, battery 5 becomes 0.
        if (model < -1 || model >= k.models) model = defaultsToFirst ? 0 : -1;
    }
    return out;
}

}  // namespace gb::app
