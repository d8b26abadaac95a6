/*
 * Plays campaigns of fights without a window, one per seed, and boils them down to a CSV table, a
 * chart and a one-line JSON summary. For each attempt a campaign waits for energy, runs the game
 * with the bot at the controls, collects the fight's pay, opens arenas and spends the wallet. The
 * progress store on disk carries all of this from step to step, so each step closes or flushes it
 * before the next one opens it. Campaigns run one after another or in child processes, and both
 * ways hand them back in seed order to be added up per level and overall.
 */
#include "app/Balance.h"

#include "app/BalanceChart.h"
#include "app/GameApp.h"
#include "app/Loadout.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/LevelTable.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/Economy.h"
#include "game/garage/ShopItem.h"
#include "game/garage/UpgradeRow.h"
#include "game/garage/Wallet.h"
#include "game/levels/LevelResultPanel.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/wait.h>
#include <unistd.h>
// Defined where fork and wait exist. Elsewhere the seeds play one after another and the jobs
// option has no effect.
#define GEARBRAWL_BALANCE_PROCESSES 1
#endif

namespace gb::app {
namespace {

// At this many units the refill stops, and progress toward a further unit is dropped.
constexpr int kFullEnergy = 10;
// Simulated seconds, fights and garage time included, that earn one unit of energy.
constexpr double kSecondsPerUnit = 600.0;
/// Between two fights a player spends about this long in the garage: the result, the shop, the map.
constexpr double kGarageSeconds = 30.0;
/// Upgrade rows go from level 1 to 5.
constexpr int kTopUpgrade = 5;
/// The order ties between equal prices are broken in: what helps in a fight first.
constexpr int kCategoryOrder[] = {4, 0, 1, 2, 3, 6, 5, 7};
// The one category with a single step: model 0 is offered while nothing is fitted, and nothing
// after that.
constexpr int kShieldCategory = 7;

/// One fight of a campaign, as the tool records it.
struct FightRecord {
    // Seeds, levels and attempts all count from 1.
    int seed = 0;
    int level = 0;
    int attempt = 0;
    bool won = false;
    int stars = 0;
    double seconds = 0;
    int coins = 0;
    int crystals = 0;
    // What is left after the shopping that follows the fight, unlike coins above, which is what
    // the fight itself paid.
    int walletCoins = 0;
    int walletCrystals = 0;
    // The robot as it fought, described before that shopping changes it.
    std::string loadout;
};

struct Campaign {
    std::vector<FightRecord> fights;
    // Counts wins from the first reported level on; earlier levels are played but left out.
    int levelsWon = 0;
    // The most attempts a level took, or the attempt limit plus one when a level was never won.
    int maxAttempts = 0;
    double fightSeconds = 0;
    double waitSeconds = 0;
};

// Gives the fitted model of each category in index order, then the sum of upgrade levels above 1.
// Rows at levels 3 and 2 on fitted parts end the text with "+3". It holds no commas, so it fits in
// one CSV field.
std::string describe(const Loadout& loadout, const ProgressStore& store, const game::Economy& economy) {
    std::string text;
    int upgrades = 0;
    for (int c = 0; c < Loadout::kCategories; ++c) {
        const int model = loadout.models[static_cast<std::size_t>(c)];
        if (!text.empty()) text += ' ';
        text += std::to_string(model);
        if (model < 0) continue;
        // An empty slot has already put its negative number in the text, so positions stay
        // aligned; it just has no upgrade rows to add.
        for (const game::UpgradeRowSpec& row : economy.offer(c, model).upgrades)
            upgrades += std::max(0, store.getInt(row.key) - 1);
    }
    return fmt::format("{} +{}", text, upgrades);
}

int balanceOf(const ProgressStore& store, bool crystals) {
    return store.getInt(crystals ? keys::kGlobalCrystalsCount : keys::kGlobalCoinsCount);
}

// Does not check the balance; shop() has done so before it calls this. The price is widened before
// it is negated, so the negation cannot overflow.
void pay(ProgressStore& store, int price, bool crystals) {
    const std::string_view key = crystals ? keys::kGlobalCrystalsCount : keys::kGlobalCoinsCount;
    store.setInt(key, game::Wallet::saturated(store.getInt(key), -static_cast<std::int64_t>(price)));
}

void fit(ProgressStore& store, int category, int model) {
    Loadout loadout = fittedLoadout(store);
    loadout.models[static_cast<std::size_t>(category)] = model;
    applyLoadout(store, loadout);
}

// Everything the policy could buy now, cheapest first, ties in category order with parts first.
std::vector<Purchase> offers(const ProgressStore& store, const game::Economy& economy) {
    const Loadout fitted = fittedLoadout(store);
    std::vector<Purchase> out;
    for (int c : kCategoryOrder) {
        const int model = fitted.models[static_cast<std::size_t>(c)];
        // One model past the fitted one, so parts are bought in sequence: an empty slot at -1
        // leads to model 0, a fitted model 2 to model 3. A fitted shield gives -1, which the check
        // below skips, as it does a step past the last model.
        const int next = c == kShieldCategory ? (model < 0 ? 0 : -1) : model + 1;
        if (next < 0 || next >= static_cast<int>(economy.categories[static_cast<std::size_t>(c)].size()))
            continue;
        const game::ModelOffer& offer = economy.offer(c, next);
        out.push_back({Purchase::Kind::Part, c, next, {}, offer.price, offer.crystals});
    }
    for (int c : kCategoryOrder) {
        const int model = fitted.models[static_cast<std::size_t>(c)];
        if (model < 0) continue;
        for (const game::UpgradeRowSpec& row : economy.offer(c, model).upgrades) {
            // A row the store has no key for counts as level 1, and a stored level outside 1 to 5
            // is pulled into that range.
            const int level = std::clamp(store.hasKey(row.key) ? store.getInt(row.key) : 1, 1, kTopUpgrade);
            if (level >= kTopUpgrade) continue;
            // The factor count is the steps already taken: 0 for a row at level 1, 2 for one at
            // level 3.
            const int price = game::UpgradeRow::scaledTimes(row.price, row.priceFactor, level - 1);
            out.push_back({Purchase::Kind::Upgrade, c, model, row.key, price, false});
        }
    }
    // The sort has to be stable: equal prices keep the order they were added in, which puts parts
    // before upgrades and follows kCategoryOrder. Coin and crystal prices are compared as plain
    // numbers.
    std::stable_sort(out.begin(), out.end(),
                     [](const Purchase& a, const Purchase& b) { return a.price < b.price; });
    return out;
}

}  // namespace

// Takes one unit for a fight and returns the simulated seconds waited for it, 0 if a unit was at
// hand. With none left and 450 seconds already gathered, it passes the remaining 150, which earns
// the unit that is then spent.
double EnergyClock::spendForFight() {
    double waited = 0;
    if (units_ <= 0) {
        waited = kSecondsPerUnit - towardNext_;
        pass(waited);
    }
    --units_;
    return waited;
}

// Moves the simulated clock and turns time into units. With 3 units and 500 seconds gathered,
// passing 800 makes 1300: two more units and 100 seconds kept.
void EnergyClock::pass(double seconds) {
    clock_ += seconds;
    if (units_ >= kFullEnergy) {
        towardNext_ = 0;
        return;
    }
    towardNext_ += seconds;
    while (towardNext_ >= kSecondsPerUnit && units_ < kFullEnergy) {
        towardNext_ -= kSecondsPerUnit;
        ++units_;
    }
    // Reaching the cap inside the loop can leave seconds over; they are dropped, just as when the
    // clock was full from the start.
    if (units_ >= kFullEnergy) towardNext_ = 0;
}

// Buys one thing at a time until nothing qualifies, and returns the purchases in order. Offers are
// rebuilt each round because a purchase changes what comes next: a new part brings its own upgrade
// rows, an upgrade its next price.
std::vector<Purchase> shop(ProgressStore& store, const game::Economy& economy) {
    std::vector<Purchase> bought;
    for (;;) {
        const std::vector<Purchase> all = offers(store, economy);
        // What the wallet saves toward: the cheapest next part in coins.
        int saving = 0;
        // The list is sorted by price, so the first match is the cheapest. Crystal parts are
        // passed over because upgrades cost coins and cannot delay them. With no coin part on
        // offer, saving stays 0 and an upgrade need only be affordable.
        for (const Purchase& p : all)
            if (p.kind == Purchase::Kind::Part && !p.crystals) {
                saving = p.price;
                break;
            }
        std::optional<Purchase> pick;
        for (const Purchase& p : all) {
            const int left = balanceOf(store, p.crystals) - p.price;
            // An upgrade must leave the price of the next coin part in the wallet. With a part at
            // 300 and an upgrade at 100, a wallet of 400 buys the upgrade, while one of 350 skips
            // it and buys the part.
            const bool delaysPart = p.kind == Purchase::Kind::Upgrade && left < saving;
            if (left >= 0 && !delaysPart) {
                pick = p;
                break;
            }
        }
        if (!pick) return bought;
        pay(store, pick->price, pick->crystals);
        if (pick->kind == Purchase::Kind::Part) {
            fit(store, pick->category, pick->model);
        } else {
            // Read with the same clamp as in offers(), so a missing key goes from 1 to 2. Rows at
            // the top level are not offered, so the write below stays within kTopUpgrade.
            const int level =
                std::clamp(store.hasKey(pick->key) ? store.getInt(pick->key) : 1, 1, kTopUpgrade);
            store.setInt(pick->key, level + 1);
        }
        bought.push_back(*pick);
    }
}

namespace {

struct FightResult {
    // Stays false when the game fails to initialise; the other fields are then zeros and not a
    // lost fight.
    bool ran = false;
    int stars = 0;
    int coins = 0;
    int crystals = 0;
    double seconds = 0;
};

// One fight as a level button starts it, on the robot the store holds; its result read from the store the
// fight wrote, as the garage's result panel reads it.
FightResult playFight(const std::filesystem::path& dataDir, int level, std::uint32_t seed,
                      const BalanceOptions& options) {
    Options o;
    o.contentDir = options.contentDir;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.logLevel = options.logLevel;
    o.autoplay = true;
    o.level = level;
    o.seed = seed;
    o.seconds = 600.0;
    o.printResult = false;
    FightResult r;
    {
        // The inner scope destroys the game before the store is opened from the same directory
        // below. The clock is read inside it, while the engine still exists.
        GameApp app(o);
        int code = 0;
        if (!app.init(code)) return r;
        while (app.runFrame()) {
        }
        r.seconds = app.engine().time().time();
        r.ran = true;
    }
    // Declared before the store, so it is destroyed after it. The time stamp given to the store is
    // a constant, which keeps the wall clock out of the run.
    Log quiet(LogLevel::Off);
    auto store = ProgressStore::open(dataDir, quiet, [] { return std::string("20270101-120000"); });
    r.stars = store->getInt(keys::kStarsCount);
    r.coins = store->getInt(keys::kFightCoinsCount);
    r.crystals = store->getInt(keys::kFightCrystalsCount);
    return r;
}

// Pays a fight's result into the store as the result panel's collect does, and the level's stars as the
// garage records them.
void collect(const std::filesystem::path& dataDir, int level, const FightResult& fight) {
    Log quiet(LogLevel::Off);
    auto store = ProgressStore::open(dataDir, quiet, [] { return std::string("20270101-120000"); });
    store->setInt(keys::kGlobalCoinsCount,
                  game::Wallet::saturated(store->getInt(keys::kGlobalCoinsCount), fight.coins));
    store->setInt(keys::kGlobalCrystalsCount,
                  game::Wallet::saturated(store->getInt(keys::kGlobalCrystalsCount), fight.crystals));
    const std::string key = keys::numbered(keys::kArenaLevelNumber, level);
    store->setInt(key, game::LevelResultPanel::keptStars(store->getInt(key), fight.stars));
    // The campaign loop opens the store afresh right after this, so the payment must be on disk by
    // then.
    store->flush();
}

// Opens an arena as its unlock button does, once the stars it asks for are held.
void unlockArenas(ProgressStore& store, const game::Economy& economy) {
    // Stars are summed over all levels, not per arena. The loop starts at arena 2, uses the arena
    // number itself as the index into unlockStars, and never closes an arena again.
    int stars = 0;
    for (int l = 1; l <= game::levels::kLevelCount; ++l)
        stars += store.getInt(keys::numbered(keys::kArenaLevelNumber, l));
    for (int arena = 2; arena <= 5; ++arena)
        if (stars >= economy.unlockStars[static_cast<std::size_t>(arena)])
            store.setInt(keys::numbered(keys::kUnlockArena, arena), 1);
}

Campaign playCampaign(const BalanceOptions& options, int seed, const std::filesystem::path& dataDir,
                      const game::Economy& economy, std::ostream& log) {
    Campaign c;
    EnergyClock energy;
    // Starts at level 1 even when the report starts later, because the wallet and the robot have
    // to be earned on the way.
    for (int level = 1; level <= options.lastLevel; ++level) {
        bool won = false;
        for (int attempt = 1; attempt <= options.attemptLimit && !won; ++attempt) {
            c.waitSeconds += energy.spendForFight();
            // Gives each attempt its own repeatable seed: seed 2, level 3, attempt 1 makes 200006
            // + 303 + 1 = 200310. Neighbouring levels do not collide as long as attempts stay at
            // 101 or fewer.
            const auto fightSeed = static_cast<std::uint32_t>(seed * 100003 + level * 101 + attempt);
            const FightResult fight = playFight(dataDir, level, fightSeed, options);
            if (!fight.ran) {
                log << fmt::format("balance: seed {} level {}: the fight would not start\n", seed, level);
                // Hands back what was played so far; the level counts neither as won nor as having
                // used up its attempts.
                return c;
            }
            collect(dataDir, level, fight);
            // Fight and garage time both refill energy: a 90-second fight passes 120 seconds, so
            // five of them earn one unit. Only the fight itself goes into fightSeconds.
            energy.pass(fight.seconds + kGarageSeconds);
            c.fightSeconds += fight.seconds;
            won = fight.stars > 0;

            Log quiet(LogLevel::Off);
            auto store = ProgressStore::open(dataDir, quiet, [] { return std::string("20270101-120000"); });
            // Built before the unlocking and shopping below, so the loadout is the one that
            // fought. The two zeros are wallet balances, filled in once the shopping is done.
            FightRecord record{seed,
                               level,
                               attempt,
                               won,
                               fight.stars,
                               fight.seconds,
                               fight.coins,
                               fight.crystals,
                               0,
                               0,
                               describe(fittedLoadout(*store), *store, economy)};
            unlockArenas(*store, economy);
            shop(*store, economy);
            // The next fight loads its robot from this directory, so the purchases have to be
            // written before the loop goes round.
            store->flush();
            record.walletCoins = balanceOf(*store, false);
            record.walletCrystals = balanceOf(*store, true);
            c.fights.push_back(record);
            if (won) {
                c.maxAttempts = std::max(c.maxAttempts, attempt);
                if (level >= options.firstLevel) ++c.levelsWon;
            }
        }
        log << fmt::format("balance: seed {} level {} {}\n", seed, level, won ? "won" : "not won");
        if (!won) {
            // One more than the limit marks a level that was never won: a limit of 5 gives 6. The
            // campaign ends here, and later levels get no records.
            c.maxAttempts = std::max(c.maxAttempts, options.attemptLimit + 1);
            break;
        }
    }
    return c;
}

// Each fight becomes an array without field names, so the order here must match the indexes in
// campaignFrom(). Change both together.
nlohmann::json toJson(const Campaign& c) {
    nlohmann::json fights = nlohmann::json::array();
    for (const FightRecord& f : c.fights)
        fights.push_back({f.seed, f.level, f.attempt, f.won, f.stars, f.seconds, f.coins, f.crystals,
                          f.walletCoins, f.walletCrystals, f.loadout});
    return {{"fights", fights},
            {"levelsWon", c.levelsWon},
            {"maxAttempts", c.maxAttempts},
            {"fightSeconds", c.fightSeconds},
            {"waitSeconds", c.waitSeconds}};
}

// Throws a JSON exception if a field is missing or has the wrong type; the parent process catches
// it.
Campaign campaignFrom(const nlohmann::json& j) {
    Campaign c;
    for (const nlohmann::json& f : j.at("fights"))
        c.fights.push_back({f.at(0).get<int>(), f.at(1).get<int>(), f.at(2).get<int>(), f.at(3).get<bool>(),
                            f.at(4).get<int>(), f.at(5).get<double>(), f.at(6).get<int>(), f.at(7).get<int>(),
                            f.at(8).get<int>(), f.at(9).get<int>(), f.at(10).get<std::string>()});
    c.levelsWon = j.at("levelsWon").get<int>();
    c.maxAttempts = j.at("maxAttempts").get<int>();
    c.fightSeconds = j.at("fightSeconds").get<double>();
    c.waitSeconds = j.at("waitSeconds").get<double>();
    return c;
}

Campaign playSeed(const BalanceOptions& options, int seed, const std::filesystem::path& scratch,
                  const game::Economy& economy, std::ostream& log) {
    std::error_code ec;
    const std::filesystem::path dir = scratch / ("seed" + std::to_string(seed));
    // Clears what an interrupted run may have left, since an old store would start the campaign
    // with its money and parts.
    std::filesystem::remove_all(dir, ec);
    Campaign c = playCampaign(options, seed, dir, economy, log);
    std::filesystem::remove_all(dir, ec);
    return c;
}

#ifdef GEARBRAWL_BALANCE_PROCESSES
// Campaigns share nothing but the content, so each seed can play in a process of its own; a child hands
// its campaign back as a JSON file and the parent reads them in seed order, so the report is the same as
// one played seed after seed. A child that fails leaves no file, and its seed counts as a campaign that
// won nothing.
std::vector<Campaign> playInProcesses(const BalanceOptions& options, const std::filesystem::path& scratch,
                                      const game::Economy& economy, std::ostream& log) {
    std::error_code ec;
    std::filesystem::create_directories(scratch, ec);
    // Lies beside the seed's store directory, not in it, because playSeed() deletes that directory
    // when it ends.
    const auto resultFile = [&](int seed) { return scratch / ("seed" + std::to_string(seed) + ".json"); };
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    log.flush();
    std::fflush(nullptr);
    int running = 0;
    for (int seed = 1; seed <= options.seeds; ++seed) {
        // With all jobs taken, waits for whichever child ends first before starting another.
        if (running >= options.jobs) {
            int status = 0;
            if (::wait(&status) > 0) --running;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            const Campaign c = playSeed(options, seed, scratch, economy, log);
            const std::filesystem::path file = resultFile(seed);
            // Written under another name and then renamed, so a child that dies midway leaves
            // nothing under the name the parent reads.
            const std::filesystem::path partial = file.string() + ".part";
            bool written = false;
            {
                std::ofstream out(partial, std::ios::trunc);
                out << toJson(c).dump();
                written = bool(out.flush());
            }
            std::filesystem::rename(partial, file, ec);
            // _exit skips the usual flushing of streams, so it is done by hand. It also skips the
            // exit handlers and static destructors the child inherited from the parent.
            log.flush();
            std::fflush(nullptr);
            ::_exit(written && !ec ? 0 : 1);
        }
        if (child < 0) {
            // No process to spare: this seed plays here instead.
            const Campaign c = playSeed(options, seed, scratch, economy, log);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before it is read back below.
            std::ofstream(resultFile(seed), std::ios::trunc) << toJson(c).dump();
            continue;
        }
        ++running;
    }
    while (running > 0) {
        int status = 0;
        if (::wait(&status) <= 0) break;
        --running;
    }
    std::vector<Campaign> campaigns;
    for (int seed = 1; seed <= options.seeds; ++seed) {
        std::ifstream in(resultFile(seed));
        // With exceptions turned off, a missing or broken file gives a discarded value instead of
        // throwing, and the seed keeps an empty campaign.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        Campaign c;
        try {
            if (!j.is_discarded()) c = campaignFrom(j);
        } catch (const nlohmann::json::exception&) {
            c = Campaign{};
        }
        if (j.is_discarded()) log << fmt::format("balance: seed {}: its campaign left no result\n", seed);
        campaigns.push_back(std::move(c));
    }
    return campaigns;
}
#endif

std::vector<Campaign> playCampaigns(const BalanceOptions& options, const std::filesystem::path& scratch,
                                    const game::Economy& economy, std::ostream& log) {
#ifdef GEARBRAWL_BALANCE_PROCESSES
    if (options.jobs > 1 && options.seeds > 1) return playInProcesses(options, scratch, economy, log);
#endif
    std::vector<Campaign> campaigns;
    for (int seed = 1; seed <= options.seeds; ++seed)
        campaigns.push_back(playSeed(options, seed, scratch, economy, log));
    return campaigns;
}

// Totals for one level over all campaigns; the writers below divide them by seeds or by attempts.
// A campaign adds at most one win, since a won level is not played again.
struct LevelRow {
    int attempts = 0;
    int wins = 0;
    // Sum of each campaign's best result; one that never reached the level adds 0.
    int bestStarsSum = 0;
    int worstAttempts = 0;
    double seconds = 0;
    long coins = 0;
    long crystals = 0;
    // Taken from the first winning fight in seed order, as an example rather than an average.
    std::string loadout;
};

std::vector<LevelRow> levelRows(const BalanceOptions& options, const std::vector<Campaign>& campaigns) {
    // Indexed by level number, so row 0 exists but stays empty.
    std::vector<LevelRow> rows(static_cast<std::size_t>(options.lastLevel + 1));
    for (const Campaign& c : campaigns) {
        std::vector<int> best(rows.size(), 0), tries(rows.size(), 0);
        for (const FightRecord& f : c.fights) {
            LevelRow& r = rows[static_cast<std::size_t>(f.level)];
            ++r.attempts;
            r.wins += f.won ? 1 : 0;
            r.seconds += f.seconds;
            r.coins += f.coins;
            r.crystals += f.crystals;
            best[static_cast<std::size_t>(f.level)] =
                std::max(best[static_cast<std::size_t>(f.level)], f.stars);
            // Attempts are recorded in rising order, so the last one written is the number of
            // tries in this campaign.
            tries[static_cast<std::size_t>(f.level)] = f.attempt;
            if (f.won && r.loadout.empty()) r.loadout = f.loadout;
        }
        for (std::size_t l = 0; l < rows.size(); ++l) {
            rows[l].bestStarsSum += best[l];
            rows[l].worstAttempts = std::max(rows[l].worstAttempts, tries[l]);
        }
    }
    return rows;
}

bool writeCsv(const std::filesystem::path& file, const BalanceOptions& options,
              const std::vector<LevelRow>& rows, int seeds) {
    std::ofstream csv(file, std::ios::trunc);
    csv << "level,arena,attempts,max_attempts,win_rate,stars,fight_seconds,coins,crystals,loadout\n";
    for (int l = options.firstLevel; l <= options.lastLevel; ++l) {
        const LevelRow& r = rows[static_cast<std::size_t>(l)];
        // At least 1, so a level nobody reached prints zeros instead of dividing by zero. Attempts
        // and stars are per seed, the rest per fight: if two seeds win in 1 and 3 tries, that is
        // 2.00 attempts and a win rate of 0.500.
        const double n = std::max(1, r.attempts);
        csv << fmt::format("{},{},{:.2f},{},{:.3f},{:.2f},{:.1f},{:.1f},{:.1f},{}\n", l,
                           game::levels::arenaOfLevel(l), double(r.attempts) / seeds, r.worstAttempts,
                           r.wins / n, double(r.bestStarsSum) / seeds, r.seconds / n, r.coins / n,
                           r.crystals / n, r.loadout);
    }
    return bool(csv);
}

BalanceChartData chartData(const BalanceOptions& options, const std::vector<LevelRow>& rows,
                           const std::vector<Campaign>& campaigns) {
    BalanceChartData d;
    d.firstLevel = options.firstLevel;
    for (int l = options.firstLevel; l <= options.lastLevel; ++l) {
        const LevelRow& r = rows[static_cast<std::size_t>(l)];
        d.winRate.push_back(r.attempts ? float(r.wins) / float(r.attempts) : 0.0f);
        d.fightSeconds.push_back(r.attempts ? float(r.seconds / r.attempts) : 0.0f);
        d.arenaOf.push_back(game::levels::arenaOfLevel(l));
    }
    // The wallet curves follow the first campaign alone, with a point per fight from level 1 on,
    // while the series above have a point per reported level.
    if (!campaigns.empty())
        for (const FightRecord& f : campaigns.front().fights) {
            d.walletCoins.push_back(float(f.walletCoins));
            d.walletCrystals.push_back(float(f.walletCrystals));
        }
    return d;
}

}  // namespace

int runBalance(const Options& options) {
    BalanceOptions b;
    b.firstLevel = options.balanceFirst;
    b.lastLevel = options.balanceLast;
    b.seeds = options.balanceSeeds;
    b.outDir = options.balanceOut;
    // Zero or less means one job per seed.
    b.jobs = options.balanceJobs > 0 ? options.balanceJobs : b.seeds;
    if (!options.dataDir.empty()) b.scratchDir = std::filesystem::path(options.dataDir) / "balance-stores";
    b.contentDir = options.contentDir;
    // Must come before the other overload runs, which loads the economy through contentDir().
    if (!b.contentDir.empty()) setContentDir(b.contentDir);
    return runBalance(b, std::cout, std::cerr);
}

int runBalance(const BalanceOptions& options, std::ostream& out, std::ostream& log) {
    std::vector<std::string> faults;
    const std::optional<game::Economy> economy =
        game::Economy::load(contentDir() / "economy" / "economy.json", faults);
    if (!economy) {
        for (const std::string& f : faults) log << f << "\n";
        return exitcode::kFailure;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    const std::filesystem::path scratch =
        options.scratchDir.empty() ? options.outDir / "balance-stores" : options.scratchDir;

    std::vector<Campaign> campaigns = playCampaigns(options, scratch, *economy, log);
    // Deletes the whole directory, stores and result files alike, so a scratchDir given by the
    // caller must hold nothing worth keeping.
    std::filesystem::remove_all(scratch, ec);

    const std::vector<LevelRow> rows = levelRows(options, campaigns);
    const bool csvWritten = writeCsv(options.outDir / "balance.csv", options, rows, options.seeds);
    std::string why;
    const bool chartWritten =
        writeBalanceChart(options.outDir / "balance.png", chartData(options, rows, campaigns), why);
    if (!chartWritten) log << "balance: " << why << "\n";

    nlohmann::json summary;
    // Starts at the full count and is lowered to the worst campaign: with 5 levels and campaigns
    // that won 5 and 3, the summary says 3. Attempts likewise take the worst case, while fights
    // and hours are averaged per seed.
    int levelsWon = options.lastLevel - options.firstLevel + 1;
    int maxAttempts = 0;
    double fights = 0, fightSeconds = 0, waitSeconds = 0;
    for (const Campaign& c : campaigns) {
        levelsWon = std::min(levelsWon, c.levelsWon);
        maxAttempts = std::max(maxAttempts, c.maxAttempts);
        fights += double(c.fights.size());
        fightSeconds += c.fightSeconds;
        waitSeconds += c.waitSeconds;
    }
    const double n = std::max(1, options.seeds);
    summary["levels"] = options.lastLevel - options.firstLevel + 1;
    // Without campaigns nothing has lowered the starting count, so 0 is reported instead of a full
    // score.
    summary["levels_won"] = campaigns.empty() ? 0 : levelsWon;
    summary["max_attempts"] = maxAttempts;
    summary["fights"] = fights / n;
    summary["fight_hours"] = fightSeconds / n / 3600.0;
    summary["energy_wait_hours"] = waitSeconds / n / 3600.0;
    summary["seeds"] = options.seeds;
    out << summary.dump() << std::endl;
    // Success means both report files were written; lost levels do not change the exit code.
    return csvWritten && chartWritten ? exitcode::kOk : exitcode::kFailure;
}

}  // namespace gb::app
