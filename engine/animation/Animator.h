#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BoneMap.h"
#include "engine/animation/Pose.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gb {

class AnimationLibrary;
class Log;

/// Plays a controller: parameters drive transitions between states, states play clips, cross-fades blend
/// them, and clip events reach the owner through a callback.
///
/// One `update(dt)`, per layer: first the transitions are checked (any-state transitions in their listed
/// order, then the current state's own, which wait while a cross-fade is running), at most one is taken;
/// then every playing state advances by dt × animator speed × state speed and the cross-fade moves on.
/// Events fire from the current state only (the destination of the latest transition, from the moment it
/// starts), once for each pass of playback over their time: an event at time e fires in the update that
/// carries playback from before e to past it, so an event at 0 fires in a state's first update and again in
/// the update that wraps a loop; a large dt fires it once for every pass it covers. They are delivered after
/// the pose is built, in time order, layer by layer.
class Animator {
public:
    /// Receives an animation event: the operation to call and its argument.
    using EventCallback = std::function<void(std::string_view op, const EventArg& arg)>;

    /// The stable hash of a parameter name (FNV-1a, 32 bits); precompute it to set parameters cheaply.
    static constexpr std::uint32_t stringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return h;
    }

    /// An animator that plays nothing and has no parameters.
    Animator() = default;
    /// Plays `controller` with clips from `clips`. Faults (an invalid controller, a missing clip) go to
    /// `log`: an invalid controller leaves the animator empty, a missing clip plays as an empty clip.
    Animator(std::shared_ptr<const AnimatorController> controller, const AnimationLibrary& clips,
             Log* log = nullptr);

    /// Parameter setters by name or by hash. An unknown parameter, or one of another kind, is logged once
    /// and nothing changes.
    void setBool(std::string_view name, bool value) { setBoolAt(find(name), value); }
    void setBool(std::uint32_t hash, bool value) { setBoolAt(find(hash), value); }
    void setInteger(std::string_view name, int value) { setIntegerAt(find(name), value); }
    void setInteger(std::uint32_t hash, int value) { setIntegerAt(find(hash), value); }
    void setFloat(std::string_view name, float value) { setFloatAt(find(name), value); }
    void setFloat(std::uint32_t hash, float value) { setFloatAt(find(hash), value); }
    void setTrigger(std::string_view name) { setTriggerState(find(name), true); }
    void setTrigger(std::uint32_t hash) { setTriggerState(find(hash), true); }
    void resetTrigger(std::string_view name) { setTriggerState(find(name), false); }
    void resetTrigger(std::uint32_t hash) { setTriggerState(find(hash), false); }
    /// Parameter values by name or by hash: a bool, or whether a trigger is waiting; 0 or false (and one log
    /// line) for an unknown parameter.
    bool getBool(std::string_view name) const { return getBoolAt(find(name)); }
    bool getBool(std::uint32_t hash) const { return getBoolAt(find(hash)); }
    int getInteger(std::string_view name) const { return getIntegerAt(find(name)); }
    int getInteger(std::uint32_t hash) const { return getIntegerAt(find(hash)); }
    float getFloat(std::string_view name) const { return getFloatAt(find(name)); }
    float getFloat(std::uint32_t hash) const { return getFloatAt(find(hash)); }
    /// Whether the controller has this parameter (no log when it has not).
    bool hasParameter(std::string_view name) const { return lookup(name) >= 0; }
    bool hasParameter(std::uint32_t hash) const { return lookup(hash) >= 0; }

    /// Playback speed multiplier for everything the animator does (clips, cross-fades); negative reads 0.
    void setSpeed(float speed);
    float speed() const { return speed_; }
    /// Where events go; without a callback they are dropped.
    void setEventCallback(EventCallback callback) { onEvent_ = std::move(callback); }

    /// Advances by `dt` seconds of game time.
    void update(float dt);
    /// Jumps layer `layer` straight to `state` at its start, ending any cross-fade; unknown names log.
    void play(std::string_view state, std::size_t layer = 0);

    /// The blended pose of the last update, indexed by `bones()`. Angular velocities are per second of game
    /// time; during a cross-fade they also carry the motion of the blend itself.
    const Pose& pose() const { return pose_; }
    /// The bones that some state's clip animates, in pose order.
    const BoneMap& bones() const { return bones_; }
    /// Pose index of `bone`, or −1.
    int boneIndex(std::string_view bone) const { return bones_.find(bone); }

    /// Number of layers; 0 for an empty or invalid controller.
    std::size_t layerCount() const { return layers_.size(); }
    /// Name of the state layer `layer` is in (the destination while cross-fading); empty when none.
    const std::string& currentState(std::size_t layer = 0) const;
    bool isInTransition(std::size_t layer = 0) const;
    /// Blend weight of `state` in layer `layer` (0 when it is not playing); weights of a layer sum to 1.
    float stateWeight(std::string_view state, std::size_t layer = 0) const;
    /// Playback time of the current state in clip seconds, not wrapped.
    double stateTime(std::size_t layer = 0) const;
    /// Passes of its clip the current state has played (1.5 = one and a half).
    double normalizedTime(std::size_t layer = 0) const;
    /// How strongly layer `layer` covers the layers below.
    float layerWeight(std::size_t layer) const;
    /// Sets how strongly an override layer covers the layers below (clamped to 0 … 1).
    void setLayerWeight(std::size_t layer, float weight);

