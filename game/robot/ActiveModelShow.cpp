/*
 * Picks the entry at one shared index from fifteen lists of body pieces and activates it at
 * creation; the same lists are redirected when the object is cloned.
 */
#include "game/robot/ActiveModelShow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace gb::game {

void ActiveModelShow::onCreated() {
    const std::vector<GameObject*>* lists[] = {&heads,        &necks,      &spine1,        &spine2,
                                               &pelvis,       &rightHands, &rightForeArms, &leftHands,
                                               &leftForeArms, &leftThighs, &leftShins,     &leftFeet,
                                               &rightThighs,  &rightShins, &rightFeet};
    for (const auto* list : lists) {
        // Lists are checked one by one: with model 3, a list of three pieces warns and shows
        // nothing, while a list of four still shows its last.
        if (model < 0 || model >= static_cast<int>(list->size()) || !(*list)[std::size_t(model)]) {
            log().warnf("{}: model {} is not in a list of {}", gameObject().name(), model, list->size());
            continue;
        }
        (*list)[std::size_t(model)]->setActive(true);
    }
}

void ActiveModelShow::remapReferences(const CloneMap& map) {
    for (auto* list :
         {&heads, &necks, &spine1, &spine2, &pelvis, &rightHands, &rightForeArms, &leftHands, &leftForeArms,
          &leftThighs, &leftShins, &leftFeet, &rightThighs, &rightShins, &rightFeet})
        map.remapAll(*list);
}

}  // namespace gb::game
