/*
 * Plays library clips by name through a ClipPlayer that is built on demand. Play, stop and query
 * calls first make sure the player exists, filling it from the engine's shared library; names then
 * go through resolve(), and one it cannot settle is passed on as given, so the player answers for
 * unknown clips. The speed is kept in the component too, so it can be set before there is a
 * player.
 */
#include "engine/animation/AnimationComponent.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Log.h"

namespace gb {

// Leaves player_ null: the source's player holds a callback bound to the source, so this copy
// needs one bound to itself.
AnimationComponent::AnimationComponent(const AnimationComponent& other)
    : ComponentOf(other),
      clips(other.clips),
      defaultClip(other.defaultClip),
      playAutomatically(other.playAutomatically),
      speed_(other.speed_) {}

void AnimationComponent::ensurePlayer() {
    if (player_) return;
    player_ = std::make_unique<ClipPlayer>(&log());
    player_->setSpeed(speed_);
    player_->setEventCallback([this](std::string_view op, const EventArg& arg) { deliverEvent(op, arg); });
    const AnimationLibrary& library = AnimationLibrary::shared(engine());
    auto add = [&](const std::string& name) {
        if (player_->hasClip(name)) return;
        if (auto clip = library.clip(name))
            player_->addClip(std::move(clip));
        else
            log().errorf("Animation on \"{}\": no clip \"{}\"", gameObject().name(), name);
    };
    for (const std::string& name : clips) add(name);
    // Must follow the loop, since resolve() asks the player what it already holds. A short name of
    // a listed clip resolves and adds nothing.
    if (!defaultClip.empty() && resolve(defaultClip).empty()) add(defaultClip);
}

ClipPlayer& AnimationComponent::player() {
    ensurePlayer();
    return *player_;
}

// Needs player_ to exist. An exact name wins; otherwise "Walk" finds "npc/Walk", but gives empty
// once "boss/Walk" is listed as well.
std::string AnimationComponent::resolve(std::string_view clip) const {
    if (player_->hasClip(clip)) return std::string(clip);
    std::string found;
    for (const std::string& name : clips) {
        const std::size_t slash = name.rfind('/');
        if (slash == std::string::npos || std::string_view(name).substr(slash + 1) != clip) continue;
        if (!found.empty()) return {};  // ambiguous: only the full name will do
        found = name;
    }
    return found;
}

bool AnimationComponent::play() {
    ensurePlayer();
    if (defaultClip.empty()) {
        log().warnf("Animation on \"{}\": no default clip to play", gameObject().name());
        return false;
    }
    return play(defaultClip);
}

bool AnimationComponent::play(std::string_view clip) {
    ensurePlayer();
    const std::string name = resolve(clip);
    return player_->play(name.empty() ? clip : std::string_view(name));
}

void AnimationComponent::stop() {
    player().stop();
}

bool AnimationComponent::isPlaying() {
    return player().isPlaying();
}

bool AnimationComponent::isPlaying(std::string_view clip) {
    ensurePlayer();
    const std::string name = resolve(clip);
    return player_->isPlaying(name.empty() ? clip : std::string_view(name));
}

void AnimationComponent::setSpeed(float speed) {
    speed_ = speed > 0 ? speed : 0;
    if (player_) player_->setSpeed(speed_);
}

void AnimationComponent::onFirstUpdate() {
    ensurePlayer();
    // A clip started before the first update keeps playing instead of being replaced by the
    // default.
    if (playAutomatically && !defaultClip.empty() && !player_->isPlaying()) play(defaultClip);
    PoseDriver::onFirstUpdate();
}

void AnimationComponent::advancePlayer(float dt) {
    player().update(dt);
}

const BoneMap* AnimationComponent::playerBones() const {
    return player_ ? &player_->bones() : nullptr;
}

const Pose* AnimationComponent::playerPose() const {
    return player_ ? &player_->pose() : nullptr;
}

}  // namespace gb