private:
    struct Parameter {
        std::string name;
        std::uint32_t hash = 0;
        ParameterType type = ParameterType::Bool;
        bool flag = false;
        int integer = 0;
        float number = 0;
    };
    struct Condition {
        int parameter = -1;
        ConditionOp op = ConditionOp::IsTrue;
        float value = 0;
    };
    struct Transition {
        int from = -1;  // −1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0;
        float duration = 0;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> binding;  // bone index → track, −1 (shorter than the bone table means −1)
        float speed = 1;
    };
    struct Playing {
        int state = 0;
        double time = 0;
        float weight = 1;
        float fadeFrom = 0;  // weight when the running cross-fade began
        float rate = 0;      // d(weight)/d(game time)
    };
    struct Layer {
        std::string name;
        float weight = 1;
        std::vector<char> mask;  // per bone; empty covers all bones
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<Playing> playing;  // the last one is the current state
        bool fading = false;
        double fadeElapsed = 0;
        double fadeDuration = 0;
    };
    struct PendingEvent {
        std::string op;
        EventArg arg;
    };

    int lookup(std::string_view name) const;
    int lookup(std::uint32_t hash) const;
    int find(std::string_view name) const;
    int find(std::uint32_t hash) const;
    bool expect(int index, ParameterType type, bool triggerCountsAsBool) const;
    void setBoolAt(int index, bool value);
    void setIntegerAt(int index, int value);
    void setFloatAt(int index, float value);
    void setTriggerState(int index, bool value);
    bool getBoolAt(int index) const;
    int getIntegerAt(int index) const;
    float getFloatAt(int index) const;
    void warnOnce(const std::string& text) const;

    bool conditionsHold(const Transition& t) const;
    bool exitReached(const Layer& layer, const Transition& t) const;
    void evaluate(Layer& layer);
    void startTransition(Layer& layer, int to, float duration);
    void advance(Layer& layer, double dt);
    void blendLayer(const Layer& layer, Pose& out) const;
    void sampleSingle(const Layer& layer, Pose& out) const;
    void buildPose();

    std::string name_;
    Log* log_ = nullptr;
    std::vector<Parameter> params_;
    std::unordered_map<std::uint32_t, int> byHash_;
    std::vector<Layer> layers_;
    BoneMap bones_;
    Pose pose_;
    Pose layerPose_;
    float speed_ = 1;
    EventCallback onEvent_;
    std::vector<PendingEvent> pending_;
    bool delivering_ = false;
    mutable std::unordered_set<std::string> warned_;  // each warning is logged once
};

}  // namespace gb
