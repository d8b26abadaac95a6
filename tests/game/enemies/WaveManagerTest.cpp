/*
 * Runs the wave manager and the plain countdown against simulated time and compares what they
 * show, play and release. The arena builds a manager over inactive wave objects; when the manager
 * shows one, a recorder on it notes the physics time and the wave text of that moment. A listener
 * counts the announcements of joining robots, and the sound record tells when gongs and warnings
 * were played. Time is measured in fixed physics steps, so the limits in the checks allow for the
 * frame in which a release is noticed.
 */
#include "engine/audio/AudioClip.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/enemies/CountdownDisplay.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/WaveManager.h"
#include "game/flow/FightEvents.h"
#include "game/flow/ProgramWideValues.h"
#include "tests/game/combat/FightFixture.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::WaveManager;

/// Physics time is counted in steps of 0.01 s.
constexpr double kStepsPerSecond = 100;

/// Notes when its wave object is shown: the physics time then and what the wave display read.
struct ReleaseRecorder : gb::ComponentOf<ReleaseRecorder> {
    // Both lists belong to the fixture and must be set before the wave is shown. The text is
    // optional and is recorded as empty when it is missing.
    std::vector<double>* releases = nullptr;
    std::vector<std::string>* texts = nullptr;
    gb::ui::Text* waveCount = nullptr;
    void onActivated() override {
        releases->push_back(static_cast<double>(time().fixedStepCount()) / kStepsPerSecond);
        // The text is read during the release itself, so the expected "wawe 1/3" at the first wave
        // holds only if the manager updates the text before showing the wave.
        texts->push_back(waveCount ? waveCount->text : "");
    }
};

/// Counts the announcements of robots joining the fight (the kill counter redraws on them).
struct JoinListener : gb::ComponentOf<JoinListener> {
    int told = 0;
    void onCreated() override {
        // The subscription is keyed by this component, and its callback uses the component, so it
        // has to be cancelled when the component is removed.
        engine().values().get<gb::game::FightEvents>().enemyJoined.subscribe(*this, [this] { ++told; });
    }
    void onRemoved() override {
        engine().values().get<gb::game::FightEvents>().enemyJoined.unsubscribe(*this);
    }
};

struct WaveManagerTest : ::testing::Test {
    gb::test::FightFixture f;
    WaveManager* manager = nullptr;
    GameObject* managerObject = nullptr;
    JoinListener* listener = nullptr;
    std::vector<GameObject*> waves;
    std::vector<double> releases;
    std::vector<std::string> releaseTexts;

    // The ticking sound has to be known to the audio before a scene plays it, hence here and not
    // in the arena.
    WaveManagerTest() { f.audio.addClip(gb::silentClip("tick", 0.05f)); }

    /// A manager of `count` waves over wave objects holding `robots[i]` spawners each (spawning nothing:
    /// there is no template), with its texts, timer and sound.
    void arena(int count, std::vector<int> robots, float interval = 60, int warning = 6) {
        f.load([&, this](Scene& s) {
            // The listener is created before the manager, so it can hear the announcement made
            // when the manager starts.
            listener = &s.createObject("Listener").addComponent<JoinListener>();
            managerObject = &s.createObject("WaveManager");
            auto& sound = managerObject->addComponent<gb::game::SoundSource>();
            manager = &managerObject->addComponent<WaveManager>();
            manager->sound = &sound;
            manager->wavesCount = count;
            manager->timeToNewWave = interval;
            manager->warningSeconds = warning;
            manager->display = &s.createObject("Display");
            // The display starts hidden, so finding it shown later proves that the manager turned
            // it on.
            manager->display->setActive(false);
            manager->timerObject = &s.createObject("Timer", manager->display);
            manager->timerObject->addComponent<gb::ui::Element>();
            manager->timerAnimation = &manager->timerObject->addComponent<gb::ui::Animator>();
            gb::ui::Clip beat = gb::ui::Clip::pulse();
            // The clip takes the manager's own warning name; under another name the manager could
            // not find it to play.
            beat.name = manager->warningAnimation;
            manager->timerAnimation->addClip(beat);
            manager->countdownText =
                &s.createObject("Countdown", manager->timerObject).addComponent<gb::ui::Text>();
            manager->waveCountText =
                &s.createObject("WaveCount", manager->display).addComponent<gb::ui::Text>();
            waves.clear();
            for (std::size_t w = 0; w < robots.size(); ++w) {
                GameObject& wave = s.createObject("Wave" + std::to_string(w + 1));
                // Waves start hidden, because being shown is what counts as their release.
                wave.setActive(false);
                auto& recorder = wave.addComponent<ReleaseRecorder>();
                recorder.releases = &releases;
                recorder.texts = &releaseTexts;
                recorder.waveCount = manager->waveCountText;
                // These spawners are there to be counted. They create no robots, so nothing but
                // the manager changes the fight's total.
                for (int r = 0; r < robots[w]; ++r)
                    s.createObject("Enemy" + std::to_string(r + 1), &wave)
                        .addComponent<gb::game::EnemySpawner>();
                manager->waveObjects.push_back(&wave);
                waves.push_back(&wave);
            }
        });
    }
    float total() { return f.engine.values().get<gb::game::FightTotals>().enemiesCount; }
    // This is the same clock the recorder uses, so release times can be compared with it directly.
    double physicsTime() { return static_cast<double>(f.engine.time().fixedStepCount()) / kStepsPerSecond; }
    // False also when the display above the timer is hidden, not just the timer itself.
    bool timerShown() { return manager->timerObject->activeInHierarchy(); }
};

