/*
 * Runs a controller's layers as state machines over clips and blends what they play into one pose.
 * An update picks transitions, moves the playing states on, rebuilds the pose and only then
 * delivers the clip events it collected. In each layer the last entry of `playing` is the current
 * state and earlier entries are fading out; the list is never empty, which the code relies on when
 * it calls back(). Weights carry a rate of change, so that bone velocities include the motion
 * caused by the fade itself. A controller that is missing or fails validation leaves no layers and
 * an empty pose.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/detail/PoseSampling.h"
#include "engine/animation/detail/RotationMath.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace gb {
namespace {

using animation_detail::parentFrameDelta;
using animation_detail::sampleBone;
using animation_detail::stepAlong;

/// Cross-fades interrupted again and again keep at most this many states playing; the oldest go first.
constexpr std::size_t kMaxPlayingPerLayer = 8;

/// Up to this many parameters are found by a plain scan instead of the hash table.
constexpr std::size_t kLinearLookupLimit = 16;

const std::string kNoState;

}  // namespace

// Turns names into indices once, so that updates need not search by name. The order matters:
// parameters come before the conditions that look them up, a layer's states before its
// transitions, and all layers' bones before any binding or mask, because bones_ grows with every
// clip.
Animator::Animator(std::shared_ptr<const AnimatorController> controller, const AnimationLibrary& clips,
                   Log* log)
    : log_(log) {
    if (!controller) return;
    name_ = controller->name;
    // The loader's stand-in for a bad file is empty on purpose; its faults were reported when it was read.
    if (controller->layers.empty() && controller->parameters.empty()) return;
    std::vector<std::string> errors;
    if (!controller->validate(errors)) {
        if (log_)
            for (const std::string& e : errors) log_->errorf("Animator \"{}\": {}", name_, e);
        return;
    }

    for (const ParameterDef& p : controller->parameters) {
        Parameter q;
        q.name = p.name;
        q.hash = stringToHash(p.name);
        q.type = p.type;
        // One default fills all three values and the type decides which is used: 2.7 gives flag
        // true, integer 2 and number 2.7.
        q.flag = p.defaultValue != 0;
        q.integer = static_cast<int>(p.defaultValue);
        q.number = p.defaultValue;
        // For a repeated hash emplace keeps the first index, the same one the plain scan in
        // lookup() would return.
        byHash_.emplace(q.hash, static_cast<int>(params_.size()));
        params_.push_back(std::move(q));
    }

    for (const LayerDef& ld : controller->layers) {
        Layer layer;
        layer.name = ld.name;
        layer.weight = ld.weight;
        for (const StateDef& sd : ld.states) {
            State s;
            s.name = sd.name;
            s.speed = sd.speed;
            s.clip = clips.clip(sd.clip);
            if (!s.clip) {
                if (log_)
                    log_->errorf("Animator \"{}\": state \"{}\" plays unknown clip \"{}\"; it plays nothing",
                                 name_, sd.name, sd.clip);
                auto empty = std::make_shared<AnimationClip>();
                empty->name = sd.clip;
                s.clip = std::move(empty);
            }
            for (const BoneTrack& t : s.clip->tracks) bones_.add(t.bone);
            layer.states.push_back(std::move(s));
        }
        auto stateIndex = [&](const std::string& n) {
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == n) return static_cast<int>(i);
            return -1;
        };
        for (const TransitionDef& td : ld.transitions) {
            Transition t;
            t.from = td.from == AnimatorController::kAnyState ? -1 : stateIndex(td.from);
            t.to = stateIndex(td.to);
            t.hasExitTime = td.exitTime.has_value();
            t.exitTime = td.exitTime.value_or(0);
            t.duration = td.duration;
            for (const ConditionDef& cd : td.conditions)
                t.conditions.push_back({lookup(cd.parameter), cd.op, cd.value});
            layer.transitions.push_back(std::move(t));
        }
        const int first = ld.defaultState.empty() ? 0 : stateIndex(ld.defaultState);
        // Without a named default the first state listed starts, at time 0 and full weight.
        layer.playing.push_back({first, 0, 1, 1, 0});
        layers_.push_back(std::move(layer));
        // Masks are resolved below, once every layer's bones are known.
    }
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        Layer& layer = layers_[li];
        for (State& s : layer.states) s.binding = bones_.bind(*s.clip);
        const std::vector<std::string>& mask = controller->layers[li].mask;
        // An empty mask means the layer affects every bone; mask names that no clip animates are
        // ignored.
        if (!mask.empty()) {
            layer.mask.assign(bones_.size(), 0);
            for (const std::string& bone : mask) {
                const int b = bones_.find(bone);
                if (b >= 0) layer.mask[static_cast<std::size_t>(b)] = 1;
            }
        }
    }
    buildPose();
}

// ---------------------------------------------------------------------------------------------------------
// Parameters

int Animator::lookup(std::string_view name) const {
    // Two names can share a hash, so the name found is compared as well.
    const int i = lookup(stringToHash(name));
    return i >= 0 && params_[static_cast<std::size_t>(i)].name == name ? i : -1;
}

int Animator::lookup(std::uint32_t hash) const {
    // Enemies and drives set a few parameters of every robot each physics step; a controller has a handful,
    // and comparing their hashes in turn costs less than hashing into the table.
    if (params_.size() <= kLinearLookupLimit) {
        for (std::size_t i = 0; i < params_.size(); ++i)
            if (params_[i].hash == hash) return static_cast<int>(i);
        return -1;
    }
    auto it = byHash_.find(hash);
    return it == byHash_.end() ? -1 : it->second;
}

int Animator::find(std::string_view name) const {
    const int i = lookup(name);
    if (i < 0) warnOnce(fmt::format("Animator \"{}\": no parameter \"{}\"", name_, name));
    return i;
}

int Animator::find(std::uint32_t hash) const {
    const int i = lookup(hash);
    if (i < 0) warnOnce(fmt::format("Animator \"{}\": no parameter with hash {}", name_, hash));
    return i;
}

void Animator::warnOnce(const std::string& text) const {
    // The full text is the key, so each distinct message appears once per animator; without a log
    // nothing is remembered.
    if (log_ && warned_.insert(text).second) log_->warn(text);
}

// Guards the typed getters and setters below. A negative index fails without a message because
// find() has already warned about it; a wrong type warns, and the caller then ignores the write or
// returns false or zero. Only getBoolAt() lets a trigger pass as a bool.
bool Animator::expect(int index, ParameterType type, bool triggerCountsAsBool) const {
    if (index < 0) return false;
    const Parameter& p = params_[static_cast<std::size_t>(index)];
    if (p.type == type || (triggerCountsAsBool && p.type == ParameterType::Trigger)) return true;
    warnOnce(fmt::format("Animator \"{}\": parameter \"{}\" is a {}, not a {}", name_, p.name,
                         parameterTypeName(p.type), parameterTypeName(type)));
    return false;
}

void Animator::setBoolAt(int index, bool value) {
    if (expect(index, ParameterType::Bool, false)) params_[static_cast<std::size_t>(index)].flag = value;
}

void Animator::setIntegerAt(int index, int value) {
    if (expect(index, ParameterType::Int, false)) params_[static_cast<std::size_t>(index)].integer = value;
}

void Animator::setFloatAt(int index, float value) {
    if (expect(index, ParameterType::Float, false)) params_[static_cast<std::size_t>(index)].number = value;
}

void Animator::setTriggerState(int index, bool value) {
    if (expect(index, ParameterType::Trigger, false)) params_[static_cast<std::size_t>(index)].flag = value;
}

bool Animator::getBoolAt(int index) const {
    return expect(index, ParameterType::Bool, true) && params_[static_cast<std::size_t>(index)].flag;
}

int Animator::getIntegerAt(int index) const {
    return expect(index, ParameterType::Int, false) ? params_[static_cast<std::size_t>(index)].integer : 0;
}

float Animator::getFloatAt(int index) const {
    return expect(index, ParameterType::Float, false) ? params_[static_cast<std::size_t>(index)].number
                                                      : 0.0f;
}

void Animator::setSpeed(float speed) {
    // Zero freezes clips and fades alike, since update() scales its step by this; transitions are
    // still evaluated.
    speed_ = speed > 0 ? speed : 0;
}

// ---------------------------------------------------------------------------------------------------------
// State machine

bool Animator::conditionsHold(const Transition& t) const {
    // All conditions must hold, so a transition without conditions passes.
    for (const Condition& c : t.conditions) {
        const Parameter& p = params_[static_cast<std::size_t>(c.parameter)];
        const float v = p.type == ParameterType::Int ? static_cast<float>(p.integer) : p.number;
        bool ok = false;
        switch (c.op) {
            case ConditionOp::IsTrue:
                ok = p.flag;
                break;
            case ConditionOp::IsFalse:
                ok = !p.flag;
                break;
            case ConditionOp::Equals:
                // The condition's value is truncated before comparing: 2.9 matches the integer 2.
                ok = p.integer == static_cast<int>(c.value);
                break;
            case ConditionOp::NotEquals:
                ok = p.integer != static_cast<int>(c.value);
                break;
            case ConditionOp::Greater:
                ok = v > c.value;
                break;
            case ConditionOp::Less:
                ok = v < c.value;
                break;
            case ConditionOp::TriggerSet:
                ok = p.flag;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Exit time is a fraction of the current clip's length, measured on unwrapped time. With a 2 s
// looping clip, 1.5 is reached at 3 s, halfway through the second pass, and stays reached
// afterwards.
bool Animator::exitReached(const Layer& layer, const Transition& t) const {
    if (!t.hasExitTime) return true;
    const Playing& cur = layer.playing.back();
    const AnimationClip& clip = *layer.states[static_cast<std::size_t>(cur.state)].clip;
    if (clip.length <= 0) return true;  // an empty clip is over as soon as it starts
    return cur.time / clip.length >= t.exitTime;
}

// Takes at most one transition per update, the first in list order that qualifies. Those from any
// state are tried first and may interrupt a fade; those from the current state wait until the fade
// has ended. An any-state transition into the current state is skipped, or a condition that stays
// true would restart it every update.
void Animator::evaluate(Layer& layer) {
    const int current = layer.playing.back().state;
    const Transition* taken = nullptr;
    for (const Transition& t : layer.transitions) {
        if (t.from == -1 && t.to != current && exitReached(layer, t) && conditionsHold(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken && !layer.fading) {
        for (const Transition& t : layer.transitions) {
            if (t.from == current && exitReached(layer, t) && conditionsHold(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    // Only the transition taken uses up its triggers; others stay set until a later update needs
    // them. Layers share the parameters and run in order, so a trigger used here is already
    // cleared for the layers after this one.
    for (const Condition& c : taken->conditions)
        if (c.op == ConditionOp::TriggerSet) params_[static_cast<std::size_t>(c.parameter)].flag = false;
    startTransition(layer, taken->to, taken->duration);
}

void Animator::startTransition(Layer& layer, int to, float duration) {
    // No duration means a cut: everything that was playing is dropped, including unfinished fades.
    if (duration <= 0) {
        layer.playing.assign(1, Playing{to, 0, 1, 1, 0});
        layer.fading = false;
        return;
    }
    // Freezes the present weights as the starting point of the new fade. If A has 0.6 and B 0.4
    // when C starts, halfway through they have 0.3 and 0.2 and C has 0.5, so nothing jumps and the
    // sum stays 1.
    for (Playing& p : layer.playing) p.fadeFrom = p.weight;
    if (layer.playing.size() >= kMaxPlayingPerLayer) {
        layer.playing.erase(layer.playing.begin());
        // Rescales the rest to a sum of 1 after the oldest is gone: if that one had 0.2, a weight
        // of 0.4 becomes 0.5. The test avoids dividing by zero when no weight is left.
        float sum = 0;
        for (const Playing& p : layer.playing) sum += p.fadeFrom;
        for (Playing& p : layer.playing) p.fadeFrom = sum > 0 ? p.fadeFrom / sum : 0;
    }
    layer.playing.push_back(Playing{to, 0, 0, 0, 0});
    layer.fading = true;
    layer.fadeElapsed = 0;
    layer.fadeDuration = duration;
}

// Moves every playing state on, so outgoing clips keep running while they fade. `dt` already
// includes the animator's speed; the state's own speed comes on top.
void Animator::advance(Layer& layer, double dt) {
    const std::size_t last = layer.playing.size() - 1;
    std::vector<ReachedEvent> reached;
    for (std::size_t i = 0; i <= last; ++i) {
        Playing& p = layer.playing[i];
        const State& s = layer.states[static_cast<std::size_t>(p.state)];
        const double from = p.time;
        p.time += dt * s.speed;
        // Only the current state sends events; a state being left goes silent as soon as its
        // transition starts. Time is kept unwrapped so that the interval can span loop passes.
        if (i == last) s.clip->reachedEvents(from, p.time, reached);
    }
    for (const ReachedEvent& r : reached) pending_.push_back({r.event->op, r.event->arg});

    // Clearing the rates first means that a finished or absent fade adds no velocity to the pose.
    for (Playing& p : layer.playing) p.rate = 0;
    if (!layer.fading) return;
    layer.fadeElapsed += dt;
    const double progress = std::min(1.0, layer.fadeElapsed / layer.fadeDuration);
    if (progress >= 1) {
        // Copied out because assign() replaces the elements that back() refers to. With weight 1
        // and rate 0 the layer then takes the short path in blendLayer().
        Playing cur = layer.playing.back();
        cur.weight = 1;
        layer.playing.assign(1, cur);
        layer.fading = false;
        return;
    }
    // Weight change per real second, as the fade runs in scaled time: a 0.5 s fade at speed 2
    // changes by 4 per second.
    const float rate = static_cast<float>(speed_ / layer.fadeDuration);
    for (std::size_t i = 0; i < last; ++i) {
        Playing& p = layer.playing[i];
        p.weight = static_cast<float>(p.fadeFrom * (1 - progress));
        p.rate = -p.fadeFrom * rate;
    }
    layer.playing[last].weight = static_cast<float>(progress);
    layer.playing[last].rate = rate;
}

void Animator::update(float dt) {
    if (delivering_) {
        warnOnce(fmt::format("Animator \"{}\": update() called from an event callback is ignored", name_));
        return;
    }
    // Negative steps count as 0; transitions are still checked and the pose rebuilt.
    const double step = dt > 0 ? static_cast<double>(dt) * speed_ : 0.0;
    for (Layer& layer : layers_) {
        // Evaluating before advancing lets a parameter set since the last update act in this step,
        // and gives a new fade its first progress at once.
        evaluate(layer);
        advance(layer, step);
    }
    buildPose();

    if (pending_.empty()) return;
    // The callback may set parameters or even play states: hand it a private list, not our own.
    std::vector<PendingEvent> events;
    events.swap(pending_);
    // The queue is emptied even without a callback, so one set later does not receive old events.
    if (!onEvent_) return;
    delivering_ = true;
    for (const PendingEvent& e : events) onEvent_(e.op, e.arg);
    delivering_ = false;
}

void Animator::play(std::string_view state, std::size_t layer) {
    if (layer >= layers_.size()) {
        warnOnce(fmt::format("Animator \"{}\": no layer {}", name_, layer));
        return;
    }
    Layer& l = layers_[layer];
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].name == state) {
            // Zero duration restarts the state even when it is already current. The pose is
            // rebuilt at once so that it can be read before the next update.
            startTransition(l, static_cast<int>(i), 0);
            buildPose();
            return;
        }
    }
    warnOnce(fmt::format("Animator \"{}\": no state \"{}\" in layer {}", name_, state, layer));
}

// ---------------------------------------------------------------------------------------------------------
// Pose

void Animator::sampleSingle(const Layer& layer, Pose& out) const {
    // One state at full weight, not fading: each bone is what its clip says, which is also what the blend
    // below makes of one state (a weight of 1 and no rate leave every sum as it was).
    const Playing& p = layer.playing.front();
    const State& s = layer.states[static_cast<std::size_t>(p.state)];
    const double t = s.clip->wrapTime(p.time);
    // Clip seconds per real second, combining the state's speed with the animator's.
    const float rate = s.speed * speed_;
    for (std::size_t b = 0; b < out.size(); ++b) out[b] = sampleBone(*s.clip, s.binding, b, t, rate);
}

void Animator::blendLayer(const Layer& layer, Pose& out) const {
    out.assign(bones_.size(), BonePose{});
    if (out.empty()) return;
    if (layer.playing.size() == 1 && layer.playing.front().weight == 1 && layer.playing.front().rate == 0) {
        sampleSingle(layer, out);
        return;
    }
    // Each state's clip time, wrapped once for all the bones.
    constexpr std::size_t kWrapped = 8;
    // As many slots as kMaxPlayingPerLayer allows states; for a longer list the bone loop wraps
    // the remaining times itself.
    std::array<double, kWrapped> wrapped{};
    const std::size_t wrappedCount = std::min(layer.playing.size(), kWrapped);
    for (std::size_t i = 0; i < wrappedCount; ++i) {
        const Playing& p = layer.playing[i];
        wrapped[i] = layer.states[static_cast<std::size_t>(p.state)].clip->wrapTime(p.time);
    }
    for (std::size_t b = 0; b < out.size(); ++b) {
        BonePose& o = out[b];
        // Rotations fold in one state at a time: slerp by w_i / (w_0 + … + w_i) is the weighted blend for two
        // states and close to it for more. A state without keys for the bone holds it at rest.
        bool first = true;
        double sumW = 0, sumRate = 0;
        // Positions have no rest value, so they average over the states that key them.
        double posW = 0, posRate = 0;
        glm::vec3 posSum(0), posVelSum(0);
        for (std::size_t i = 0; i < layer.playing.size(); ++i) {
            const Playing& p = layer.playing[i];
            const State& s = layer.states[static_cast<std::size_t>(p.state)];
            const double t = i < wrappedCount ? wrapped[i] : s.clip->wrapTime(p.time);
            const BonePose bp = sampleBone(*s.clip, s.binding, b, t, s.speed * speed_);
            o.animated = o.animated || bp.animated;
            if (bp.hasPosition) {
                o.hasPosition = true;
                posW += p.weight;
                posRate += p.rate;
                posSum += bp.position * p.weight;
                // Product rule: a weighted position changes both by its own velocity and by its
                // changing weight.
                posVelSum += bp.velocity * p.weight + bp.position * p.rate;
            }
            if (first) {
                o.rotation = bp.rotation;
                o.angularVelocity = bp.angularVelocity;
                sumW = p.weight;
                sumRate = p.rate;
                first = false;
                continue;
            }
            const double w = p.weight;
            const double total = sumW + w;
            // Without weight there is no share to compute; the rotation so far stands.
            if (total <= 1e-9) continue;
            // Share of this state among those folded in so far. Weights 0.5, 0.3 and 0.2 give 0.3
            // / 0.8 = 0.375 and then 0.2 / 1 = 0.2, which leaves the first state 0.625 · 0.8 = 0.5
            // as intended.
            const double s01 = w / total;
            // Time derivative of w / total by the quotient rule, where total changes by sumRate +
            // p.rate. In a plain two-state fade of 0.5 s at speed 1 those cancel, leaving the
            // incoming rate of 2 per second.
            const double sRate = (p.rate * total - w * (sumRate + p.rate)) / (total * total);
            const glm::vec3 delta = parentFrameDelta(o.rotation, bp.rotation);
            o.rotation = stepAlong(o.rotation, delta, static_cast<float>(s01));
            // The last term is the turn caused by the changing share: poses 0.5 rad apart with a
            // share rising by 2 per second add 1 rad/s.
            o.angularVelocity = o.angularVelocity * static_cast<float>(1 - s01) +
                                bp.angularVelocity * static_cast<float>(s01) +
                                delta * static_cast<float>(sRate);
            sumW = total;
            sumRate += p.rate;
        }
        if (posW > 1e-9) {
            o.position = posSum / static_cast<float>(posW);
            // Quotient rule again, for posSum / posW. Two still states at 0 and 4 with weights 0.5
            // and rates −1 and +1 give position 2 and velocity 4. If only the one at 4 has keys,
            // the result is 4 with velocity (4 − 4 · 1) / 0.5 = 0, so a fade does not move the
            // bone.
            o.velocity = (posVelSum - o.position * static_cast<float>(posRate)) / static_cast<float>(posW);
        }
        if (!o.animated) {
            o.rotation = glm::quat(1, 0, 0, 0);
            o.angularVelocity = glm::vec3(0);
        }
    }
}

void Animator::buildPose() {
    if (layers_.empty()) {
        pose_.clear();
        return;
    }
    // The first layer is the base: its weight and mask play no part here.
    blendLayer(layers_.front(), pose_);
    for (std::size_t li = 1; li < layers_.size(); ++li) {
        const Layer& layer = layers_[li];
        // A layer without weight is left out of the pose, yet update() still runs its states and
        // events.
        if (layer.weight <= 0) continue;
        blendLayer(layer, layerPose_);
        for (std::size_t b = 0; b < pose_.size(); ++b) {
            if (!layer.mask.empty() && !layer.mask[b]) continue;
            const BonePose& over = layerPose_[b];
            BonePose& base = pose_[b];
            const float w = layer.weight;
            if (over.animated) {
                const glm::vec3 delta = parentFrameDelta(base.rotation, over.rotation);
                // Turns the base part of the way to this layer: at weight 0.25, rotations 80°
                // apart move by 20°.
                base.rotation = stepAlong(base.rotation, delta, w);
                base.angularVelocity = base.angularVelocity * (1 - w) + over.angularVelocity * w;
                base.animated = true;
            }
            if (over.hasPosition) {
                if (base.hasPosition) {
                    base.position += (over.position - base.position) * w;
                    base.velocity += (over.velocity - base.velocity) * w;
                } else {
                    // With no base position to blend from, this one is taken whole, however small
                    // the layer's weight.
                    base.position = over.position;
                    base.velocity = over.velocity;
                    base.hasPosition = true;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Inspection

const std::string& Animator::currentState(std::size_t layer) const {
    if (layer >= layers_.size()) return kNoState;
    const Layer& l = layers_[layer];
    // During a fade this is the state being entered.
    return l.states[static_cast<std::size_t>(l.playing.back().state)].name;
}

bool Animator::isInTransition(std::size_t layer) const {
    return layer < layers_.size() && layers_[layer].fading;
}

float Animator::stateWeight(std::string_view state, std::size_t layer) const {
    if (layer >= layers_.size()) return 0;
    const Layer& l = layers_[layer];
    float w = 0;
    for (const Playing& p : l.playing)
        if (l.states[static_cast<std::size_t>(p.state)].name == state) w += p.weight;
    // Summed because one state can be in the list twice, as when a fade from A to B is interrupted
    // by a return to A.
    return w;
}

double Animator::stateTime(std::size_t layer) const {
    return layer < layers_.size() ? layers_[layer].playing.back().time : 0.0;
}

double Animator::normalizedTime(std::size_t layer) const {
    if (layer >= layers_.size()) return 0;
    const Layer& l = layers_[layer];
    const Playing& p = l.playing.back();
    const float len = l.states[static_cast<std::size_t>(p.state)].clip->length;
    // Not wrapped: 2.5 is halfway through the third pass of a loop. An empty clip reads 1,
    // finished, in line with exitReached().
    return len > 0 ? p.time / len : 1.0;
}

float Animator::layerWeight(std::size_t layer) const {
    return layer < layers_.size() ? layers_[layer].weight : 0.0f;
}

void Animator::setLayerWeight(std::size_t layer, float weight) {
    // Shows in the pose at its next rebuild, by update() or play().
    if (layer < layers_.size()) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace gb
