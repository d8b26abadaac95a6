/*
 * Connects the channel bookkeeping of AudioSystem to a Mixer, rendered either by SDL's audio
 * callback or by the caller. Each device hook changes the mixer between lock() and unlock().
 * deviceId_ tells the two modes apart: 0 means no device, which turns the locks into no-ops and
 * lets render() produce sound.
 */
#include "engine/audio/MixerAudio.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace gb {

namespace {

constexpr int kFrequency = 44100;

}  // namespace

MixerAudio::MixerAudio(int channels, int sampleRate, Log& log)
    : AudioSystem(channels, log), mixer_(channelCount(), sampleRate) {}

std::unique_ptr<MixerAudio> MixerAudio::offline(Log& log, int channels, int sampleRate) {
    return std::unique_ptr<MixerAudio>(new MixerAudio(channels, sampleRate, log));
}

std::unique_ptr<MixerAudio> MixerAudio::open(const DeviceSettings& settings, Log& log, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio(settings.channels, kFrequency, log));
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // The clamp also keeps the value within the 16 bits of the field.
    want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 256, 8192));
    want.callback = &MixerAudio::callback;
    // The callback gets this raw pointer; the object stays at the same heap address when the
    // unique_ptr is moved to the caller.
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts to the hardware's, so the mixer always renders 16-bit stereo
    // at 44.1 kHz, the same as a recording.
    const char* device = settings.device.empty() ? nullptr : settings.device.c_str();
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(device, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        // deviceId_ is still 0, so the destructor will not undo the subsystem's start; it has to
        // happen here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    audio->driver_ = driver ? driver : "unknown";
    audio->deviceId_ = id;
    // SDL opens a device paused, so the callback first runs after this, when driver_ and deviceId_
    // are set.
    SDL_PauseAudioDevice(id, 0);
    return audio;
}

MixerAudio::~MixerAudio() {
    if (deviceId_ != 0) {
        // Closing comes first because it ends the callback. Clearing the id then keeps lock() from
        // using a closed device while the channels are stopped. That is done here, while mixer_
        // exists and virtual calls still reach this class.
        SDL_CloseAudioDevice(deviceId_);
        deviceId_ = 0;
        stopAllChannels();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (resetHint_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        stopAllChannels();
    }
}

bool MixerAudio::audible() const {
    return deviceId_ != 0 && driver_ != "dummy" && driver_ != "disk";
}

void MixerAudio::callback(void* self, std::uint8_t* stream, int bytes) {
    // SDL holds the device's lock around this call: the game side changes the mixer only under it.
    auto* audio = static_cast<MixerAudio*>(self);
    // A frame is two 16-bit samples: 4096 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(std::int16_t));
    audio->mixer_.render(reinterpret_cast<std::int16_t*>(stream), frames);
}

// While this is held SDL does not run the callback. It is const so that deviceBusy() can use it.
void MixerAudio::lock() const {
    if (deviceId_ != 0) SDL_LockAudioDevice(deviceId_);
}

void MixerAudio::unlock() const {
    if (deviceId_ != 0) SDL_UnlockAudioDevice(deviceId_);
}

void MixerAudio::render(std::vector<std::int16_t>& out, int frames) {
    // With a device the callback renders; a second reader would take frames out of what is heard.
    if (deviceId_ != 0 || frames <= 0) return;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(frames) * 2);
    mixer_.render(out.data() + at, frames);
}

void MixerAudio::deviceStart(int channel, const VoiceStart& start) {
    const AudioClip& clip = clipAt(start.clip);
    const ClipVariant& variant = clip.variants[static_cast<std::size_t>(start.variant)];
    MixerSound sound;
    // The mixer keeps this pointer, so the variant's samples must neither move nor go away while
    // the channel plays.
    sound.samples = variant.samples.data();
    sound.length = variant.samples.size();
    sound.sampleRate = clip.sampleRate;
    sound.loop = start.loop;
    sound.rate = start.rate;
    sound.volume = start.mix.volume;
    sound.left = start.mix.left;
    sound.right = start.mix.right;
    sound.fadeInMs = start.fadeInMs;
    lock();
    mixer_.start(channel, sound);
    unlock();
}

void MixerAudio::deviceStop(int channel, int fadeOutMs) {
    lock();
    mixer_.stop(channel, fadeOutMs);
    unlock();
}

void MixerAudio::deviceSetMix(int channel, const VoiceMix& mix) {
    lock();
    mixer_.setMix(channel, mix.volume, mix.left, mix.right);
    unlock();
}

void MixerAudio::deviceSetRate(int channel, float rate) {
    lock();
    mixer_.setRate(channel, rate);
    unlock();
}

void MixerAudio::devicePause(int channel, bool paused) {
    lock();
    mixer_.pause(channel, paused);
    unlock();
}

bool MixerAudio::deviceBusy(int channel) const {
    // The callback may end a voice at any moment, so even a read takes the lock.
    lock();
    const bool busy = mixer_.busy(channel);
    unlock();
    return busy;
}

}  // namespace gb
