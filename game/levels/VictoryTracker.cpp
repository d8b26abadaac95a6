/*
 * Follows a fight from its first kill to the victory screen. Enemy events drive it: a join redraws
 * the counter, a fall goes through countKill, which updates the share, the stars and the texts and
 * then tests for the win. The enemy total and the won flag live in the engine-wide FightTotals, so
 * the total is read afresh at each use. Delayed steps (victory, the end of the pose, later chimes)
 * run through invoke and the operation table.
 */
#include "game/levels/VictoryTracker.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/FightEvents.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"

#include <fmt/format.h>

#include <cmath>

namespace gb::game {

namespace {
/// Seconds between two stars that pop in at the same kill.
constexpr float kStarStagger = 0.15f;

// A total of 4 gives 0.25; the test keeps a fight with no enemies yet from dividing by zero.
float shareOfOneKill(float total) {
    return total > 0 ? 1.0f / total : 0.0f;
}
}  // namespace

float VictoryTracker::enemiesCount() const {
    return engine().values().get<FightTotals>().enemiesCount;
}

// Cross-multiplied to stay in integers: of 5 enemies, 2 kills give 8 ≥ 5 but not 8 ≥ 10, so one
// star, and 4 kills give 16 ≥ 15, so three. Without the early return, 0 kills of 0 would pass all
// three tests.
int VictoryTracker::starsFor(int kills, int total) {
    if (total <= 0) return 0;
    int stars = 0;
    for (int k = 1; k <= 3; ++k)
        if (4 * kills >= k * total) stars = k;
    return stars;
}

std::string VictoryTracker::counterText(int kills, float total) {
    return fmt::format("{}/{}", kills, total);
}

// The handlers capture this, so onRemoved has to drop both subscriptions, or a later event would
// call into a removed component.
void VictoryTracker::onCreated() {
    auto& events = engine().values().get<FightEvents>();
    events.enemyJoined.subscribe(*this, [this] { updateTexts(); });
    events.enemyDestroyed.subscribe(*this, [this] { countKill(); });
}

void VictoryTracker::onRemoved() {
    auto& events = engine().values().get<FightEvents>();
    events.enemyJoined.unsubscribe(*this);
    events.enemyDestroyed.unsubscribe(*this);
}

void VictoryTracker::onFirstUpdate() {
    // The flag is shared program-wide, so a win from an earlier fight would otherwise carry over
    // into this one.
    engine().values().get<FightTotals>().isWon = false;
    progress = 0;
    enemyTotal = shareOfOneKill(enemiesCount());
    updateTexts();
}

void VictoryTracker::countKill() {
    ++killsCount;
    enemyTotal = shareOfOneKill(enemiesCount());
    progress += enemyTotal;
    showStars();
    updateTexts();
    // Tested for equality, so a kill beyond the total does not schedule the victory again. Whole
    // numbers of this size are exact in a float.
    if (enemiesCount() == static_cast<float>(killsCount)) {
        // Won now, not when the panel opens: a hit or an empty battery in the pause must not lose it.
        engine().values().get<FightTotals>().isWon = true;
        invoke("Viktory", kVictoryDelay);
    }
}

void VictoryTracker::showStar(GameObject* star, int order, int rank) {
    if (!star || star->activeSelf()) return;
    star->setActive(true);
    if (auto* pop = star->getComponent<ui::Animator>()) pop->play("PopIn", order * kStarStagger);
    // Each chime with its own pop: chimes of one clip started together are heard as one.
    if (order == 0) {
        playStarChime(rank);
    } else {
        // invoke carries just a name, so the rank waits in this queue. If one kill earns all three
        // stars, rank 1 chimes at once and ranks 2 and 3 follow after 0.15 s and 0.3 s, at pitches
        // 1.12 and 1.24.
        waitingChimes_.push_back(rank);
        invoke("StarChime", static_cast<float>(order) * kStarStagger);
    }
}

void VictoryTracker::playStarChime(int rank) {
    if (sound) sound->playOnce(starClip, 1.0f, 1.0f + kStarPitchStep * static_cast<float>(rank - 1));
}

// Takes the oldest rank first, which matches the order in which the delays of one kill run out.
void VictoryTracker::playWaitingStarChime() {
    if (waitingChimes_.empty()) return;
    const int rank = waitingChimes_.front();
    waitingChimes_.erase(waitingChimes_.begin());
    playStarChime(rank);
}

void VictoryTracker::showStars() {
    // The total is a float, and a plain cast would cut a value just under 12 down to 11, so it is
    // rounded first.
    const int earned = starsFor(killsCount, static_cast<int>(std::lround(enemiesCount())));
    // Stars are never taken back, also when the total grows later in the fight.
    int popped = 0;
    GameObject* stars[] = {star1, star2, star3};
    for (int k = 1; k <= 3; ++k) {
        if (earned < k) break;
        GameObject* star = stars[k - 1];
        // The stagger position advances for newly shown stars alone; one already on screen leaves
        // no gap in the sequence.
        if (star && !star->activeSelf()) showStar(star, popped++, k);
        // Raised even when the star object is missing, so the stored result does not depend on the
        // HUD being complete.
        if (starsCount < k) starsCount = k;
    }
    engine().store().setInt(keys::kStarsCount, starsCount);
}

void VictoryTracker::updateTexts() {
    if (progressBar) progressBar->setFillAmount(progress);
    if (killCountText) killCountText->setText(counterText(killsCount, enemiesCount()));
}

void VictoryTracker::win() {
    if (victoryPanel) victoryPanel->setActive(true);
    if (AnimatorComponent* animator = playerAnimator.get()) animator->setBool("Viktory", true);
    // The pose flag is a short pulse: holdVictoryPose clears it again 0.1 s later.
    invoke("FixViktoryAnimation", 0.1f);
    if (sound) sound->playOnce(victoryClip);
    // The fight is over: a kill made while aiming must not leave the victory screen in slow motion.
    engine().time().resetScale();
    engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon = false;
}

void VictoryTracker::holdVictoryPose() {
    if (AnimatorComponent* animator = playerAnimator.get()) animator->setBool("Viktory", false);
}

void VictoryTracker::remapReferences(const CloneMap& map) {
    map.remap(progressBar);
    map.remap(killCountText);
    map.remap(victoryPanel);
    map.remap(star1);
    map.remap(star2);
    map.remap(star3);
    map.remap(playerAnimator);
    map.remap(sound);
}

const OperationTable* VictoryTracker::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("KillPlus", &VictoryTracker::countKill)
                                            .add("UpdateUI", &VictoryTracker::updateTexts)
                                            .add("SetStars", &VictoryTracker::showStars)
                                            .add("Viktory", &VictoryTracker::win)
                                            .add("FixViktoryAnimation", &VictoryTracker::holdVictoryPose)
                                            .add("StarChime", &VictoryTracker::playWaitingStarChime);
    return &table;
}

}  // namespace gb::game
