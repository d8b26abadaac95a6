#pragma once

#include "app/Options.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gb::test {

/// The command line `gearbrawl --headless --autoplay --level L --seed S --seconds T --log off` with its
/// store in `dataDir`, and `--loadout`/`--upgrades` when given: the bot's fight as the tools run it.
inline app::Options autoplayOptions(const std::filesystem::path& dataDir, int level, std::uint32_t seed,
                                    double seconds, std::string loadout = {},
                                    std::optional<int> upgrades = std::nullopt) {
    app::Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.logLevel = "off";
    o.autoplay = true;
    o.level = level;
    o.seed = seed;
    o.seconds = seconds;
    o.loadout = std::move(loadout);
    o.upgrades = upgrades;
    return o;
}

}  // namespace gb::test
