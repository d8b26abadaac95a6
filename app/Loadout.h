#pragma once

#include <array>
#include <optional>
#include <string>

namespace gb {
class ProgressStore;
}

namespace gb::app {

/// A robot to fight with, as `--loadout` gives it: a model number per category in the order head, body,
/// arms, legs, hand weapon, shoulder weapon, battery, shield (-1 for none), and `--upgrades` levels.
struct Loadout {
    static constexpr int kCategories = 8;
    std::array<int, kCategories> models{};
    /// Upgrades bought on every row of the fitted parts (0 … 4); none leaves the rows as stored.
    std::optional<int> upgrades;
};

/// Reads "head,body,arms,legs,hand,shoulder,battery,shield"; the reason it is wrong otherwise.
std::optional<Loadout> parseLoadout(const std::string& text, std::string& why);

/// Owns, fits and upgrades the loadout's parts in the store as the garage would have; a category at -1 is
/// left with nothing fitted (the four body parts then keep their first model, which is always there).
void applyLoadout(ProgressStore& store, const Loadout& loadout);
/// Sets every upgrade row of the fitted parts to `upgrades` bought (0 … 4), as the garage stores them.
void applyUpgrades(ProgressStore& store, int upgrades);
/// The robot the store has fitted, as the garage shows it: the four body parts and the battery are their
/// first model until another is fitted; the weapons and the shield are -1 until one is.
Loadout fittedLoadout(const ProgressStore& store);

}  // namespace gb::app
