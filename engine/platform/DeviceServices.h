#pragma once

#include <cstdint>
#include <string>

namespace gb {

/// A local calendar date and time to the second, as the device clock gives it.
struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    /// 100-nanosecond ticks since the start of year 1 (proleptic Gregorian), the form timers store.
    std::int64_t ticks() const;
    static LocalDateTime fromTicks(std::int64_t ticks);
    /// A sortable stamp such as "20261223-054312", for file names.
    std::string stamp() const;
    auto operator<=>(const LocalDateTime&) const = default;
};

/// What the game asks of the device: the clock, vibration, reachability, the store page, the platform name.
/// The desktop build implements it on the system; tests use ManualDeviceServices.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual LocalDateTime now() const = 0;
    virtual void vibrate() {}
    virtual bool internetReachable() const { return false; }
    /// Opens an address in the store application (a browser on the desktop); false when it could not.
    virtual bool openUrl(const std::string&) { return false; }
    /// "Linux", "Android", "iOS", "Web".
    virtual std::string platformName() const = 0;
};

/// The real device: the system's local time.
class SystemDeviceServices : public DeviceServices {
public:
    LocalDateTime now() const override;
    std::string platformName() const override;
};

/// A device whose clock the test (or a headless run) sets and advances by hand.
class ManualDeviceServices : public DeviceServices {
public:
    LocalDateTime now() const override { return LocalDateTime::fromTicks(ticks_); }
    void set(const LocalDateTime& t) { ticks_ = t.ticks(); }
    void advanceSeconds(double seconds) { ticks_ += static_cast<std::int64_t>(seconds * 1e7); }
    std::string platformName() const override { return "Linux"; }
    int vibrations = 0;
    void vibrate() override { ++vibrations; }

private:
    std::int64_t ticks_ = LocalDateTime{2026, 1, 1, 12, 0, 0}.ticks();
};

}  // namespace gb
