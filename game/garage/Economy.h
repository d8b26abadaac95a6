#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {
class Engine;
class Log;
}  // namespace gb

namespace gb::game {

struct StatTables;

/// What an upgrade row's number means, for its label, icon and unit.
enum class StatKind {
    Health,
    RunSpeed,
    PunchSpeed,
    FireRate,
    Magazine,
    Recharge,
    Battery,
    ShieldTime,
    ShieldRecharge
};

/// One upgrade row: the store key of its level, its stat, and how its price grows per level. The values it
/// shows come from the stat tables (Economy::shownValues).
struct UpgradeRowSpec {
    std::string key;
    StatKind stat = StatKind::Health;
    int price = 0;
    float priceFactor = 1.0f;
};

/// One model of the shop: its price and the upgrade rows of its stats.
struct ModelOffer {
    int price = 0;
    bool crystals = false;
    std::vector<UpgradeRowSpec> upgrades;
};

/// The garage's economy, read from content/economy/economy.json: the price of every model in coins or
/// crystals, the upgrade rows of every model, and the stars that unlock arenas 2 … 5.
struct Economy {
    /// Categories in shop order (0 head … 7 shield) and their model counts.
    static constexpr std::array<std::string_view, 8> kCategoryNames = {
        "head", "body", "hands", "legs", "handWeapons", "shoulderWeapons", "batteries", "shield"};
    static constexpr std::array<int, 8> kModelCounts = {12, 12, 12, 12, 14, 5, 5, 1};

    std::array<std::vector<ModelOffer>, 8> categories;
    /// Stars needed to unlock arena 1 … 5 (index 0 is unused; arena 1 is always open).
    std::array<int, 6> unlockStars{};

    const ModelOffer& offer(int category, int model) const { return categories[category][model]; }

    /// Reads and validates a file. Every fault, naming the file, field and value, is added to `faults`; a
    /// file with any gives nothing.
    static std::optional<Economy> load(const std::filesystem::path& file, std::vector<std::string>& faults);
    /// A plain economy for when the file cannot be used: rising coin prices and flat upgrade rows.
    static Economy fallback();
    /// The economy of an engine run, read from the content folder on first use (faults go to the log).
    static const Economy& shared(Engine& engine);

    /// The stat names used in the file.
    static std::string_view statName(StatKind kind);
    /// The store key the fight reads for `stat` of model `model` in `category`, or empty when that model
    /// has no such stat (a club's magazine, a head's speed).
    static std::string upgradeKey(int category, int model, StatKind stat);
    /// What the row of `stat` of that model shows at levels 1 … 5: the fight's own cells, whole numbers in
    /// the row's unit (animator speeds and fire rate in hundredths, plasma recharge in thousandths and shield
    /// recharge in hundredths per second). Nothing when the tables have no such cell.
    static std::optional<std::array<int, 5>> shownValues(const StatTables& tables, int category, int model,
                                                         StatKind stat);
};

}  // namespace gb::game
