#pragma once

#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace gb {

class Engine;

/// One loaded scene: its objects, its scheduler of delayed calls and routines, and its physics world.
/// Objects created while the scene is being built get their lifecycle calls when the build ends, so a
/// builder can fill in fields after adding components; later objects get them at once.
class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *engine_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    /// A new object, active, at the root or under `parent`.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// A copy of a template object and everything under it, with its components' field values; references
    /// inside the copied tree point at the copies. The copy keeps the template's own active flag.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    /// Removes an object and its children at the end of this frame, or after `delaySeconds` of scaled time.
    void destroy(GameObject& object, float delaySeconds = 0);
    /// The live object a handle names, or null once that object has been removed. Inline: every Ref
    /// resolves through it.
    GameObject* resolve(ObjectHandle handle) const {
        if (handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

    /// The first root-level or nested object with this name (active or not).
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Every live object, in creation order.
    const std::vector<GameObject*>& objects() const { return order_; }
    std::size_t objectCount() const { return order_.size(); }

    /// Counts the changes that can alter what a scene-wide lookup finds: objects and components coming or
    /// going, objects shown or hidden, removals asked for.
    std::uint64_t lookupVersion() const { return lookupVersion_; }
    /// What a scene-wide lookup of one class found, and at which version (findInScene keeps these).
    struct RememberedLookup {
        std::uint64_t version = 0;
        const void* found = nullptr;
    };
    RememberedLookup& rememberedLookup(const std::type_info& type, bool includeInactive) const {
        return lookups_[includeInactive ? 1 : 0][&type];
    }

    void setPhysics(std::unique_ptr<IPhysicsWorld> physics) { physics_ = std::move(physics); }
    IPhysicsWorld* physics() const { return physics_.get(); }

    /// Contact and trigger delivery to every active, enabled component of `target`.
    void sendCollisionEnter(GameObject& target, const Collision& collision);
    void sendCollisionExit(GameObject& target, const Collision& collision);
    void sendTriggerEnter(GameObject& target, const TriggerContact& contact);
    void sendTriggerExit(GameObject& target, const TriggerContact& contact);

    // --- frame phases, driven by the Engine ---
    /// Ends the build: objects made so far get onCreated/onActivated, in creation order.
    void finishBuild();
    bool building() const { return building_; }
    void runFirstUpdates();
    void runPhysicsStep();
    void afterPhysicsStep();
    void runFrame();
    void runScheduled();
    void runAfterFrame();
    void endOfFrame();
    /// Removes everything (onDeactivated, onRemoved), drops every scheduled call and routine.
    void unload();

    // --- scheduler, used through Component ---
    void schedule(Component& target, std::string_view operation, double delay, double repeat);
    bool isScheduled(const Component& target, std::string_view operation) const;
    void cancelScheduled(const Component& target, std::string_view operation);
    void cancelAllScheduled(const Component& target);
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    std::size_t pendingInvocations() const;
    std::size_t runningRoutines() const;

    // --- used by GameObject ---
    void componentAdded(GameObject& object, Component& component);
    void objectActivated(GameObject& object);
    void objectDeactivated(GameObject& object);
    void componentEnabledChanged(Component& component);

private:
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct Invocation {
        Component* target;
        std::uint64_t serial;
        std::string operation;
        double due;
        double repeat;
        std::uint64_t order;
        bool alive;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        std::uint64_t id;
        bool alive;
    };
    struct PendingDestroy {
        ObjectHandle handle;
        double due;
    };

    GameObject& adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    GameObject& copyTree(const GameObject& original, GameObject* parent, CloneMap& map,
                         std::vector<GameObject*>& made);
    void createAndActivate(GameObject& object);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void destroyNow(GameObject& object);
    void settleRoutine(RoutineEntry& entry);
    void resumeRoutines(bool fixedPhase);
    /// The components of one per-frame hook, in the order of their objects' creation and then of the
    /// objects' components, without the components known to leave that hook empty.
    struct HookList {
        std::vector<Component*> members;
        bool stale = true;
    };
    void hooksChanged();
    template <class F>
    void forEachLiveComponent(HookList& list, std::uint8_t idleBit, F&& f);

    Engine* engine_;
    int buildIndex_;
    std::string name_;
    bool building_ = true;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> order_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Component*> pendingFirstUpdates_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<Invocation> invocations_;
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextRoutineId_ = 1;
    std::unique_ptr<IPhysicsWorld> physics_;
    std::uint64_t lookupVersion_ = 1;
    mutable std::unordered_map<const std::type_info*, RememberedLookup> lookups_[2];
    HookList physicsStepHooks_;
    HookList frameHooks_;
    HookList afterFrameHooks_;
};

}  // namespace gb
