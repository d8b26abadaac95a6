#include "game/combat/SoundSource.h"

#include "engine/core/Engine.h"

namespace gb::game {

SoundSource::SoundSource(const SoundSource& other)
    : ComponentOf<SoundSource>(other), volume(other.volume), priority(other.priority) {}

void SoundSource::onCreated() {
    if (!engine().hasAudio() || id_.valid()) return;
    AudioSourceSettings settings;
    settings.volume = volume;
    settings.priority = priority;
    id_ = engine().audio().createSource(settings);
}

void SoundSource::onRemoved() {
    if (id_.valid() && engine().hasAudio()) engine().audio().destroySource(id_);
    id_ = {};
}

void SoundSource::playOnce(std::string_view clip, float volumeScale, float pitch) {
    if (id_.valid() && engine().hasAudio()) engine().audio().playOnce(id_, clip, volumeScale, pitch);
}

void SoundSource::playRandom(const std::vector<std::string>& clips, float volumeScale, float pitch) {
    if (clips.empty()) return;
    const int pick = engine().random().range(0, static_cast<int>(clips.size()));
    playOnce(clips[static_cast<std::size_t>(pick)], volumeScale, pitch);
}

void SoundSource::setVolume(float value) {
    volume = value;
    if (id_.valid() && engine().hasAudio()) engine().audio().setVolume(id_, value);
}

void SoundSource::setPriority(int value) {
    priority = value;
    if (id_.valid() && engine().hasAudio()) engine().audio().setPriority(id_, value);
}

}  // namespace gb::game
