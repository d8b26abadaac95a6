#pragma once

#include "app/Options.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace gb {
class ProgressStore;
}

namespace gb::game {
struct Economy;
}

namespace gb::app {

/// What `--balance` plays: the campaign from a fresh store up to `lastLevel`, once per seed, reporting
/// the levels `firstLevel` … `lastLevel`.
struct BalanceOptions {
    int firstLevel = 1;
    int lastLevel = 111;
    int seeds = 3;
    std::filesystem::path outDir = ".";
    /// Where the campaigns keep their stores while they run (removed afterwards); empty for inside outDir.
    std::filesystem::path scratchDir;
    /// A level not won after this many fights stops that seed's campaign.
    int attemptLimit = 10;
    /// Campaigns played at once, each in a process of its own where the platform has them; 1 plays them
    /// one after another in this process. The report is the same either way.
    int jobs = 1;
    std::string logLevel = "off";
    /// The game's data files, when not the built-in folder.
    std::string contentDir;
};

/// Fight energy as the garage counts it: full at kFullEnergy units, one spent per fight, one back for
/// every kSecondsPerUnit the clock runs while it is not full. The campaign's clock is the fights' own
/// length plus the time spent in the garage between them; waiting for a unit moves it on.
class EnergyClock {
public:
    /// Spends a unit for a fight, first waiting for one when none is left; returns the seconds waited.
    double spendForFight();
    /// The clock runs on by `seconds` (a fight, the garage).
    void pass(double seconds);
    int units() const { return units_; }
    double clock() const { return clock_; }

private:
    int units_ = 10;
    double clock_ = 0;
    double towardNext_ = 0;
};

/// One purchase the shopping policy made.
struct Purchase {
    enum class Kind { Part, Upgrade } kind = Kind::Part;
    int category = 0;
    int model = 0;
    std::string key;  ///< the upgrade row's store key
    int price = 0;
    bool crystals = false;
};

/// The fixed shopping policy a balance run follows after each fight (documented in the README): of
/// everything it can afford — the next model of each category (the one after the fitted model, or the
/// first when none is fitted), the next level of each upgrade row of the fitted parts — it buys the
/// cheapest and fits it at once, and repeats until nothing is affordable; but it saves for parts: an
/// upgrade is bought only with what lies beyond the price of the cheapest next part in coins. Ties go to
/// the earlier category in the order hand weapon, head, body, arms, legs, battery, shoulder weapon,
/// shield, parts before upgrades. Returns what it bought, in order.
std::vector<Purchase> shop(ProgressStore& store, const game::Economy& economy);

/// Plays the campaigns and writes balance.csv and balance.png into outDir; prints progress to `log` and
/// the summary as one JSON line on `out` last. Returns the process exit code.
int runBalance(const BalanceOptions& options, std::ostream& out, std::ostream& log);
/// The command line's --balance: the summary on standard output, progress on standard error.
int runBalance(const Options& options);

}  // namespace gb::app
