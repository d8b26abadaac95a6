/*
 * Checks the rules for sources, channels, volume, pitch and priority without listening to any
 * sound. Tests create sources, play clips through them and move time on by hand with update, so
 * every duration is exact and nothing waits. Results are read from the list of play records, the
 * channel queries and the running totals of stolen and dropped sounds. The fixture gives each test
 * a fresh four-channel device and a small set of clips, so no state passes from one test to the
 * next.
 */
#include "tests/engine/audio/AudioTestLog.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace gb {
namespace {

// A clip of `seconds` at 1000 Hz sample rate, with optional pitch variants (the samples are never heard).
AudioClip clip(const std::string& name, float seconds, float volume = 1.0f,
               std::vector<float> pitches = {1.0f}) {
    // At 1000 Hz one sample is one millisecond, so 0.2 s makes 200 samples. Each pitch becomes a
    // variant of the same length, whatever its value.
    AudioClip c;
    c.name = name;
    c.sampleRate = 1000;
    c.volume = volume;
    for (float p : pitches)
        c.variants.push_back(
            ClipVariant{p, 0, 1.0f, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 1)});
    return c;
}

// The log is declared before the audio because members are built in that order and the audio's
// constructor takes the log; it is also destroyed after it.
class SilentAudioTest : public ::testing::Test {
protected:
    SilentAudioTest() : log(LogLevel::Off), audio(log, 4, 1000) {
        // Capture works even with the level Off, which lets a test count log lines without
        // printing them.
        log.startCapture();
        audio.addClip(clip("hit", 0.2f, 0.8f));
        // Different hits, for filling channels: copies of one clip are merged and limited.
        for (const char* name : {"hit2", "hit3", "hit4"}) audio.addClip(clip(name, 0.2f, 0.8f));
        audio.addClip(clip("boom", 1.0f));
        audio.addClip(clip("hum", 0.5f, 0.5f, {0.8f, 1.0f, 1.25f}));
    }
    Log log;
    SilentAudio audio;
};

TEST_F(SilentAudioTest, RecordsWhatWasPlayedWithTheMixedVolume) {
    audio.setMasterVolume(0.5f);
    audio.setSoundVolume(0.5f);
    const AudioSourceId src = audio.createSource({"", 0.5f});
    audio.playOnce(src, "hit", 0.5f);
    ASSERT_EQ(audio.playCount("hit"), 1);
    const PlayRecord* r = audio.lastPlay("hit");
    ASSERT_NE(r, nullptr);
    // master 0.5 × sound 0.5 × clip 0.8 × source 0.5 × one-shot 0.5
    EXPECT_FLOAT_EQ(r->volume, 0.05f);
    EXPECT_FALSE(r->loop);
}

TEST_F(SilentAudioTest, PlayOnceOverlapsAndPlayRestartsOnItsChannel) {
    const AudioSourceId src = audio.createSource({"boom"});
    audio.playOnce(src, "hit");
    audio.update(0.05f);  // apart enough not to be one sound
    audio.playOnce(src, "hit");
    // The first hit is 50 ms into its 200 ms, so both still sound.
    EXPECT_EQ(audio.busyChannels(), 2);
    audio.play(src);
    audio.update(0.5f);
    audio.play(src);  // restart: same channel, no new one
    // Half a second has ended both hits. Only the boom is left, and a restart on a second channel
    // would make this 2.
    EXPECT_EQ(audio.busyChannels(), 1);
    EXPECT_EQ(audio.playCount("boom"), 2);
    // Records 0 and 1 are the hits; 2 and 3 are the two starts of the boom.
    EXPECT_EQ(audio.plays()[2].channel, audio.plays()[3].channel);
    audio.update(0.9f);
    EXPECT_TRUE(audio.isPlaying(src));  // restarted 0.9 s ago, the clip lasts 1 s
    audio.update(0.2f);
    EXPECT_FALSE(audio.isPlaying(src));
    EXPECT_EQ(audio.busyChannels(), 0);
}

TEST_F(SilentAudioTest, StopSilencesTheSourceOnly) {
    const AudioSourceId a = audio.createSource({"boom"});
    const AudioSourceId b = audio.createSource({"boom"});
    audio.play(a);
    audio.playOnce(a, "hit");
    audio.play(b);
    audio.stop(a);
    // Gives the stopped sounds time to fade. One busy channel afterwards means that the stop took
    // the one-shot of source a as well as its own clip, and left b alone.
    audio.update(0.01f);
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
    EXPECT_EQ(audio.busyChannels(), 1);
}

