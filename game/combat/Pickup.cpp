/*
 * Runs a collectable from hidden, to takeable, to taken and removed. onFirstUpdate hides it and
 * schedules "EnableSphere"; after that a contact tagged as the player, or the "AddBoost"
 * operation, leads to addBoost(). The object's own tag, kept in `kind_`, selects both the
 * conditions in canTake() and the reward in give().
 */
#include "game/combat/Pickup.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/SoundSource.h"
#include "game/flow/FightEvents.h"
#include "game/flow/ProgramWideValues.h"
#include "game/weapons/PlayerGun.h"

namespace gb::game {

namespace {

// A gun component without a gun fitted gives null as well, so callers need a single test.
PlayerGun* fittedGun(const Scene& scene) {
    PlayerGun* gun = findInScene<PlayerGun>(scene);
    return gun && gun->hasGun() ? gun : nullptr;
}

}  // namespace

void Pickup::onFirstUpdate() {
    trigger_ = gameObject().getComponent<Body>();
    sound_ = gameObject().getComponent<SoundSource>();
    kind_ = gameObject().tag();
    if (!playerHealth) playerHealth = findInScene<PlayerHealth>(scene());
    if (!comboMeter) comboMeter = findInScene<ComboMeter>(scene());
    if (sphere) sphere->setActive(false);
    if (effect) effect->setActive(false);
    if (trigger_) trigger_->setEnabled(false);
    invoke("EnableSphere", enabledTime);
}

void Pickup::enableSphere() {
    // Called by name once more after the pickup is taken, this would otherwise switch the trigger
    // back on while the object waits to be removed.
    if (taken_) return;
    if (sphere) sphere->setActive(true);
    if (trigger_) trigger_->setEnabled(true);
    enabled_ = true;
}

void Pickup::onTriggerEnter(const TriggerContact& contact) {
    if (contact.otherTag == tags::kPlayer) addBoost();
}

PlayerHealth* Pickup::player() const {
    return playerHealth.get();
}

// give() uses the player and the gun without testing them, so a new kind needs its conditions here
// too. An unknown tag is refused.
bool Pickup::canTake() const {
    if (!enabled_ || taken_) return false;
    if (PlayerHealth::isBroken(engine()) || PlayerHealth::isNoEnergy(engine())) return false;
    if (kind_ == tags::kHealthBoost || kind_ == tags::kEnergyBoost) return player() != nullptr;
    if (kind_ == tags::kCoinsBoost) return true;
    if (kind_ == tags::kBulletBoost) return fittedGun(scene()) != nullptr;
    return false;
}

void Pickup::addBoost() {
    if (!canTake()) return;
    if (ComboMeter* combo = comboMeter.get()) combo->slideImage(true);
    give();
    ++engine().values().get<FightStats>().pickups;
    if (sound_) sound_->playOnce(clip);
    if (trigger_) trigger_->setEnabled(false);
    // The object outlives the taking by kRemoveSeconds; this flag stops a second reward in that
    // time.
    taken_ = true;
    if (sphere) {
        // The sphere goes at once, while the object stays on for its sound and effect.
        scene().destroy(*sphere);
        sphere = nullptr;
    }
    if (effect) effect->setActive(true);
    scene().destroy(gameObject(), kRemoveSeconds);
}

void Pickup::give() {
    if (kind_ == tags::kHealthBoost) {
        PlayerHealth* hp = player();
        // Health and energy are set to full, not added to, so how much was missing makes no
        // difference.
        hp->health = hp->fullHealth();
        hp->updateHealthBar();
    } else if (kind_ == tags::kEnergyBoost) {
        PlayerHealth* hp = player();
        hp->energy = hp->maxEnergy;
        hp->updateEnergyBar();
    } else if (kind_ == tags::kCoinsBoost) {
        engine().values().get<FightEvents>().coinsEarned.announce(scene(), coins);
    } else if (kind_ == tags::kBulletBoost) {
        fittedGun(scene())->refillMagazine();
    }
}

void Pickup::remapReferences(const CloneMap& map) {
    map.remap(sphere);
    map.remap(effect);
    map.remap(playerHealth);
    map.remap(comboMeter);
}

const OperationTable* Pickup::operations() const {
    static const OperationTable table =
        OperationTable().add("EnableSphere", &Pickup::enableSphere).add("AddBoost", &Pickup::addBoost);
    return &table;
}

}  // namespace gb::game
