#include "game/enemies/CountdownDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace gb::game {

std::string CountdownDisplay::textFor(float seconds) {
    if (seconds <= 0) return "Time's up!";
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return fmt::format("Time: {}", static_cast<long long>(std::nearbyint(seconds)));
}

void CountdownDisplay::onFirstUpdate() {
    if (!countdownText) countdownText = gameObject().getComponent<ui::Text>();
    startCountdown();
}

void CountdownDisplay::startCountdown() {
    stopRoutine(routine_);
    routine_ = startRoutine(countdown());
}

Routine CountdownDisplay::countdown() {
    for (;;) {
        if (countdownText) countdownText->setText(textFor(time));
        if (time <= 0) co_return;
        // The second is taken off once it has passed, so a restart shows the time left again rather than
        // jumping a second ahead.
        co_await WaitForSeconds{1.0};
        time -= 1;
    }
}

const OperationTable* CountdownDisplay::operations() const {
    static const OperationTable table =
        OperationTable().add("StartCountdown", &CountdownDisplay::startCountdown);
    return &table;
}

void CountdownDisplay::remapReferences(const CloneMap& map) {
    map.remap(countdownText);
}

}  // namespace gb::game
