#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::game {

/// Dresses a robot that always wears one model set: shows entry `robotModelNum` of each of its fifteen
/// lists when created, hiding nothing. An entry outside a list is logged and skipped.
class ActiveBodyPartController : public ComponentOf<ActiveBodyPartController> {
public:
    int robotModelNum = 0;
    std::vector<GameObject*> _hadM, _neckM, _spine1M, _spine2M, _pelvisM, _rhM, _rfarmM, _lhM, _lfarmM, _llM,
        _lfM, _lfdM, _rlM, _rfM, _rfdM;

    void onCreated() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
