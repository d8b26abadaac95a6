/*
 * Plays short clips on a SilentAudio and reads its channels back to check which voices live, how
 * loud they are and where they sit between left and right. Time moves when a test calls update, so
 * the seconds passed there decide whether two starts fold into one voice, become two copies or
 * push an older copy out. The copy tests read the channels, while the tests of merging and
 * placement also use the play records, which keep what each ask came to. Each test gets a fresh
 * audio with three things ready: the clips hit and step, and a source without a place.
 */
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace gb {
namespace {

// Every sample is 1 and the rate is 1000 per second, so 0.5 s is 500 samples. A clip must outlast
// the time a test lets pass, or a voice that simply ended would look like one that was replaced.
AudioClip clip(const std::string& name, float seconds) {
    AudioClip c;
    c.name = name;
    c.sampleRate = 1000;
    c.variants.push_back(
        ClipVariant{1.0f, 0, 1.0f, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 1)});
    return c;
}

// The log is declared before the audio because members are built in that order and the audio is
// constructed with it.
class VoiceManagement : public ::testing::Test {
protected:
    VoiceManagement() : log(LogLevel::Off), audio(log, 8, 1000) {
        audio.addClip(clip("hit", 0.5f));
        audio.addClip(clip("step", 0.5f));
        source = audio.createSource();
    }
    int copiesOf(const std::string& name) const {
        int n = 0;
        for (int c = 0; c < audio.channelCount(); ++c) n += audio.channelClip(c) == name ? 1 : 0;
        return n;
    }
    // Gives 0 when no channel holds the clip, so expecting a volume above 0 also proves that the
    // clip is sounding.
    float loudestOf(const std::string& name) const {
        float v = 0.0f;
        for (int c = 0; c < audio.channelCount(); ++c) {
            if (audio.channelClip(c) == name) v = std::max(v, audio.channelVolume(c));
        }
        return v;
    }
    Log log;
    SilentAudio audio;
    AudioSourceId source;
};

TEST_F(VoiceManagement, StartsInOneFrameAreOneVoiceAtTheLargerVolume) {
    audio.playOnce(source, "hit", 0.3f);
    audio.playOnce(source, "hit", 0.9f);
    audio.playOnce(source, "hit", 0.5f);
    audio.playOnce(source, "hit", 0.3f);
    EXPECT_EQ(copiesOf("hit"), 1);
    EXPECT_FLOAT_EQ(loudestOf("hit"), 0.9f);
    // Four asks leave one voice, so three were folded. The second raised it from 0.3 to 0.9, and
    // the quieter two after it did not pull it down.
    EXPECT_EQ(audio.stats().merged, 3);
    // Every ask is on the record, the folded ones marked, so the game's tests still see each sound it asked
    // for.
    EXPECT_EQ(audio.playCount("hit"), 4);
    EXPECT_FALSE(audio.plays()[0].merged);
    EXPECT_TRUE(audio.plays()[3].merged);
    // Another clip in the same moment is its own sound.
    audio.playOnce(source, "step");
    EXPECT_EQ(copiesOf("step"), 1);
}

TEST_F(VoiceManagement, StartsFurtherApartThanTheMergeWindowAreSeparateVoices) {
    audio.playOnce(source, "hit");
    audio.update(0.030f);
    audio.playOnce(source, "hit");  // 30 ms later: still the same hit
    EXPECT_EQ(copiesOf("hit"), 1);
    // The next start comes 80 ms after the first and 50 ms after the folded one, while the first
    // voice still has most of its 0.5 s to play. That is why two copies are counted.
    audio.update(0.050f);
    audio.playOnce(source, "hit");
    EXPECT_EQ(copiesOf("hit"), 2);
}

TEST_F(VoiceManagement, AThirdCopyReplacesTheQuietestThenTheOldest) {
    audio.playOnce(source, "hit", 0.4f);
    audio.update(0.05f);
    audio.playOnce(source, "hit", 0.8f);
    audio.update(0.05f);
    // The first copy is 0.1 s into its 0.5 s here, so if it is gone afterwards it was cut, not
    // finished.
    audio.playOnce(source, "hit", 0.6f);
    audio.update(0.02f);  // the cut copy's short fade is over
    EXPECT_EQ(copiesOf("hit"), 2);
    EXPECT_EQ(audio.stats().replaced, 1);
    // The quiet 0.4 gave way; 0.8 and 0.6 sound.
    std::vector<float> volumes;
    for (int c = 0; c < audio.channelCount(); ++c) {
        if (audio.channelClip(c) == "hit") volumes.push_back(audio.channelVolume(c));
    }
    // Which channel a voice lands in is not part of the rule, so the volumes are sorted before
    // they are compared.
    std::sort(volumes.begin(), volumes.end());
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0], 0.6f);
    EXPECT_FLOAT_EQ(volumes[1], 0.8f);

    // Equal volumes: the older one goes.
    audio.update(0.05f);
    audio.playOnce(source, "hit", 0.6f);
    audio.update(0.02f);
    EXPECT_EQ(copiesOf("hit"), 2);
    // The 0.8 copy is the oldest of all by now and still stays: volume is weighed first, and age
    // decides between the two at 0.6.
    EXPECT_FLOAT_EQ(loudestOf("hit"), 0.8f);
}

