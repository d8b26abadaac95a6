#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gb {
class Engine;
}

namespace gb::game {

/// One row of the table of robot strength by body-part model.
struct BodyCountRow {
    int hp;
    int coinReward;
    float runMaxSpeedAnimator;
    float legsMaxSpeedAcceleration;
    float maxDragValue;
};

/// The enemy robots' strength by model, read from content/robots/enemies.json: health, coins, speeds and
/// drag by body-part model, the reach of each club and the reach and attack tempo of each gun. Spawners
/// and level files take a robot's unset numbers from here.
struct EnemyTables {
    /// Body-part models 0 … 24; clubs are weapon numbers 1 … 7, guns 8 … 14.
    static constexpr int kBodyModels = 25;
    static constexpr int kFirstClub = 1;
    static constexpr int kClubs = 7;
    static constexpr int kFirstGun = 8;
    static constexpr int kGuns = 7;

    std::array<BodyCountRow, kBodyModels> bodyRows{};
    std::array<float, kClubs> clubReaches{};
    /// Reach and attack tempo (the body animator's speed while attacking) of each gun.
    std::array<std::pair<float, float>, kGuns> gunRows{};

    std::optional<BodyCountRow> bodyCountRow(int bodyModel) const;
    /// Reach of a club 1 … 7.
    std::optional<float> clubReach(int club) const;
    /// Reach and attack tempo of a gun weapon number 8 … 14.
    std::optional<std::pair<float, float>> gunRow(int gun) const;

    /// Reads and validates a file. Every fault, naming the file, the field and the value, is added to
    /// `faults`; a file with any gives nothing.
    static std::optional<EnemyTables> load(const std::filesystem::path& file,
                                           std::vector<std::string>& faults);
    /// For when the file cannot be used: every model, club and gun as a spawner's default robot (30
    /// health, 10 coins, reach 5, tempo 1), so levels still play.
    static EnemyTables fallback();
    /// The tables of an engine run, read from the content folder on first use (faults go to the log).
    static const EnemyTables& shared(Engine& engine);
};

}  // namespace gb::game
