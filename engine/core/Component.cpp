/*
 * Implements the by-name operation table and the component calls that reach the engine or scene
 * through the owner. scene() dereferences owner_ unchecked, so timers, routines, time() and log()
 * need an attached component, whereas setEnabled() and isActiveAndEnabled() also work without one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <cassert>

namespace gb {

OperationTable& OperationTable::put(std::string name, Invoker fn) {
    // A name already present has its invoker replaced in place, so names stay unique and the last
    // registration wins.
    for (auto& [existing, invoker] : ops_) {
        if (existing == name) {
            invoker = std::move(fn);
            return *this;
        }
    }
    ops_.emplace_back(std::move(name), std::move(fn));
    return *this;
}

// The result points into ops_, so a later put() that grows the vector can invalidate it.
const OperationTable::Invoker* OperationTable::find(std::string_view name) const {
    for (const auto& [existing, invoker] : ops_)
        if (existing == name) return &invoker;
    return nullptr;
}

Scene& Component::scene() const {
    return owner_->scene();
}
Engine& Component::engine() const {
    return owner_->scene().engine();
}
Time& Component::time() const {
    return engine().time();
}
Log& Component::log() const {
    return engine().log();
}

void Component::setEnabled(bool enabled) {
    // Setting the same value again doesn't notify the scene. Otherwise the flag changes first, so
    // the scene sees the new state when told.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

bool Component::callOperation(std::string_view name, const OperationArg& arg) {
    // A null table, the default of operations(), is treated like an unknown name.
    const OperationTable* table = operations();
    const OperationTable::Invoker* invoker = table ? table->find(name) : nullptr;
    if (!invoker) return false;
    (*invoker)(*this, arg);
    return true;
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    scene().schedule(*this, operation, delaySeconds, 0);
}

void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    scene().schedule(*this, operation, delaySeconds, repeatSeconds);
}

bool Component::isInvoking(std::string_view operation) const {
    return scene().isScheduled(*this, operation);
}
void Component::cancelInvoke(std::string_view operation) {
    scene().cancelScheduled(*this, operation);
}
void Component::cancelAllInvokes() {
    scene().cancelAllScheduled(*this);
}
RoutineId Component::startRoutine(Routine routine) {
    return scene().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    // Only the id is passed on, not this component, unlike in stopAllRoutines().
    scene().stopRoutine(id);
}
void Component::stopAllRoutines() {
    scene().stopRoutines(*this);
}

}  // namespace gb
