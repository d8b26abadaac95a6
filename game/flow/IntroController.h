#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// The intro's controller: plays the intro for `time` seconds (or until skipped) and then opens the garage;
/// a player who has finished level 1 goes to the garage at once.
class IntroController : public ComponentOf<IntroController> {
public:
    float seconds = 6.0f;
    bool isTesting = false;

    void onCreated() override;
    void onFirstUpdate() override;
    void openGarage();
    void skip();
    const OperationTable* operations() const override;
};

}  // namespace gb::game
