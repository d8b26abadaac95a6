/*
 * Switches on one numbered piece from fifteen parallel lists as the robot is created, so a single
 * number dresses the whole body; cloning points the same lists at the copy's pieces.
 */
#include "game/robot/ActiveBodyPartController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace gb::game {

void ActiveBodyPartController::onCreated() {
    const std::vector<GameObject*>* lists[] = {&_hadM, &_neckM,  &_spine1M, &_spine2M, &_pelvisM,
                                               &_rhM,  &_rfarmM, &_lhM,     &_lfarmM,  &_llM,
                                               &_lfM,  &_lfdM,   &_rlM,     &_rfM,     &_rfdM};
    for (const auto* list : lists) {
        // The range test comes first because it guards the indexing after it. A null entry gives
        // the same warning, so the message can name a number below the list's size.
        if (robotModelNum < 0 || robotModelNum >= static_cast<int>(list->size()) ||
            !(*list)[std::size_t(robotModelNum)]) {
            log().warnf("{}: model {} is not in a list of {}", gameObject().name(), robotModelNum,
                        list->size());
            continue;
        }
        (*list)[std::size_t(robotModelNum)]->setActive(true);
    }
}

void ActiveBodyPartController::remapReferences(const CloneMap& map) {
    for (auto* list : {&_hadM, &_neckM, &_spine1M, &_spine2M, &_pelvisM, &_rhM, &_rfarmM, &_lhM, &_lfarmM,
                       &_llM, &_lfM, &_lfdM, &_rlM, &_rfM, &_rfdM})
        map.remapAll(*list);
}

}  // namespace gb::game
