#include "app/Balance.h"
#include "app/Loadout.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"
#include "game/garage/Economy.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using gb::app::Purchase;

const gb::game::Economy& shippedEconomy() {
    static const gb::game::Economy economy = [] {
        std::vector<std::string> faults;
        auto e = gb::game::Economy::load(gb::contentDir() / "economy" / "economy.json", faults);
        return e.value_or(gb::game::Economy::fallback());
    }();
    return economy;
}

struct Shop {
    gb::test::TempDir dir;
    gb::Log log{gb::LogLevel::Off};
    std::unique_ptr<gb::ProgressStore> store =
        gb::ProgressStore::open(dir.path(), log, [] { return std::string("20270101-120000"); });
    void give(int coins, int crystals = 0) {
        store->setInt(gb::keys::kGlobalCoinsCount, coins);
        store->setInt(gb::keys::kGlobalCrystalsCount, crystals);
    }
    int coins() const { return store->getInt(gb::keys::kGlobalCoinsCount); }
};

TEST(BalanceShopping, AnEmptyWalletBuysNothing) {
    Shop s;
    s.give(0);
    EXPECT_TRUE(gb::app::shop(*s.store, shippedEconomy()).empty());
    EXPECT_EQ(s.coins(), 0);
}

// Whatever the wallet holds, the policy pays for each thing it buys, buys the cheapest it can afford each
// time, fits what it buys, and stops only when nothing more is affordable.
class BalanceShoppingWith : public ::testing::TestWithParam<int> {};

