/*
 * Checks how fight energy comes back with the device's clock: one unit for ten minutes, up to ten
 * units, both across closed garages and inside an open one. A test puts a unit count and a time in
 * the store, opens a small garage scene at a chosen clock time, and reads the live count, the
 * texts and the store. The stored time is where the running interval began, so it ties one visit
 * to the next. The fight button check spends from the same count and leaves that time as it is.
 */
#include "engine/ui/Text.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightButtonEnergyCheck.h"
#include "game/levels/FightEnergy.h"
#include "tests/game/garage/GarageTestScene.h"

#include <gtest/gtest.h>

namespace gb::test {
namespace {

using game::FightEnergy;

const LocalDateTime kNoon{2026, 3, 10, 12, 0, 0};

// Ticks run at ten million to the second, so half a minute is 300,000,000 of them. Negative
// minutes move the time back, and the cast drops any fraction of a tick.
LocalDateTime plusMinutes(const LocalDateTime& t, double minutes) {
    return LocalDateTime::fromTicks(t.ticks() + static_cast<std::int64_t>(minutes * 60 * 1e7));
}

/// The garage's energy with its texts, opened on a store that holds what a previous visit left.
struct EnergyGarage : GarageTestScene {
    FightEnergy* energy = nullptr;
    game::FightButtonEnergyCheck* checker = nullptr;
    GameObject* timer = nullptr;

