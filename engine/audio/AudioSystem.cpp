/*
 * Keeps the state of clips, sources and channels, and tells the backend what to sound through the
 * device calls. A play request goes from source to clip to variant, then startVoice asks
 * ChannelPicker for a channel, fills it in and starts the device. Volume and position changes are
 * worked out again per channel and sent only when the mix differs. A source's `voice` and its
 * channel's `owner` point at each other and must be cleared together, which freeChannel and
 * releaseChannel do. update() has to run regularly, since it moves the clock used for merging and
 * frees finished channels.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace gb {

namespace {

// Short fades where a sound is cut in the middle of its waveform: long enough to hide the step, short enough
// that a restarted motor does not sound late.
constexpr int kStopFadeMs = 30;
constexpr int kPitchCrossfadeMs = 40;
// A playing loop changes variant only once the asked pitch is clearly nearer another one, so a pitch that
// hovers on a boundary does not crossfade back and forth every frame.
constexpr float kPitchHysteresis = 0.02f;
// A copy cut for a newer one fades this fast: quick enough to free the ear, slow enough not to click.
constexpr int kReplaceFadeMs = 10;
// Resampling further than two octaves either way is no longer the same sound.
constexpr float kMinRate = 0.25f;
constexpr float kMaxRate = 4.0f;

// A value that is not finite becomes 0, so a bad volume is heard as silence and cannot spread
// through the mix product.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// The highest priority is the smaller number, as std::clamp needs its lower bound first.
int clampPriority(int p) {
    return std::clamp(p, AudioSystem::kHighestPriority, AudioSystem::kLowestPriority);
}

}  // namespace

// At least one channel exists even when zero or a negative count is asked for.
AudioSystem::AudioSystem(int channelCount, Log& log) : log_(log) {
    channels_.resize(static_cast<std::size_t>(std::max(1, channelCount)));
    // Slot 0 is never handed out, so a default-constructed handle is never valid.
    sources_.emplace_back();
}

AudioSystem::~AudioSystem() = default;

// Adds a clip or replaces the one of the same name. Replacing keeps the index, so later lookups by
// name reach the new sound.
void AudioSystem::addClip(AudioClip clip) {
    // An empty variant keeps index 0 valid for the code that picks or reads a variant without
    // checking.
    if (clip.variants.empty()) clip.variants.push_back({});
    // pickVariant returns an index into this order, so variants must not be reordered while a
    // channel plays the clip.
    std::stable_sort(clip.variants.begin(), clip.variants.end(),
                     [](const ClipVariant& a, const ClipVariant& b) {
                         if (a.take != b.take) return a.take < b.take;
                         if (a.pitch != b.pitch) return a.pitch < b.pitch;
                         return a.brightness < b.brightness;
                     });
    clip.volume = clamp01(clip.volume);
    auto it = clipByName_.find(clip.name);
    if (it != clipByName_.end()) {
        const int index = it->second;
        for (int c = 0; c < channelCount(); ++c) {
            // Channels that are fading out are stopped too: they still refer to the variants about
            // to be overwritten.
            if (channels_[static_cast<std::size_t>(c)].busy &&
                channels_[static_cast<std::size_t>(c)].clip == index) {
                deviceStop(c, 0);
                freeChannel(c);
            }
        }
        clips_[static_cast<std::size_t>(index)] = std::move(clip);
        deviceClipAdded(index);
        return;
    }
    const int index = static_cast<int>(clips_.size());
    clipByName_.emplace(clip.name, index);
    clips_.push_back(std::move(clip));
    deviceClipAdded(index);
}

bool AudioSystem::hasClip(std::string_view name) const {
    return clipByName_.count(std::string(name)) != 0;
}

float AudioSystem::clipSeconds(std::string_view name) const {
    auto it = clipByName_.find(std::string(name));
    return it == clipByName_.end() ? 0.0f : clips_[static_cast<std::size_t>(it->second)].seconds();
}

void AudioSystem::setClipVolume(std::string_view name, float volume) {
    auto it = clipByName_.find(std::string(name));
    if (it == clipByName_.end()) return;
    clips_[static_cast<std::size_t>(it->second)].volume = clamp01(volume);
    for (int c = 0; c < channelCount(); ++c) {
        if (channels_[static_cast<std::size_t>(c)].clip == it->second) applyVolume(c);
    }
}

float AudioSystem::clipVolume(std::string_view name) const {
    auto it = clipByName_.find(std::string(name));
    return it == clipByName_.end() ? 0.0f : clips_[static_cast<std::size_t>(it->second)].volume;
}

// Reuses a freed slot before growing the list. Raising the generation makes handles to the slot's
// former source fail in find().
AudioSourceId AudioSystem::createSource(const AudioSourceSettings& settings) {
    std::uint32_t index;
    if (!freeSources_.empty()) {
        index = freeSources_.back();
        freeSources_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(sources_.size());
        sources_.emplace_back();
    }
    Source& s = sources_[index];
    s.generation += 1;
    s.alive = true;
    s.settings = settings;
    s.settings.volume = clamp01(settings.volume);
    s.settings.priority = clampPriority(settings.priority);
    // A position that is not finite is dropped, and the source then plays unplaced.
    if (s.settings.position && !finite(*s.settings.position)) s.settings.position.reset();
    s.voice = -1;
    return AudioSourceId{index, s.generation};
}

void AudioSystem::destroySource(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    // Must come before `alive` is cleared: stop() looks the source up through find(), which would
    // refuse a dead one and leave its channels sounding.
    stop(id);
    s->alive = false;
    s->voice = -1;
    freeSources_.push_back(id.index);
}

bool AudioSystem::sourceExists(AudioSourceId id) const {
    return find(id) != nullptr;
}

// Changes only what the next play() starts; a sound already playing goes on.
void AudioSystem::setClip(AudioSourceId id, std::string_view clip) {
    if (Source* s = find(id)) s->settings.clip = std::string(clip);
}

// Starts the source's main sound, or restarts it on the channel it holds. An unknown clip returns
// early and leaves a sound in progress alone. Unlike playOnce, this also works while paused: the
// voice is started and then held.
void AudioSystem::play(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    const int clip = clipIndex(s->settings.clip);
    if (clip < 0) return;
    const int variant = clipAt(clip).pickVariant(s->settings.pitch, 0, 1.0f);
    const bool loop = s->settings.loop;
    const float rate = rateFor(clip, variant, s->settings.pitch);
    if (s->voice >= 0) {
        // Restarting on the channel it already holds needs no priority decision.
        Channel& ch = channels_[static_cast<std::size_t>(s->voice)];
        ch.clip = clip;
        ch.variant = variant;
        ch.loop = loop;
        ch.priority = s->settings.priority;
        ch.rate = rate;
        ch.position.reset();
        ch.started = ++startCounter_;
        ch.startedAt = now_;
        // Computed after the clip and position are set, because mixOf reads both from the channel.
        // With its own position reset, the channel follows the source.
        ch.sent = mixOf(ch);
        deviceStart(s->voice, VoiceStart{clip, variant, loop, rate, ch.sent, 0});
        if (paused_) devicePause(s->voice, true);
        stats_.started += 1;
        return;
    }
    VoiceRequest request;
    request.clip = clip;
    request.variant = variant;
    request.loop = loop;
    request.main = true;
    request.rate = rate;
    // Holds -1 when no channel was granted, so the source counts as not playing.
    s->voice = startVoice(id, *s, request);
}

void AudioSystem::playOnce(AudioSourceId id, std::string_view clipName, float volumeScale, float pitch) {
    OneShotSettings settings;
    settings.volume = volumeScale;
    settings.pitch = pitch;
    playOnce(id, clipName, settings);
}

// Plays a sound beside the source's main one. A copy of the same clip that started a moment ago
// absorbs the request; otherwise the number of copies is limited before a channel is taken. The
// source does not remember the new channel, but stop() and setVolume() still find it through
// `owner`.
void AudioSystem::playOnce(AudioSourceId id, std::string_view clipName, const OneShotSettings& settings) {
    Source* s = find(id);
    if (!s) return;
    const int clip = clipIndex(clipName);
    if (clip < 0) return;
    // Dropped rather than held, so one-shots asked for during a pause do not all sound together on
    // resume.
    if (paused_) {
        stats_.dropped += 1;
        return;
    }
    const float pitch = settings.pitch > 0.0f && std::isfinite(settings.pitch) ? settings.pitch : 1.0f;
    VoiceRequest request;
    request.clip = clip;
    request.variant = clipAt(clip).pickVariant(pitch, settings.take, settings.brightness);
    request.scale = clamp01(settings.volume);
    request.rate = rateFor(clip, request.variant, pitch);
    if (settings.position && finite(*settings.position)) request.position = settings.position;

    // Finished channels are freed first, or a request could merge into a copy that is no longer
    // heard.
    refreshFinished();
    if (const int copy = recentCopy(clip); copy >= 0) {
        // Heard as one: the copy that just started takes the louder volume and, with it, that one's place.
        Channel& ch = channels_[static_cast<std::size_t>(copy)];
        // The trial channel keeps the running copy's variant, rate, priority and start time; only
        // owner, scale and position are swapped. As the start time stays, repeated merges do not
        // lengthen the merge window.
        Channel asked = ch;
        asked.owner = id;
        asked.scale = request.scale;
        asked.position = request.position;
        const VoiceMix now = mixOf(ch);
        const VoiceMix wanted = mixOf(asked);
        // Loudness is judged at the louder ear: volume 0.5 with ears 0.6 and 0.8 gives 0.4, so a
        // request at 0.45 takes over. From then on the new owner controls the channel.
        if (wanted.volume * std::max(wanted.left, wanted.right) >
            now.volume * std::max(now.left, now.right)) {
            ch = asked;
            ch.sent = wanted;
            deviceSetMix(copy, wanted);
        }
        stats_.merged += 1;
        deviceMerged(copy, VoiceStart{clip, request.variant, false, request.rate, wanted, 0});
        return;
    }
    makeRoomForCopy(clip);
    startVoice(id, *s, request);
}

void AudioSystem::stop(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    // All channels are searched because a source can own several one-shots besides its main sound.
    // Those already fading are left to finish.
    for (int c = 0; c < channelCount(); ++c) {
        const Channel& ch = channels_[static_cast<std::size_t>(c)];
        if (ch.busy && !ch.releasing && ch.owner == id) releaseChannel(c, ch.loop ? kStopFadeMs : 0);
    }
    s->voice = -1;
}

// Answers for the main sound only, not for one-shots. The device is asked because `voice` stays
// set after a sound ends until the next refreshFinished().
bool AudioSystem::isPlaying(AudioSourceId id) const {
    const Source* s = find(id);
    if (!s || s->voice < 0) return false;
    return deviceBusy(s->voice);
}

void AudioSystem::setVolume(AudioSourceId id, float volume) {
    Source* s = find(id);
    if (!s) return;
    const float v = clamp01(volume);
    if (v == s->settings.volume) return;
    s->settings.volume = v;
    for (int c = 0; c < channelCount(); ++c) {
        const Channel& ch = channels_[static_cast<std::size_t>(c)];
        if (ch.busy && !ch.releasing && ch.owner == id) applyVolume(c);
    }
}

float AudioSystem::volume(AudioSourceId id) const {
    const Source* s = find(id);
    return s ? s->settings.volume : 0.0f;
}

void AudioSystem::setPriority(AudioSourceId id, int priority) {
    Source* s = find(id);
    if (!s) return;
    s->settings.priority = clampPriority(priority);
    // Sounds already playing keep the rank they started with except the source's own clip, which is the
    // sound a game re-ranks (a death sound raised above the hits while it plays).
    if (s->voice >= 0) channels_[static_cast<std::size_t>(s->voice)].priority = s->settings.priority;
}

void AudioSystem::setLoop(AudioSourceId id, bool loop) {
    if (Source* s = find(id)) s->settings.loop = loop;
}

// Stores the pitch for the next play() and bends a running loop at once, by resampling it or by
// crossfading to a nearer variant. A main sound that does not loop keeps its pitch.
void AudioSystem::setPitch(AudioSourceId id, float pitch) {
    Source* s = find(id);
    if (!s || !(pitch > 0.0f) || !std::isfinite(pitch)) return;
    s->settings.pitch = pitch;
    if (s->voice < 0 || !deviceBusy(s->voice)) return;
    Channel& ch = channels_[static_cast<std::size_t>(s->voice)];
    if (!ch.loop) return;
    const AudioClip& clip = clipAt(ch.clip);
    const int wanted = clip.pickVariant(pitch, 0, 1.0f);
    const float current =
        std::fabs(std::log(pitch / clip.variants[static_cast<std::size_t>(ch.variant)].pitch));
    const float next = std::fabs(std::log(pitch / clip.variants[static_cast<std::size_t>(wanted)].pitch));
    // With variants at 1.0 and 1.5 and the first playing, pitch 1.23 gives distances 0.207 and
    // 0.198, too close to switch. Pitch 1.25 gives 0.223 and 0.182, a gap above 0.02, so it
    // switches.
    if (wanted == ch.variant || next > current - kPitchHysteresis) {
        // The same rendering, resampled: the pitch follows a motor's speed smoothly.
        const float rate = rateFor(ch.clip, ch.variant, pitch);
        if (rate != ch.rate) {
            ch.rate = rate;
            deviceSetRate(s->voice, rate);
        }
        return;
    }
    VoiceRequest request;
    request.clip = ch.clip;
    request.variant = wanted;
    request.loop = true;
    request.main = true;
    request.rate = rateFor(ch.clip, wanted, pitch);
    request.fadeInMs = kPitchCrossfadeMs;
    // The request is filled before this call, which may reset the channel behind `ch`. It also
    // clears `voice`, so the new voice must be assigned afterwards.
    releaseChannel(s->voice, kPitchCrossfadeMs);
    s->voice = startVoice(id, *s, request);
}

void AudioSystem::setSourcePosition(AudioSourceId id, glm::vec3 position) {
    Source* s = find(id);
    if (!s || !finite(position)) return;
    s->settings.position = position;
    applyAllVolumes();
}

void AudioSystem::clearSourcePosition(AudioSourceId id) {
    Source* s = find(id);
    if (!s || !s->settings.position) return;
    s->settings.position.reset();
    applyAllVolumes();
}

// An unusable position or direction leaves the former listener in place. `right` may have any
// usable length, as it is normalised here.
void AudioSystem::setListener(glm::vec3 position, glm::vec3 right) {
    if (!finite(position) || !finite(right)) return;
    const float length = glm::length(right);
    if (!(length > 1e-6f)) return;
    listener_ = position;
    listenerRight_ = right / length;
    hasListener_ = true;
    applyAllVolumes();
}

// Gives the gain of the two ears for a place in the world. Without a position or a listener, the
// default ears of VoiceMix apply. mixOf replaces the volume set here.
VoiceMix AudioSystem::placement(const std::optional<glm::vec3>& position) const {
    VoiceMix mix;
    mix.volume = 1.0f;
    if (!position || !hasListener_) return mix;
    const glm::vec3 offset = *position - listener_;
    const float distance = glm::length(offset);
    float side = 0.0f;
    // The projection on the listener's right axis, from -1 (left) to 1 (right). A sound at the
    // listener stays centred, which also avoids dividing by zero.
    if (distance > 1e-4f) side = std::clamp(glm::dot(offset, listenerRight_) / distance, -1.0f, 1.0f);
    // Equal power: left² + right² stays 1 wherever the sound is, so moving it never changes its loudness.
    const float angle = (side * kPanWidth + 1.0f) * 0.25f * 3.14159265f;
    // Gain falls as reference over distance: twice the reference gives 0.5, unless the floor is
    // higher. Closer than the reference, the quotient stays at 1.
    const float attenuation =
        std::max(kDistanceFloor, kReferenceDistance / std::max(distance, kReferenceDistance));
    mix.left = std::cos(angle) * attenuation;
    mix.right = std::sin(angle) * attenuation;
    return mix;
}

void AudioSystem::setMasterVolume(float volume) {
    master_ = clamp01(volume);
    applyAllVolumes();
}

void AudioSystem::setSoundVolume(float volume) {
    sound_ = clamp01(volume);
    applyAllVolumes();
}

void AudioSystem::pauseAll() {
    if (paused_) return;
    paused_ = true;
    // Channel -1 addresses all channels at once.
    devicePause(-1, true);
}

void AudioSystem::resumeAll() {
    if (!paused_) return;
    paused_ = false;
    devicePause(-1, false);
}

void AudioSystem::update(float unscaledDelta) {
    // The clock also runs during a pause, while the device is advanced only when not paused.
    if (unscaledDelta > 0.0f && std::isfinite(unscaledDelta)) now_ += unscaledDelta;
    if (!paused_ && unscaledDelta > 0.0f) deviceAdvance(unscaledDelta);
    refreshFinished();
}

int AudioSystem::busyChannels() const {
    int n = 0;
    for (int c = 0; c < channelCount(); ++c) {
        // `busy` can lag behind the device until the next refresh, so both are checked.
        if (channels_[static_cast<std::size_t>(c)].busy && deviceBusy(c)) ++n;
    }
    return n;
}

std::string AudioSystem::channelClip(int channel) const {
    if (channel < 0 || channel >= channelCount()) return {};
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (!ch.busy || ch.clip < 0 || !deviceBusy(channel)) return {};
    return clips_[static_cast<std::size_t>(ch.clip)].name;
}

float AudioSystem::channelVolume(int channel) const {
    if (channel < 0 || channel >= channelCount()) return 0.0f;
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
    return ch.busy ? mixVolume(ch) : 0.0f;
}

// Returns the mix last sent to the device, whereas channelVolume works the volume out afresh.
VoiceMix AudioSystem::channelMix(int channel) const {
    if (channel < 0 || channel >= channelCount()) return VoiceMix{};
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
    return ch.busy ? ch.sent : VoiceMix{};
}

// Cuts fading channels as well. The sources stay alive and can be played again.
void AudioSystem::stopAllChannels() {
    for (int c = 0; c < channelCount(); ++c) {
        if (channels_[static_cast<std::size_t>(c)].busy) {
            deviceStop(c, 0);
            freeChannel(c);
        }
    }
}

// Turns a handle into its source, or null when the slot is reserved, out of range, dead or since
// reused. The pointer is for immediate use, as createSource may grow the list.
AudioSystem::Source* AudioSystem::find(AudioSourceId id) {
    if (id.index == 0 || id.index >= sources_.size()) return nullptr;
    Source& s = sources_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioSystem::Source* AudioSystem::find(AudioSourceId id) const {
    return const_cast<AudioSystem*>(this)->find(id);
}

int AudioSystem::clipIndex(std::string_view name) {
    auto it = clipByName_.find(std::string(name));
    if (it != clipByName_.end()) return it->second;
    // Once per name: a missing clip asked for on every hit would flood the log.
    if (reportedMissing_.insert(std::string(name)).second) {
        log_.warnf("audio: no clip named '{}'", name);
    }
    return -1;
}

// Takes a channel for a new sound and returns its index, or -1 when the picker grants none.
// Finished channels are released first so that the picker sees them as free.
int AudioSystem::startVoice(AudioSourceId owner, const Source& source, const VoiceRequest& request) {
    refreshFinished();
    std::vector<ChannelUse> uses(channels_.size());
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        const Channel& ch = channels_[c];
        uses[c] = ChannelUse{ch.busy, ch.priority, ch.loop, ch.releasing, ch.started};
    }
    const int channel = ChannelPicker::pick(uses, source.settings.priority);
    if (channel < 0) {
        stats_.dropped += 1;
        return -1;
    }
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (ch.busy) {
        // Taking a channel that was already fading out is not counted as a theft.
        if (!ch.releasing) stats_.stolen += 1;
        deviceStop(channel, 0);
        // Clears the former owner's `voice`; otherwise that source would treat the new sound as
        // its own.
        freeChannel(channel);
    }
    ch.busy = true;
    ch.releasing = false;
    ch.loop = request.loop;
    ch.mainVoice = request.main;
    ch.owner = owner;
    ch.clip = request.clip;
    ch.variant = request.variant;
    ch.priority = source.settings.priority;
    ch.scale = request.scale;
    ch.rate = request.rate;
    ch.position = request.position;
    ch.started = ++startCounter_;
    ch.startedAt = now_;
    // Needs the clip, owner, scale and position set above, since the mix is derived from them.
    ch.sent = mixOf(ch);
    deviceStart(channel, VoiceStart{request.clip, request.variant, request.loop, request.rate, ch.sent,
                                    request.fadeInMs});
    if (paused_) devicePause(channel, true);
    stats_.started += 1;
    // Called once the channel is filled in, so the peaks include the new voice.
    countVoices(request.clip);
    return channel;
}

void AudioSystem::countVoices(int clip) {
    int copies = 0;
    int voices = 0;
    for (const Channel& ch : channels_) {
        if (!ch.busy || ch.releasing) continue;
        ++voices;
        copies += ch.clip == clip ? 1 : 0;
    }
    stats_.mostCopies = std::max(stats_.mostCopies, copies);
    stats_.mostVoices = std::max(stats_.mostVoices, voices);
}

int AudioSystem::recentCopy(int clip) const {
    int found = -1;
    for (int c = 0; c < channelCount(); ++c) {
        const Channel& ch = channels_[static_cast<std::size_t>(c)];
        // Main sounds and loops are left out, because their source goes on controlling them
        // individually.
        if (!ch.busy || ch.releasing || ch.mainVoice || ch.loop || ch.clip != clip) continue;
        if (now_ - ch.startedAt >= kMergeSeconds) continue;
        if (found < 0 || ch.started > channels_[static_cast<std::size_t>(found)].started) found = c;
    }
    return found;
}

// Fades out one copy when the limit is reached, so the one about to start does not exceed it. The
// quietest goes, and among equals the oldest: with levels 0.3, 0.2 and 0.2, the earlier of the
// last two.
void AudioSystem::makeRoomForCopy(int clip) {
    int copies = 0;
    int victim = -1;
    float victimLevel = 0.0f;
    for (int c = 0; c < channelCount(); ++c) {
        const Channel& ch = channels_[static_cast<std::size_t>(c)];
        if (!ch.busy || ch.releasing || ch.mainVoice || ch.loop || ch.clip != clip) continue;
        ++copies;
        const VoiceMix mix = mixOf(ch);
        const float level = mix.volume * std::max(mix.left, mix.right);
        const bool quieter =
            victim < 0 || level < victimLevel ||
            (level == victimLevel && ch.started < channels_[static_cast<std::size_t>(victim)].started);
        if (quieter) {
            victim = c;
            victimLevel = level;
        }
    }
    if (copies < kMaxCopies || victim < 0) return;
    releaseChannel(victim, kReplaceFadeMs);
    stats_.replaced += 1;
}

// The resampling factor that turns a variant's own pitch into the asked one: 1.5 from a rendering
// at 1.25 gives 1.2. Asking 9 of a rendering at 1 is held at 4.
float AudioSystem::rateFor(int clip, int variant, float pitch) const {
    const float own = clipAt(clip).variants[static_cast<std::size_t>(variant)].pitch;
    if (!(own > 0.0f) || !(pitch > 0.0f)) return 1.0f;
    return std::clamp(pitch / own, kMinRate, kMaxRate);
}

// A channel's own position wins. Otherwise it follows its source, so moving the source moves the
// sounds that were started without a place.
std::optional<glm::vec3> AudioSystem::placeOf(const Channel& ch) const {
    if (ch.position) return ch.position;
    if (const Source* s = find(ch.owner)) return s->settings.position;
    return std::nullopt;
}

VoiceMix AudioSystem::mixOf(const Channel& ch) const {
    VoiceMix mix = placement(placeOf(ch));
    mix.volume = mixVolume(ch);
    return mix;
}

void AudioSystem::refreshFinished() {
    for (int c = 0; c < channelCount(); ++c) {
        if (channels_[static_cast<std::size_t>(c)].busy && !deviceBusy(c)) freeChannel(c);
    }
}

// Forgets a channel without touching the device, so a sound still running must be stopped first.
void AudioSystem::freeChannel(int channel) {
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (ch.mainVoice && !ch.releasing) {
        // The source may have moved on to another channel, and that newer link must survive.
        if (Source* s = find(ch.owner); s && s->voice == channel) s->voice = -1;
    }
    ch = Channel{};
}

// Ends a sound while the device may still need the channel. During a fade it stays busy and marked
// as releasing, until refreshFinished sees that the device is done.
void AudioSystem::releaseChannel(int channel, int fadeOutMs) {
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (ch.mainVoice) {
        if (Source* s = find(ch.owner); s && s->voice == channel) s->voice = -1;
    }
    // During a pause the channel is cut at once, so it is free immediately instead of waiting on a
    // fade.
    if (fadeOutMs <= 0 || paused_) {
        deviceStop(channel, 0);
        ch = Channel{};
        return;
    }
    deviceStop(channel, fadeOutMs);
    ch.releasing = true;
    ch.mainVoice = false;
    // Without an owner, later stop or volume calls on the source no longer reach the fading sound.
    ch.owner = AudioSourceId{};
}

void AudioSystem::applyVolume(int channel) {
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    // A fading channel keeps the mix it had, so a volume change does not disturb the fade.
    if (!ch.busy || ch.releasing) return;
    const VoiceMix mix = mixOf(ch);
    if (mix.volume == ch.sent.volume && mix.left == ch.sent.left && mix.right == ch.sent.right) return;
    ch.sent = mix;
    deviceSetMix(channel, mix);
}

void AudioSystem::applyAllVolumes() {
    for (int c = 0; c < channelCount(); ++c) applyVolume(c);
}

// Multiplies all the volumes: master 0.8, sound 0.5, clip 1, scale 0.5 and source 0.5 give 0.1.
// When the owner is gone, its factor is left out.
float AudioSystem::mixVolume(const Channel& ch) const {
    if (ch.clip < 0) return 0.0f;
    float v = master_ * sound_ * clips_[static_cast<std::size_t>(ch.clip)].volume * ch.scale;
    if (const Source* s = find(ch.owner)) v *= s->settings.volume;
    return v;
}

}  // namespace gb
