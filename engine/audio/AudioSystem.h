#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ChannelPicker.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gb {

class Log;

/// A handle to an audio source. A handle whose source was destroyed is stale, and every call with it does
/// nothing.
struct AudioSourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    friend bool operator==(AudioSourceId a, AudioSourceId b) {
        return a.index == b.index && a.generation == b.generation;
    }
};

/// How a new audio source starts out.
struct AudioSourceSettings {
    /// The clip that play() restarts; may stay empty for a source that only plays one-shots.
    std::string clip;
    float volume = 1.0f;
    /// 0 is the most important sound, 256 the least; see ChannelPicker for who gives way to whom.
    int priority = 128;
    bool loop = false;
    float pitch = 1.0f;
};

/// Counters of what the mixer did, for tests and the debug overlay.
struct AudioStats {
    int started = 0;  ///< Sounds that got a channel.
    int stolen = 0;   ///< Sounds cut short to free a channel for a more important one.
    int dropped = 0;  ///< Sounds that found no channel, or were asked for while paused.
};

/// The game's sound: clips by name, sources that play them on a fixed set of mixing channels, and the
/// player's volume settings. All the bookkeeping (sources, priorities, volumes, pause) lives here, so every
/// backend behaves alike; a backend only starts, stops and sets the volume of its channels. Volumes multiply:
/// master × sound × clip × source × one-shot scale.
class AudioSystem {
public:
    /// Priorities: 0 is heard above all, 256 gives way to everything; sources start at 128.
    static constexpr int kHighestPriority = 0;
    static constexpr int kDefaultPriority = 128;
    static constexpr int kLowestPriority = 256;

    /// A mixer of `channelCount` channels that logs to `log`.
    AudioSystem(int channelCount, Log& log);
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Sample rate clips should be rendered at for this backend.
    virtual int sampleRate() const { return 44100; }
    /// True when sound reaches a real device (false for the silent backend and the dummy driver).
    virtual bool audible() const = 0;
    /// Short name of the backend for the log ("sdl-mixer", "silent").
    virtual std::string_view backendName() const = 0;

    /// Registers a clip, replacing (and stopping) any clip of the same name.
    void addClip(AudioClip clip);
    /// True when a clip of that name was added.
    bool hasClip(std::string_view name) const;
    /// Length of a clip in seconds, 0 for an unknown name.
    float clipSeconds(std::string_view name) const;
    /// Sets a clip's own volume (0 … 1); applies to its sounds already playing.
    void setClipVolume(std::string_view name, float volume);
    /// A clip's own volume, 0 for an unknown name.
    float clipVolume(std::string_view name) const;

    /// Makes a source: something in the game that sounds (a robot's motor, its fists, the interface).
    AudioSourceId createSource(const AudioSourceSettings& settings = {});
    /// Stops the source's sounds and frees it; its handle turns stale.
    void destroySource(AudioSourceId source);
    /// False for a stale or default handle.
    bool sourceExists(AudioSourceId source) const;
    /// Chooses the clip that play() restarts; does not affect what is playing now.
    void setClip(AudioSourceId source, std::string_view clip);
    /// Restarts the source's clip from its start (looping if the source loops).
    void play(AudioSourceId source);
    /// Plays `clip` once on any channel the priorities allow, overlapping the source's other sounds.
    /// `volumeScale` multiplies the source volume; `pitch` picks the nearest baked variant of the clip.
    void playOnce(AudioSourceId source, std::string_view clip, float volumeScale = 1.0f, float pitch = 1.0f);
    /// Stops everything the source plays: its clip and its one-shots.
    void stop(AudioSourceId source);
    /// True while the source's own clip (not a one-shot) plays.
    bool isPlaying(AudioSourceId source) const;
    /// The source's volume, 0 … 1; applies at once to everything it plays.
    void setVolume(AudioSourceId source, float volume);
    /// The source's volume, 0 for a stale handle.
    float volume(AudioSourceId source) const;
    /// Rank of the source's sounds from now on (0 most important); its playing clip takes it too.
    void setPriority(AudioSourceId source, int priority);
    /// Whether the source's clip loops, from its next play().
    void setLoop(AudioSourceId source, bool loop);
    /// Pitch of the source's clip. A playing loop moves to the nearest variant with a short crossfade.
    void setPitch(AudioSourceId source, float pitch);

