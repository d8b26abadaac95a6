/*
 * Binds a control to a component's named operation or to a plain function, and runs it on demand.
 * A component binding keeps the pointer together with the serial, scene and object handle, and
 * target() looks the component up again from these before each call.
 */
#include "engine/ui/Action.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gb::ui {

Action Action::call(Component& target, std::string operation, OperationArg argument) {
    Action a;
    a.target_ = &target;
    a.serial_ = target.serial();
    a.scene_ = &target.scene();
    a.object_ = target.gameObject().handle();
    a.operation_ = std::move(operation);
    a.argument_ = std::move(argument);
    return a;
}

Action Action::function(std::function<void()> fn) {
    Action a;
    a.function_ = std::move(fn);
    return a;
}

Component* Action::target() const {
    if (!target_ || !scene_) return nullptr;
    // The object may be gone and its slot reused: only the same component with the same serial counts.
    GameObject* object = scene_->resolve(object_);
    if (!object) return nullptr;
    // The stored pointer is only compared here, not followed; the serial is read from the
    // component found, which rules out a newer one at the same address.
    for (const auto& c : object->components())
        if (c.get() == target_ && c->serial() == serial_ && !c->destroyed()) return target_;
    return nullptr;
}

bool Action::operator()() const {
    // A function action has no target, so it must run before the lookup, which would return null.
    if (function_) {
        function_();
        return true;
    }
    Component* t = target();
    if (!t) return false;
    // A false result is taken to mean that the name is unknown; a vanished target has already
    // returned without a log entry.
    if (t->callOperation(operation_, argument_)) return true;
    t->log().errorf("Interface binding on '{}': its component has no operation '{}'", t->gameObject().name(),
                    operation_);
    return false;
}

void Action::remapReferences(const CloneMap& map) {
    if (!target_) return;
    // A target outside the copied tree has no copy in the map and stays bound as it was. Otherwise
    // all four fields change together, because target() needs them to agree.
    if (Component* copy = map.find(static_cast<const Component*>(target_))) {
        target_ = copy;
        serial_ = copy->serial();
        scene_ = &copy->scene();
        object_ = copy->gameObject().handle();
    }
}

}  // namespace gb::ui
