/*
 * Stands in for a sound device by giving each channel a countdown in seconds. Starting a sound
 * fills the channel's voice and logs a play record; deviceAdvance runs the countdowns and clears
 * the voices that end, and deviceBusy reports what is left. Calls for a single channel index
 * voices_ unchecked, so the channel has to be below the channel count.
 */
#include "engine/audio/SilentAudio.h"

namespace gb {

SilentAudio::SilentAudio(Log& log, int channelCount, int sampleRate)
    : AudioSystem(channelCount, log), sampleRate_(sampleRate) {
    voices_.resize(static_cast<std::size_t>(this->channelCount()));
}

SilentAudio::~SilentAudio() {
    // Done while voices_ and this class's overrides still exist: in the base destructor virtual
    // calls no longer reach them.
    stopAllChannels();
}

int SilentAudio::playCount(std::string_view clip) const {
    int n = 0;
    for (const PlayRecord& r : plays_) n += r.clip == clip ? 1 : 0;
    return n;
}

const PlayRecord* SilentAudio::lastPlay(std::string_view clip) const {
    // Newest first. The pointer leads into plays_, so the next recorded sound or clearPlays can
    // leave it dangling.
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it) {
        if (it->clip == clip) return &*it;
    }
    return nullptr;
}

void SilentAudio::deviceStart(int channel, const VoiceStart& start) {
    const AudioClip& clip = clipAt(start.clip);
    const ClipVariant& v = clip.variants[static_cast<std::size_t>(start.variant)];
    Voice& voice = voices_[static_cast<std::size_t>(channel)];
    voice.active = true;
    voice.loop = start.loop;
    voice.paused = false;
    voice.rate = start.rate > 0.0f ? start.rate : 1.0f;
    // Uses the clip's own sample rate, not sampleRate_: 44100 samples at 44100 Hz and rate 2 last
    // 0.5 s.
    voice.remaining = static_cast<double>(v.length()) / static_cast<double>(clip.sampleRate) /
                      static_cast<double>(voice.rate);
    voice.volume = start.mix.volume;
    plays_.push_back(PlayRecord{clip.name, channel, start.mix.volume, v.pitch, start.loop, v.take,
                                v.brightness, start.rate, start.mix.left, start.mix.right});
}

void SilentAudio::deviceMerged(int channel, const VoiceStart& asked) {
    const AudioClip& clip = clipAt(asked.clip);
    const ClipVariant& v = clip.variants[static_cast<std::size_t>(asked.variant)];
    plays_.push_back(PlayRecord{clip.name, channel, asked.mix.volume, v.pitch, false, v.take, v.brightness,
                                asked.rate, asked.mix.left, asked.mix.right, true});
}

void SilentAudio::deviceStop(int channel, int fadeOutMs) {
    Voice& voice = voices_[static_cast<std::size_t>(channel)];
    if (fadeOutMs > 0 && voice.active) {
        // A fade keeps the channel busy for its length: 250 ms leaves 0.25 s. The loop flag has to
        // go, as deviceAdvance never counts a looping voice down.
        voice.loop = false;
        voice.remaining = fadeOutMs / 1000.0;
        return;
    }
    voice = Voice{};
}

void SilentAudio::deviceSetMix(int channel, const VoiceMix& mix) {
    voices_[static_cast<std::size_t>(channel)].volume = mix.volume;
}

void SilentAudio::deviceSetRate(int channel, float rate) {
    voices_[static_cast<std::size_t>(channel)].rate = rate;
}

void SilentAudio::devicePause(int channel, bool paused) {
    // A negative channel stands for all of them.
    if (channel < 0) {
        held_ = paused;
        for (Voice& v : voices_) v.paused = paused;
        return;
    }
    voices_[static_cast<std::size_t>(channel)].paused = paused;
}

bool SilentAudio::deviceBusy(int channel) const {
    return voices_[static_cast<std::size_t>(channel)].active;
}

void SilentAudio::deviceAdvance(float seconds) {
    for (Voice& v : voices_) {
        if (!v.active || v.paused || v.loop) continue;
        v.remaining -= seconds;
        if (v.remaining <= 0.0) v = Voice{};
    }
}

}  // namespace gb
