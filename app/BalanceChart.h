#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gb::app {

/// What the balance chart shows: per level from `firstLevel` on, the share of fights won and the mean fight
/// length; over the first campaign's fights, the wallet after each fight's shopping.
struct BalanceChartData {
    int firstLevel = 1;
    std::vector<float> winRate;
    std::vector<float> fightSeconds;
    std::vector<int> arenaOf;
    std::vector<float> walletCoins;
    std::vector<float> walletCrystals;
};

/// Draws the chart (three stacked panels with labelled axes, arenas shaded apart) into a PNG; false with
/// `error` when it cannot be written.
bool writeBalanceChart(const std::filesystem::path& file, const BalanceChartData& data, std::string& error);

}  // namespace gb::app
