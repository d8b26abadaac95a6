#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb {
class ShapeRenderer;
}

namespace gb::game {

/// How the shield's energy panel looks while it lives: it unfolds from a bar when raised, shimmers while
/// up, flares where something strikes it and folds back into the bar when lowered. On the shield piece,
/// whose renderers it animates.
class ShieldLook : public ComponentOf<ShieldLook> {
public:
    /// The child that holds the panel's shapes; its scale unfolds them.
    GameObject* visual = nullptr;
    /// The see-through panels and the glowing lines that run up across them, `linesPerPanel` to each panel
    /// in turn (the piece's own shapes).
    std::vector<ShapeRenderer*> panels;
    std::vector<ShapeRenderer*> scanLines;
    int linesPerPanel = 4;
    /// The height the lines run over (m).
    float scanHeight = 1.2f;
    /// Seconds of game time to unfold and to fold.
    float raiseSeconds = 0.2f;
    float lowerSeconds = 0.5f;

    /// Unfolds (true) or folds (false) from where it is now.
    void setRaised(bool raised);
    bool raised() const { return raised_; }
    /// 0 folded … 1 unfolded.
    float unfolded() const { return progress_; }

    void onCreated() override;
    void onActivated() override;
    void onFrame() override;
    void onCollisionEnter(const Collision& collision) override;

    void remapReferences(const CloneMap& map) override;

private:
    void apply();

    bool raised_ = false;
    float progress_ = 0;
    float flash_ = 0;
    float phase_ = 0;
    float panelAlpha_ = 0;
    float panelGlow_ = 0;
    float lineGlow_ = 0;
};

}  // namespace gb::game
