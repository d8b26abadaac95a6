#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace gb {
class ShapeRenderer;
}

namespace gb::game {

/// How the shield's energy panel looks and sounds while it lives: it unfolds from a bar with a rising hum
/// when raised, shimmers while up, flares and zaps when something strikes it and folds back into the bar
/// when lowered. On the shield piece, whose renderers it animates.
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
    /// The clips of the raise and of a strike.
    std::string raiseClip = "shield_up";
    std::string hitClip = "shield_hit";

    /// Unfolds (true) or folds (false) from where it is now.
    void setRaised(bool raised);
    bool raised() const { return raised_; }
    /// 0 folded … 1 unfolded.
    float unfolded() const { return progress_; }

    ShieldLook() = default;
    /// Copies the settings, not the mixer source: a copy makes its own.
    ShieldLook(const ShieldLook& other);

    void onCreated() override;
    void onRemoved() override;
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
    AudioSourceId sound_;
    double lastHitSound_ = -1;
    unsigned hitCount_ = 0;
};

}  // namespace gb::game
