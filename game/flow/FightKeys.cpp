/*
 * Deletes the three per-fight result keys from the given progress store and touches no other key.
 */
#include "game/flow/FightKeys.h"

#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"

namespace gb::game {

void clearFightKeys(ProgressStore& store) {
    store.deleteKey(keys::kFightCoinsCount);
    store.deleteKey(keys::kFightCrystalsCount);
    store.deleteKey(keys::kStarsCount);
}

}  // namespace gb::game
