#pragma once

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace gb::ui {
class Animator;
class Text;
}  // namespace gb::ui

namespace gb::game {

class SoundSource;

/// Releases a level's extra robots in timed waves. When its level is shown it counts the robots of all its
/// waves into the fight's enemy total (so the fight is won only once they too are down), then counts down:
/// every `timeToNewWave` seconds the next wave object is shown and its spawners bring their robots. The time
/// runs down on the physics step; the display shows it once a second as minutes and seconds, and the wave
/// number as "wawe released/N". A few seconds before each release the timer pulses with the warning sound,
/// ticks each second after it and strikes the gong at the release; the timer hides after the last wave.
class WaveManager : public ComponentOf<WaveManager> {
public:
    /// The time left counts as run out within this much of 0: a physics step's length is not exact in
    /// binary, and 6000 steps of it fall a hair short of 60 s.
    static constexpr double kRunOutSlack = 1e-4;

    /// The number of waves N; 0 or less and the manager removes itself.
    int wavesCount = 0;
    /// The wave objects, released in this order; only the first N are used. Plain pointers: they lie in the
    /// same level layout as the manager and go with it.
    std::vector<GameObject*> waveObjects;
    /// Seconds from the start to the first wave and between two waves.
    float timeToNewWave = 60;
    /// The time shown reads at or below this many whole seconds: the timer animation and its sound start.
    int warningSeconds = 6;
    // The fight screen's wave display, built with the HUD, which lives as long as the scene.
    ui::Text* countdownText = nullptr;
    ui::Text* waveCountText = nullptr;
    GameObject* timerObject = nullptr;
    /// The wave display as a whole, hidden until this manager's level is shown; it closes this long after the
    /// last release, once the last wave's number has been seen.
    GameObject* display = nullptr;
    float displaySecondsAfterLastWave = 3;
    /// Plays `warningAnimation` while the last seconds before a release run.
    ui::Animator* timerAnimation = nullptr;
    std::string warningAnimation = "TimerWarning";
    /// The countdown's colour, and its colour from the warning to the release.
    glm::vec4 countdownColour{1.0f};
    glm::vec4 warningColour{0.96f, 0.26f, 0.22f, 1.0f};
    /// On the manager's own object.
    SoundSource* sound = nullptr;
    std::string warningClip = "wave_alert";
    std::string tickClip = "tick";
    std::string gongClip = "gong";

    /// Counts the waves' robots into the fight's total (announced, so the kill counter shows them).
    void onCreated() override;
    void onFirstUpdate() override;
    /// Picks the countdown up again if the manager was hidden while it ran.
    void onActivated() override;
    void onPhysicsStep() override;

    /// Starts the countdown; a countdown already running is stopped first, and the waves released so far
    /// stay released, so two starts never release a wave twice.
    void startCountdown();
    /// The timer's sound and the release gong (the timer animation's sounds).
    void playTimerSound();
    void playSecondsSound();
    void playGongSound();
    /// Closes the wave display (with its "Close" animation when it has one).
    void hideDisplay();

    /// Waves that can be released: N, but never more than there are wave objects.
    int releasableWaves() const;
    /// Robots the releasable waves will bring: one per spawner in them. Counted when created.
    int robotsFromWaveCount() const { return robotsFromWaveCount_; }
    int releasedWaves() const { return released_; }
    /// Seconds left to the next wave.
    double timeLeft() const { return timeLeft_; }
    /// The countdown as shown: whole minutes, ":" and whole seconds, without leading zeros ("1:0", "0:59").
    static std::string countdownTextFor(double seconds);
    /// The wave display: "wawe " released "/" N.
    static std::string waveCountTextFor(int released, int waves);

    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

private:
    Routine countdown();
    /// Shows the time left; the warning once per wave, a tick each refresh after it.
    void refresh();
    void releaseNextWave();
    void finish();
    int shownWholeSeconds() const;

    int robotsFromWaveCount_ = 0;
    double timeLeft_ = 0;
    int released_ = 0;
    int lastReleasedIndex_ = -1;
    /// A wave's countdown is under way (its time was set and it is not released yet).
    bool counting_ = false;
    bool warned_ = false;
    bool begun_ = false;
    RoutineId routine_;
};

}  // namespace gb::game
