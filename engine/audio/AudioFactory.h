#pragma once

#include "engine/audio/AudioSystem.h"

#include <memory>
#include <string>

namespace gb {

class Log;

/// What the app asks of its sound.
struct AudioOptions {
    /// No device at all: the silent backend (tests, --headless).
    bool headless = false;
    /// The mix is rendered by the game loop (a recording of the sound), not by a device: the game's own mixer
    /// without a device, whether headless or not.
    bool offline = false;
    int channels = 24;
    /// Output device as SDL names it; empty for the default.
    std::string device;
    int bufferFrames = 1024;
};

/// Makes the game's audio and says in the log plainly whether there will be sound. Without `headless` it
/// opens the game's mixer on an SDL device; when no device can be opened it moves SDL to its dummy driver and
/// goes on without sound, logging one line. It never fails: the last resort is silence.
std::unique_ptr<AudioSystem> createAudio(const AudioOptions& options, Log& log);

}  // namespace gb
