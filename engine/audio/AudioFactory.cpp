#include "engine/audio/AudioFactory.h"

#include "engine/audio/MixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace gb {

namespace {

void tellWhatIsHeard(const MixerAudio& audio, Log& log) {
    if (audio.audible()) {
        log.infof("audio: {} Hz through SDL driver '{}'", audio.sampleRate(), audio.driver());
    } else if (audio.driver() == "disk") {
        log.infof(
            "audio: SDL driver 'disk' writes the sound to a file (SDL_DISKAUDIOFILE), not to a speaker");
    } else {
        log.infof("audio: SDL driver '{}' has no device; there will be no sound", audio.driver());
    }
}

}  // namespace

std::unique_ptr<AudioSystem> createAudio(const AudioOptions& options, Log& log) {
    if (options.offline) return MixerAudio::offline(log, options.channels);
    if (options.headless) {
        log.info("audio: headless, no sound");
        return std::make_unique<SilentAudio>(log, options.channels);
    }

    DeviceSettings settings;
    settings.channels = options.channels;
    settings.device = options.device;
    settings.bufferFrames = options.bufferFrames;
    std::string error;
    if (auto audio = MixerAudio::open(settings, log, error)) {
        tellWhatIsHeard(*audio, log);
        return audio;
    }

    // The dummy driver consumes sound at the device's pace, so the game keeps the same timing without a
    // device. The hint outranks an SDL_AUDIODRIVER variable that named the driver that just failed.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    settings.device.clear();
    std::string dummyError;
    if (auto audio = MixerAudio::open(settings, log, dummyError)) {
        audio->resetDriverHintOnClose();
        if (audio->audible()) {
            // Another holder of SDL's audio kept the real driver alive, and its default device opened.
            log.warnf("audio: cannot open '{}' ({}); playing on the default output", options.device, error);
        } else {
            log.warnf("audio: no sound device ({}); going on without sound", error);
        }
        return audio;
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    log.warnf("audio: no sound device ({}; dummy driver: {}); going on without sound", error, dummyError);
    return std::make_unique<SilentAudio>(log, options.channels);
}

}  // namespace gb
