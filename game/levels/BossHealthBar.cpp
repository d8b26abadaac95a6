/*
 * Looks through the scene for a boss robot at intervals, then follows that robot's health on every
 * frame. Finding one shows the panel and ends the search for good, so a later boss does not
 * replace the first. The bar and its figures are both worked out from the same clamped health.
 */
#include "game/levels/BossHealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/EnemyDress.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace gb::game {

void BossHealthBar::onCreated() {
    if (panel) panel->setActive(false);
    if (ui::Text* text = nameText.get()) text->setText("BOSS \u2014 " + bossName);
}

void BossHealthBar::search() {
    for (GameObject* object : scene().objects()) {
        if (object->destroyRequested() || !object->activeInHierarchy()) continue;
        const auto* dress = object->getComponent<EnemyDress>();
        if (!dress || !dress->isBoss) continue;
        if (auto* health = object->getComponent<EnemyHealth>()) {
            boss_ = health;
            found_ = true;
            if (panel) panel->setActive(true);
            return;
        }
    }
}

void BossHealthBar::onFrame() {
    if (!found_) {
        // The counter starts at 0, so the first frame searches at once; after a miss the next
        // search comes searchEveryFrames frames later.
        if (--framesToSearch_ > 0) return;
        framesToSearch_ = searchEveryFrames;
        search();
        if (!found_) return;
    }
    // A wreck the wreck limit has cleared away leaves the bar empty, as the boss left it.
    const EnemyHealth* boss = boss_.get();
    const float hp = boss && !boss->isDestroyed ? std::max(0.0f, boss->hp) : 0.0f;
    // The floor of 1 keeps the division below valid when the maximum is zero or the boss is gone.
    // Health is rounded up in the text, so 0.4 left of 30 reads 1/30 and not 0/30 while the boss
    // still stands.
    const float maxHp = boss ? std::max(boss->maxHp, 1.0f) : 1.0f;
    shown_ = std::clamp(hp / maxHp, 0.0f, 1.0f);
    if (ui::Image* bar = fill.get()) bar->setFillAmount(shown_);
    if (ui::Text* text = healthText.get())
        text->setText(
            fmt::format("{}/{}", static_cast<int>(std::ceil(hp)), static_cast<int>(std::round(maxHp))));
}

}  // namespace gb::game
