#pragma once

#include "engine/core/Contact.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace gb {

class Component;
class Engine;
class GameObject;
class Log;
class Scene;
class Time;
class CloneMap;

/// The argument an operation called by name may take (buttons bound with a number, animation events).
using OperationArg = std::variant<std::monostate, int, float, std::string>;

/// The operations of a component class that scenes, buttons, animation events and delayed calls reach by
/// name.
class OperationTable {
public:
    using Invoker = std::function<void(Component&, const OperationArg&)>;

    template <class C>
    OperationTable& add(std::string name, void (C::*fn)()) {
        return put(std::move(name), [fn](Component& c, const OperationArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    OperationTable& add(std::string name, void (C::*fn)(int)) {
        return put(std::move(name), [fn](Component& c, const OperationArg& a) {
            (static_cast<C&>(c).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    template <class C>
    OperationTable& add(std::string name, void (C::*fn)(float)) {
        return put(std::move(name), [fn](Component& c, const OperationArg& a) {
            (static_cast<C&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a)
                                     : std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a))
                                                                      : 0.0f);
        });
    }
    template <class C>
    OperationTable& add(std::string name, void (C::*fn)(const std::string&)) {
        return put(std::move(name), [fn](Component& c, const OperationArg& a) {
            static const std::string empty;
            (static_cast<C&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a)
                                                                            : empty);
        });
    }

    const Invoker* find(std::string_view name) const;

private:
    OperationTable& put(std::string name, Invoker fn);
    std::vector<std::pair<std::string, Invoker>> ops_;
};

/// Handle of a running routine, to stop it early.
struct RoutineId {
    std::uint64_t value = 0;
};

/// A behaviour attached to a scene object. The engine calls, in this order: `onCreated` (once, when the
/// object is first active), `onActivated` (each time it becomes active and enabled), `onFirstUpdate` (once,
/// just before its first update or physics step), then `onPhysicsStep` every physics step, `onFrame` every
/// frame, `onAfterFrame` after every frame, `onDeactivated` when deactivated or disabled, and `onRemoved`
/// when removed. Inactive objects and disabled components get no updates. Contacts and triggers arrive after
/// the physics step that found them.
class Component {
public:
    Component() = default;
    /// Copies keep the field values and the enabled flag; the lifecycle starts afresh in the copy.
    Component(const Component& other) : enabled_(other.enabled_), idleHooks_(other.idleHooks_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    Engine& engine() const;
    Time& time() const;
    Log& log() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void onCreated() {}
    virtual void onActivated() {}
    virtual void onFirstUpdate() {}
    // A class that keeps these three empty lands here once; the scene then stops calling it for them.
    virtual void onPhysicsStep() { idleHooks_ |= kIdlePhysicsStep; }
    virtual void onFrame() { idleHooks_ |= kIdleFrame; }
    virtual void onAfterFrame() { idleHooks_ |= kIdleAfterFrame; }
    virtual void onDeactivated() {}
    virtual void onRemoved() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(const TriggerContact&) {}
    virtual void onTriggerExit(const TriggerContact&) {}

    /// A copy of this component with its field values (the spawner copies template trees with it).
    virtual std::unique_ptr<Component> clone() const = 0;
    /// Points references to objects and components inside a copied tree at their copies.
    virtual void remapReferences(const CloneMap&) {}
    /// The operations that can be called by name; none by default.
    virtual const OperationTable* operations() const { return nullptr; }

    /// Calls an operation by name; false when this component has none of that name.
    bool callOperation(std::string_view name, const OperationArg& arg = {});
    /// Calls an own operation by name after `delaySeconds` of scaled game time.
    void invoke(std::string_view operation, float delaySeconds);
    /// Calls an own operation after `delaySeconds`, then every `repeatSeconds`.
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    bool isInvoking(std::string_view operation) const;
    void cancelInvoke(std::string_view operation);
    void cancelAllInvokes();
    /// Starts a routine; it runs at once up to its first wait.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    std::uint64_t serial() const { return serial_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class GameObject;
    friend class Scene;
    template <class, class>
    friend class ComponentOf;
    static constexpr std::uint8_t kIdlePhysicsStep = 1;
    static constexpr std::uint8_t kIdleFrame = 2;
    static constexpr std::uint8_t kIdleAfterFrame = 4;
    GameObject* owner_ = nullptr;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activated_ = false;
    bool destroyed_ = false;
    std::uint8_t idleHooks_ = 0;
};

/// Base for concrete components: supplies the copy that template spawning needs.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    ComponentOf() { this->idleHooks_ = emptyHooks(); }

    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

private:
    // A hook the class does not override is still Component's own, so the scene can leave it out from the
    // start. A hook it cannot see (declared private) counts as overridden.
    static constexpr std::uint8_t emptyHooks() {
        std::uint8_t bits = 0;
        if constexpr (requires { &Derived::onPhysicsStep; })
            if (std::is_same_v<decltype(&Derived::onPhysicsStep), void (Component::*)()>)
                bits |= Component::kIdlePhysicsStep;
        if constexpr (requires { &Derived::onFrame; })
            if (std::is_same_v<decltype(&Derived::onFrame), void (Component::*)()>)
                bits |= Component::kIdleFrame;
        if constexpr (requires { &Derived::onAfterFrame; })
            if (std::is_same_v<decltype(&Derived::onAfterFrame), void (Component::*)()>)
                bits |= Component::kIdleAfterFrame;
        return bits;
    }
};

}  // namespace gb
