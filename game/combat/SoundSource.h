#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace gb::game {

/// Something in the fight that sounds (a robot's fists, the HUD): an audio source of the engine's mixer,
/// made when its object first becomes active and freed with it. Without an audio system every call is
/// silent, so components can play sounds without checking. A placed source is heard from where it is: on a
/// robot from its pelvis, elsewhere from its own object, followed every frame.
class SoundSource : public ComponentOf<SoundSource> {
public:
    SoundSource() = default;
    /// Copies the settings, not the mixer source: a copy makes its own.
    SoundSource(const SoundSource& other);

    float volume = 1.0f;
    int priority = AudioSystem::kDefaultPriority;
    /// Heard from its place in the world rather than in the middle (interface sounds). A robot's source is
    /// always placed.
    bool placed = false;
    /// The object whose place the sounds come from: the pelvis on a robot (found when the source starts),
    /// the source's own object when none. A part of the same object tree.
    GameObject* anchor = nullptr;

    void onCreated() override;
    void onFirstUpdate() override;
    void onFrame() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;

    /// Plays a clip once over whatever the source already plays.
    void playOnce(std::string_view clip, float volumeScale = 1.0f, float pitch = 1.0f);
    /// Plays one clip picked uniformly at random from `clips` with the run's sound stream
    /// (SoundVariation::random, apart from the game's draws); nothing when the list is empty.
    void playRandom(const std::vector<std::string>& clips, float volumeScale = 1.0f, float pitch = 1.0f);
    /// Plays a clip struck with `strength` 0 … 1: one of its takes drawn from the sound stream, a pitch a
    /// little off,
    /// and a softer strike quieter and duller (SoundVariation). `volumeScale` is the hardest strike's.
    void playStruck(std::string_view clip, float strength, float volumeScale = 1.0f);
    /// playStruck of one clip picked at random from `clips`; nothing when the list is empty.
    void playRandomStruck(const std::vector<std::string>& clips, float strength, float volumeScale = 1.0f);
    void setVolume(float value);
    void setPriority(int value);
    AudioSourceId id() const { return id_; }

private:
    void follow();

    AudioSourceId id_;
};

}  // namespace gb::game
