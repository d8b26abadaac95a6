#include "game/combat/PunchSound.h"

#include "engine/core/GameObject.h"

#include "game/combat/CollisionTags.h"
#include "game/combat/SoundSource.h"

namespace gb::game {

void PunchSound::onCollisionEnter(const Collision& collision) {
    hit(collision.otherTag);
}

void PunchSound::onTriggerEnter(const TriggerContact& contact) {
    hit(contact.otherTag);
}

void PunchSound::hit(std::string_view otherTag) {
    if (otherTag != tags::kEnemy || isPunched) return;
    if (sound) sound->playRandom(clips);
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