    /// The player's master volume setting, 0 … 1.
    void setMasterVolume(float volume);
    /// The master volume setting.
    float masterVolume() const { return master_; }
    /// The player's sound-effects volume setting, 0 … 1.
    void setSoundVolume(float volume);
    /// The sound-effects volume setting.
    float soundVolume() const { return sound_; }
    /// Holds every channel where it is (focus lost, game paused). One-shots asked for while paused are
    /// dropped; a source's play() starts its clip held, to go on at resume.
    void pauseAll();
    /// Lets every held channel go on.
    void resumeAll();
    /// True between pauseAll() and resumeAll().
    bool paused() const { return paused_; }

    /// Once per frame with the real time that passed: frees the channels whose sound has ended.
    void update(float unscaledDelta);

    /// Number of mixing channels.
    int channelCount() const { return static_cast<int>(channels_.size()); }
    /// Channels whose sound still plays (or is held by a pause).
    int busyChannels() const;
    /// Name of the clip on a channel, empty when the channel is free.
    std::string channelClip(int channel) const;
    /// Volume a channel is mixed at now, everything multiplied.
    float channelVolume(int channel) const;
    /// What the mixer did so far.
    const AudioStats& stats() const { return stats_; }

protected:
    /// Starts `variant` of the clip at `clipIndex` on `channel` from its beginning at mixing volume `volume`
    /// (0 … 1), replacing what the channel played.
    virtual void deviceStart(int channel, int clipIndex, int variant, bool loop, float volume,
                             int fadeInMs) = 0;
    /// Stops a channel, at once or fading out over `fadeOutMs`.
    virtual void deviceStop(int channel, int fadeOutMs) = 0;
    /// Sets a channel's mixing volume, 0 … 1.
    virtual void deviceSetVolume(int channel, float volume) = 0;
    /// Holds (true) or releases (false) one channel, or all with channel −1.
    virtual void devicePause(int channel, bool paused) = 0;
    /// True while the channel still sounds (held channels count as sounding).
    virtual bool deviceBusy(int channel) const = 0;
    /// A clip was registered at `clipIndex` (a replaced clip keeps its index; its channels were stopped
    /// first).
    virtual void deviceClipAdded(int clipIndex) { (void)clipIndex; }
    /// Real time passed, for backends that keep their own clock.
    virtual void deviceAdvance(float seconds) { (void)seconds; }

    /// The clip registered at an index.
    const AudioClip& clipAt(int clipIndex) const { return clips_[static_cast<std::size_t>(clipIndex)]; }
    /// Number of registered clips.
    int clipCount() const { return static_cast<int>(clips_.size()); }
    /// The log the backend reports to.
    Log& log() { return log_; }
    /// Stops every channel; backends call it from their destructors while their device still exists.
    void stopAllChannels();

private:
    struct Channel {
        bool busy = false;
        bool releasing = false;
        bool loop = false;
        bool mainVoice = false;  // the source's own clip rather than a one-shot
        AudioSourceId owner;
        int clip = -1;
        int variant = 0;
        int priority = kDefaultPriority;
        float scale = 1.0f;
        std::uint64_t started = 0;
    };
    struct Source {
        std::uint32_t generation = 0;
        bool alive = false;
        AudioSourceSettings settings;
        int voice = -1;  // channel of the source's own clip, -1 when it does not play
    };

    Source* find(AudioSourceId id);
    const Source* find(AudioSourceId id) const;
    int clipIndex(std::string_view name);
    int startVoice(AudioSourceId owner, const Source& source, int clip, int variant, bool loop, bool main,
                   float scale, int fadeInMs);
    void refreshFinished();
    void freeChannel(int channel);
    void releaseChannel(int channel, int fadeOutMs);
    void applyVolume(int channel);
    void applyAllVolumes();
    float mixVolume(const Channel& channel) const;

    Log& log_;
    std::vector<Channel> channels_;
    std::vector<Source> sources_;
    std::vector<std::uint32_t> freeSources_;
    std::vector<AudioClip> clips_;
    std::unordered_map<std::string, int> clipByName_;
    std::set<std::string, std::less<>> reportedMissing_;
    float master_ = 1.0f;
    float sound_ = 1.0f;
    bool paused_ = false;
    std::uint64_t startCounter_ = 0;
    AudioStats stats_;
};

}  // namespace gb