// How many robots the manager brings into the fight's count: the spawners of the waves it will release, and
// none at all when it keeps no waves.
struct CountCase {
    const char* name;
    int wavesCount;
    std::vector<int> robotsPerWaveObject;
    // Only waves that will be released count: one wave over objects with 1 and 2 robots gives 1,
    // while three waves over objects with 2 and 1 give 3.
    int counted;
};
// The test framework uses this to describe a case by its name instead of its raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

struct WaveCount : WaveManagerTest, ::testing::WithParamInterface<CountCase> {};

TEST_P(WaveCount, TheFightsTotalGrowsByTheRobotsOfTheWavesItWillRelease) {
    const CountCase& c = GetParam();
    arena(c.wavesCount, c.robotsPerWaveObject);
    EXPECT_EQ(total(), static_cast<float>(c.counted));
    EXPECT_EQ(listener->told, c.wavesCount > 0 ? 1 : 0) << "the kill counter is told once";
    f.seconds(0.1);
    EXPECT_EQ(f.scene().find("WaveManager") == nullptr, c.wavesCount <= 0) << "a manager without waves goes";
    // Three waves at the default interval need 180 s, so 250 s is enough for the longest case to
    // finish.
    f.seconds(250);
    int shown = 0;
    for (GameObject* w : waves) shown += w->activeSelf() ? 1 : 0;
    // The number of released waves is limited both by the count and by the objects there are.
    EXPECT_EQ(shown, c.wavesCount > 0 ? std::min<int>(c.wavesCount, static_cast<int>(waves.size())) : 0);
    EXPECT_EQ(total(), static_cast<float>(c.counted)) << "counted once, at the start";
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveCount,
                         ::testing::Values(CountCase{"three waves of 1 2 1", 3, {1, 2, 1}, 4},
                                           CountCase{"no waves over wave objects", 0, {1, 2}, 0},
                                           CountCase{"a negative count", -1, {3}, 0},
                                           CountCase{"more waves than objects", 3, {2, 1}, 3},
                                           CountCase{"fewer waves than objects", 1, {1, 2}, 1}),
                         gb::test::PrintedName());

TEST_F(WaveManagerTest, ThreeWavesComeAtEachMinuteOfPhysicsTimeAndTheTimerHidesAfterTheLast) {
    arena(3, {1, 1, 1});
    const double start = physicsTime();
    EXPECT_EQ(manager->waveCountText->text, "wawe 0/3");
    EXPECT_TRUE(manager->display->activeSelf()) << "shown with its level";
    bool hiddenBeforeLast = false;
    // The time limit ends the loop if a wave never comes, and the check after it then fails
    // instead of hanging.
    while (releases.size() < 3 && physicsTime() - start < 200) {
        f.frame();
        // The frame of the third release is left out, since the timer may hide in that very frame.
        hiddenBeforeLast = hiddenBeforeLast || (releases.size() < 3 && !timerShown());
    }
    ASSERT_EQ(releases.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(releases[k] - start, 60.0 * (k + 1) - 1e-6) << "wave " << k + 1;
        // A release may come late by one frame of 1/60 s plus one physics step of 0.01 s, with a
        // hair for rounding. Coming early is not tolerated.
        EXPECT_LE(releases[k] - start, 60.0 * (k + 1) + 1.0 / 60 + 0.011) << "wave " << k + 1;
    }
    EXPECT_EQ(releaseTexts, (std::vector<std::string>{"wawe 1/3", "wawe 2/3", "wawe 3/3"}));
    EXPECT_FALSE(hiddenBeforeLast);
    EXPECT_FALSE(timerShown()) << "hidden after the third release";
    EXPECT_TRUE(manager->display->activeSelf()) << "the last wave's number stays a moment";
    // Half a second beyond the manager's own delay keeps the check clear of the exact moment of
    // hiding.
    f.seconds(manager->displaySecondsAfterLastWave + 0.5);
    EXPECT_FALSE(manager->display->activeSelf());
    EXPECT_EQ(f.plays("gong"), 3);
}

