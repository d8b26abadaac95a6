#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::game {

/// Dresses a robot that always wears one model set: shows entry `model` of each of its fifteen
/// lists when created, hiding nothing. An entry outside a list is logged and skipped.
class ActiveModelShow : public ComponentOf<ActiveModelShow> {
public:
    int model = 0;
    std::vector<GameObject*> heads, necks, spine1, spine2, pelvis, rightHands, rightForeArms, leftHands,
        leftForeArms, leftThighs, leftShins, leftFeet, rightThighs, rightShins, rightFeet;

    void onCreated() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
