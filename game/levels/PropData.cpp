/*
 * Reads the pickups and traps of one level and checks them field by field. readLevelProps walks
 * both lists and hands each entry to readPickup or readTrap, which share readKind and
 * readPosition. A fault is reported on the reader and reading goes on with a default or the value
 * as read, so one pass can report several faults. A faulty entry still lands in the output, which
 * means the reader's faults, not the list sizes, tell whether a level is good.
 */
#include "game/levels/PropData.h"

#include "engine/core/ContentFile.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <utility>

namespace gb::game {

namespace {

/// Props stand inside the arena's walls (half edge 16 m) and no higher than a robot can reach.
constexpr float kHalfSize = 16.0f;
// Applies to the y of a three-number position; the two-number form is always on the floor.
constexpr float kMaxHeight = 4.0f;
constexpr float kMaxDelay = 600.0f;
// A lower limit above zero rules out machinery times of zero or less.
constexpr float kMinTime = 0.1f;
constexpr float kMaxTime = 60.0f;
constexpr int kMaxCoins = 100000;

// One table serves both directions, name to kind and kind to name, and its order is the order in
// which a fault message lists the choices.
constexpr std::array<std::pair<PickupKind, std::string_view>, 4> kPickupNames{
    {{PickupKind::Energy, "energy"},
     {PickupKind::Health, "health"},
     {PickupKind::Coins, "coins"},
     {PickupKind::Bullets, "bullets"}}};
constexpr std::array<std::pair<TrapKind, std::string_view>, 4> kTrapNames{{{TrapKind::Hammer, "hammer"},
                                                                           {TrapKind::Rotator, "rotator"},
                                                                           {TrapKind::Saw, "saw"},
                                                                           {TrapKind::Snare, "snare"}}};

// These lists go to onlyFields, so a field newly read in readPickup or readTrap has to be added
// here as well.
constexpr std::string_view kPickupFields[] = {"kind", "position", "delay", "coins"};
constexpr std::string_view kTrapFields[] = {"kind",     "position", "rotation",
                                            "busyTime", "workTime", "reloadTime"};

// The match is exact, case included: "Health" does not find "health".
template <class Kind, std::size_t N>
std::optional<Kind> named(const std::array<std::pair<Kind, std::string_view>, N>& names,
                          std::string_view name) {
    for (const auto& [kind, word] : names)
        if (word == name) return kind;
    return std::nullopt;
}

// A kind missing from the table yields an empty name, so a new enum value needs a table entry.
template <class Kind, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Kind, std::string_view>, N>& names, Kind kind) {
    for (const auto& [k, word] : names)
        if (k == kind) return word;
    return {};
}

template <class Kind, std::size_t N>
std::string choices(const std::array<std::pair<Kind, std::string_view>, N>& names) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        // Joins with commas and puts "or" before the last word: "energy", "health", "coins" or
        // "bullets".
        if (i > 0) out += i + 1 == N ? " or " : ", ";
        out += fmt::format("\"{}\"", names[i].second);
    }
    return out;
}

/// The kind of an entry, or nothing (with a fault) when it is missing or unknown.
template <class Kind, std::size_t N>
std::optional<Kind> readKind(const ContentReader& e,
                             const std::array<std::pair<Kind, std::string_view>, N>& names) {
    // The fault count before and after tells whether reading the word already failed; if so, no
    // second fault about an unknown kind is added.
    const std::size_t before = e.faultCount();
    const std::string word = e.string("kind");
    if (e.faultCount() != before) return std::nullopt;
    const std::optional<Kind> kind = named(names, word);
    if (!kind) e.fault("kind", fmt::format("must be {}, not \"{}\"", choices(names), word));
    return kind;
}

