#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace gb::game {

/// Something in the fight that sounds (a robot's fists, the HUD): an audio source of the engine's mixer,
/// made when its object first becomes active and freed with it. Without an audio system every call is
/// silent, so components can play sounds without checking.
class SoundSource : public ComponentOf<SoundSource> {
public:
    SoundSource() = default;
    /// Copies the settings, not the mixer source: a copy makes its own.
    SoundSource(const SoundSource& other);

    float volume = 1.0f;
    int priority = AudioSystem::kDefaultPriority;

    void onCreated() override;
    void onRemoved() override;

    /// Plays a clip once over whatever the source already plays.
    void playOnce(std::string_view clip, float volumeScale = 1.0f, float pitch = 1.0f);
    /// Plays one clip picked uniformly at random from `clips` with the engine's random source; nothing
    /// when the list is empty.
    void playRandom(const std::vector<std::string>& clips, float volumeScale = 1.0f, float pitch = 1.0f);
    void setVolume(float value);
    void setPriority(int value);
    AudioSourceId id() const { return id_; }

private:
    AudioSourceId id_;
};

}  // namespace gb::game
