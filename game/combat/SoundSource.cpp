/*
 * Wraps one mixer source whose handle, `id_`, is created in onCreated and destroyed in onRemoved.
 * Playback and setting calls check that handle and the audio system before reaching the mixer. For
 * a placed source, follow copies the anchor's world position to the mixer at the first update and
 * on every frame.
 */
#include "game/combat/SoundSource.h"

#include "engine/audio/SoundVariation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "game/robot/RobotBody.h"

namespace gb::game {

// Leaves `id_` at its default, so the copy's onCreated makes a source and the two never destroy
// the same one.
SoundSource::SoundSource(const SoundSource& other)
    : ComponentOf<SoundSource>(other),
      volume(other.volume),
      priority(other.priority),
      placed(other.placed),
      anchor(other.anchor) {}

void SoundSource::onCreated() {
    // A valid handle means the source already exists, so a repeated call does not create a second.
    if (!engine().hasAudio() || id_.valid()) return;
    AudioSourceSettings settings;
    settings.volume = volume;
    settings.priority = priority;
    id_ = engine().audio().createSource(settings);
}

void SoundSource::onFirstUpdate() {
    // A robot's root stays where it was built while its pieces move: its blows are heard from its pelvis.
    if (const auto* robot = gameObject().getComponent<RobotBody>(); robot && robot->pelvis()) {
        placed = true;
        // An anchor set beforehand wins over the pelvis.
        if (!anchor) anchor = &robot->pelvis()->gameObject();
    }
    follow();
}

void SoundSource::onFrame() {
    follow();
}

void SoundSource::follow() {
    if (!placed || !id_.valid() || !engine().hasAudio()) return;
    const GameObject& place = anchor ? *anchor : gameObject();
    engine().audio().setSourcePosition(id_, place.transform().position());
}

void SoundSource::onRemoved() {
    if (id_.valid() && engine().hasAudio()) engine().audio().destroySource(id_);
    id_ = {};
}

void SoundSource::remapReferences(const CloneMap& map) {
    map.remap(anchor);
}

void SoundSource::playOnce(std::string_view clip, float volumeScale, float pitch) {
    if (id_.valid() && engine().hasAudio()) engine().audio().playOnce(id_, clip, volumeScale, pitch);
}

void SoundSource::playRandom(const std::vector<std::string>& clips, float volumeScale, float pitch) {
    // Must come before the draw, as an empty list has no element to index.
    if (clips.empty()) return;
    const int pick = SoundVariation::random(engine()).range(0, static_cast<int>(clips.size()));
    playOnce(clips[static_cast<std::size_t>(pick)], volumeScale, pitch);
}

void SoundSource::playStruck(std::string_view clip, float strength, float volumeScale) {
    // Returns before SoundVariation is asked for a variation that nothing would play.
    if (!id_.valid() || !engine().hasAudio()) return;
    engine().audio().playOnce(id_, clip, SoundVariation::struck(engine(), strength, volumeScale));
}

void SoundSource::playRandomStruck(const std::vector<std::string>& clips, float strength, float volumeScale) {
    if (clips.empty()) return;
    const int pick = SoundVariation::random(engine()).range(0, static_cast<int>(clips.size()));
    playStruck(clips[static_cast<std::size_t>(pick)], strength, volumeScale);
}

void SoundSource::setVolume(float value) {
    // Stored even without a source, because onCreated reads it when it makes one.
    volume = value;
    if (id_.valid() && engine().hasAudio()) engine().audio().setVolume(id_, value);
}

void SoundSource::setPriority(int value) {
    priority = value;
    if (id_.valid() && engine().hasAudio()) engine().audio().setPriority(id_, value);
}

}  // namespace gb::game
