/*
 * Plays one clip at a time on an interface element by writing its scale, opacity and offset.
 * play() chooses the clip and remembers the element's rest values, onFrame() passes the frame time
 * to advance(), and advance() moves the clock and has apply() combine the sampled channels with
 * the rest values. stop() puts the rest values back.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Element.h"

#include <algorithm>
#include <cmath>

namespace gb::ui {

// A clip with a name already in the list replaces the old one in place, so names added here stay
// unique.
Animator& Animator::addClip(Clip clip) {
    for (auto& c : clips) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return *this;
        }
    }
    clips.push_back(std::move(clip));
    return *this;
}

Element* Animator::element() const {
    return target ? target : gameObject().getComponent<Element>();
}

bool Animator::play(const std::string& name, float delaySeconds) {
    std::optional<Clip> clip;
    // The animator's own clips come first, so one of them can override a built-in clip of the same
    // name.
    for (const auto& c : clips)
        if (c.name == name) clip = c;
    if (!clip) clip = Clip::builtIn(name);
    if (!clip) {
        log().errorf("Interface animator on '{}' has no clip '{}'", gameObject().name(), name);
        return false;
    }
    Element* e = element();
    if (!e) return false;
    // Taken once only: a clip started while another is halfway would otherwise record animated
    // values as the rest state.
    if (!rest_) rest_ = Rest{e->scale, e->opacity, e->offset.x, e->offset.y};
    playing_ = std::move(clip);
    // A delay is negative time: with 0.5 the clock starts at -0.5, and advance() changes nothing
    // until it reaches 0.
    elapsed_ = -std::max(0.0f, delaySeconds);
    // Shows the first pose at once, so the element already holds it during the delay.
    apply(0.0f);
    return true;
}

void Animator::stop() {
    playing_.reset();
    elapsed_ = 0.0f;
    restore();
}

// An empty name asks whether any clip is playing.
bool Animator::isPlaying(std::string_view name) const {
    return playing_ && (name.empty() || playing_->name == name);
}

// Setting true again does not restart a running clip, and false leaves a different clip alone.
void Animator::setBool(const std::string& name, bool value) {
    if (value && !isPlaying(name)) play(name);
    if (!value && isPlaying(name)) stop();
}

void Animator::advance(float seconds) {
    if (!playing_) return;
    elapsed_ += seconds;
    if (elapsed_ < 0.0f) return;
    const float duration = playing_->duration();
    if (playing_->loop) {
        // Keeps the overshoot: at 0.6 s in a 0.5 s loop, play goes on from 0.1. A zero duration is
        // skipped because fmod by zero gives NaN.
        if (duration > 0.0f) elapsed_ = std::fmod(elapsed_, duration);
        apply(elapsed_);
        return;
    }
    if (elapsed_ < duration) {
        apply(elapsed_);
        return;
    }
    // A long frame may jump past the end, so the final pose is applied exactly.
    apply(duration);
    // The clip is moved out and playing_ cleared before the callback, which can then start another
    // clip without destroying the name it was given.
    const Clip finished = std::move(*playing_);
    playing_.reset();
    elapsed_ = duration;
    if (onFinished) onFinished(finished.name);
    if (finished.deactivateAtEnd) gameObject().setActive(false);
}

void Animator::apply(float time) {
    Element* e = element();
    if (!e || !playing_ || !rest_) return;
    // Scale and opacity multiply the rest value, offsets add to it: rest opacity 0.5 with a sample
    // of 0.5 gives 0.25. A channel without a sample is left untouched.
    if (auto v = playing_->sample(Channel::Scale, time)) e->scale = rest_->scale * *v;
    if (auto v = playing_->sample(Channel::Opacity, time)) e->opacity = rest_->opacity * *v;
    if (auto v = playing_->sample(Channel::OffsetX, time)) e->offset.x = rest_->offsetX + *v;
    if (auto v = playing_->sample(Channel::OffsetY, time)) e->offset.y = rest_->offsetY + *v;
}

void Animator::restore() {
    Element* e = element();
    if (!e || !rest_) return;
    e->scale = rest_->scale;
    e->opacity = rest_->opacity;
    e->offset = {rest_->offsetX, rest_->offsetY};
}

void Animator::onFrame() {
    advance(unscaledTime ? time().unscaledDeltaTime() : time().deltaTime());
}

void Animator::onActivated() {
    if (!playOnEnable.empty()) play(playOnEnable);
}

void Animator::onDeactivated() {
    stop();
}

void Animator::remapReferences(const CloneMap& map) {
    map.remap(target);
}

const OperationTable* Animator::operations() const {
    static const OperationTable table = [] {
        OperationTable t;
        t.add("Play", &Animator::playOperation);
        t.add("Stop", &Animator::stop);
        return t;
    }();
    return &table;
}

}  // namespace gb::ui