TEST_F(VoiceManagement, AFightOfHitsNeverHoldsMoreThanTwoCopies) {
    // Five starts a frame, at 0.2, 0.35, 0.5, 0.65 and 0.8, over 120 frames of 1/60 s: two
    // seconds, four times the clip's length. The limit is checked after each frame, so a brief
    // excess fails too.
    for (int frame = 0; frame < 120; ++frame) {
        for (int i = 0; i < 5; ++i) audio.playOnce(source, "hit", 0.2f + 0.15f * static_cast<float>(i % 5));
        audio.update(1.0f / 60.0f);
        ASSERT_LE(copiesOf("hit"), AudioSystem::kMaxCopies) << "frame " << frame;
    }
}

TEST_F(VoiceManagement, ALoopPerSourceIsNotLimited) {
    AudioClip hum = clip("hum", 0.5f);
    hum.loop = true;
    audio.addClip(hum);
    // Four loops start with no update between them, which would fold one-shots into one voice.
    // Loops started with play are exempt from both the merging and the copy limit.
    for (int i = 0; i < 4; ++i) {
        const AudioSourceId motor = audio.createSource({"hum", 1.0f, AudioSystem::kDefaultPriority, true});
        audio.play(motor);
    }
    EXPECT_EQ(copiesOf("hum"), 4);
}

TEST_F(VoiceManagement, HitsWinOverFootstepsWhenChannelsRunOut) {
    // The lower number wins: the source at 60 can take a channel from the one at 200, and not the
    // other way round.
    const AudioSourceId feet = audio.createSource({"", 1.0f, 200});
    const AudioSourceId fists = audio.createSource({"", 1.0f, 60});
    audio.addClip(clip("a", 0.5f));
    audio.addClip(clip("b", 0.5f));
    audio.addClip(clip("c", 0.5f));
    audio.addClip(clip("d", 0.5f));
    // Eight channels of footsteps (different clips: copies are limited).
    for (const char* name : {"step", "a", "b", "c"}) {
        // The two starts of a name lie 50 ms apart so that they do not merge. Four names with two
        // copies each fill the 8 channels within 0.2 s, before the first 0.5 s clip can end.
        audio.playOnce(feet, name);
        audio.update(0.05f);
        audio.playOnce(feet, name);
    }
    ASSERT_EQ(audio.busyChannels(), 8);
    audio.playOnce(fists, "hit");
    EXPECT_EQ(copiesOf("hit"), 1);
    // A footstep cannot push a hit out.
    audio.update(0.05f);
    audio.playOnce(fists, "d");
    // The hit is 50 ms old here and 100 ms old at the last check, far from its end, so it could be
    // missing there just by losing its channel.
    audio.playOnce(feet, "step");
    audio.update(0.05f);
    EXPECT_EQ(copiesOf("hit"), 1);
}

TEST_F(VoiceManagement, ASoundOnTheListenersLeftIsLouderOnTheLeft) {
    // Looking down -z: the right is +x.
    audio.setListener({0.0f, 2.0f, 5.0f}, {1.0f, 0.0f, 0.0f});
    OneShotSettings left;
    // Seen from the listener this is (-3, 0, -1): three to the left, one ahead and about 3.16
    // away.
    left.position = glm::vec3{-3.0f, 2.0f, 4.0f};
    audio.playOnce(source, "hit", left);
    const PlayRecord* r = audio.lastPlay("hit");
    ASSERT_NE(r, nullptr);
    EXPECT_GT(r->left, 2.0f * r->right);
    // Equal power, and within the reference distance nothing is lost to distance.
    EXPECT_NEAR(r->left * r->left + r->right * r->right, 1.0f, 1e-4f);
}

TEST_F(VoiceManagement, PlacementFollowsTheSourceAndFarSoundsKeepAFloor) {
    audio.setListener({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    audio.setSourcePosition(source, {2.0f, 0.0f, 0.0f});
    audio.playOnce(source, "hit");
    int channel = -1;
    // Keeps the last channel that holds the clip, or -1 if there is none. The assertion below
    // stops the test before -1 is used as a channel number.
    for (int c = 0; c < audio.channelCount(); ++c) channel = audio.channelClip(c) == "hit" ? c : channel;
    ASSERT_GE(channel, 0);
    EXPECT_GT(audio.channelMix(channel).right, audio.channelMix(channel).left);
    // The source walks to the far left: the playing sound goes with it.
    audio.setSourcePosition(source, {-400.0f, 0.0f, 0.0f});
    const VoiceMix far = audio.channelMix(channel);
    EXPECT_GT(far.left, far.right);
    // With equal-power panning the squares of left and right sum to the square of the distance
    // gain, so hypot gives that gain back whatever the direction.
    EXPECT_NEAR(std::hypot(far.left, far.right), AudioSystem::kDistanceFloor, 1e-4f);
    // Without a place again: the middle.
    audio.clearSourcePosition(source);
    EXPECT_FLOAT_EQ(audio.channelMix(channel).left, VoiceMix::kCentreGain);
    EXPECT_FLOAT_EQ(audio.channelMix(channel).right, VoiceMix::kCentreGain);
}

// The listener has a place here but the source was never given one, so there is no direction to
// pan by.
TEST_F(VoiceManagement, WithoutAPlaceASoundIsInTheMiddle) {
    audio.setListener({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    audio.playOnce(source, "hit");
    const PlayRecord* r = audio.lastPlay("hit");
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->left, r->right);
}

}  // namespace
}  // namespace gb