TEST_F(WaveManagerTest, TheCountdownReadsMinutesAndSecondsWithoutLeadingZerosAsItRunsDown) {
    arena(1, {1});
    const double start = physicsTime();
    EXPECT_EQ(manager->countdownText->text, "1:0");
    struct Reading {
        double at;
        const char* text;
    };
    // The text changes once a second and keeps its reading in between. At 1.5 s there are 58.5 s
    // left, yet it still shows the 59 from the refresh at 1 s; likewise 54.5 s shows the 6 from 54
    // s. Checking at half seconds stays away from the changes.
    for (const Reading& r : {Reading{1.5, "0:59"}, Reading{30.5, "0:30"}, Reading{54.5, "0:6"}}) {
        while (physicsTime() - start < r.at) f.frame();
        EXPECT_EQ(manager->countdownText->text, r.text) << "at " << r.at << " s";
    }
}

struct TextCase {
    const char* name;
    double seconds;
    const char* shown;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}
struct CountdownText : ::testing::TestWithParam<TextCase> {};

// Fractions are cut off, so 6.99 reads 6, except that a value within a tiny margin of the next
// second counts as that second. Negative time reads as zero.
TEST_P(CountdownText, ShowsWholeMinutesAndSecondsWithoutLeadingZeros) {
    EXPECT_EQ(WaveManager::countdownTextFor(GetParam().seconds), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountdownText,
    ::testing::Values(TextCase{"a minute", 60, "1:0"}, TextCase{"just under a minute", 59.5, "0:59"},
                      TextCase{"six seconds", 6, "0:6"}, TextCase{"just under seven", 6.99, "0:6"},
                      TextCase{"two minutes five", 125, "2:5"}, TextCase{"ten minutes", 600, "10:0"},
                      // A minute of physics steps falls a hair short of 60 s and still reads a minute.
                      TextCase{"a minute of steps", 59.99999, "1:0"}, TextCase{"under a second", 0.4, "0:0"},
                      TextCase{"overrun", -0.5, "0:0"}),
    gb::test::PrintedName());

// The warning sounds once per wave, at the first refresh that finds the warning's seconds or less left,
// whatever the frame rate: frames of many steps move the refreshes off the whole seconds, so a reading may
// come twice or be skipped (frames of 0.0764 s read 5.03 and then 3.96: no refresh reads 4).
struct WarningCase {
    // The frame length decides at which fractions of a second the countdown refreshes, so it is
    // varied together with the warning time.
    float frameSeconds;
    int warningSeconds;
};
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << "frames of " << c.frameSeconds << " s, warning at " << c.warningSeconds;
}
struct TimerWarning : WaveManagerTest, ::testing::WithParamInterface<WarningCase> {};

TEST_P(TimerWarning, SoundsOncePerWaveAFewSecondsBeforeIt) {
    const WarningCase& c = GetParam();
    // An interval of 20 s keeps the three waves within 60 s, below the loop's limit of 100 s.
    arena(3, {1, 1, 1}, 20, c.warningSeconds);
    const double start = physicsTime();
    std::vector<double> warnings;
    while (releases.size() < 3 && physicsTime() - start < 100) {
        // Comparing the number of plays before and after a frame finds the frame in which the
        // warning sounded.
        const int before = f.plays("wave_alert");
        f.frame(c.frameSeconds);
        if (f.plays("wave_alert") == before) continue;
        warnings.push_back(physicsTime());
        EXPECT_TRUE(manager->timerAnimation->isPlaying("TimerWarning"));
    }
    ASSERT_EQ(releases.size(), 3u);
    ASSERT_EQ(warnings.size(), 3u) << "once per wave";
    for (int k = 0; k < 3; ++k) {
        const double ahead = releases[k] - warnings[k];
        // Refreshes are about a second apart, so the first one at or below the mark lies less than
        // a second under it. With a mark of 4 the allowed lead is above 3 and up to 5.1 s, and the
        // reading of 3.96 s fits.
        EXPECT_GT(ahead, c.warningSeconds - 1.0) << "wave " << k + 1;
        EXPECT_LE(ahead, c.warningSeconds + 1.1) << "wave " << k + 1;
    }
    EXPECT_FALSE(manager->timerAnimation->isPlaying()) << "the animation ends with the release";
    EXPECT_GT(f.plays("tick"), 0) << "the seconds tick after the warning";
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerWarning,
                         ::testing::Values(WarningCase{1.0f / 60, 6}, WarningCase{1.0f / 30, 6},
                                           WarningCase{0.0764f, 4}, WarningCase{0.3f, 6}),
                         gb::test::PrintedName());

