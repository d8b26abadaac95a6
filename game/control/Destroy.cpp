/*
 * Asks the scene, on creation, to destroy its own object, passing `time`.
 */
#include "game/control/Destroy.h"

#include "engine/core/Scene.h"

namespace gb::game {

void Destroy::onCreated() {
    scene().destroy(gameObject(), static_cast<float>(time));
}

}  // namespace gb::game
