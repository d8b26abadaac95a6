/*
 * Plays a punch clip on contact with an enemy, then stays locked for a time. Collisions and
 * triggers share one routine that checks tag and lock, plays, and schedules the unlock by name.
 */
#include "game/combat/PunchSound.h"

#include "engine/audio/SoundVariation.h"
#include "engine/core/GameObject.h"

#include "game/combat/CollisionTags.h"
#include "game/combat/SoundSource.h"

namespace gb::game {

void PunchSound::onCollisionEnter(const Collision& collision) {
    hit(collision.otherTag, SoundVariation::strength(collision.relativeSpeed, kSoftestSpeed, kHardestSpeed));
}

void PunchSound::onTriggerEnter(const TriggerContact& contact) {
    // A trigger tells no speed: a fist in a trigger is a full punch.
    hit(contact.otherTag, 1.0f);
}

void PunchSound::hit(std::string_view otherTag, float strength) {
    if (otherTag != tags::kEnemy || isPunched) return;
    // Without a sound source the lock is still taken, so isPunched follows the contacts either
    // way.
    if (sound) sound->playRandomStruck(clips, strength);
    invoke("IsPanched", lockSeconds);
    isPunched = true;
}

void PunchSound::unlock() {
    isPunched = false;
}

void PunchSound::remapReferences(const CloneMap& map) {
    map.remap(sound);
}

const OperationTable* PunchSound::operations() const {
    static const OperationTable table = OperationTable().add("IsPanched", &PunchSound::unlock);
    return &table;
}

}  // namespace gb::game
