#include "app/Options.h"

#include "app/Demos.h"
#include "app/Loadout.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace gb::app {

ParseResult parseOptions(int argc, char** argv) {
    CLI::App cli{"Gearbrawl: build a fighting robot from parts and brawl through five arenas."};
    cli.name("gearbrawl");
    Options o;
    long frames = 0;
    double seconds = 0;
    cli.add_flag("--headless", o.headless, "Run with no window, audio or GPU, in simulated time");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of simulated time")
                           ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Where the progress store and the log live");
    cli.add_option("--seed", o.seed, "Seed of the random source")->check(CLI::NonNegativeNumber);
    cli.add_option("--log", o.logLevel, "Console log level")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--scene", o.scene, "Start in this scene: intro, garage, arena1 ... arena5")
        ->check(CLI::IsMember({"intro", "garage", "arena1", "arena2", "arena3", "arena4", "arena5"}));
    cli.add_option("--screenshot", o.screenshot,
                   "Render with real GL and write the last frame to FILE (PNG)");
    std::string size;
    cli.add_option("--size", size, "Window size WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& v) -> std::string {
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 320 || h < 240 ||
                w > 7680 || h > 4320)
                return "must be WIDTHxHEIGHT, from 320x240 to 7680x4320";
            return {};
        });
    cli.add_option(
           "--demo", o.demo,
           "Run one demo scene: " +
               [] {
                   std::string names;
                   for (const auto& n : demoNames()) names += (names.empty() ? "" : ", ") + n;
                   return names;
               }())
        ->check(CLI::IsMember(demoNames()));
    cli.add_flag("--autoplay", o.autoplay, "A bot plays the player's robot (with --level)");
    cli.add_flag("--via-garage", o.viaGarage,
                 "With --autoplay: start cold and go through the garage like a person");
    auto* levelOpt =
        cli.add_option("--level", o.level, "The level the bot plays, 1 ... 111")->check(CLI::Range(1, 111));
    cli.add_option("--loadout", o.loadout,
                   "With --autoplay: fight with head,body,arms,legs,hand,shoulder,battery,shield (model "
                   "numbers, -1 for none)")
        ->check([](const std::string& v) -> std::string {
            std::string why;
            return parseLoadout(v, why) ? std::string() : why;
        });
    int upgrades = 0;
    auto* upgradesOpt = cli.add_option("--upgrades", upgrades,
                                       "With --autoplay: upgrades bought on every row of the robot's parts")
                            ->check(CLI::Range(0, 4));
    cli.add_flag("--dev", o.dev, "Developer mode: space in the garage erases all progress");
    cli.add_flag("--json", o.json, "Print the result as one JSON object on the last line");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "gearbrawl: " << e.what() << "\n" << cli.help();
        return {std::nullopt, 2};
    }
    if (levelOpt->count() && !o.autoplay) {
        std::cerr << "gearbrawl: --level needs --autoplay\n" << cli.help();
        return {std::nullopt, 2};
    }
    if (o.viaGarage && !o.autoplay) {
        std::cerr << "gearbrawl: --via-garage needs --autoplay\n" << cli.help();
        return {std::nullopt, 2};
    }
    if ((!o.loadout.empty() || upgradesOpt->count()) && !o.autoplay) {
        std::cerr << "gearbrawl: --loadout and --upgrades need --autoplay\n" << cli.help();
        return {std::nullopt, 2};
    }
    if (upgradesOpt->count()) o.upgrades = upgrades;
    if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height);
    if (framesOpt->count()) o.frames = frames;
    if (secondsOpt->count()) o.seconds = seconds;
    return {o, 0};
}

}  // namespace gb::app
