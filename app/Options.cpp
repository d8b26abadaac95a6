/*
 * Turns the command line into an Options value, or into an exit code when there is nothing to run.
 * CLI11 calls each option's check while parsing, and the check functions answer in its form: an
 * empty string accepts, other text is the error shown. Frames, seconds, size and level range
 * arrive in local strings, are checked by the same parsers that convert them later, and reach the
 * result only at the end. Rules that join several flags come between, since they need to know
 * which options were given.
 */
#include "app/Options.h"

#include "app/Demos.h"
#include "app/Loadout.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

namespace gb::app {
namespace {

// Far beyond any real run, and small enough that counting to them can neither overflow nor stall: a double
// clock still moves by a frame's 1/60 s at ten million seconds.
constexpr long kMaxFrames = 1'000'000'000;
constexpr double kMaxSeconds = 10'000'000.0;

/// A plain decimal whole number and nothing more: no sign, spaces, hex digits or trailing text.
std::optional<long long> wholeNumber(std::string_view text) {
    long long n = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so "12a" leaves stop short of the end
    // and is refused. A number too big for long long is reported in ec instead of wrapping.
    const auto [stop, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return n;
}

/// A finite decimal number and nothing more (no "nan", "inf", hex or trailing text).
std::optional<double> realNumber(std::string_view text) {
    double d = 0;
    const char* end = text.data() + text.size();
    // from_chars itself reads "nan" and "inf", which is why isfinite is tested below. Exponents
    // are allowed, so "1.5e2" is 150, while "0x10" reads as 0, stops at the x and is refused.
    const auto [stop, ec] = std::from_chars(text.data(), end, d, std::chars_format::general);
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Both ends are included: 1 and 1000000000 pass, 0 and 1000000001 do not.
std::string checkFrames(const std::string& v) {
    const auto n = wholeNumber(v);
    if (n && *n >= 1 && *n <= kMaxFrames) return {};
    return fmt::format("must be a whole number of frames from 1 to {}", kMaxFrames);
}

// The comparison is made in long long, so 4294967296 is seen as one too many and cannot wrap to 0.
std::string checkSeed(const std::string& v) {
    const auto n = wholeNumber(v);
    if (n && *n >= 0 && *n <= std::numeric_limits<std::uint32_t>::max()) return {};
    return fmt::format("must be a whole number from 0 to {}", std::numeric_limits<std::uint32_t>::max());
}

// The lower bound is open and the upper one closed: 0 is refused, 0.001 and exactly ten million
// pass.
std::string checkSeconds(const std::string& v) {
    const auto s = realNumber(v);
    if (s && *s > 0 && *s <= kMaxSeconds) return {};
    return fmt::format("must be a number of seconds above 0 and at most {:.0f}", kMaxSeconds);
}

/// "WIDTHxHEIGHT" in the window sizes the game supports.
std::optional<std::pair<int, int>> windowSize(std::string_view v) {
    const std::size_t x = v.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
    // the height, which wholeNumber refuses. The limits are tested before the casts, so narrowing
    // to int loses nothing.
    const auto w = wholeNumber(v.substr(0, x));
    const auto h = wholeNumber(v.substr(x + 1));
    if (!w || !h || *w < 320 || *h < 240 || *w > 7680 || *h > 4320) return std::nullopt;
    return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

/// "A-B" with 1 <= A <= B <= 111.
std::optional<std::pair<int, int>> levelRange(std::string_view v) {
    const std::size_t dash = v.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto a = wholeNumber(v.substr(0, dash));
    const auto b = wholeNumber(v.substr(dash + 1));
    // With A at least 1, B at most 111 and A not above B, both ends lie inside 1 to 111. Equal
    // ends are fine: "5-5" is a range of one level.
    if (!a || !b || *a < 1 || *b > 111 || *a > *b) return std::nullopt;
    return std::pair{static_cast<int>(*a), static_cast<int>(*b)};
}

std::string checkLevelRange(const std::string& v) {
    return levelRange(v) ? std::string() : "must be A-B with 1 <= A <= B <= 111";
}

std::string checkNotEmpty(const std::string& v) {
    return v.empty() ? "must not be empty" : std::string();
}

std::string checkDirectory(const std::string& v) {
    std::error_code ec;
    // The error_code overload reports through ec instead of throwing, so a path that cannot be
    // examined counts as no directory.
    if (v.empty() || !std::filesystem::is_directory(v, ec)) return "must name an existing directory";
    return {};
}

/// Why flags that were each fine cannot go together; empty when they can.
std::string combinationFault(const Options& o, bool levelGiven, bool upgradesGiven) {
    // The first broken rule is the one reported. Whether --level and --upgrades were given is
    // passed in, because a value does not tell: --upgrades 0 is a valid choice and equals the
    // initial value of its variable.
    if (levelGiven && !o.autoplay) return "--level needs --autoplay";
    if (o.viaGarage && !o.autoplay) return "--via-garage needs --autoplay";
    if ((!o.loadout.empty() || upgradesGiven) && !o.autoplay)
        return "--loadout and --upgrades need --autoplay";
    if (o.balance && (o.autoplay || !o.demo.empty() || !o.scene.empty()))
        return "--balance plays its own fights: no --autoplay, --demo or --scene with it";
    // A demo is its own scene with no fight in it: the bot would wait out its whole 600 s for nothing.
    if (!o.demo.empty() && o.autoplay) return "--demo and --autoplay do not go together";
    return {};
}

}  // namespace

ParseResult parseOptions(int argc, char** argv) {
    CLI::App cli{"Gearbrawl: build a fighting robot from parts and brawl through five arenas."};
    cli.name("gearbrawl");
    // The options below are bound by reference to o and to local variables and are filled in by
    // cli.parse, so those variables have to live until that call is over.
    Options o;
    // Read as text and checked here: the library's own conversions wrap huge numbers and take "nan".
    std::string frames, seconds;
    cli.add_flag("--headless", o.headless, "Run with no window, audio or GPU, in simulated time");
    // The returned pointer is kept so that count() can tell after the parse whether the option was
    // given; the other kept pointers serve the same end.
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(checkFrames);
    auto* secondsOpt =
        cli.add_option("--seconds", seconds, "Stop after S seconds of simulated time")->check(checkSeconds);
    cli.add_option("--data-dir", o.dataDir, "Where the progress store and the log live")
        ->check(checkNotEmpty);
    cli.add_option("--content-dir", o.contentDir,
                   "Read the game's data files from DIR instead of the built-in ones")
        ->check(checkDirectory);
    cli.add_option("--seed", o.seed, "Seed of the random source")->check(checkSeed);
    cli.add_option("--log", o.logLevel, "Console log level")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--scene", o.scene, "Start in this scene: intro, garage, arena1 ... arena5")
        ->check(CLI::IsMember({"intro", "garage", "arena1", "arena2", "arena3", "arena4", "arena5"}));
    cli.add_option("--screenshot", o.screenshot, "Render with real GL and write the last frame to FILE (PNG)")
        ->check(checkNotEmpty);
    cli.add_option(
           "--sound-out", o.soundOut,
           "Write the game's sound to FILE (WAVE, 16-bit stereo, 44.1 kHz), mixed as a player hears it")
        ->check(checkNotEmpty);
    std::string size;
    cli.add_option("--size", size, "Window size WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& v) -> std::string {
            return windowSize(v) ? std::string() : "must be WIDTHxHEIGHT, from 320x240 to 7680x4320";
        });
    // The help text and the accepted values both come from demoNames(), so a demo added there
    // shows up in both.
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
    // Parsed here only to check it; o.loadout keeps the text. The reason parseLoadout gives
    // becomes the error message.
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
    std::string levels;
    cli.add_flag("--balance", o.balance,
                 "Play the campaign from a fresh store with the bot and a fixed shopping policy; write "
                 "balance.csv and balance.png (headless)");
    auto* levelsOpt = cli.add_option("--levels", levels, "With --balance: the levels to report, A-B")
                          ->check(checkLevelRange);
    auto* seedsOpt = cli.add_option("--seeds", o.balanceSeeds, "With --balance: campaigns to play (1 ... 50)")
                         ->check(CLI::Range(1, 50));
    auto* jobsOpt =
        cli.add_option("--jobs", o.balanceJobs,
                       "With --balance: campaigns played at once, each in its own process (1 ... 50, "
                       "default all seeds)")
            ->check(CLI::Range(1, 50));
    auto* outOpt = cli.add_option("--out", o.balanceOut, "With --balance: the folder the report goes to")
                       ->check(checkNotEmpty);
    try {
        // Throws for a help request as well as for errors. CallForHelp is itself a ParseError, so
        // its handler must stand first, or --help would print to stderr and return 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "gearbrawl: " << e.what() << "\n" << cli.help();
        // The same code as exitcode::kUsage, returned for each kind of wrong command line below as
        // well.
        return {std::nullopt, 2};
    }
    if (const std::string why = combinationFault(o, levelOpt->count() > 0, upgradesOpt->count() > 0);
        !why.empty()) {
        std::cerr << "gearbrawl: " << why << "\n" << cli.help();
        return {std::nullopt, 2};
    }
    // Goes by count and not by value, so naming one of these without --balance is refused even
    // when it repeats the default.
    if (!o.balance && (levelsOpt->count() || seedsOpt->count() || outOpt->count() || jobsOpt->count())) {
        std::cerr << "gearbrawl: --levels, --seeds, --jobs and --out need --balance\n" << cli.help();
        return {std::nullopt, 2};
    }
    // "10-20" sets the first level to 10 and the last to 20. Without --levels the string holds no
    // dash, levelRange gives nothing and the initial range stays.
    if (const auto range = levelRange(levels)) std::tie(o.balanceFirst, o.balanceLast) = *range;
    // Comes after the parse, so --balance runs headless whether or not --headless was given.
    if (o.balance) o.headless = true;
    if (upgradesOpt->count()) o.upgrades = upgrades;
    // Width and height change together or not at all; without --size the text has no x and both
    // keep their initial values.
    if (const auto wh = windowSize(size)) std::tie(o.width, o.height) = *wh;
    // The check has already accepted this text during the parse, so the fallback value is not
    // reached. The limit of a billion also fits where long has 32 bits.
    if (framesOpt->count()) o.frames = static_cast<long>(wholeNumber(frames).value_or(1));
    if (secondsOpt->count()) o.seconds = realNumber(seconds).value_or(1.0);
    return {o, 0};
}

}  // namespace gb::app
