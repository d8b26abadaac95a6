/*
 * Plays a short camera move before an arena fight, then lets the fight start. Each after-frame
 * step records the pose the camera holds and overwrites it with a wider one; the next frame step
 * puts the recorded pose back, so whatever drives the camera carries on from its own pose. The
 * fight pose fields and overridden_ carry that exchange. Running out of time, a skip press and the
 * FinishAnimation operation all end in finishAnimation, which takes effect once.
 */
#include "game/tutorials/ArenaEntry.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/tutorials/SkipInput.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace gb::game {

namespace {

float smoothStep(float t) {
    t = math::clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

void ArenaEntry::onCreated() {
    for (GameObject* screen : interfaceScreens)
        if (screen) screen->setActive(false);
    if (ui::Text* text = levelText.get()) {
        const int level = engine().hasStore() ? engine().store().getInt(keys::kArenaLevelNumber) : 0;
        text->setText(level > 0 ? "LEVEL " + std::to_string(level) : "FIGHT");
    }
}

void ArenaEntry::onFrame() {
    // The fight camera eases from where the camera is, so give it back its own pose before it moves.
    if (!overridden_ || !cameraObject) return;
    cameraObject->transform().setPosition(fightPosition_);
    cameraObject->transform().setRotation(fightRotation_);
    overridden_ = false;
}

void ArenaEntry::onAfterFrame() {
    if (finished_) return;
    // Unscaled: the entry is the player's wait, whatever slows the fight's clock.
    elapsed_ += time().unscaledDeltaTime();
    if (elapsed_ >= seconds || (engine().hasInput() && skipPressed(engine().input()))) {
        finishAnimation();
        return;
    }
    const float t = static_cast<float>(elapsed_ / std::max(seconds, 0.01f));
    if (ui::Text* text = levelText.get()) {
        // In quickly, out over the last part, so the number is read before the camera settles.
        if (!levelTextPlace_ || &levelTextPlace_->gameObject() != &text->gameObject())
            levelTextPlace_ = text->gameObject().getComponent<ui::Element>();
        if (ui::Element* element = levelTextPlace_.get()) {
            // The smaller of two ramps: at the default 2.8 s the text is fully in at t = 0.12
            // (0.34 s), starts to fade at t = 0.75 (2.1 s) and is gone at the end.
            element->opacity = std::min(math::clamp01(t / 0.12f), math::clamp01((1 - t) / 0.25f));
            element->scale = 1.25f - 0.25f * smoothStep(t / 0.2f);
        }
    }
    const GameObject* orbitPoint = focus.get();
    if (!cameraObject || !orbitPoint) return;
    // The fight camera has placed itself for this frame; start wide and high and close in on that pose.
    Transform& camera = cameraObject->transform();
    const glm::vec3 centre = orbitPoint->transform().position();
    const glm::vec3 fightPosition = camera.position();
    fightPosition_ = fightPosition;
    fightRotation_ = camera.rotation();
    overridden_ = true;
    // The share of the opening view still left. At t = 0.5 it is 0.5: by default 35° of sweep, 7
    // units farther out and 4.5 higher. It reaches 0 at t = 1, so the move ends on the fight pose
    // without a jump.
    const float k = 1 - smoothStep(t);
    const glm::quat sweep = math::angleAxis(sweepDegrees * k, math::kUp);
    const glm::vec3 away = sweep * (fightPosition - centre);
    glm::vec3 flat{away.x, 0, away.z};
    // A camera straight above or below the focus leaves no horizontal direction to normalise.
    if (glm::dot(flat, flat) < 1e-6f) flat = -math::kForward;
    const glm::vec3 position =
        centre + away + glm::normalize(flat) * (extraDistance * k) + math::kUp * (extraHeight * k);
    const glm::vec3 look = centre - position;
    if (glm::dot(look, look) < 1e-6f) return;
    const glm::quat wide = math::lookRotation(glm::normalize(look));
    camera.setPosition(position);
    camera.setRotation(math::nlerp(camera.rotation(), wide, k));
}

void ArenaEntry::finishAnimation() {
    if (finished_) return;
    finished_ = true;
    // The camera may still hold the opening view when the operation is called; this puts the fight
    // pose back.
    onFrame();
    for (GameObject* screen : interfaceScreens)
        if (screen) screen->setActive(true);
    engine().values().get<EnemyFightFlags>().isFightBegin = true;
    if (GameObject* shown = overlay.get()) scene().destroy(*shown);
    scene().destroy(gameObject());
}

void ArenaEntry::remapReferences(const CloneMap& map) {
    map.remapAll(interfaceScreens);
    map.remap(overlay);
    map.remap(levelText);
    map.remap(levelTextPlace_);
    map.remap(cameraObject);
    map.remap(focus);
}

const OperationTable* ArenaEntry::operations() const {
    static const OperationTable table = OperationTable().add("FinishAnimation", &ArenaEntry::finishAnimation);
    return &table;
}

}  // namespace gb::game
