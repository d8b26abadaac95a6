#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gb {
class Engine;
}

namespace gb::game {

/// A stat at upgrade levels 1 … 5.
template <class T>
using LevelRow = std::array<T, 5>;

/// The stat of every part model at every upgrade level, read from content/robots/stats.json. The fight
/// takes its health, speeds, battery and weapon figures from here and the garage's upgrade rows show the
/// same cells, so what a row promises is what the next fight uses.
struct StatTables {
    static constexpr int kLevels = 5;
    /// Models per category: head, body, hands and legs; guns; shoulder weapons; batteries.
    static constexpr int kPartModels = 12;
    static constexpr int kGuns = 7;
    static constexpr int kFirstGun = 7;
    static constexpr int kShoulderWeapons = 5;
    static constexpr int kBatteries = 5;

    /// Part health by category (0 head, 1 body, 2 hands, 3 legs) and model 0 … 11.
    std::array<std::vector<LevelRow<int>>, 4> health;
    /// Legs: the drive's top value and the legs animator's speed.
    std::vector<LevelRow<int>> runSpeed;
    std::vector<LevelRow<float>> runAnimation;
    /// Hands: the body animator's speed while punching.
    std::vector<LevelRow<float>> punchSpeed;
    /// Guns 7 … 13 (entry model − 7): the body animator's speed while shooting, and the magazine size.
    std::vector<LevelRow<float>> fireRate;
    std::vector<LevelRow<int>> magazine;
    /// Shoulder weapons 0 … 4: recharge progress per second of physics time (charged at 1).
    std::vector<LevelRow<float>> plasmaRecharge;
    /// Batteries 0 … 4: capacity in charge units.
    std::vector<LevelRow<int>> batteryCapacity;
    /// The shield: seconds up, and recharge progress per second of physics time.
    LevelRow<float> shieldTime{};
    LevelRow<float> shieldRecharge{};

    /// The cell of entry `index` at `level` 0 … 5 (0, an absent key, counts as 1); nothing outside.
    template <class T>
    static std::optional<T> cell(const std::vector<LevelRow<T>>& table, int index, int level) {
        if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
        return cell(table[index], level);
    }
    template <class T>
    static std::optional<T> cell(const LevelRow<T>& row, int level) {
        if (level < 0 || level > kLevels) return std::nullopt;
        return row[level < 1 ? 0 : level - 1];
    }

    /// Reads and validates a file. Every fault, naming the file, the field and the value, is added to
    /// `faults`; a file with any gives nothing.
    static std::optional<StatTables> load(const std::filesystem::path& file,
                                          std::vector<std::string>& faults);
    /// Flat stats for when the file cannot be used: every model alike, upgrades adding nothing.
    static StatTables fallback();
    /// The tables of an engine run, read from the content folder on first use (faults go to the log).
    static const StatTables& shared(Engine& engine);
    /// Replaces the tables of an engine run (tests give a robot tables of their own).
    static void use(Engine& engine, StatTables tables);
};

}  // namespace gb::game
