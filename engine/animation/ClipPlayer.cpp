#include "engine/animation/ClipPlayer.h"

#include "engine/animation/detail/PoseSampling.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace gb {
namespace {
const std::string kNoClip;
}

void ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    Entry e{clip, bones_.bind(*clip)};
    const int i = indexOf(clip->name);
    if (i >= 0)
        clips_[static_cast<std::size_t>(i)] = std::move(e);
    else
        clips_.push_back(std::move(e));
}

int ClipPlayer::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip->name == name) return static_cast<int>(i);
    return -1;
}

bool ClipPlayer::hasClip(std::string_view name) const {
    return indexOf(name) >= 0;
}

const std::string& ClipPlayer::clipName() const {
    return current_ >= 0 ? clips_[static_cast<std::size_t>(current_)].clip->name : kNoClip;
}

bool ClipPlayer::play(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0) {
        if (log_ && warned_.emplace(name).second) log_->warnf("Clip player: no clip \"{}\"", name);
        return false;
    }
    current_ = i;
    time_ = 0;
    playing_ = true;
    buildPose();
    return true;
}

void ClipPlayer::update(float dt) {
    if (!playing_ || current_ < 0 || delivering_) return;
    const AnimationClip& clip = *clips_[static_cast<std::size_t>(current_)].clip;
    const double from = time_;
    double to = time_ + (dt > 0 ? static_cast<double>(dt) * speed_ : 0.0);
    bool ended = false;
    if (!clip.loop && to >= clip.length) {
        // The last update of a clip reaches its end inclusive, so an event placed at the end still fires.
        ended = true;
        to = std::max(to,
                      std::nextafter(static_cast<double>(clip.length), std::numeric_limits<double>::max()));
    }
    std::vector<ReachedEvent> reached;
    clip.reachedEvents(from, to, reached);
    time_ = ended ? clip.length : to;
    if (ended) playing_ = false;
    buildPose();

    if (reached.empty() || !onEvent_) return;
    // Copies: the callback may play another clip or add clips, which must not pull the events from under us.
    std::vector<std::pair<std::string, EventArg>> events;
    for (const ReachedEvent& r : reached) events.emplace_back(r.event->op, r.event->arg);
    delivering_ = true;
    for (const auto& [op, arg] : events) onEvent_(op, arg);
    delivering_ = false;
}

void ClipPlayer::buildPose() {
    pose_.assign(bones_.size(), BonePose{});
    if (current_ < 0) return;
    const Entry& e = clips_[static_cast<std::size_t>(current_)];
    const double t = e.clip->wrapTime(time_);
    // A clip that has ended holds still: its pose no longer moves.
    const float rate = playing_ ? speed_ : 0.0f;
    for (std::size_t b = 0; b < pose_.size(); ++b)
        pose_[b] = animation_detail::sampleBone(*e.clip, e.binding, b, t, rate);
}

}  // namespace gb
