// The motor hum: what it aims for at a speed, a push and a strain, its easing, its tuning file, and in the
// real arena a hum that rises as the robot runs and winds down when the robot is broken.

#include "engine/core/ContentFile.h"
#include "engine/core/SceneLookup.h"
#include "game/control/MotorHum.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "tests/game/SoundArena.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>

namespace {

using gb::game::MotorHum;
using gb::game::MotorHumTuning;

struct HumCase {
    const char* what;
    float speed, effort, strain;
    bool halted;
    float pitch, volume;
};

void PrintTo(const HumCase& c, std::ostream* os) {
    *os << c.what;
}

class MotorHumTargetTest : public ::testing::TestWithParam<HumCase> {};

// With the shipped tuning: idle 0.8 and 0.3, 1.3 at 7 m/s, push +0.08, strain +0.06; volume +0.55 for
// speed or push, +0.3 for strain, at most 1.
TEST_P(MotorHumTargetTest, FollowsSpeedPushAndStrain) {
    const HumCase& c = GetParam();
    const MotorHum::Target t = MotorHum::targetFor(MotorHumTuning{}, c.speed, c.effort, c.strain, c.halted);
    EXPECT_NEAR(t.pitch, c.pitch, 1e-5f);
    EXPECT_NEAR(t.volume, c.volume, 1e-5f);
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, MotorHumTargetTest,
                         ::testing::Values(HumCase{"standing", 0, 0, 0, false, 0.8f, 0.3f},
                                           HumCase{"half speed", 3.5f, 0, 0, false, 1.05f, 0.575f},
                                           HumCase{"top speed", 7, 0, 0, false, 1.3f, 0.85f},
                                           HumCase{"past top speed", 20, 0, 0, false, 1.3f, 0.85f},
                                           HumCase{"full push from standing", 0, 1, 0, false, 0.88f, 0.85f},
                                           HumCase{"push and speed count once", 7, 1, 0, false, 1.38f, 0.85f},
                                           HumCase{"striking standing", 0, 0, 1, false, 0.86f, 0.6f},
                                           HumCase{"everything at once", 7, 1, 1, false, 1.44f, 1.0f},
                                           HumCase{"broken while running", 7, 1, 1, true, 0.6f, 0.0f},
                                           HumCase{"speed not a number", kNan, 0, 0, false, 0.8f, 0.3f},
                                           HumCase{"backwards push", 0, -3, 0, false, 0.8f, 0.3f}),
                         gb::test::PrintedName());

// The easing does not depend on the frame rate, never overshoots, and rises faster than it falls.
TEST(MotorHumEase, IsTheSameAtEveryFrameRateAndNeverOvershoots) {
    float at60 = 0, at30 = 0;
    for (int i = 0; i < 12; ++i) at60 = MotorHum::ease(at60, 1, 1.0f / 60, 0.08f, 0.35f);
    for (int i = 0; i < 6; ++i) at30 = MotorHum::ease(at30, 1, 1.0f / 30, 0.08f, 0.35f);
    EXPECT_NEAR(at60, at30, 1e-5f);
    EXPECT_NEAR(MotorHum::ease(0, 1, 0.08f, 0.08f, 0.35f), 1 - std::exp(-1.0f), 1e-5f);
    EXPECT_NEAR(MotorHum::ease(1, 0, 0.35f, 0.08f, 0.35f), std::exp(-1.0f), 1e-5f);
    EXPECT_LE(MotorHum::ease(0.2f, 1, 100, 0.08f, 0.35f), 1.0f);
    EXPECT_FLOAT_EQ(MotorHum::ease(0.2f, 1, 0, 0.08f, 0.35f), 0.2f) << "no time, no change";
    EXPECT_FLOAT_EQ(MotorHum::ease(0.2f, 1, 0.1f, 0, 0), 1.0f) << "no easing time: at once";
}

TEST(MotorHumTuningFile, AFaultyFieldIsToldAndKeepsItsValue) {
    gb::test::TempDir dir;
    const auto file = dir.path() / "motor_hum.json";
    std::ofstream(file) << R"({"topPitch": "high", "idleVolume": 0.2, "topSped": 7})";
    gb::Log log(gb::LogLevel::Off);
    log.startCapture();
    const MotorHumTuning t = gb::game::loadMotorHumTuning(file, log);
    EXPECT_FLOAT_EQ(t.topPitch, MotorHumTuning{}.topPitch);
    EXPECT_FLOAT_EQ(t.idleVolume, 0.2f);
    std::string warnings;
    for (const gb::LogLine& line : log.captured()) warnings += line.text + "\n";
    EXPECT_NE(warnings.find("motor_hum.json: field 'topPitch'"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("field 'topSped'"), std::string::npos) << warnings;
    const MotorHumTuning shipped =
        gb::game::loadMotorHumTuning(gb::contentDir() / "control" / "motor_hum.json", log);
    EXPECT_FLOAT_EQ(shipped.topPitch, 1.3f);
}

// The real arena of level 1, where the hum plays on a silent mixer.
struct HumArena : gb::test::SoundArena {
    MotorHum* hum = nullptr;
    HumArena() : SoundArena(1) { hum = gb::findInScene<MotorHum>(scene()); }
    /// Channels the hum sounds on (two only while it crossfades to a nearer rendering of its pitch).
    int humChannels() const {
        int n = 0;
        for (int c = 0; c < audio.channelCount(); ++c) n += audio.channelClip(c) == "motor_hum" ? 1 : 0;
        return n;
    }
    /// The mixing volume of the latest channel the hum plays on, −1 when none does.
    float humChannelVolume() const {
        float volume = -1;
        for (int c = 0; c < audio.channelCount(); ++c)
            if (audio.channelClip(c) == "motor_hum") volume = audio.channelVolume(c);
        return volume;
    }
};

// Standing it idles low and soft; running it climbs in pitch and volume, and falls back when the robot
// stops. One hum only, looping (the drive used to start a second). The level's robot is taken out of the
// arena: where it meets the running robot and how hard it shoves it after the stop is the fight's chance,
// and a shove moves the robot, so the hum rightly rises again.
TEST(MotorHumInTheArena, RisesWithTheRobotsSpeedAndFallsBack) {
    HumArena a;
    ASSERT_NE(a.hum, nullptr);
    for (gb::GameObject* o : a.scene().objects())
        if (o->getComponent<gb::game::Enemy>() && o->activeInHierarchy()) o->setActive(false);
    a.h.seconds(1.5);
    EXPECT_EQ(a.humChannels(), 1) << "one motor, one hum";
    ASSERT_NE(a.audio.lastPlay("motor_hum"), nullptr);
    EXPECT_TRUE(a.audio.lastPlay("motor_hum")->loop);
    const float idlePitch = a.hum->pitch(), idleVolume = a.hum->volume(), idleChannel = a.humChannelVolume();
    EXPECT_NEAR(idlePitch, 0.8f, 0.05f);
    EXPECT_GT(idleChannel, 0.0f);

    a.h.input.keyEvent(gb::Key::W, true);
    float previous = idlePitch;
    int rises = 0;
    for (int i = 0; i < 8; ++i) {
        a.h.seconds(0.25);
        rises += a.hum->pitch() > previous ? 1 : 0;
        EXPECT_LT(std::abs(a.hum->pitch() - previous), 0.3f) << "smooth: no jump within a quarter second";
        previous = a.hum->pitch();
    }
    EXPECT_GE(rises, 4) << "it climbs while the robot gathers speed";
    EXPECT_GT(a.hum->pitch(), idlePitch + 0.2f);
    EXPECT_GT(a.hum->volume(), idleVolume + 0.2f);
    EXPECT_GT(a.humChannelVolume(), idleChannel * 1.5f) << "the mixer plays it louder";

    a.h.input.keyEvent(gb::Key::W, false);
    a.h.seconds(3);
    EXPECT_EQ(a.humChannels(), 1);
    EXPECT_NEAR(a.hum->pitch(), idlePitch, 0.08f);
    EXPECT_NEAR(a.hum->volume(), idleVolume, 0.08f);
}

TEST(MotorHumInTheArena, ABrokenRobotsMotorWindsDownToSilence) {
    HumArena a;
    ASSERT_NE(a.hum, nullptr);
    a.h.seconds(1);
    a.h.engine.values().get<gb::game::PlayerHealthShared>().isBroken = true;
    a.h.seconds(2);
    EXPECT_LT(a.hum->volume(), 0.01f);
    EXPECT_LT(a.hum->pitch(), 0.65f);
}

}  // namespace
