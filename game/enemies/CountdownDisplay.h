#pragma once

#include "engine/core/Component.h"

#include <string>

namespace gb::ui {
class Text;
}

namespace gb::game {

/// A plain countdown on a text: "Time: n" once a second, n the seconds left rounded to the nearest whole
/// number (halves to the even one), then "Time's up!".
class CountdownDisplay : public ComponentOf<CountdownDisplay> {
public:
    /// Seconds left.
    float time = 60;
    /// The text on its own object, taken when it starts.
    ui::Text* countdownText = nullptr;

    void onFirstUpdate() override;
    /// Starts counting down from the time left; a countdown already running is stopped first, so the
    /// time never runs down twice as fast.
    void startCountdown();
    /// What the text shows with `seconds` left.
    static std::string textFor(float seconds);

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    Routine countdown();
    RoutineId routine_;
};

}  // namespace gb::game
