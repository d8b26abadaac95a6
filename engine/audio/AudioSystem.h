#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ChannelPicker.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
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
    /// Where the source is in the world; a source without one is heard in the middle (interface sounds).
    std::optional<glm::vec3> position = std::nullopt;
};

/// How one one-shot plays.
struct OneShotSettings {
    /// Multiplies the source volume, 0 … 1.
    float volume = 1.0f;
    /// Playback speed: the nearest rendered variant, resampled to exactly this pitch.
    float pitch = 1.0f;
    /// Which separately rendered take (modulo the clip's takes); callers draw it from the game's random.
    int take = 0;
    /// Brightness of the variant, 0 (dull) … 1.
    float brightness = 1.0f;
    /// Where this sound happens; without one it follows its source's position (or has none).
    std::optional<glm::vec3> position = std::nullopt;
};

/// Counters of what the mixer did, for tests and the debug overlay.
struct AudioStats {
    int started = 0;     ///< Sounds that got a channel.
    int stolen = 0;      ///< Sounds cut short to free a channel for a more important one.
    int dropped = 0;     ///< Sounds that found no channel, or were asked for while paused.
    int merged = 0;      ///< One-shots folded into a copy of the same clip that had just started.
    int replaced = 0;    ///< Copies of a clip cut short because a newer copy would have made one too many.
    int mostCopies = 0;  ///< The most copies of one clip sounding at once.
    int mostVoices = 0;  ///< The most channels sounding at once.
};

/// What a channel is mixed at: the volume (everything multiplied but placement) and the placement's gains
/// for the left and right output (equal-power pan and distance).
struct VoiceMix {
    /// Gain of each side for a sound without a place: the middle of an equal-power pan.
    static constexpr float kCentreGain = 0.70710678f;
    float volume = 0.0f;
    float left = kCentreGain;
    float right = kCentreGain;
};

/// What a backend needs to start a channel.
struct VoiceStart {
    int clip = -1;
    int variant = 0;
    bool loop = false;
    /// Playback speed relative to the variant's own (1 plays it as rendered).
    float rate = 1.0f;
    VoiceMix mix;
    int fadeInMs = 0;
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
    /// Copies of one clip heard at once.
    static constexpr int kMaxCopies = 2;
    /// Starts of one clip closer together than this are one sound.
    static constexpr double kMergeSeconds = 0.040;
    /// Distance up to which a sound is heard at full volume; beyond it the volume falls as 1/distance …
    static constexpr float kReferenceDistance = 4.0f;
    /// … down to this floor, so a fight across the arena is still heard.
    static constexpr float kDistanceFloor = 0.25f;
    /// How far a sound at the listener's side is panned (1 would be one ear only).
    static constexpr float kPanWidth = 0.8f;

    /// A mixer of `channelCount` channels that logs to `log`.
    AudioSystem(int channelCount, Log& log);
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Sample rate clips should be rendered at for this backend.
    virtual int sampleRate() const { return 44100; }
    /// True when sound reaches a real device (false for the silent backend and the dummy driver).
    virtual bool audible() const = 0;
    /// True when clips must be rendered with their real samples (a device or a recording hears them); the
    /// silent backend only needs their lengths.
    virtual bool needsSamples() const { return audible(); }
    /// Short name of the backend for the log ("mixer", "offline-mixer", "silent").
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
    /// Plays `clip` once on any channel the priorities allow, overlapping the source's other sounds. At most
    /// kMaxCopies of one clip sound at once (a further start cuts the quietest, then oldest, short), and a
    /// start within kMergeSeconds of another start of the same clip is folded into it, which keeps the
    /// louder of the two volumes: a dozen hits in one frame are one hit, not a dozen in phase.
    void playOnce(AudioSourceId source, std::string_view clip, const OneShotSettings& settings);
    /// playOnce with a volume scale and a pitch, take 0 and the source's position.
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
    /// Pitch of the source's clip. A playing loop follows it at once by resampling, and moves to a clearly
    /// nearer variant with a short crossfade.
    void setPitch(AudioSourceId source, float pitch);
    /// Places the source in the world; its sounds (playing ones too) are panned and attenuated from the
    /// listener.
    void setSourcePosition(AudioSourceId source, glm::vec3 position);
    /// Takes the source's place away: its sounds are heard in the middle again.
    void clearSourcePosition(AudioSourceId source);
    /// The ears: where they are and the direction of their right, in world space (the camera each frame).
    /// Until it is first set, every sound is heard in the middle.
    void setListener(glm::vec3 position, glm::vec3 right);
    /// True once setListener was called.
    bool hasListener() const { return hasListener_; }
    glm::vec3 listenerPosition() const { return listener_; }
    glm::vec3 listenerRight() const { return listenerRight_; }
    /// The gains a sound at `position` gets from the current listener.
    VoiceMix placement(const std::optional<glm::vec3>& position) const;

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
    /// Volume a channel is mixed at now, everything multiplied but its placement.
    float channelVolume(int channel) const;
    /// The left and right gains of a channel's placement (both VoiceMix::kCentreGain without a place).
    VoiceMix channelMix(int channel) const;
    /// What the mixer did so far.
    const AudioStats& stats() const { return stats_; }

protected:
    /// Starts a variant of a clip on `channel` from its beginning, replacing what the channel played.
    virtual void deviceStart(int channel, const VoiceStart& start) = 0;
    /// Stops a channel, at once or fading out over `fadeOutMs`.
    virtual void deviceStop(int channel, int fadeOutMs) = 0;
    /// Sets a channel's volume and placement.
    virtual void deviceSetMix(int channel, const VoiceMix& mix) = 0;
    /// A one-shot asked for was folded into the copy of its clip on `channel` that had just started, instead
    /// of starting; `asked` is what it would have started with.
    virtual void deviceMerged(int channel, const VoiceStart& asked) { (void)channel, (void)asked; }
    /// Sets a channel's playback speed relative to its variant's own.
    virtual void deviceSetRate(int channel, float rate) { (void)channel, (void)rate; }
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
        float rate = 1.0f;
        // A one-shot's own place; without one the channel follows its owner's.
        std::optional<glm::vec3> position;
        std::uint64_t started = 0;
        double startedAt = 0.0;
        VoiceMix sent;  // what the device was last told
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
    struct VoiceRequest {
        int clip = -1;
        int variant = 0;
        bool loop = false;
        bool main = false;
        float scale = 1.0f;
        float rate = 1.0f;
        std::optional<glm::vec3> position;
        int fadeInMs = 0;
    };
    int startVoice(AudioSourceId owner, const Source& source, const VoiceRequest& request);
    int recentCopy(int clip) const;
    void countVoices(int clip);
    void makeRoomForCopy(int clip);
    float rateFor(int clip, int variant, float pitch) const;
    std::optional<glm::vec3> placeOf(const Channel& channel) const;
    VoiceMix mixOf(const Channel& channel) const;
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
    bool hasListener_ = false;
    glm::vec3 listener_{0.0f};
    glm::vec3 listenerRight_{1.0f, 0.0f, 0.0f};
    double now_ = 0.0;
    bool paused_ = false;
    std::uint64_t startCounter_ = 0;
    AudioStats stats_;
};

}  // namespace gb
