#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace gb::ui {
class Image;
class Text;
}  // namespace gb::ui

namespace gb::game {

class EnemyHealth;

/// The boss's own wide health bar on the fight screen: hidden until a boss robot is in the arena, then its
/// name and what is left of its health, emptying as it loses it and staying empty once it is destroyed.
class BossHealthBar : public ComponentOf<BossHealthBar> {
public:
    /// The bar with its name and figures, shown only while there is a boss; lives as long as the arena.
    GameObject* panel = nullptr;
    Ref<ui::Image> fill;
    Ref<ui::Text> nameText;
    Ref<ui::Text> healthText;
    std::string bossName = "BOSS";
    /// Frames between looks for a boss while there is none (one may come with a wave).
    int searchEveryFrames = 30;

    void onCreated() override;
    void onFrame() override;

    /// The share of health the bar shows, 0 … 1.
    float shown() const { return shown_; }
    bool hasBoss() const { return found_; }

private:
    void search();

    Ref<EnemyHealth> boss_;
    bool found_ = false;
    int framesToSearch_ = 0;
    float shown_ = 1.0f;
};

}  // namespace gb::game
