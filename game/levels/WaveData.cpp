/*
 * Reads a level's timed waves from its data file and checks that the resulting fight can be
 * played. readLevelWaves first looks for misplaced wave robots among the ordinary enemies, then
 * reads the timing and passes each list entry to readWave. Problems are recorded as faults on the
 * reader and reading goes on where it can, so one pass can report several mistakes.
 */
#include "game/levels/WaveData.h"

#include "engine/core/ContentFile.h"
#include "game/levels/ArenaLevelData.h"

#include <fmt/format.h>

namespace gb::game {

namespace {

constexpr float kMinWaveInterval = 1;
constexpr float kMaxWaveInterval = 600;

/// A robot of "enemies" that says it comes with a wave would be counted by nobody: the fight would be won
/// while it still stands.
void faultWaveRobotsOutsideWaves(const ContentReader& level) {
    if (!level.has("enemies")) return;
    const ContentReader enemies = level.child("enemies");
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const ContentReader e = enemies.at(i);
        if (!e.isObject() || !e.has("isFromWave")) continue;
        // The raw value is inspected, so an explicit false is accepted and a value of another type
        // is passed over here.
        const auto& v = e.child("isFromWave").json();
        if (v.is_boolean() && v.get<bool>())
            e.fault(
                "isFromWave",
                "only the robots under \"waves\" come with a wave; one here would never be counted, so the "
                "fight would be won while it stands");
    }
}

// A missing field and one that is not a list both count as no points, which makes the checks in
// readWave fail for robots that need one.
std::size_t pointCount(const ContentReader& level, std::string_view field) {
    if (!level.has(field)) return 0;
    const ContentReader points = level.child(field);
    return points.isArray() ? points.size() : 0;
}

std::vector<EnemySpawnData> readWave(const ContentReader& wave, const ContentReader& level,
                                     const EnemyTables& tables) {
    std::vector<EnemySpawnData> robots;
    if (!wave.isArray() || wave.size() == 0) {
        wave.fault("", fmt::format("a wave must be a list of one or more robots, not {}",
                                   ContentReader::shown(wave.json())));
        return robots;
    }
    const bool bossPoint = level.has("bossPoint");
    const std::size_t spawnPoints = pointCount(level, "spawnPoints");
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const ContentReader entry = wave.at(i);
        if (!entry.expectObject()) continue;
        // The default of true lets the field be left out; just an explicit false contradicts the
        // wave and is faulted.
        if (entry.has("isFromWave") && !entry.booleanOr("isFromWave", true))
            entry.fault("isFromWave", "every robot of a wave is a wave robot; leave this out");
        EnemySpawnData robot = readEnemySpawn(entry, tables);
        // Set after reading, since the entry itself normally does not carry the flag.
        robot.isFromWave = true;
        // A boss and an ordinary robot need different places: the boss point serves the first, the
        // spawn points the second.
        if (robot.isBoss && !bossPoint) entry.fault("isBoss", "a boss needs the level's \"bossPoint\"");
        if (!robot.isBoss && spawnPoints == 0)
            entry.fault("", "a wave robot needs the level's \"spawnPoints\" to enter at");
        robots.push_back(robot);
    }
    // One wave's robots enter together; each needs a place of its own, or two would appear inside each other.
    const std::size_t places = spawnPoints + (bossPoint ? 1 : 0);
    // The boss point counts as a place because buildLevelWaves adds it to the points a robot can
    // be moved to. With 3 spawn points and a boss point, a wave of 4 passes and one of 5 is
    // faulted.
    if (robots.size() > places)
        wave.fault("",
                   fmt::format("a wave of {} robots needs as many places to enter at, but the level has {} "
                               "(its spawn points and boss point)",
                               robots.size(), places));
    return robots;
}

}  // namespace

int LevelWaveData::robotCount() const {
    std::size_t count = 0;
    for (const auto& wave : waves) count += wave.size();
    return static_cast<int>(count);
}

void readLevelWaves(const ContentReader& level, const EnemyTables& tables, LevelWaveData& out) {
    // Runs before the test for waves, because a marked robot among the enemies is wrong in a level
    // without waves too.
    faultWaveRobotsOutsideWaves(level);
    if (!level.has("waves")) return;
    const ContentReader waves = level.child("waves");
    if (!waves.expectObject()) return;
    waves.onlyFields({"timeToNewWave", "warningSeconds", "list"});
    // Both timing fields are optional; the fallbacks equal the defaults in LevelWaveData.
    out.timeToNewWave = waves.numberOr("timeToNewWave", 60, kMinWaveInterval, kMaxWaveInterval);
    out.warningSeconds = waves.integerOr("warningSeconds", 6, 0, 60);
    const ContentReader list = waves.child("list");
    if (!list.present()) return;
    if (!list.isArray() || list.size() == 0) {
        waves.fault("list",
                    "must be a list of one or more waves, each a list of robots; a level without waves "
                    "leaves \"waves\" out");
        return;
    }
    // A faulted wave is still added, possibly empty, so positions in the result match those in the
    // file.
    for (std::size_t i = 0; i < list.size(); ++i) out.waves.push_back(readWave(list.at(i), level, tables));
}

}  // namespace gb::game
