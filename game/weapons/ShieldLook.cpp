#include "game/weapons/ShieldLook.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace gb::game {
namespace {

/// Contacts softer than this (a robot leaning on it) do not flare the panel.
constexpr float kFlareSpeed = 3.0f;
/// Contacts at least this fast sound, louder up to kLoudHitSpeed, at most one every kHitSoundGap seconds.
constexpr float kHitSoundSpeed = 8.0f;
constexpr float kLoudHitSpeed = 30.0f;
constexpr double kHitSoundGap = 0.08;
/// How long a flare fades (s).
constexpr float kFlareSeconds = 0.3f;
/// The folded panel is a bar this share of its height, and this share of its width.
constexpr float kFoldedHeight = 0.04f;
constexpr float kFoldedWidth = 0.35f;

/// Overshoots a little and settles, so the panel snaps open.
float easeOutBack(float t) {
    constexpr float c = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

ShieldLook::ShieldLook(const ShieldLook& other)
    : ComponentOf<ShieldLook>(other),
      visual(other.visual),
      panels(other.panels),
      scanLines(other.scanLines),
      linesPerPanel(other.linesPerPanel),
      scanHeight(other.scanHeight),
      raiseSeconds(other.raiseSeconds),
      lowerSeconds(other.lowerSeconds),
      raiseClip(other.raiseClip),
      hitClip(other.hitClip) {}

void ShieldLook::onCreated() {
    if (engine().hasAudio()) sound_ = engine().audio().createSource();
    if (!panels.empty() && panels.front()) {
        panelAlpha_ = panels.front()->material.baseColour.a;
        panelGlow_ = panels.front()->material.emissiveStrength;
    }
    if (!scanLines.empty() && scanLines.front()) lineGlow_ = scanLines.front()->material.emissiveStrength;
}

void ShieldLook::onRemoved() {
    if (sound_.valid() && engine().hasAudio()) engine().audio().destroySource(sound_);
    sound_ = {};
}

void ShieldLook::onActivated() {
    progress_ = 0;
    flash_ = 0;
    apply();
}

void ShieldLook::setRaised(bool raised) {
    if (raised && !raised_ && sound_.valid() && engine().hasAudio())
        engine().audio().playOnce(sound_, raiseClip);
    raised_ = raised;
}

void ShieldLook::onFrame() {
    const float dt = time().deltaTime();
    const float span = raised_ ? raiseSeconds : lowerSeconds;
    const float step = span > 0 ? dt / span : 1.0f;
    progress_ = std::clamp(progress_ + (raised_ ? step : -step), 0.0f, 1.0f);
    flash_ = std::max(0.0f, flash_ - dt / kFlareSeconds);
    phase_ = std::fmod(phase_ + dt, 1000.0f);
    apply();
}

void ShieldLook::onCollisionEnter(const Collision& collision) {
    const float speed = collision.relativeSpeed;
    if (speed >= kFlareSpeed) flash_ = 1.0f;
    const double now = time().time();
    if (speed < kHitSoundSpeed || now - lastHitSound_ < kHitSoundGap) return;
    lastHitSound_ = now;
    // The pitch takes turns rather than drawing from the game's random source, which a silent run (no
    // mixer) would then draw from differently.
    static constexpr float kPitches[] = {1.0f, 0.9f, 1.12f};
    const float pitch = kPitches[hitCount_++ % 3];
    if (sound_.valid() && engine().hasAudio())
        engine().audio().playOnce(sound_, hitClip, std::min(1.0f, speed / kLoudHitSpeed), pitch);
}

void ShieldLook::apply() {
    // Unfolding overshoots; folding runs the same curve back, so the panel shrinks into its bar.
    const float open = raised_ ? easeOutBack(progress_) : progress_ * progress_;
    if (visual) {
        const float height = kFoldedHeight + (1.0f - kFoldedHeight) * open;
        const float width = kFoldedWidth + (1.0f - kFoldedWidth) * std::min(1.0f, open * 1.6f);
        visual->transform().setLocalScale({width, height, 1.0f});
    }
    const float shimmer = 0.85f + 0.15f * std::sin(phase_ * 9.0f);
    const float flare = 1.0f + 2.5f * flash_;
    for (ShapeRenderer* panel : panels) {
        if (!panel) continue;
        panel->material.baseColour.a = std::clamp(panelAlpha_ * shimmer * (1.0f + flash_), 0.0f, 0.9f);
        panel->material.emissiveStrength = panelGlow_ * shimmer * flare;
    }
    const int perPanel = std::max(1, linesPerPanel);
    for (std::size_t i = 0; i < scanLines.size(); ++i) {
        ShapeRenderer* line = scanLines[i];
        if (!line) continue;
        // Evenly spaced on each panel, drifting upward and wrapping round.
        const float slot = static_cast<float>(static_cast<int>(i) % perPanel) / static_cast<float>(perPanel);
        const float share = std::fmod(slot + phase_ * 0.35f, 1.0f);
        line->offset.y = (share - 0.5f) * scanHeight;
        line->material.emissiveStrength = lineGlow_ * flare * (0.6f + 0.4f * std::sin(share * 3.14159f));
    }
}

void ShieldLook::remapReferences(const CloneMap& map) {
    map.remap(visual);
    for (ShapeRenderer*& panel : panels) map.remap(panel);
    for (ShapeRenderer*& line : scanLines) map.remap(line);
}

}  // namespace gb::game
