/*
 * Counts kills against the shared enemy total and turns them into a bar, a counter, stars and
 * finally the victory panel. Kills come in through KillPlus, which refreshes the share, awards
 * stars, redraws and then tests for the win; Viktory follows after a delay, and
 * FixViktoryAnimation ends the pose trigger. The total and the won flag sit in FightTotals, while
 * the star count goes to the progress store for use outside this component.
 */
#include "game/levels/ViktoryController.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundSource.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"

#include <fmt/format.h>

#include <cmath>

namespace gb::game {

namespace {
/// Seconds between two stars that pop in at the same kill.
constexpr float kStarStagger = 0.15f;

// Yields 0 while no enemy is counted, which keeps infinity out of the bar's running sum.
float shareOfOneKill(float total) {
    return total > 0 ? 1.0f / total : 0.0f;
}
}  // namespace

float ViktoryController::enemiesCount() const {
    return engine().values().get<FightTotals>().enemiesCount;
}

// Returns the highest k whose quarter is reached. Of 8 enemies, 2 kills give 8 ≥ 8 and one star, 5
// give 20 ≥ 16 and two, 6 give 24 ≥ 24 and three.
int ViktoryController::starsFor(int kills, int total) {
    if (total <= 0) return 0;
    int stars = 0;
    for (int k = 1; k <= 3; ++k)
        if (4 * kills >= k * total) stars = k;
    return stars;
}

std::string ViktoryController::counterText(int kills, float total) {
    return fmt::format("{}/{}", kills, total);
}

void ViktoryController::onFirstUpdate() {
    engine().values().get<FightTotals>().isWon = false;
    scrollCount = 0;
    viktoryCount = shareOfOneKill(enemiesCount());
    UpdateUI();
}

void ViktoryController::KillPlus() {
    ++killsCount;
    // Worked out again at each kill because the total can grow during the fight; the bar then
    // advances by the current share.
    viktoryCount = shareOfOneKill(enemiesCount());
    scrollCount += viktoryCount;
    SetStars();
    UpdateUI();
    if (enemiesCount() == static_cast<float>(killsCount)) {
        // Won now, not when the panel opens: a hit or an empty battery in the pause must not lose it.
        engine().values().get<FightTotals>().isWon = true;
        invoke("Viktory", kViktoryDelay);
    }
}

// The order counts the stars popping at this kill, not their rank, and sets both pop delay and
// pitch. A star that pops alone chimes at pitch 1, while three together use 1, 1.12 and 1.24.
void ViktoryController::showStar(GameObject* star, int order) {
    if (!star || star->activeSelf()) return;
    star->setActive(true);
    if (auto* pop = star->getComponent<ui::Animator>()) pop->play("PopIn", order * kStarStagger);
    if (_audioS) _audioS->playOnce(_starClip, 1.0f, 1.0f + 0.12f * static_cast<float>(order));
}

void ViktoryController::SetStars() {
    const int earned = starsFor(killsCount, static_cast<int>(std::lround(enemiesCount())));
    // Stars are never taken back, also when the total grows later in the fight.
    int popped = 0;
    GameObject* stars[] = {_star1, _star2, _star3};
    for (int k = 1; k <= 3; ++k) {
        // Stars are earned in sequence, so the first one out of reach ends the loop.
        if (earned < k) break;
        GameObject* star = stars[k - 1];
        if (star && !star->activeSelf()) showStar(star, popped++);
        if (_starsCount < k) _starsCount = k;
    }
    // Written at each call, also while no star is earned, so the stored count follows this fight
    // from its first kill.
    engine().store().setInt(keys::kStarsCount, _starsCount);
}

void ViktoryController::UpdateUI() {
    if (_scroll) _scroll->setFillAmount(scrollCount);
    if (_killCountTxt) _killCountTxt->setText(counterText(killsCount, enemiesCount()));
}

void ViktoryController::Viktory() {
    if (_viktoryPanel) _viktoryPanel->setActive(true);
    if (_playerAnimator) _playerAnimator->setBool("Viktory", true);
    // Viktory sets the animator flag and this clears it shortly after, so the flag does not stay
    // set on the victory screen.
    invoke("FixViktoryAnimation", 0.1f);
    if (_audioS) _audioS->playOnce(_viktoryClip);
    // The fight is over: a kill made while aiming must not leave the victory screen in slow motion.
    engine().time().resetScale();
    engine().values().get<ShoulderWeaponFlags>().isShoulderWeapon = false;
}

void ViktoryController::FixViktoryAnimation() {
    if (_playerAnimator) _playerAnimator->setBool("Viktory", false);
}

void ViktoryController::remapReferences(const CloneMap& map) {
    map.remap(_scroll);
    map.remap(_killCountTxt);
    map.remap(_viktoryPanel);
    map.remap(_star1);
    map.remap(_star2);
    map.remap(_star3);
    map.remap(_playerAnimator);
    map.remap(_audioS);
}

// These names are what invoke looks up: Viktory and FixViktoryAnimation must stay spelled as in
// the calls above.
const OperationTable* ViktoryController::operations() const {
    static const OperationTable table =
        OperationTable()
            .add("KillPlus", &ViktoryController::KillPlus)
            .add("UpdateUI", &ViktoryController::UpdateUI)
            .add("SetStars", &ViktoryController::SetStars)
            .add("Viktory", &ViktoryController::Viktory)
            .add("FixViktoryAnimation", &ViktoryController::FixViktoryAnimation);
    return &table;
}

}  // namespace gb::game