TEST_F(WaveManagerTest, ASecondStartNeitherRestartsTheWavesNorRunsASecondCountdown) {
    arena(3, {1, 1, 1});
    const double start = physicsTime();
    std::vector<std::string> readings{manager->waveCountText->text};
    // Notes the wave text only when it changes. A restart would therefore leave an extra "wawe
    // 0/3" or a repeated number in the list.
    auto runTo = [&](double t) {
        while (physicsTime() - start < t) {
            f.frame();
            if (readings.back() != manager->waveCountText->text)
                readings.push_back(manager->waveCountText->text);
        }
    };
    runTo(10);
    // The second start comes at 10 s, in the middle of the first countdown. If it restarted the
    // wait, the first wave would come at 70 s instead of 60 s.
    manager->startCountdown();
    EXPECT_EQ(f.scene().runningRoutines(), 1u);
    runTo(70);
    // The same request again, this time by operation name and after the first wave, must also
    // leave a single routine running.
    EXPECT_TRUE(manager->callOperation("StartCountdown"));
    EXPECT_EQ(f.scene().runningRoutines(), 1u);
    runTo(200);
    EXPECT_EQ(readings, (std::vector<std::string>{"wawe 0/3", "wawe 1/3", "wawe 2/3", "wawe 3/3"}));
    ASSERT_EQ(releases.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(releases[k] - start, 60.0 * (k + 1), 0.05) << "wave " << k + 1;
    EXPECT_EQ(f.plays("gong"), 3);
}

// The plain countdown: "Time: n" once a second, then "Time's up!".
TEST(CountdownDisplayTest, CountsDownOnceASecondAndASecondStartDoesNotDoubleItsPace) {
    gb::test::FightFixture f;
    gb::ui::Text* text = nullptr;
    gb::game::CountdownDisplay* display = nullptr;
    f.load([&](Scene& s) {
        GameObject& o = s.createObject("Time");
        text = &o.addComponent<gb::ui::Text>();
        display = &o.addComponent<gb::game::CountdownDisplay>();
        display->time = 3;
    });
    EXPECT_EQ(text->text, "Time: 3");
    // The countdown must already be running when this is called: a second routine beside it would
    // take off two a second, and the first check would read 1 instead of 2.
    display->startCountdown();
    // The extra 0.01 s puts the three checks just after the changes at 1, 2 and 3 s.
    f.seconds(1.01);
    EXPECT_EQ(text->text, "Time: 2");
    f.seconds(1.0);
    EXPECT_EQ(text->text, "Time: 1");
    f.seconds(1.0);
    EXPECT_EQ(text->text, "Time's up!");
    // The routine has to end with the countdown rather than go on below zero.
    EXPECT_EQ(f.scene().runningRoutines(), 0u);
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The final text depends on the
// unrounded time: 0.4 still reads "Time: 0", and only zero or less means the time is up.
TEST(CountdownDisplayTest, RoundsHalvesToEven) {
    using gb::game::CountdownDisplay;
    EXPECT_EQ(CountdownDisplay::textFor(60), "Time: 60");
    EXPECT_EQ(CountdownDisplay::textFor(2.5f), "Time: 2");
    EXPECT_EQ(CountdownDisplay::textFor(3.5f), "Time: 4");
    EXPECT_EQ(CountdownDisplay::textFor(0.4f), "Time: 0");
    EXPECT_EQ(CountdownDisplay::textFor(0), "Time's up!");
    EXPECT_EQ(CountdownDisplay::textFor(-1), "Time's up!");
}

}  // namespace