/// [x, z] on the floor or [x, y, z], inside the walls.
glm::vec3 readPosition(const ContentReader& e) {
    if (!e.has("position")) {
        e.fault("position", "is missing: give [x, z] in metres");
        return glm::vec3(0);
    }
    const ContentReader p = e.child("position");
    // The size is settled here, so the indexing in `coordinate` stays within the array.
    if (!p.isArray() || (p.size() != 2 && p.size() != 3)) {
        e.fault("position",
                fmt::format("must be [x, z] or [x, y, z] in metres, not {}", ContentReader::shown(p.json())));
        return glm::vec3(0);
    }
    // A value that is no finite number counts as 0, while one out of range is reported but
    // returned as read. The limits themselves are allowed: 16 passes, 16.5 is a fault.
    auto coordinate = [&](std::size_t i, float min, float max) {
        const auto& v = p.json()[i];
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            e.fault("position",
                    fmt::format("coordinate {} must be a number, not {}", i, ContentReader::shown(v)));
            return 0.0f;
        }
        const float f = v.get<float>();
        if (f < min || f > max)
            e.fault("position", fmt::format("{} lies outside the arena ({} … {})", f, min, max));
        return f;
    };
    const float x = coordinate(0, -kHalfSize, kHalfSize);
    // In the short form the second number is z, not y: [3, -5] becomes (3, 0, -5).
    if (p.size() == 2) return {x, 0, coordinate(1, -kHalfSize, kHalfSize)};
    const float y = coordinate(1, 0, kMaxHeight);
    return {x, y, coordinate(2, -kHalfSize, kHalfSize)};
}

PickupData readPickup(const ContentReader& e) {
    PickupData d;
    if (!e.expectObject()) return d;
    e.onlyFields(kPickupFields);
    d.kind = readKind(e, kPickupNames).value_or(PickupKind::Health);
    d.position = readPosition(e);
    d.delay = e.numberOr("delay", 0, 0, kMaxDelay);
    if (d.kind == PickupKind::Coins)
        d.coins = e.integerOr("coins", d.coins, 1, kMaxCoins);
    else if (e.has("coins"))
        e.fault("coins", "only a \"coins\" pickup pays coins; leave this out");
    return d;
}

TrapData readTrap(const ContentReader& e) {
    TrapData d;
    if (!e.expectObject()) return d;
    e.onlyFields(kTrapFields);
    // Kept as an optional because d.kind falls back to Hammer, and the check below must tell a
    // real hammer from an unknown kind.
    const std::optional<TrapKind> kind = readKind(e, kTrapNames);
    d.kind = kind.value_or(TrapKind::Hammer);
    d.position = readPosition(e);
    d.rotation = e.numberOr("rotation", 0, -360, 360);
    // Hammer and rotator use busyTime, the saw uses workTime and reloadTime, and a snare uses none
    // of the three.
    const bool rests = d.kind == TrapKind::Hammer || d.kind == TrapKind::Rotator;
    const bool cycles = d.kind == TrapKind::Saw;
    // Must come before judge, which takes the current value as the default when the field is
    // absent: a rotator rests 2 s, a hammer 1 s.
    if (d.kind == TrapKind::Rotator) d.busyTime = 2;
    // Reads a time that fits the kind and faults one that does not: a saw with "busyTime" gets "a
    // saw has no busyTime; leave this out". With an unknown kind that fault is withheld, as nobody
    // can say which times belong to it.
    const auto judge = [&](std::string_view field, bool applies, float& value) {
        if (applies)
            value = e.numberOr(field, value, kMinTime, kMaxTime);
        else if (kind && e.has(field))
            e.fault(field, fmt::format("a {} has no {}; leave this out", trapKindName(d.kind), field));
    };
    judge("busyTime", rests, d.busyTime);
    judge("workTime", cycles, d.workTime);
    judge("reloadTime", cycles, d.reloadTime);
    return d;
}

}  // namespace

std::string_view pickupKindName(PickupKind kind) {
    return nameOf(kPickupNames, kind);
}
std::optional<PickupKind> pickupKindNamed(std::string_view name) {
    return named(kPickupNames, name);
}
std::string_view trapKindName(TrapKind kind) {
    return nameOf(kTrapNames, kind);
}
std::optional<TrapKind> trapKindNamed(std::string_view name) {
    return named(kTrapNames, name);
}

// Appends to `out` without clearing it; an absent list adds nothing and is no fault.
void readLevelProps(const ContentReader& level, LevelPropData& out) {
    if (level.has("pickups")) {
        const ContentReader list = level.child("pickups");
        if (!list.isArray()) level.fault("pickups", "must be a list of pickups");
        for (std::size_t i = 0; i < list.size(); ++i) out.pickups.push_back(readPickup(list.at(i)));
    }
    if (level.has("traps")) {
        const ContentReader list = level.child("traps");
        if (!list.isArray()) level.fault("traps", "must be a list of traps");
        for (std::size_t i = 0; i < list.size(); ++i) out.traps.push_back(readTrap(list.at(i)));
    }
}

}  // namespace gb::game
