/*
 * Keeps the fight energy and gives units back as clock time passes, including time spent away from
 * the game. The first update loads the count with its reference time and credits the whole gap at
 * once; after that each frame adds at most one unit and refreshes the countdown. Everything rests
 * on the pair energy and lastEnergyTime, the moment from which the current interval is measured,
 * and the two are saved together. Storing that time as text is why several date formats are parsed
 * here.
 */
#include "game/levels/FightEnergy.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace gb::game {
namespace {

// The month is checked before it indexes kDays, whose February entry is 29; the leap rule then
// removes that day in other years, so 29 February passes for 2000 but not for 1900.
bool valid(const LocalDateTime& t) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    if (t.day > kDays[t.month - 1] || (t.month == 2 && t.day == 29 && !leap)) return false;
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

// Text made up of white space alone gives an empty string, as both ends meet.
std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

// The layout matches the first pattern tried by parseStoredTime, so a valid time within its
// four-digit years reads back to the same fields.
std::string FightEnergy::formatStoredTime(const LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

// Tries four layouts in turn. %n stores how many characters were read and is not counted in
// sscanf's result; comparing it with the text's length rejects trailing characters. A text that
// fits a layout but holds an impossible date gives no value at once, without trying the next.
std::optional<LocalDateTime> FightEnergy::parseStoredTime(const std::string& raw) {
    const std::string text = trimmed(raw);
    LocalDateTime t;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &used) == 6 &&
        used == static_cast<int>(text.size()))
        return valid(t) ? std::optional(t) : std::nullopt;
    // Day first with dots, as many cultures write it.
    used = 0;
    if (std::sscanf(text.c_str(), "%2d.%2d.%4d %2d:%2d:%2d%n", &t.day, &t.month, &t.year, &t.hour, &t.minute,
                    &t.second, &used) == 6 &&
        used == static_cast<int>(text.size()))
        return valid(t) ? std::optional(t) : std::nullopt;
    // Month first with slashes: a 12-hour clock with AM/PM, or the 24-hour invariant form.
    used = 0;
    char half[3] = {};
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %2[APMapm]%n", &t.month, &t.day, &t.year, &t.hour,
                    &t.minute, &t.second, half, &used) == 7 &&
        used == static_cast<int>(text.size())) {
        const bool pm = std::toupper(static_cast<unsigned char>(half[0])) == 'P';
        if (std::toupper(static_cast<unsigned char>(half[1])) != 'M' || t.hour < 1 || t.hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM becomes 0, 12 PM
        // becomes 12 and 7 PM becomes 19.
        t.hour = t.hour % 12 + (pm ? 12 : 0);
        return valid(t) ? std::optional(t) : std::nullopt;
    }
    used = 0;
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &t.month, &t.day, &t.year, &t.hour, &t.minute,
                    &t.second, &used) == 6 &&
        used == static_cast<int>(text.size()))
        return valid(t) ? std::optional(t) : std::nullopt;
    return std::nullopt;
}

// Takes whole seconds and writes minutes and seconds: 754 gives 12:34. Negative values count as 0.
std::string FightEnergy::timerTextFor(std::int64_t remaining) {
    remaining = std::max<std::int64_t>(0, remaining);
    return std::to_string(remaining / 60) + ":" + std::to_string(remaining % 60);
}

std::int64_t FightEnergy::intervalTicks() const {
    return static_cast<std::int64_t>(std::llround(energyRegenInterval * kTicksPerSecond));
}

LocalDateTime FightEnergy::now() const {
    return engine().device().now();
}

void FightEnergy::onFirstUpdate() {
    load();
    regenerate();
}

