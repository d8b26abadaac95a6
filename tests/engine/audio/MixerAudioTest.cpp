/*
 * Plays synthesised tones through the SDL mixer backend and through the factory that chooses a
 * backend. Some cases open SDL's dummy driver, and the offline ones pull samples by calling render
 * themselves, which makes timing exact: at 44100 Hz, a 0.1 s beep lasts 4410 frames. The factory
 * cases also read the captured log, since a fallback to no sound has to be reported once.
 */
#include "tests/engine/audio/AudioTestLog.h"

#include "engine/audio/AudioFactory.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace gb {
namespace {

// Runs every case on SDL's dummy audio driver (no sound card needed), and puts the hint back afterwards.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Override priority is needed because an SDL_AUDIODRIVER environment variable would beat a
        // hint set at normal priority.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        log.startCapture();
    }
    // This also clears the made-up driver name that one case sets for itself.
    void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

    static AudioClip tone(const char* name, float seconds, bool loop) {
        std::vector<std::string> faults;
        auto recipe = parseSoundRecipeText(R"({"duration": 0.3, "pitchVariants": [0.8, 1.0], "layers": [
            {"wave": "sine", "freq": 440, "envelope": {"sustain": 1}}]})",
                                           name, "tone.json", faults);
        // The length and looping given by the caller replace those of the recipe before rendering,
        // so they decide how many frames the clip gets.
        recipe->duration = seconds;
        recipe->loop = loop;
        return SoundSynth(44100).renderClip(*recipe);
    }

    // Each test gets a fresh fixture and so an empty log, which lets the cases expect exact line
    // counts. As a fixture member it also outlives the audio objects local to a test body.
    Log log{LogLevel::Off};
};

TEST_F(MixerAudioTest, OpensAndPlaysOnTheDummyDriver) {
    std::string error;
    auto audio = MixerAudio::open(DeviceSettings{}, log, error);
    ASSERT_NE(audio, nullptr) << error;
    EXPECT_EQ(audio->driver(), "dummy");
    EXPECT_FALSE(audio->audible());
    EXPECT_EQ(audio->sampleRate(), 44100);

    audio->addClip(tone("beep", 0.3f, false));
    audio->addClip(tone("hum", 0.3f, true));
    const AudioSourceId beeper = audio->createSource({"beep"});
    const AudioSourceId motor = audio->createSource({"hum", 0.5f, 128, true});
    audio->play(beeper);
    audio->playOnce(beeper, "beep", 0.5f, 0.8f);
    audio->play(motor);
    EXPECT_TRUE(audio->isPlaying(beeper));
    EXPECT_TRUE(audio->isPlaying(motor));
    // playOnce takes a channel of its own beside the beep already playing on the same source: two
    // for the beeper and one for the motor.
    EXPECT_EQ(audio->busyChannels(), 3);
    EXPECT_EQ(audio->stats().started, 3);

    audio->setVolume(motor, 0.2f);
    audio->setPitch(motor, 0.8f);
    audio->pauseAll();
    audio->resumeAll();
    audio->stop(beeper);
    audio->update(1.0f / 60.0f);
    EXPECT_FALSE(audio->isPlaying(beeper));
    EXPECT_TRUE(audio->isPlaying(motor));
}

TEST_F(MixerAudioTest, TheDummyDriverSaysThereWillBeNoSound) {
    auto audio = createAudio(AudioOptions{}, log);
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->audible());
    EXPECT_EQ(test::linesContaining(log, "audio: SDL driver 'dummy' has no device; there will be no sound"),
              1u);
}

TEST_F(MixerAudioTest, ReopensAfterClosing) {
    // The audio object is destroyed at the end of each pass with its beep just started, so the
    // second open succeeds only if closing gives up the device even in mid-sound.
    for (int i = 0; i < 2; ++i) {
        std::string error;
        auto audio = MixerAudio::open(DeviceSettings{}, log, error);
        ASSERT_NE(audio, nullptr) << "attempt " << i << ": " << error;
        audio->addClip(tone("beep", 0.1f, false));
        audio->play(audio->createSource({"beep"}));
    }
}

