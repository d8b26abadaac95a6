#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>

namespace gb::ui {

/// Something an interface control does when used: an operation of a component called by name (the way
/// scenes bind buttons to game code), or a plain function. A bound component that has been removed is
/// skipped safely; copying a template tree re-points bindings inside the tree at the copies.
class Action {
public:
    Action() = default;
    /// Calls `target.callOperation(operation, argument)`.
    static Action call(Component& target, std::string operation, OperationArg argument = {});
    static Action function(std::function<void()> fn);

    /// Runs it; false when there was nothing to run (stale target, unknown operation or empty action).
    /// An unknown operation name is a scene-building mistake and goes to the target's log.
    bool operator()() const;
    /// The bound component, or null when it is gone (or this is a function).
    Component* target() const;
    const std::string& operation() const { return operation_; }
    const OperationArg& argument() const { return argument_; }

    void remapReferences(const CloneMap& map);

private:
    Component* target_ = nullptr;
    std::uint64_t serial_ = 0;
    Scene* scene_ = nullptr;
    ObjectHandle object_;
    std::string operation_;
    OperationArg argument_;
    std::function<void()> function_;
};

}  // namespace gb::ui
