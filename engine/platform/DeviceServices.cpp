/*
 * Converts calendar times to and from 100-nanosecond ticks and reads the system's clock and
 * platform name. Both directions count in years that begin in March, which puts the leap day last,
 * and in eras of 400 years or 146097 days. ManualDeviceServices keeps its time in ticks, so its
 * set and now rely on both conversions.
 */
#include "engine/platform/DeviceServices.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace gb {
namespace {
// Days from 0001-01-01 to the given civil date (Howard Hinnant's days_from_civil, shifted to year 1).
std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    // January and February belong to the previous March-based year: 2026-01-01 becomes day 306 of
    // year 2025, and the result is 739616.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 306;  // days since 0000-03-01 minus offset
}
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
}  // namespace

std::int64_t LocalDateTime::ticks() const {
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                              daysFromCivil(1, 1, 1);
    return days * kTicksPerDay +
           (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

LocalDateTime LocalDateTime::fromTicks(std::int64_t ticks) {
    std::int64_t days = ticks / kTicksPerDay;
    // Fractions of a second are dropped here.
    std::int64_t rest = (ticks % kTicksPerDay) / kTicksPerSecond;
    // civil_from_days on days since 0000-03-01.
    std::int64_t z = days + daysFromCivil(1, 1, 1) + 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days before dividing by 365 keeps the last day of a leap year from
    // counting as the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 become January and February, for which the year
    // below goes up by one.
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    LocalDateTime t;
    t.year = static_cast<int>(y + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>((rest / 60) % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// Zero padding, largest unit first, makes text order match time order for four-digit years.
std::string LocalDateTime::stamp() const {
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", year, month, day, hour, minute, second);
}

LocalDateTime SystemDeviceServices::now() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string SystemDeviceServices::platformName() const {
#ifdef __EMSCRIPTEN__
    return "Web";
#else
    return "Linux";
#endif
}

}  // namespace gb