void FightEnergy::load() {
    const ProgressStore& store = engine().store();
    // With no saved count the fields keep their initial values, and regenerate continues from
    // those.
    if (!store.hasKey(keys::kEnergy)) return;
    energy = store.getInt(keys::kEnergy);
    if (!store.hasKey(keys::kLastEnergyTime)) return;
    // Text that cannot be read (a save from another culture, a damaged value) counts as no time at all,
    // which fills the energy.
    lastEnergyTime = parseStoredTime(store.getString(keys::kLastEnergyTime)).value_or(LocalDateTime{});
}

void FightEnergy::regenerate() {
    const LocalDateTime current = now();
    const std::int64_t elapsed = current.ticks() - lastEnergyTime.ticks();
    if (elapsed < 0) {
        // The clock was set back: no time has passed; the interval starts again from now.
        lastEnergyTime = current;
    } else {
        // At least one tick, so the division below cannot be by zero.
        const std::int64_t interval = std::max<std::int64_t>(1, intervalTicks());
        const std::int64_t n = elapsed / interval;
        const std::int64_t e = energy + n;
        if (e >= 0 && e < kFullEnergy) {
            energy = static_cast<int>(e);
            // Only whole intervals are used up and the rest still counts toward the next unit:
            // from 4 units and 2.5 intervals, energy becomes 6 and half an interval remains,
            // provided 6 is below full.
            lastEnergyTime = LocalDateTime::fromTicks(lastEnergyTime.ticks() + n * interval);
        } else {
            energy = kFullEnergy;
            lastEnergyTime = current;
        }
    }
    save();
    updateTexts();
}

void FightEnergy::onFrame() {
    // The timer object shows only while energy is below full, but its text is refreshed either
    // way.
    if (energy < kFullEnergy) {
        updateEnergy();
        if (timerObject) timerObject->setActive(true);
    } else if (timerObject) {
        timerObject->setActive(false);
    }
    updateTimer();
}

// Adds at most one unit a call. After a longer pause the reference time moves on by one interval
// only, so the following frames add the others until energy is full or the time is used up.
void FightEnergy::updateEnergy() {
    const LocalDateTime current = now();
    const std::int64_t elapsed = current.ticks() - lastEnergyTime.ticks();
    if (elapsed < 0) {
        // After the clock is set back the wait starts again from the new time; otherwise it would
        // last until the clock had caught up with the old one.
        lastEnergyTime = current;
        save();
        return;
    }
    if (elapsed < intervalTicks()) return;
    energy += 1;
    lastEnergyTime =
        energy >= kFullEnergy ? current : LocalDateTime::fromTicks(lastEnergyTime.ticks() + intervalTicks());
    save();
    updateTexts();
}

void FightEnergy::updateTimer() {
    const std::int64_t elapsed = now().ticks() - lastEnergyTime.ticks();
    // Negative elapsed time counts as zero, so the countdown never shows more than one full
    // interval.
    const std::int64_t remaining = intervalTicks() - std::max<std::int64_t>(0, elapsed);
    if (timerText) timerText->text = timerTextFor(remaining / kTicksPerSecond);
}

void FightEnergy::updateTexts() {
    if (energyText) energyText->text = fmt::format("{0}/10", energy);
}

// Count and time are written together because load uses the time to work out what the count has
// gained since.
void FightEnergy::save() {
    ProgressStore& store = engine().store();
    store.setInt(keys::kEnergy, energy);
    store.setString(keys::kLastEnergyTime, formatStoredTime(lastEnergyTime));
    store.flush();
}

void FightEnergy::fill() {
    energy = kFullEnergy;
    // The reference time moves too, so time that passed before the fill earns nothing later.
    lastEnergyTime = now();
    updateTexts();
    save();
}

const OperationTable* FightEnergy::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("SetFullEnergy", &FightEnergy::fill)
                                            .add("SaveEneargyCountData", &FightEnergy::save)
                                            .add("UpdateEnergyUI", &FightEnergy::updateTexts);
    return &table;
}

void FightEnergy::remapReferences(const CloneMap& map) {
    map.remap(energyText);
    map.remap(timerText);
    map.remap(timerObject);
}

}  // namespace gb::game
