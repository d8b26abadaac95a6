#include "game/garage/Economy.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "game/flow/StoreKeys.h"

#include <memory>
#include <optional>

namespace gb::game {
namespace {

constexpr std::array<StatKind, 9> kStats = {
    StatKind::Health,   StatKind::RunSpeed, StatKind::PunchSpeed, StatKind::FireRate,      StatKind::Magazine,
    StatKind::Recharge, StatKind::Battery,  StatKind::ShieldTime, StatKind::ShieldRecharge};

std::optional<StatKind> statByName(std::string_view name) {
    for (StatKind k : kStats)
        if (Economy::statName(k) == name) return k;
    return std::nullopt;
}

/// The store-key prefixes the fight reads for a category, so a row naming another key is caught on load.
bool keyBelongs(int category, std::string_view key) {
    static const std::array<std::vector<std::string_view>, 8> kPrefixes = {{
        {keys::kHeadHealthType},
        {keys::kBodyHealthType},
        {keys::kHandsHealthType, keys::kHandsSpeedType},
        {keys::kLegsHealthType, keys::kLegsSpeedType},
        {keys::kGunSpeedType, keys::kGunMagazineSizeType},
        {keys::kShoulderWeaponReload},
        {keys::kBattaryEnergyType},
        {keys::kShieldEnabledTimeType1, keys::kShieldRechargeType1},
    }};
    for (std::string_view p : kPrefixes[category])
        if (key.rfind(p, 0) == 0) return true;
    return false;
}

}  // namespace

std::string_view Economy::statName(StatKind kind) {
    switch (kind) {
        case StatKind::Health:
            return "health";
        case StatKind::RunSpeed:
            return "runSpeed";
        case StatKind::PunchSpeed:
            return "punchSpeed";
        case StatKind::FireRate:
            return "fireRate";
        case StatKind::Magazine:
            return "magazine";
        case StatKind::Recharge:
            return "recharge";
        case StatKind::Battery:
            return "battery";
        case StatKind::ShieldTime:
            return "shieldTime";
        case StatKind::ShieldRecharge:
            return "shieldRecharge";
    }
    return "health";
}

Economy Economy::load(const std::filesystem::path& file) {
    const ContentReader root = ContentReader::load(file);
    Economy e;
    const ContentReader unlock = root.child("arenaUnlockStars");
    if (!unlock.isArray() || unlock.size() != 4)
        root.fail("arenaUnlockStars", "must list arenas 2, 3, 4 and 5");
    int previous = 0;
    for (std::size_t i = 0; i < unlock.size(); ++i) {
        const ContentReader a = unlock.at(i);
        const int arena = a.integer("arena", 2, 5);
        if (arena != static_cast<int>(i) + 2) a.fail("arena", "arenas must be listed in order 2 … 5");
        const int stars = a.integer("stars", 1, 333);
        if (stars < previous) a.fail("stars", "a later arena cannot need fewer stars than an earlier one");
        e.unlockStars[arena] = previous = stars;
    }
    const ContentReader cats = root.child("categories");
    for (std::size_t c = 0; c < kCategoryNames.size(); ++c) {
        const ContentReader list = cats.child(kCategoryNames[c]);
        if (!list.isArray() || static_cast<int>(list.size()) != kModelCounts[c])
            cats.fail(kCategoryNames[c], "must list " + std::to_string(kModelCounts[c]) + " models");
        for (std::size_t m = 0; m < list.size(); ++m) {
            const ContentReader model = list.at(m);
            ModelOffer offer;
            offer.price = model.integer("price", 0, 10'000'000);
            const std::string currency = model.string("currency");
            if (currency != "coins" && currency != "crystals")
                model.fail("currency", "must be \"coins\" or \"crystals\", not \"" + currency + "\"");
            offer.crystals = currency == "crystals";
            const ContentReader rows = model.child("upgrades");
            if (!rows.isArray()) model.fail("upgrades", "must be a list of upgrade rows");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const ContentReader row = rows.at(r);
                UpgradeRowSpec spec;
                spec.key = row.string("key");
                if (!keyBelongs(static_cast<int>(c), spec.key))
                    row.fail("key",
                             "\"" + spec.key + "\" is not an upgrade key the fight reads for this part");
                const std::string stat = row.string("stat");
                const auto kind = statByName(stat);
                if (!kind) row.fail("stat", "\"" + stat + "\" is not a known stat");
                spec.stat = *kind;
                spec.start = row.integer("start", 1, 1'000'000);
                spec.factor = row.number("factor", 1.0f, 4.0f);
                spec.price = row.integer("price", 1, 10'000'000);
                spec.priceFactor = row.number("priceFactor", 1.0f, 4.0f);
                offer.upgrades.push_back(std::move(spec));
            }
            e.categories[c].push_back(std::move(offer));
        }
    }
    return e;
}

Economy Economy::fallback() {
    Economy e;
    e.unlockStars = {0, 0, 15, 50, 110, 180};
    for (std::size_t c = 0; c < kCategoryNames.size(); ++c)
        for (int m = 0; m < kModelCounts[c]; ++m) {
            ModelOffer offer;
            offer.price = m == 0 && c != 4 && c != 5 && c != 7 ? 0 : 200 * (m + 1);
            e.categories[c].push_back(offer);
        }
    return e;
}

namespace {
struct SharedEconomy {
    std::shared_ptr<Economy> economy;
};
}  // namespace

const Economy& Economy::shared(Engine& engine) {
    auto& holder = engine.values().get<SharedEconomy>();
    if (!holder.economy) {
        try {
            holder.economy = std::make_shared<Economy>(load(contentDir() / "economy" / "economy.json"));
        } catch (const ContentError& error) {
            engine.log().error(error.what());
            engine.log().warn("Using a plain built-in economy: shop prices without upgrades");
            holder.economy = std::make_shared<Economy>(fallback());
        }
    }
    return *holder.economy;
}

}  // namespace gb::game