TEST_F(MixerAudioTest, UnavailableDriverFallsBackToTheDummyDriverWithOneLine) {
    // A driver no machine has: the first open fails everywhere, whatever sound hardware there is.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "gearbrawl-no-such-driver", SDL_HINT_OVERRIDE);
    AudioOptions options;
    auto audio = createAudio(options, log);
    ASSERT_NE(audio, nullptr);
    // A non-null result that is not audible would fit the silent backend too; only the cast tells
    // the two apart.
    auto* sdl = dynamic_cast<MixerAudio*>(audio.get());
    ASSERT_NE(sdl, nullptr) << "fell through to the silent backend instead of SDL's dummy driver";
    EXPECT_EQ(sdl->driver(), "dummy");
    EXPECT_FALSE(audio->audible());
    EXPECT_EQ(test::linesContaining(log, "going on without sound"), 1u);
    EXPECT_EQ(test::linesContaining(log, "gearbrawl-no-such-driver"), 1u) << "the line should say why";
    audio->addClip(tone("beep", 0.1f, false));
    const AudioSourceId src = audio->createSource({"beep"});
    audio->play(src);
    EXPECT_TRUE(audio->isPlaying(src));
}

TEST_F(MixerAudioTest, HeadlessIsSilentAndOpensNoDevice) {
    AudioOptions options;
    options.headless = true;
    auto audio = createAudio(options, log);
    EXPECT_EQ(audio->backendName(), "silent");
    // SDL's state is shared by the whole process, so this also relies on earlier cases having shut
    // the audio subsystem down when their objects were destroyed.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(test::linesContaining(log, "audio: headless, no sound"), 1u);
}

TEST_F(MixerAudioTest, OfflineMixesTheSameSoundsWithoutADevice) {
    AudioOptions options;
    options.headless = true;
    // Offline takes effect although headless is set as well: the result is the real mixer, not the
    // silent backend.
    options.offline = true;
    auto audio = createAudio(options, log);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    auto* mixer = dynamic_cast<MixerAudio*>(audio.get());
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->needsSamples());
    mixer->addClip(tone("beep", 0.1f, false));
    const AudioSourceId src = mixer->createSource({"beep"});
    mixer->play(src);
    std::vector<std::int16_t> out;
    mixer->render(out, 2205);  // 50 ms
    // Two samples per frame: 2205 frames make 4410 values.
    ASSERT_EQ(out.size(), 4410u);
    int loudest = 0;
    for (std::int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_GT(loudest, 1000);
    EXPECT_TRUE(mixer->isPlaying(src));
    // 2205 + 4410 = 6615 frames in all, beyond the 4410 the beep lasts.
    mixer->render(out, 4410);  // past its end
    EXPECT_FALSE(mixer->isPlaying(src));
}

TEST_F(MixerAudioTest, PauseHoldsTheMixAndResumeGoesOnWhereItWas) {
    auto audio = MixerAudio::offline(log);
    audio->addClip(tone("beep", 0.1f, false));
    const AudioSourceId src = audio->createSource({"beep"});
    audio->play(src);
    std::vector<std::int16_t> out;
    audio->render(out, 2205);  // half of the beep
    audio->pauseAll();
    out.clear();
    audio->render(out, 44100);
    // Neither the second of rendering nor the second of update may use up the paused sound.
    audio->update(1.0f);
    // The 200 samples skipped are 100 stereo frames.
    EXPECT_TRUE(std::all_of(out.begin() + 200, out.end(), [](std::int16_t s) { return s == 0; }))
        << "silence while paused (after the limiter's look-ahead has drained)";
    EXPECT_TRUE(audio->isPlaying(src));
    audio->resumeAll();
    out.clear();
    audio->render(out, 2205);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return std::abs(s) > 1000; }));
    // These 200 frames go just past the end, 2205 + 2205 + 200 = 4610 against 4410. Had resuming
    // started the beep over, only 2405 frames would have been played and it would still be going.
    audio->render(out, 200);
    audio->update(0.01f);
    EXPECT_FALSE(audio->isPlaying(src)) << "the second half, and no more";
}

}  // namespace
}  // namespace gb