    // Writes to the store and nothing else. After open() the live count has to be set as well, as
    // the test of the refused start does.
    void saved(int units, const LocalDateTime& at) {
        keys().setInt(keys::kEnergy, units);
        keys().setString(keys::kLastEnergyTime, FightEnergy::formatStoredTime(at));
    }
    // The clock is set before the scene loads, so the catch-up for the closed time is reckoned
    // against `now`. The pointers taken here belong to the scene this call loads.
    void open(const LocalDateTime& now) {
        device.set(now);
        load([this](Scene& s) {
            GameObject& o = s.createObject("Energy");
            energy = &o.addComponent<FightEnergy>();
            energy->energyText = &s.createObject("Count", &o).addComponent<ui::Text>();
            // The timer is an object of its own, so it can be hidden at full energy while the
            // count stays in view.
            timer = &s.createObject("Timer", &o);
            energy->timerObject = timer;
            energy->timerText = &timer->addComponent<ui::Text>();
            checker = &o.addComponent<game::FightButtonEnergyCheck>();
            checker->fightEnergy = energy;
        });
    }
    std::string count() const { return energy->energyText->text; }
    std::string countdown() const { return energy->timerText->text; }
    // value() throws when the stored text cannot be read, so a badly written time fails the test
    // instead of passing for some default.
    LocalDateTime stored() const {
        return FightEnergy::parseStoredTime(store->getString(keys::kLastEnergyTime)).value();
    }
};

// Nothing is saved beforehand: a store without energy counts as full, not as empty.
TEST(EnergyRefillTest, AFirstRunIsFullAndSavesTheTime) {
    EnergyGarage h;
    h.open(kNoon);
    EXPECT_EQ(h.count(), "10/10");
    EXPECT_FALSE(h.timer->activeSelf());
    EXPECT_EQ(h.keys().getInt(keys::kEnergy), 10);
    EXPECT_EQ(h.stored(), kNoon);
}

// From 4 units, 35 minutes give three whole intervals, so 7 units, and the 5 minutes over leave 5
// of the next ten to wait. Exactly ten minutes already earn a unit, as 9 becoming 10 shows, and
// three days stop at the limit of ten.
TEST(EnergyRefillTest, TheCatchUpCountsWholeIntervalsAndKeepsTheRest) {
    struct Case {
        int units;
        double closedMinutes;
        int expected;
        // Minutes and seconds without padding: five minutes read "5:0", not "5:00".
        const char* countdown;
    };
    // The part of an interval already waited carries over to the next unit.
    const Case cases[] = {{4, 35, 7, "5:0"},   {4, 9.5, 4, "0:30"}, {0, 60 * 24 * 3, 10, "10:0"},
                          {9, 10, 10, "10:0"}, {3, 70, 10, "10:0"}, {5, 0, 5, "10:0"}};
    for (const Case& c : cases) {
        EnergyGarage h;
        h.saved(c.units, kNoon);
        h.open(plusMinutes(kNoon, c.closedMinutes));
        EXPECT_EQ(h.energy->energy, c.expected) << c.units << " after " << c.closedMinutes << " min";
        EXPECT_EQ(h.keys().getInt(keys::kEnergy), c.expected);
        EXPECT_EQ(h.countdown(), c.countdown) << c.units << " after " << c.closedMinutes << " min";
        // At ten units the timer is hidden, though its text is still set back to a whole interval.
        EXPECT_EQ(h.timer->activeSelf(), c.expected < 10);
    }
}

TEST(EnergyRefillTest, AClockSetBackCountsAsNoTimeAndRestartsTheInterval) {
    // A count near full and one near empty: a fill would show on both, and taking off the three
    // intervals the clock went back would show as well.
    for (int units : {9, 1}) {
        EnergyGarage h;
        h.saved(units, kNoon);
        const LocalDateTime back = plusMinutes(kNoon, -30);
        h.open(back);
        EXPECT_EQ(h.energy->energy, units) << "neither lowered nor filled";
        // The new clock time replaces noon in the store. With noon kept, the next unit would be
        // forty minutes away instead of ten.
        EXPECT_EQ(h.stored(), back);
        EXPECT_EQ(h.countdown(), "10:0");
    }
}

TEST(EnergyRefillTest, AClockSetBackWhileInTheGarageRestartsTheInterval) {
    EnergyGarage h;
    h.saved(5, kNoon);
    h.open(plusMinutes(kNoon, 4));
    // The clock jumps from four minutes past noon to twenty before it while the scene is running,
    // and a single frame has to notice.
    h.device.set(plusMinutes(kNoon, -20));
    h.frame();
    EXPECT_EQ(h.energy->energy, 5);
    EXPECT_EQ(h.stored(), plusMinutes(kNoon, -20));
}

TEST(EnergyRefillTest, AUnitComesBackInTheFrameItIsDueAndTheCountdownRestarts) {
    EnergyGarage h;
    h.saved(3, kNoon);
    h.open(kNoon);
    EXPECT_EQ(h.countdown(), "10:0");
    // Half a minute and five seconds are 35 seconds, which leaves 9:25 of the ten minutes.
    h.device.set(plusMinutes(kNoon, 0.5 + 1.0 / 60 * 5));
    h.frame();
    EXPECT_EQ(h.countdown(), "9:25");
    // 0.6 seconds short of the interval, so no unit may come yet; at exactly ten minutes it must.
    h.device.set(plusMinutes(kNoon, 9.99));
    h.frame();
    EXPECT_EQ(h.count(), "3/10");
    h.device.set(plusMinutes(kNoon, 10));
    h.frame();
    EXPECT_EQ(h.count(), "4/10");
    EXPECT_EQ(h.countdown(), "10:0");
    EXPECT_EQ(h.keys().getInt(keys::kEnergy), 4);
}

// Every fight ends in the garage; fights shorter than the interval must still earn units back.
TEST(EnergyRefillTest, ThreeFourMinuteFightsFromNineGiveAUnitBackAfterTheThird) {
    LocalDateTime now = kNoon;
    std::unique_ptr<EnergyGarage> visit = std::make_unique<EnergyGarage>();
    visit->saved(9, kNoon);
    visit->open(now);
    std::vector<int> afterReturn;
    // Spending leaves 8 at noon, 7 at 12:04 and 6 at 12:08, all with noon as the stored time. At
    // 12:12 one interval is complete, so 6 becomes 7 and two minutes carry over. If a fight or a
    // return restarted the interval, no unit would ever come back here.
    for (int fight = 0; fight < 3; ++fight) {
        visit->checker->onFightButtonClick();
        ASSERT_TRUE(visit->checker->canStart);
        const int left = visit->keys().getInt(keys::kEnergy);
        const std::string time = visit->keys().getString(keys::kLastEnergyTime);
        now = plusMinutes(now, 4);
        // The next visit is a new fixture, so the count and time the last one left are copied over
        // by hand before it opens.
        auto next = std::make_unique<EnergyGarage>();
        next->keys().setInt(keys::kEnergy, left);
        next->keys().setString(keys::kLastEnergyTime, time);
        next->open(now);
        afterReturn.push_back(next->energy->energy);
        visit = std::move(next);
    }
    EXPECT_EQ(afterReturn, (std::vector<int>{8, 7, 7}));
    EXPECT_EQ(visit->countdown(), "8:0") << "two of the twelve minutes count toward the next unit";
}

TEST(EnergyRefillTest, WithNoEnergyTheStartIsRefused) {
    EnergyGarage h;
    h.saved(0, kNoon);
    h.open(kNoon);
    h.checker->onFightButtonClick();
    EXPECT_FALSE(h.checker->canStart);
    EXPECT_EQ(h.energy->energy, 0);
    // One unit is given to the store and to the live count alike, as the garage is already open.
    // Spending it must reach both, which the two checks of zero below confirm.
    h.saved(1, kNoon);
    h.energy->energy = 1;
    h.checker->onFightButtonClick();
    EXPECT_TRUE(h.checker->canStart);
    EXPECT_EQ(h.keys().getInt(keys::kEnergy), 0);
    EXPECT_EQ(h.count(), "0/10");
    EXPECT_EQ(h.stored(), kNoon) << "spending leaves the refill clock alone";
}

// With slashes the month comes first, with dots the day does, and 12 AM is hour 0. A day or month
// that does not exist is refused, and so is a time without seconds.
TEST(EnergyRefillTest, TheStoredTimeReadsBackToTheSecondInEveryFormItWasWritten) {
    const LocalDateTime t{2026, 11, 3, 15, 4, 5};
    EXPECT_EQ(FightEnergy::formatStoredTime(t), "2026-11-03T15:04:05");
    EXPECT_EQ(FightEnergy::parseStoredTime("2026-11-03T15:04:05"), t);
    EXPECT_EQ(FightEnergy::parseStoredTime("11/3/2026 3:04:05 PM"), t);
    EXPECT_EQ(FightEnergy::parseStoredTime("11/3/2026 12:04:05 AM"), (LocalDateTime{2026, 11, 3, 0, 4, 5}));
    EXPECT_EQ(FightEnergy::parseStoredTime("03.11.2026 15:04:05"), t);
    EXPECT_EQ(FightEnergy::parseStoredTime("11/03/2026 15:04:05"), t);
    for (const char* bad :
         {"", "yesterday", "2026-02-30T10:00:00", "13/40/2026 1:00:00 PM", "2026-11-03T15:04"})
        EXPECT_FALSE(FightEnergy::parseStoredTime(bad)) << bad;
}

// Without a readable time the wait cannot be reckoned, and the player gets a full count rather
// than the 2 that were saved.
TEST(EnergyRefillTest, AnUnreadableTimeFillsTheEnergy) {
    EnergyGarage h;
    h.keys().setInt(keys::kEnergy, 2);
    h.keys().setString(keys::kLastEnergyTime, "not a time");
    h.open(kNoon);
    EXPECT_EQ(h.energy->energy, 10);
}

// No frame runs between fill() and the checks, so the text and the store must change within the
// call.
TEST(EnergyRefillTest, TheEnergyBonusFillsAndSaves) {
    EnergyGarage h;
    h.saved(2, kNoon);
    h.open(kNoon);
    h.energy->fill();
    EXPECT_EQ(h.count(), "10/10");
    EXPECT_EQ(h.keys().getInt(keys::kEnergy), 10);
}

}  // namespace
}  // namespace gb::test
