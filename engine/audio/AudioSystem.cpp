#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"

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

float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
int clampPriority(int p) {
    return std::clamp(p, AudioSystem::kHighestPriority, AudioSystem::kLowestPriority);
}

}  // namespace

AudioSystem::AudioSystem(int channelCount, Log& log) : log_(log) {
    channels_.resize(static_cast<std::size_t>(std::max(1, channelCount)));
    // Slot 0 is never handed out, so a default-constructed handle is never valid.
    sources_.emplace_back();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::addClip(AudioClip clip) {
    if (clip.variants.empty()) clip.variants.push_back({});
    std::sort(clip.variants.begin(), clip.variants.end(),
              [](const ClipVariant& a, const ClipVariant& b) { return a.pitch < b.pitch; });
    clip.volume = clamp01(clip.volume);
    auto it = clipByName_.find(clip.name);
    if (it != clipByName_.end()) {
        const int index = it->second;
        for (int c = 0; c < channelCount(); ++c) {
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
    s.voice = -1;
    return AudioSourceId{index, s.generation};
}

void AudioSystem::destroySource(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    stop(id);
    s->alive = false;
    s->voice = -1;
    freeSources_.push_back(id.index);
}

bool AudioSystem::sourceExists(AudioSourceId id) const {
    return find(id) != nullptr;
}

void AudioSystem::setClip(AudioSourceId id, std::string_view clip) {
    if (Source* s = find(id)) s->settings.clip = std::string(clip);
}

void AudioSystem::play(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    const int clip = clipIndex(s->settings.clip);
    if (clip < 0) return;
    const int variant = clipAt(clip).nearestVariant(s->settings.pitch);
    const bool loop = s->settings.loop;
    if (s->voice >= 0) {
        // Restarting on the channel it already holds needs no priority decision.
        Channel& ch = channels_[static_cast<std::size_t>(s->voice)];
        ch.clip = clip;
        ch.variant = variant;
        ch.loop = loop;
        ch.priority = s->settings.priority;
        ch.started = ++startCounter_;
        deviceStart(s->voice, clip, variant, loop, mixVolume(ch), 0);
        if (paused_) devicePause(s->voice, true);
        stats_.started += 1;
        return;
    }
    s->voice = startVoice(id, *s, clip, variant, loop, true, 1.0f, 0);
}

void AudioSystem::playOnce(AudioSourceId id, std::string_view clipName, float volumeScale, float pitch) {
    Source* s = find(id);
    if (!s) return;
    const int clip = clipIndex(clipName);
    if (clip < 0) return;
    if (paused_) {
        stats_.dropped += 1;
        return;
    }
    startVoice(id, *s, clip, clipAt(clip).nearestVariant(pitch), false, false, clamp01(volumeScale), 0);
}

void AudioSystem::stop(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    for (int c = 0; c < channelCount(); ++c) {
        const Channel& ch = channels_[static_cast<std::size_t>(c)];
        if (ch.busy && !ch.releasing && ch.owner == id) releaseChannel(c, ch.loop ? kStopFadeMs : 0);
    }
    s->voice = -1;
}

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

void AudioSystem::setPitch(AudioSourceId id, float pitch) {
    Source* s = find(id);
    if (!s || !(pitch > 0.0f) || !std::isfinite(pitch)) return;
    s->settings.pitch = pitch;
    if (s->voice < 0 || !deviceBusy(s->voice)) return;
    Channel& ch = channels_[static_cast<std::size_t>(s->voice)];
    const AudioClip& clip = clipAt(ch.clip);
    const int wanted = clip.nearestVariant(pitch);
    if (wanted == ch.variant || !ch.loop) return;
    const float current =
        std::fabs(std::log(pitch / clip.variants[static_cast<std::size_t>(ch.variant)].pitch));
    const float next = std::fabs(std::log(pitch / clip.variants[static_cast<std::size_t>(wanted)].pitch));
    if (next > current - kPitchHysteresis) return;
    const int clipIdx = ch.clip;
    const int old = s->voice;
    releaseChannel(old, kPitchCrossfadeMs);
    s->voice = startVoice(id, *s, clipIdx, wanted, true, true, 1.0f, kPitchCrossfadeMs);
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
    devicePause(-1, true);
}

void AudioSystem::resumeAll() {
    if (!paused_) return;
    paused_ = false;
    devicePause(-1, false);
}

void AudioSystem::update(float unscaledDelta) {
    if (!paused_ && unscaledDelta > 0.0f) deviceAdvance(unscaledDelta);
    refreshFinished();
}

int AudioSystem::busyChannels() const {
    int n = 0;
    for (int c = 0; c < channelCount(); ++c) {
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

void AudioSystem::stopAllChannels() {
    for (int c = 0; c < channelCount(); ++c) {
        if (channels_[static_cast<std::size_t>(c)].busy) {
            deviceStop(c, 0);
            freeChannel(c);
        }
    }
}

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

int AudioSystem::startVoice(AudioSourceId owner, const Source& source, int clip, int variant, bool loop,
                            bool main, float scale, int fadeInMs) {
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
        if (!ch.releasing) stats_.stolen += 1;
        deviceStop(channel, 0);
        freeChannel(channel);
    }
    ch.busy = true;
    ch.releasing = false;
    ch.loop = loop;
    ch.mainVoice = main;
    ch.owner = owner;
    ch.clip = clip;
    ch.variant = variant;
    ch.priority = source.settings.priority;
    ch.scale = scale;
    ch.started = ++startCounter_;
    deviceStart(channel, clip, variant, loop, mixVolume(ch), fadeInMs);
    if (paused_) devicePause(channel, true);
    stats_.started += 1;
    return channel;
}

void AudioSystem::refreshFinished() {
    for (int c = 0; c < channelCount(); ++c) {
        if (channels_[static_cast<std::size_t>(c)].busy && !deviceBusy(c)) freeChannel(c);
    }
}

void AudioSystem::freeChannel(int channel) {
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (ch.mainVoice && !ch.releasing) {
        if (Source* s = find(ch.owner); s && s->voice == channel) s->voice = -1;
    }
    ch = Channel{};
}

void AudioSystem::releaseChannel(int channel, int fadeOutMs) {
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (ch.mainVoice) {
        if (Source* s = find(ch.owner); s && s->voice == channel) s->voice = -1;
    }
    if (fadeOutMs <= 0 || paused_) {
        deviceStop(channel, 0);
        ch = Channel{};
        return;
    }
    deviceStop(channel, fadeOutMs);
    ch.releasing = true;
    ch.mainVoice = false;
    ch.owner = AudioSourceId{};
}

void AudioSystem::applyVolume(int channel) {
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (!ch.busy || ch.releasing) return;
    deviceSetVolume(channel, mixVolume(ch));
}

void AudioSystem::applyAllVolumes() {
    for (int c = 0; c < channelCount(); ++c) applyVolume(c);
}

float AudioSystem::mixVolume(const Channel& ch) const {
    if (ch.clip < 0) return 0.0f;
    float v = master_ * sound_ * clips_[static_cast<std::size_t>(ch.clip)].volume * ch.scale;
    if (const Source* s = find(ch.owner)) v *= s->settings.volume;
    return v;
}

}  // namespace gb