TEST_P(BalanceShoppingWith, PaysForTheCheapestAffordableUntilNothingIs) {
    Shop s;
    s.give(GetParam());
    const std::vector<Purchase> bought = gb::app::shop(*s.store, shippedEconomy());
    int spent = 0;
    for (const Purchase& p : bought) {
        EXPECT_FALSE(p.crystals) << "only coins were given";
        spent += p.price;
        if (p.kind == Purchase::Kind::Part) {
            const gb::app::Loadout fitted = gb::app::fittedLoadout(*s.store);
            // A later purchase of the same category may have replaced it; never an older model.
            EXPECT_GE(fitted.models[std::size_t(p.category)], p.model);
        }
    }
    EXPECT_EQ(s.coins(), GetParam() - spent);
    EXPECT_GE(s.coins(), 0);
    EXPECT_TRUE(gb::app::shop(*s.store, shippedEconomy()).empty()) << "something affordable was left";
    if (GetParam() >= 10000) {
        EXPECT_GE(bought.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Wallets, BalanceShoppingWith, ::testing::Values(50, 120, 400, 2500, 10000),
                         [](const auto& info) { return "coins" + std::to_string(info.param); });

TEST(BalanceShopping, TheFirstPurchaseIsTheCheapestOffer) {
    Shop s;
    s.give(100000);
    const std::vector<Purchase> bought = gb::app::shop(*s.store, shippedEconomy());
    ASSERT_FALSE(bought.empty());
    for (std::size_t i = 1; i < bought.size(); ++i)
        if (!bought[i].crystals && !bought[0].crystals) {
            EXPECT_LE(bought[0].price, bought[i].price);
        }
}

// With enough for the first club but not for the club and an upgrade, the club comes first: upgrades only
// spend what lies beyond the next part's price.
TEST(BalanceShopping, SavesForTheNextPartBeforeUpgrades) {
    Shop s;
    const std::vector<Purchase> everything = [] {
        Shop rich;
        rich.give(100000);
        return gb::app::shop(*rich.store, shippedEconomy());
    }();
    int cheapestPart = 0;
    for (const Purchase& p : everything)
        if (p.kind == Purchase::Kind::Part && !p.crystals && (cheapestPart == 0 || p.price < cheapestPart))
            cheapestPart = p.price;
    ASSERT_GT(cheapestPart, 0);
    s.give(cheapestPart + 10);
    const std::vector<Purchase> bought = gb::app::shop(*s.store, shippedEconomy());
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(bought.front().kind, Purchase::Kind::Part);
    EXPECT_EQ(bought.front().price, cheapestPart);
}

struct EnergyCase {
    const char* name;
    int fights;
    double secondsEach;
    double expectedWait;
};

void PrintTo(const EnergyCase& c, std::ostream* os) {
    *os << c.name;
}

class BalanceEnergy : public ::testing::TestWithParam<EnergyCase> {};

// Ten units, one back per ten minutes while not full.
TEST_P(BalanceEnergy, WaitsOnlyWhenTheUnitsRunOut) {
    gb::app::EnergyClock clock;
    double waited = 0;
    for (int i = 0; i < GetParam().fights; ++i) {
        waited += clock.spendForFight();
        clock.pass(GetParam().secondsEach);
    }
    EXPECT_NEAR(waited, GetParam().expectedWait, 1e-6);
    EXPECT_GE(clock.units(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Campaigns, BalanceEnergy,
    ::testing::Values(EnergyCase{"ten short fights wait for nothing", 10, 30, 0},
                      // After ten fights of 30 s the first unit is 300 s on its way back.
                      EnergyCase{"the eleventh waits for the first unit", 11, 30, 300},
                      EnergyCase{"ten-minute fights keep up with the refill", 40, 600, 0},
                      // Eleven fights of 60 s: the eleventh starts after 600 s, just as a unit returns.
                      EnergyCase{"a unit back just in time", 11, 60, 0}),
    gb::test::PrintedName());

// The report's own run over the first arena: it finishes and writes what tools read.
TEST(BalanceRun, TheFirstArenaRunFinishesAndWritesItsReport) {
    gb::test::TempDir dir;
    gb::app::BalanceOptions o;
    o.lastLevel = 9;
    o.seeds = 2;
    o.outDir = dir.path();
    o.attemptLimit = 3;
    std::ostringstream out, log;
    const int code = gb::app::runBalance(o, out, log);
    EXPECT_EQ(code, 0) << log.str();
    std::string last, line;
    std::istringstream lines(out.str());
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    const nlohmann::json summary = nlohmann::json::parse(last, nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << out.str();
    for (const char* key : {"levels_won", "max_attempts", "fights", "fight_hours", "energy_wait_hours"})
        EXPECT_TRUE(summary.contains(key)) << key;
    EXPECT_GE(summary["levels_won"].get<int>(), 1) << "level 1 is won by the starting robot";
    EXPECT_GE(summary["fights"].get<double>(), 1.0);

    std::ifstream csv(dir.path() / "balance.csv");
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("level,arena,attempts,", 0), 0u) << header;
    int rows = 0;
    while (std::getline(csv, line)) rows += line.empty() ? 0 : 1;
    EXPECT_EQ(rows, 9);
    EXPECT_GT(std::filesystem::file_size(dir.path() / "balance.png"), 10000u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "balance-stores"))
        << "the campaigns' stores stay behind";
}

// Seeds played in processes of their own give the same report, row for row, as seeds played in turn.
TEST(BalanceRun, CampaignsInTheirOwnProcessesReportTheSame) {
    const auto report = [](int jobs, std::string& summary) {
        gb::test::TempDir dir;
        gb::app::BalanceOptions o;
        o.lastLevel = 3;
        o.seeds = 2;
        o.jobs = jobs;
        o.outDir = dir.path();
        o.attemptLimit = 2;
        std::ostringstream out, log;
        EXPECT_EQ(gb::app::runBalance(o, out, log), 0) << log.str();
        summary = out.str();
        std::ifstream csv(dir.path() / "balance.csv");
        return std::string(std::istreambuf_iterator<char>(csv), {});
    };
    std::string inTurn, atOnce;
    const std::string serial = report(1, inTurn);
    const std::string parallel = report(2, atOnce);
    EXPECT_EQ(parallel, serial);
    EXPECT_EQ(atOnce, inTurn);
    EXPECT_NE(serial.find("\n3,1,"), std::string::npos) << serial;
}

}  // namespace