TEST_F(SilentAudioTest, VolumeChangesReachPlayingSounds) {
    const AudioSourceId motor = audio.createSource({"hum", 0.3f, 128, true});
    audio.play(motor);
    const int channel = audio.lastPlay("hum")->channel;
    // Clip 0.5 × source 0.3 = 0.15. The later values follow the same product as one factor at a
    // time is changed, with no new play call.
    EXPECT_FLOAT_EQ(audio.channelVolume(channel), 0.15f);
    audio.setVolume(motor, 1.0f);
    EXPECT_FLOAT_EQ(audio.channelVolume(channel), 0.5f);
    audio.setClipVolume("hum", 1.0f);
    audio.setMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.channelVolume(channel), 0.25f);
    audio.setSoundVolume(0.0f);
    EXPECT_FLOAT_EQ(audio.channelVolume(channel), 0.0f);
}

TEST_F(SilentAudioTest, LoopPlaysUntilStopped) {
    const AudioSourceId motor = audio.createSource({"hum", 1.0f, 128, true});
    audio.play(motor);
    // Ten seconds is twenty times the clip's 0.5 s.
    for (int i = 0; i < 100; ++i) audio.update(0.1f);
    EXPECT_TRUE(audio.isPlaying(motor));
    audio.stop(motor);
    // The source stops counting as playing at once, while its channel may stay busy until the fade
    // ends.
    EXPECT_FALSE(audio.isPlaying(motor));
    audio.update(0.1f);  // the stop fades out over a few milliseconds
    EXPECT_EQ(audio.busyChannels(), 0);
}

TEST_F(SilentAudioTest, PitchPicksTheNearestVariantAndALoopFollowsIt) {
    const AudioSourceId src = audio.createSource({"hum", 1.0f, 128, true, 1.3f});
    audio.playOnce(src, "hum", 1.0f, 0.75f);
    // The one-shot's pitch stands alone: multiplied by the source's 1.3 it would be 0.975 and pick
    // the 1.0 variant.
    EXPECT_FLOAT_EQ(audio.lastPlay("hum")->pitch, 0.8f);
    audio.play(src);
    EXPECT_FLOAT_EQ(audio.lastPlay("hum")->pitch, 1.25f);
    audio.setPitch(src, 1.02f);
    // A loop that changes variant starts a new play, so the change shows up as a fresh record.
    EXPECT_FLOAT_EQ(audio.lastPlay("hum")->pitch, 1.0f);
    EXPECT_TRUE(audio.isPlaying(src));
    const int before = audio.playCount("hum");
    // 1.1 lies 0.10 from the 1.0 variant and 0.15 from the 1.25 one, so the variant stays and the
    // play count with it.
    audio.setPitch(src, 1.1f);  // still nearer 1.0 after the hysteresis: no new crossfade
    audio.setPitch(src, 0.99f);
    EXPECT_EQ(audio.playCount("hum"), before);
    audio.update(0.1f);                  // the old variant's fade-out ends; only the new one plays
    EXPECT_EQ(audio.busyChannels(), 2);  // the loop and the 0.75 one-shot
}

TEST_F(SilentAudioTest, PauseHoldsSoundsAndDropsNewOneShots) {
    const AudioSourceId src = audio.createSource({"boom"});
    audio.play(src);
    audio.pauseAll();
    EXPECT_TRUE(audio.deviceHeld());
    audio.playOnce(src, "hit");
    EXPECT_EQ(audio.playCount("hit"), 0);
    EXPECT_EQ(audio.stats().dropped, 1);
    audio.update(5.0f);  // time away from the game does not run the clip out
    EXPECT_TRUE(audio.isPlaying(src));
    audio.resumeAll();
    EXPECT_FALSE(audio.deviceHeld());
    audio.update(0.5f);
    EXPECT_TRUE(audio.isPlaying(src));
    // Only time after the resume counts: 0.5 + 0.6 = 1.1 s, past the clip's 1 s.
    audio.update(0.6f);
    EXPECT_FALSE(audio.isPlaying(src));
}

