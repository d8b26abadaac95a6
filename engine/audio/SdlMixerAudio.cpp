/*
 * Hands playback to SDL_mixer, which mixes on its own channels. deviceClipAdded() must have run
 * for a clip before deviceStart() can play it: it expands each mono variant to the device's
 * channel count and wraps the result in a chunk. The chunks point into PCM held in chunks_, so
 * that memory has to outlive them. Of a voice's mix, only the volume is passed on.
 */
#include "engine/audio/SdlMixerAudio.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace gb {

namespace {

constexpr int kFrequency = 44100;

// Maps 0 … 1 onto SDL_mixer's whole-number steps, of which there are 128: 0.5 becomes 64, and
// anything above 1 plays at full volume.
int toMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(const SdlMixerSettings& settings, Log& log,
                                                   std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const char* device = settings.device.empty() ? nullptr : settings.device.c_str();
    // No format changes allowed: SDL converts to the hardware's format, so clips are always 16-bit at 44.1
    // kHz.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, std::max(256, settings.bufferFrames), device, 0) !=
        0) {
        error = Mix_GetError();
        // No object exists yet whose destructor could do this, so the subsystem is released by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = kFrequency;
    Uint16 format = AUDIO_S16SYS;
    int outputChannels = 2;
    // Asks what the device really runs at; deviceClipAdded() lays out its PCM by this channel
    // count and compares clip rates with this frequency.
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Mix_AllocateChannels(std::max(1, settings.channels));
    // The driver name may be null, and a std::string must not be built from a null pointer.
    return std::unique_ptr<SdlMixerAudio>(
        new SdlMixerAudio(settings, log, frequency, outputChannels, driver ? driver : "unknown"));
}

SdlMixerAudio::SdlMixerAudio(const SdlMixerSettings& settings, Log& log, int frequency, int outputChannels,
                             std::string driver)
    : AudioSystem(settings.channels, log),
      frequency_(frequency),
      outputChannels_(std::max(1, outputChannels)),
      driver_(std::move(driver)) {}

SdlMixerAudio::~SdlMixerAudio() {
    // The order matters: channels fall silent, then the chunks are freed, then the device closes
    // and the subsystem is released.
    Mix_HaltChannel(-1);
    stopAllChannels();
    for (auto& variants : chunks_) freeChunks(variants);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (resetHint_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

bool SdlMixerAudio::audible() const {
    return driver_ != "dummy" && driver_ != "disk";
}

void SdlMixerAudio::deviceStart(int channel, const VoiceStart& start) {
    const bool loop = start.loop;
    const float volume = start.mix.volume;
    const int fadeInMs = start.fadeInMs;
    Mix_Chunk* chunk =
        chunks_[static_cast<std::size_t>(start.clip)][static_cast<std::size_t>(start.variant)].chunk;
    // A variant that failed to load has no chunk; the warning was given when the clip was added.
    if (!chunk) return;
    // The volume goes first: a fade-in ramps towards the volume the channel has when it starts.
    Mix_Volume(channel, toMixVolume(volume));
    // SDL_mixer counts repeats after the first pass: 0 plays once, -1 repeats until stopped.
    const int loops = loop ? -1 : 0;
    const int result = fadeInMs > 0 ? Mix_FadeInChannelTimed(channel, chunk, loops, fadeInMs, -1)
                                    : Mix_PlayChannel(channel, chunk, loops);
    if (result < 0) log().debugf("audio: channel {} would not start: {}", channel, Mix_GetError());
}

void SdlMixerAudio::deviceStop(int channel, int fadeOutMs) {
    if (fadeOutMs > 0) {
        // Returns at once while the fade runs on; the channel counts as playing until it ends.
        Mix_FadeOutChannel(channel, fadeOutMs);
    } else {
        Mix_HaltChannel(channel);
    }
}

void SdlMixerAudio::deviceSetMix(int channel, const VoiceMix& mix) {
    Mix_Volume(channel, toMixVolume(mix.volume));
}

void SdlMixerAudio::devicePause(int channel, bool paused) {
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

bool SdlMixerAudio::deviceBusy(int channel) const {
    // A paused channel still counts as playing, so holding a sound does not free its channel.
    return Mix_Playing(channel) != 0;
}

void SdlMixerAudio::deviceClipAdded(int clipIndex) {
    // Grows to fit the index. Moving the inner vectors leaves their PCM buffers where they are, so
    // existing chunks stay valid.
    if (static_cast<std::size_t>(clipIndex) >= chunks_.size())
        chunks_.resize(static_cast<std::size_t>(clipIndex) + 1);
    std::vector<Chunk>& variants = chunks_[static_cast<std::size_t>(clipIndex)];
    // Adding a clip again replaces its chunks; the old ones must go before their PCM does.
    freeChunks(variants);
    const AudioClip& clip = clipAt(clipIndex);
    // The samples are used as they are: a 22050 Hz clip on a 44100 Hz device plays twice as fast,
    // an octave up.
    if (clip.sampleRate != frequency_) {
        log().warnf("audio: clip '{}' is {} Hz but the device runs at {} Hz; it will play off pitch",
                    clip.name, clip.sampleRate, frequency_);
    }
    variants.resize(clip.variants.size());
    for (std::size_t v = 0; v < clip.variants.size(); ++v) {
        const std::vector<std::int16_t>& mono = clip.variants[v].samples;
        Chunk& c = variants[v];
        c.pcm.resize(mono.size() * static_cast<std::size_t>(outputChannels_));
        for (std::size_t i = 0; i < mono.size(); ++i) {
            for (int k = 0; k < outputChannels_; ++k) {
                // Each mono sample is repeated for every output: 5, 7 becomes 5, 5, 7, 7 in
                // stereo.
                c.pcm[i * static_cast<std::size_t>(outputChannels_) + static_cast<std::size_t>(k)] = mono[i];
            }
        }
        // An empty variant gets one silent frame, so the chunk has a buffer to point at and a
        // length above 0.
        if (c.pcm.empty()) c.pcm.assign(static_cast<std::size_t>(outputChannels_), 0);
        // QuickLoad_RAW borrows the buffer; it stays alive in `pcm` until the chunk is freed.
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(std::int16_t)));
        if (!c.chunk) log().warnf("audio: clip '{}' could not be loaded: {}", clip.name, Mix_GetError());
    }
}

void SdlMixerAudio::freeChunks(std::vector<Chunk>& chunks) {
    for (Chunk& c : chunks) {
        // Freed before clear() below releases the PCM it points into; SDL_mixer first stops any
        // channel still playing the chunk.
        if (c.chunk) Mix_FreeChunk(c.chunk);
        c.chunk = nullptr;
    }
    chunks.clear();
}

}  // namespace gb
