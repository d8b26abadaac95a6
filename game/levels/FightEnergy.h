#pragma once

#include "engine/core/Component.h"
#include "engine/platform/DeviceServices.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gb::ui {
class Text;
}

namespace gb::game {

/// Fight energy: 0 … 10 units, one spent per level start, one back per 10 minutes of the device clock, also
/// while the program is closed. Stored with the time of the last refill step; shows "n/10" and a countdown.
/// The refill clock moves by whole intervals only, so time already waited toward the next unit is kept
/// across garage visits; a clock set back counts as no time passed.
class FightEnergy : public ComponentOf<FightEnergy> {
public:
    /// The full count; the refill stops there and the display reads "/10".
    static constexpr int kFullEnergy = 10;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    ui::Text* energyText = nullptr;
    ui::Text* timerText = nullptr;
    GameObject* timerObject = nullptr;
    int energy = kFullEnergy;
    LocalDateTime lastEnergyTime{};
    /// Time per unit, in seconds.
    double energyRegenInterval = 600.0;

    /// "LastEnergyTime" as written: ISO 8601 local time to the second ("2026-01-01T12:00:00").
    static std::string formatStoredTime(const LocalDateTime& t);
    /// Reads the ISO form and the device-culture forms older saves hold ("1/2/2026 3:04:05 PM",
    /// "02.01.2026 15:04:05", "01/02/2026 15:04:05"); nothing for text that is none of them.
    static std::optional<LocalDateTime> parseStoredTime(const std::string& text);
    /// The countdown text for `remainingSeconds`: minutes and seconds without leading zeros ("9:5").
    static std::string timerTextFor(std::int64_t remainingSeconds);

    void onFirstUpdate() override;
    void onFrame() override;

    void load();
    void regenerate();
    void updateEnergy();
    void updateTimer();
    void updateTexts();
    void save();
    void fill();

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    std::int64_t intervalTicks() const;
    LocalDateTime now() const;
};

}  // namespace gb::game