TEST_F(SilentAudioTest, StaleHandlesDoNothing) {
    const AudioSourceId src = audio.createSource({"boom"});
    audio.destroySource(src);
    const AudioSourceId reused = audio.createSource({"hit"});
    // The new source takes over the freed index, so the index alone cannot tell the two handles
    // apart. The calls through the old one must not reach the new source, whose volume stays 1.0.
    EXPECT_EQ(reused.index, src.index);
    audio.play(src);
    audio.playOnce(src, "hit");
    audio.setVolume(src, 0.1f);
    EXPECT_TRUE(audio.plays().empty());
    EXPECT_FLOAT_EQ(audio.volume(reused), 1.0f);
    EXPECT_FALSE(audio.isPlaying(AudioSourceId{}));
}

TEST_F(SilentAudioTest, DestroyingASourceStopsItsSounds) {
    const AudioSourceId src = audio.createSource({"boom"});
    audio.play(src);
    audio.playOnce(src, "hit");
    audio.destroySource(src);
    // No update runs in between, so both channels must be free when destroySource returns.
    EXPECT_EQ(audio.busyChannels(), 0);
}

TEST_F(SilentAudioTest, MissingClipIsLoggedOnceAndPlaysNothing) {
    const AudioSourceId src = audio.createSource();
    for (int i = 0; i < 5; ++i) audio.playOnce(src, "nope");
    EXPECT_TRUE(audio.plays().empty());
    EXPECT_EQ(test::linesContaining(log, "no clip named 'nope'"), 1u);
}

TEST_F(SilentAudioTest, ReplacingAClipStopsItsSounds) {
    const AudioSourceId src = audio.createSource({"boom"});
    audio.play(src);
    // Adding a clip under a name already in use replaces it, and the source playing the old one
    // stops.
    audio.addClip(clip("boom", 2.0f));
    EXPECT_FALSE(audio.isPlaying(src));
    EXPECT_FLOAT_EQ(audio.clipSeconds("boom"), 2.0f);
}

// The channel rules at work: four channels full of hits, then a death explosion raised to priority 50.
TEST_F(SilentAudioTest, ImportantSoundTakesAChannelFromHitsButNotTheReverse) {
    const AudioSourceId fists = audio.createSource({"", 1.0f, 128});
    const AudioSourceId death = audio.createSource({"", 1.0f, 128});
    // A lower number ranks higher: 50 beats the hits' 128, and 200 below loses to both.
    audio.setPriority(death, 50);
    const char* hits[] = {"hit", "hit2", "hit3", "hit4"};
    for (int i = 0; i < 4; ++i) {
        audio.playOnce(fists, hits[i]);
        // Spaces the starts so that one hit is clearly the oldest. All four still sound after 40
        // ms, as each lasts 200 ms.
        audio.update(0.01f);
    }
    EXPECT_EQ(audio.busyChannels(), 4);
    const int oldestHit = audio.plays()[0].channel;

    audio.playOnce(death, "boom");
    EXPECT_EQ(audio.stats().stolen, 1);
    EXPECT_EQ(audio.lastPlay("boom")->channel, oldestHit);

    // Three more hits replace each other, never the explosion.
    for (int i = 0; i < 6; ++i) {
        // Four names share the three channels left. With the oldest hit taken first, a name has
        // lost its channel by the time it comes round again, so it is not merged with a copy of
        // itself.
        audio.playOnce(fists, hits[i % 4]);
        audio.update(0.001f);
    }
    EXPECT_EQ(audio.channelClip(oldestHit), "boom");
    // One theft by the explosion plus six among the hits.
    EXPECT_EQ(audio.stats().stolen, 7);

    // A quieter-ranked sound finds nothing to take.
    const AudioSourceId ambience = audio.createSource({"", 1.0f, 200});
    // Puts 52 ms between this hit and the last play of the same clip, so it is not merged into
    // that one. The channels are still busy.
    audio.update(0.05f);
    audio.playOnce(ambience, "hit");
    EXPECT_EQ(audio.stats().dropped, 1);
}

TEST_F(SilentAudioTest, StolenOwnClipNoLongerCountsAsPlaying) {
    const AudioSourceId low = audio.createSource({"boom", 1.0f, 200});
    const AudioSourceId high = audio.createSource({"", 1.0f, 10});
    audio.play(low);
    // Three hits fill the free channels, and the fourth has to take the boom's.
    for (const char* hit : {"hit", "hit2", "hit3", "hit4"}) audio.playOnce(high, hit);
    EXPECT_FALSE(audio.isPlaying(low));
    audio.play(low);  // everything busy with more important sounds
    EXPECT_FALSE(audio.isPlaying(low));
}

}  // namespace
}  // namespace gb
