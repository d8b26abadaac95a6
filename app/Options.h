#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gb::app {

/// Everything the command line can ask for. The flags are a contract that tests and tools rely on.
struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    /// Where the game's data files are read from; empty for the built-in folder.
    std::string contentDir;
    std::uint32_t seed = 1;
    std::string logLevel = "info";
    std::string scene;
    std::string screenshot;
    /// Where the fight's sound goes as a WAVE file (16-bit stereo, 44.1 kHz), mixed as the player hears it.
    std::string soundOut;
    std::string demo;
    bool json = false;
    /// A bot plays the player's robot through injected input; `level` is the level it plays.
    bool autoplay = false;
    bool viaGarage = false;
    int level = 1;
    /// With autoplay: the robot to fight with, "head,body,arms,legs,hand,shoulder,battery,shield" (model
    /// numbers, -1 for none), and the upgrades bought on every row of its parts (0 … 4).
    std::string loadout;
    std::optional<int> upgrades;
    /// Developer conveniences (the garage's space-key reset of the whole store).
    bool dev = false;
    /// Window size in pixels for windows and screenshots.
    int width = 1280, height = 720;
    /// Plays the campaign with the balance tool instead of a game: levels first … last, each seed a fresh
    /// store, the report written into balanceOut.
    bool balance = false;
    int balanceFirst = 1, balanceLast = 111;
    int balanceSeeds = 3;
    /// Campaigns played at once (0: all seeds at once).
    int balanceJobs = 0;
    std::string balanceOut = ".";
    /// Whether an autoplay run prints its result line (the balance tool reads the store instead).
    bool printResult = true;
};

/// Outcome of reading the command line: run, or exit at once with a code (help: 0, bad flag: 2).
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
};

/// Reads argv. Prints usage for --help and a one-line reason plus usage for a bad flag or value.
ParseResult parseOptions(int argc, char** argv);

}  // namespace gb::app
