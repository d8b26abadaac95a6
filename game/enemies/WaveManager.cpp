/*
 * Runs a coroutine that waits out each wave's time and then shows the next wave object, while the
 * physics step lowers the time left beside it. Creation adds the waves' robots to the fight total,
 * the first update starts the countdown and a later activation restarts it. The time left and the
 * release index are members, not coroutine locals, so a restarted countdown resumes the same wave.
 */
#include "game/enemies/WaveManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/FightEvents.h"
#include "game/flow/ProgramWideValues.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace gb::game {

int WaveManager::releasableWaves() const {
    // Five waves with three wave objects give 3; a negative count gives 0.
    return std::clamp(wavesCount, 0, static_cast<int>(waveObjects.size()));
}

std::string WaveManager::countdownTextFor(double seconds) {
    // The slack keeps a hair's shortfall from dropping a second: 59.99995 reads "1:0", not "0:59".
    // Times below zero read "0:0".
    const double shown = std::max(0.0, seconds + kRunOutSlack);
    const auto minutes = static_cast<long long>(std::floor(shown / 60));
    const auto rest = static_cast<long long>(std::floor(std::fmod(shown, 60.0)));
    return fmt::format("{}:{}", minutes, rest);
}

std::string WaveManager::waveCountTextFor(int released, int waves) {
    return fmt::format("wawe {}/{}", released, waves);
}

void WaveManager::onCreated() {
    if (wavesCount <= 0) {
        // Nothing to release: it goes, and brings no robots into the count.
        scene().destroy(gameObject());
        return;
    }
    if (releasableWaves() < wavesCount)
        log().warnf("Wave manager '{}' has {} waves but only {} wave objects; it releases those",
                    gameObject().name(), wavesCount, waveObjects.size());
    // Counted from the start, by the spawners that will actually be shown: one robot each.
    robotsFromWaveCount_ = 0;
    for (int i = 0; i < releasableWaves(); ++i) {
        // An empty entry adds no robots but still takes its turn as a wave.
        if (!waveObjects[static_cast<std::size_t>(i)]) continue;
        std::vector<EnemySpawner*> spawners;
        waveObjects[static_cast<std::size_t>(i)]->getComponentsInChildren(spawners, true);
        robotsFromWaveCount_ += static_cast<int>(spawners.size());
    }
    // Raised before the announcement, so listeners that read the total find the new robots in it.
    engine().values().get<FightTotals>().enemiesCount += static_cast<float>(robotsFromWaveCount_);
    engine().values().get<FightEvents>().enemyJoined.announce(scene());
}

void WaveManager::onFirstUpdate() {
    if (wavesCount <= 0) return;
    if (display) display->setActive(true);
    begun_ = true;
    startCountdown();
}

void WaveManager::onActivated() {
    // An activation before the first update is ignored; that update shows the display and starts
    // the countdown itself.
    if (begun_) startCountdown();
}

void WaveManager::onPhysicsStep() {
    // Stops at the first step that reaches zero or passes it, so the time ends at most one step
    // below zero.
    if (wavesCount > 0 && timeLeft_ > 0) timeLeft_ -= time().deltaTime();
}

void WaveManager::startCountdown() {
    if (wavesCount <= 0) return;
    stopRoutine(routine_);
    routine_ = startRoutine(countdown());
}

Routine WaveManager::countdown() {
    const int waves = releasableWaves();
    if (waveCountText) waveCountText->setText(waveCountTextFor(released_, waves));
    // With no wave left to release, the loop is skipped and the display is closed straight away.
    while (lastReleasedIndex_ < waves - 1) {
        // Only a new wave gets the full time. A countdown restarted with 20 s left finds the flag
        // set and goes on from 20 s, without repeating a warning already given.
        if (!counting_) {
            timeLeft_ = timeToNewWave;
            warned_ = false;
            counting_ = true;
        }
        while (timeLeft_ > kRunOutSlack) {
            refresh();
            // Once a second, and no later than the time runs out, so a release never waits for a whole
            // second that the physics steps have already counted down.
            co_await WaitForSeconds{std::min(1.0, timeLeft_)};
        }
        releaseNextWave();
    }
    finish();
}

int WaveManager::shownWholeSeconds() const {
    return static_cast<int>(std::floor(std::max(0.0, timeLeft_ + kRunOutSlack)));
}

void WaveManager::refresh() {
    // Judged on the whole time left rather than on the seconds reading: the reading passes 6 once a minute,
    // and a refresh may land on either side of a second, so "equals 6" could sound twice or not at all.
    if (!warned_ && shownWholeSeconds() <= warningSeconds) {
        warned_ = true;
        if (timerAnimation) timerAnimation->play(warningAnimation);
        playTimerSound();
    } else if (warned_) {
        playSecondsSound();
    }
    if (countdownText) {
        countdownText->setText(countdownTextFor(timeLeft_));
        countdownText->setColor(warned_ ? warningColour : countdownColour);
    }
}

void WaveManager::releaseNextWave() {
    // Makes the countdown loop set a fresh time for the following wave.
    counting_ = false;
    ++released_;
    // Starts at -1, so the first release shows object 0. Both counters move before the wave is
    // shown, so code run by showing it already sees it as released.
    ++lastReleasedIndex_;
    if (waveCountText) waveCountText->setText(waveCountTextFor(released_, releasableWaves()));
    if (countdownText) {
        countdownText->setText(countdownTextFor(0));
        countdownText->setColor(countdownColour);
    }
    if (timerAnimation) timerAnimation->stop();
    playGongSound();
    log().infof("Wave {}/{} released", released_, releasableWaves());
    if (GameObject* wave = waveObjects[static_cast<std::size_t>(lastReleasedIndex_)]) wave->setActive(true);
}

void WaveManager::finish() {
    if (timerAnimation) timerAnimation->stop();
    // The timer goes at once, while the display as a whole stays for the delay.
    if (timerObject) timerObject->setActive(false);
    if (display) invoke("HideDisplay", displaySecondsAfterLastWave);
}

void WaveManager::hideDisplay() {
    // Makes a repeated call harmless once the display is hidden.
    if (!display || !display->activeSelf()) return;
    auto* close = display->getComponent<ui::Animator>();
    if (!close || !close->play("Close")) display->setActive(false);
}

void WaveManager::playTimerSound() {
    if (sound) sound->playOnce(warningClip);
}

void WaveManager::playSecondsSound() {
    if (sound) sound->playOnce(tickClip);
}

void WaveManager::playGongSound() {
    if (sound) sound->playOnce(gongClip);
}

const OperationTable* WaveManager::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("StartCountdown", &WaveManager::startCountdown)
                                            .add("PlayTimerSound", &WaveManager::playTimerSound)
                                            .add("PlaySecondsSound", &WaveManager::playSecondsSound)
                                            .add("PlayGongSound", &WaveManager::playGongSound)
                                            .add("HideDisplay", &WaveManager::hideDisplay);
    return &table;
}

void WaveManager::remapReferences(const CloneMap& map) {
    map.remapAll(waveObjects);
    map.remap(countdownText);
    map.remap(waveCountText);
    map.remap(timerObject);
    map.remap(display);
    map.remap(timerAnimation);
    map.remap(sound);
}

}  // namespace gb::game
