/*
 * Owns the objects of one scene and takes their components through creation, activation, first
 * update, the recurring hooks and removal. Until finishBuild runs, objects are only registered;
 * afterwards they wake as they are added or shown. An activated component waits in
 * pendingFirstUpdates_, and the hook passes skip it until runFirstUpdates has started it. Removal
 * is queued by destroy and carried out in endOfFrame, which lets the passes walk plain pointers.
 * Timed calls and routines share the engine's clock and are run by runScheduled, except routines
 * waiting for a physics step, which afterPhysicsStep resumes.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace gb {

namespace {
std::uint64_t nextComponentSerial() {
    // Serials only need to be unique within a run; they tell a live component from a reused address.
    static std::uint64_t serial = 0;
    return ++serial;
}
}  // namespace

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(&engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    unload();
}

// Takes ownership of the object, gives it a slot and links it under its parent. No callback runs
// here; waking the components is left to the callers.
GameObject& Scene::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject& ref = *object;
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = &ref;
    // A reused slot had its generation raised when its last object was removed, so handles to that
    // object do not match this one.
    ref.handle_ = {index, slots_[index].generation};
    owned_.push_back(std::move(object));
    order_.push_back(&ref);
    hooksChanged();
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    // Needs the parent to be known: an object that is active itself stays inactive under a hidden
    // parent.
    ref.activeInHierarchy_ = ref.activeSelf_ && (!parent || parent->activeInHierarchy_);
    return ref;
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    GameObject& object = adopt(std::make_unique<GameObject>(*this, std::move(name)), parent);
    return object;
}

// Copies depth first, so `made` lists a parent before its children. Each original object and
// component is entered in `map` with its copy, and no callback runs until the caller has used that
// map.
GameObject& Scene::copyTree(const GameObject& original, GameObject* parent, CloneMap& map,
                            std::vector<GameObject*>& made) {
    auto copy = std::make_unique<GameObject>(*this, original.name_);
    copy->tag_ = original.tag_;
    copy->layer = original.layer;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.localPosition_ = original.transform_.localPosition_;
    copy->transform_.localRotation_ = original.transform_.localRotation_;
    copy->transform_.localScale_ = original.transform_.localScale_;
    GameObject& ref = adopt(std::move(copy), parent);
    map.add(&original, &ref);
    made.push_back(&ref);
    for (const auto& c : original.components_) {
        auto cc = c->clone();
        cc->owner_ = &ref;
        // runScheduled compares this serial with the one stored in a timed call, so a copy needs
        // its own.
        cc->serial_ = nextComponentSerial();
        map.add(c.get(), cc.get());
        ref.components_.push_back(std::move(cc));
        hooksChanged();
    }
    for (const auto* child : original.children_) copyTree(*child, &ref, map, made);
    return ref;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<GameObject*> made;
    GameObject& root = copyTree(original, parent, map, made);
    // References are re-pointed only after the whole tree exists, because a component may refer to
    // an object that is copied later than itself.
    for (auto* object : made)
        for (auto& c : object->components_) c->remapReferences(map);
    // During the build the copies stay asleep, and finishBuild wakes them together with the rest
    // of the scene.
    if (!building_) {
        for (auto* object : made)
            if (object->activeInHierarchy_) createAndActivate(*object);
    }
    return root;
}

GameObject& Scene::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
    // Place the copy before its components wake, so onCreated already sees where it stands.
    CloneMap map;
    std::vector<GameObject*> made;
    GameObject& root = copyTree(original, parent, map, made);
    root.transform_.setPositionAndRotation(position, rotation);
    for (auto* object : made)
        for (auto& c : object->components_) c->remapReferences(map);
    if (!building_) {
        for (auto* object : made)
            if (object->activeInHierarchy_) createAndActivate(*object);
    }
    return root;
}

void Scene::destroy(GameObject& object, float delaySeconds) {
    // A second request for an object already marked is ignored, as is a request for an object of
    // another scene.
    if (object.destroyRequested_ || &object.scene() != this) return;
    if (delaySeconds <= 0) {
        object.destroyRequested_ = true;
        ++lookupVersion_;
        // The negative due time means "at the next endOfFrame", whatever the clock says.
        pendingDestroys_.push_back({object.handle(), -1});
    } else {
        // With the clock at 10, a delay of 2.5 falls due at 12.5. The object is not marked yet, so
        // an immediate destroy can still overtake this one; the handle left in the queue then
        // resolves to nothing.
        pendingDestroys_.push_back({object.handle(), engine_->time().time() + delaySeconds});
    }
}

// Returns the oldest match, since order_ keeps creation order. Hidden objects are found too,
// unlike in the tag searches, and so are objects whose removal is still queued.
GameObject* Scene::find(std::string_view name) const {
    for (auto* o : order_)
        if (o->name_ == name) return o;
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto* o : order_)
        if (o->tag_ == tag && o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto* o : order_)
        if (o->tag_ == tag && o->activeInHierarchy_) out.push_back(o);
    return out;
}

// --- lifecycle ---

void Scene::componentAdded(GameObject& object, Component& component) {
    component.serial_ = nextComponentSerial();
    hooksChanged();
    // The component is registered but left asleep; finishBuild or objectActivated wakes it once
    // its object is due to be active.
    if (building_ || unloading_ || !object.activeInHierarchy_) return;
    if (!component.created_) {
        component.created_ = true;
        component.onCreated();
    }
    // onCreated may have disabled the component or hidden its object, so the state is read again.
    if (component.enabled_ && object.activeInHierarchy_ && !component.destroyed_)
        activateComponent(component);
}

// Wakes components one at a time in the order they were added. The first gets both onCreated and
// onActivated before the second is created, so onCreated cannot rely on components further down
// the list being ready.
void Scene::createAndActivate(GameObject& object) {
    // Index loops: a callback may add components to this very object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!object.activeInHierarchy_) return;  // a callback hid the object again
        if (!c.created_) {
            // Set before the callback, so that anything onCreated triggers on this component does
            // not create it a second time.
            c.created_ = true;
            c.onCreated();
        }
        // A disabled component has had its onCreated by now but gets onActivated only when
        // componentEnabledChanged sees it enabled.
        if (c.enabled_ && !c.activated_ && object.activeInHierarchy_) activateComponent(c);
    }
}

void Scene::activateComponent(Component& c) {
    c.activated_ = true;
    c.onActivated();
    // A component hidden and shown again before its first update is queued twice; started_ keeps
    // onFirstUpdate from running twice.
    if (!c.started_) pendingFirstUpdates_.push_back(&c);
}

void Scene::deactivateComponent(Component& c) {
    c.activated_ = false;
    c.onDeactivated();
}

void Scene::objectActivated(GameObject& object) {
    ++lookupVersion_;
    if (building_ || unloading_) return;
    createAndActivate(object);
}

void Scene::objectDeactivated(GameObject& object) {
    ++lookupVersion_;
    if (building_ || unloading_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Routines stop for every component of the object, activated or not. Disabling just one
        // component does not pass through here and leaves its routines running. Timed calls stay
        // queued as well, and are dropped only if they fall due while the object is hidden.
        stopRoutines(c);
        if (c.activated_) deactivateComponent(c);
    }
}

void Scene::componentEnabledChanged(Component& c) {
    ++lookupVersion_;
    // On a hidden object the change needs no callback now, because createAndActivate reads
    // enabled_ when the object is shown.
    if (building_ || unloading_ || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_ && !c.activated_) {
        // Reached, for example, when a component's callback enables a later one on the same object
        // before createAndActivate has got to it.
        if (!c.created_) {
            c.created_ = true;
            c.onCreated();
        }
        activateComponent(c);
    } else if (!c.enabled_ && c.activated_) {
        deactivateComponent(c);
    }
}

void Scene::finishBuild() {
    if (!building_) return;
    // Cleared before the loop, so objects made by the callbacks below wake on their own instead of
    // being held back.
    building_ = false;
    // Callbacks may append to order_, which the index loop allows for. Objects that are already
    // awake are visited again without harm, as created_ and activated_ stop a repeated callback.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        GameObject* object = order_[i];
        if (object->activeInHierarchy_ && !object->destroyRequested_) createAndActivate(*object);
    }
}

void Scene::runFirstUpdates() {
    // Starts may create objects whose components also need a start before the next update.
    for (std::size_t i = 0; i < pendingFirstUpdates_.size(); ++i) {
        Component* c = pendingFirstUpdates_[i];
        // Null entries are left by destroyNow. A component that is not activated is passed over
        // but stays in the queue, so it can still start after it is shown again.
        if (!c || c->started_ || c->destroyed_ || !c->activated_) continue;
        c->started_ = true;
        c->onFirstUpdate();
    }
    pendingFirstUpdates_.erase(
        std::remove_if(pendingFirstUpdates_.begin(), pendingFirstUpdates_.end(),
                       [](Component* c) { return !c || c->started_ || c->destroyed_; }),
        pendingFirstUpdates_.end());
}

// To be called whenever objects or components come or go. It only raises flags and leaves the
// lists as they are, so a hook may add objects while its own list is being walked; the next pass
// rebuilds it.
void Scene::hooksChanged() {
    ++lookupVersion_;
    physicsStepHooks_.stale = true;
    frameHooks_.stale = true;
    afterFrameHooks_.stale = true;
}

template <class F>
void Scene::forEachLiveComponent(HookList& list, std::uint8_t idleBit, F&& f) {
    // Walking every component of the scene three times a frame costs more than the few that do something
    // in these hooks, so each hook keeps its own list, made again when components come or go.
    if (list.stale) {
        list.members.clear();
        // The list follows creation order of the objects, then the order of components within
        // each, and that is the order the hooks run in.
        for (GameObject* object : order_)
            for (const auto& c : object->components_)
                if (!(c->idleHooks_ & idleBit) && !c->destroyed_) list.members.push_back(c.get());
        list.stale = false;
    }
    // Objects made during the pass wait for the next one (their components have not started); removals
    // happen only at the end of the frame. A component that hides its object silences the rest of it.
    for (Component* c : list.members) {
        // Inactive components are members of the list too, so hiding or showing an object needs no
        // rebuild; the state is checked before each call instead.
        if (!c->owner_->activeInHierarchy_ || !c->activated_ || !c->started_ || c->destroyed_) continue;
        f(*c);
        // The idle bit can be set during the call itself. The component then drops out when the
        // list is next rebuilt.
        if (c->idleHooks_ & idleBit) list.stale = true;
    }
}

void Scene::runPhysicsStep() {
    forEachLiveComponent(physicsStepHooks_, Component::kIdlePhysicsStep,
                         [](Component& c) { c.onPhysicsStep(); });
}

void Scene::afterPhysicsStep() {
    // True picks only the routines waiting for a physics step; those waiting for a frame or a time
    // are left to runScheduled.
    resumeRoutines(true);
}

void Scene::runFrame() {
    forEachLiveComponent(frameHooks_, Component::kIdleFrame, [](Component& c) { c.onFrame(); });
}

void Scene::runAfterFrame() {
    forEachLiveComponent(afterFrameHooks_, Component::kIdleAfterFrame,
                         [](Component& c) { c.onAfterFrame(); });
}

// --- contacts ---

namespace {
template <class Info, class Call>
void deliver(GameObject& target, const Info& info, Call&& call) {
    if (!target.activeInHierarchy()) return;
    const auto& components = target.components();
    // A receiver may add a component to this object, so the loop goes by index and reads the size
    // each time. The state is also asked for before each call, as an earlier receiver may have
    // changed it.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->isActiveAndEnabled() && !c->destroyed()) call(*c, info);
    }
}
}  // namespace

void Scene::sendCollisionEnter(GameObject& target, const Collision& collision) {
    deliver(target, collision, [](Component& c, const Collision& i) { c.onCollisionEnter(i); });
}
void Scene::sendCollisionExit(GameObject& target, const Collision& collision) {
    deliver(target, collision, [](Component& c, const Collision& i) { c.onCollisionExit(i); });
}
void Scene::sendTriggerEnter(GameObject& target, const TriggerContact& contact) {
    deliver(target, contact, [](Component& c, const TriggerContact& i) { c.onTriggerEnter(i); });
}
void Scene::sendTriggerExit(GameObject& target, const TriggerContact& contact) {
    deliver(target, contact, [](Component& c, const TriggerContact& i) { c.onTriggerExit(i); });
}

// --- removal ---

void Scene::endOfFrame() {
    const double now = engine_->time().time();
    // Removal may request more removals (a component's onRemoved); keep going until the queue is quiet.
    for (int guard = 0; guard < 16; ++guard) {
        // Due handles are gathered before anything is removed, because callbacks in destroyNow can
        // add to pendingDestroys_ while it would still be being walked. Requests left after 16
        // rounds stay queued for the next call.
        std::vector<ObjectHandle> due;
        for (auto& p : pendingDestroys_) {
            if (p.due < 0 || p.due <= now) {
                due.push_back(p.handle);
                p.due = -2;  // taken
            }
        }
        pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                              [](const PendingDestroy& p) { return p.due == -2; }),
                               pendingDestroys_.end());
        if (due.empty()) break;
        // Resolved one by one at the last moment: a child queued together with its parent is
        // already gone when its turn comes.
        for (const auto& h : due)
            if (GameObject* o = resolve(h)) destroyNow(*o);
    }
    // Cancelling only marks a timed call as dead; the entries are taken out here and at the end of
    // runScheduled.
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& i) { return !i.alive; }),
                       invocations_.end());
}

void Scene::destroyNow(GameObject& object) {
    // Children and objects with a delayed removal arrive here unmarked. Marking them makes destroy
    // ignore requests that their own callbacks make for them.
    object.destroyRequested_ = true;
    ++lookupVersion_;
    // Children go first, so a parent's onRemoved still finds a consistent tree above it.
    for (auto* child : std::vector<GameObject*>(object.children_)) destroyNow(*child);
    const bool wasActive = object.activeInHierarchy_;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        stopRoutines(c);
        cancelAllScheduled(c);
        if (wasActive && c.activated_ && !unloading_) deactivateComponent(c);
        // onRemoved pairs with onCreated: a component that never woke is removed without a
        // callback.
        if (c.created_ && !c.destroyed_) {
            c.destroyed_ = true;
            c.onRemoved();
        }
        c.destroyed_ = true;
        // A removed component's own callbacks may have scheduled more; drop those too.
        stopRoutines(c);
        cancelAllScheduled(c);
    }
    // These plain pointers would dangle once the object is freed below. runFirstUpdates skips the
    // nulls and clears them out.
    for (auto& p : pendingFirstUpdates_)
        if (p && p->owner_ == &object) p = nullptr;
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
    Slot& slot = slots_[object.handle_.index];
    slot.object = nullptr;
    // Invalidates every handle to the object: one made for generation 5 of this slot no longer
    // matches once the slot is at 6, even after a new object moves in.
    ++slot.generation;
    freeSlots_.push_back(object.handle_.index);
    order_.erase(std::remove(order_.begin(), order_.end(), &object), order_.end());
    hooksChanged();
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == &object; });
    // Frees the object, so it has to come last; all the steps above still read from it.
    if (it != owned_.end()) owned_.erase(it);
}

void Scene::unload() {
    // The destructor calls unload as well, and returns here when the scene was already unloaded by
    // hand.
    if (unloading_) return;
    // Everything hears onDeactivated first, then onRemoved, so no component is told about a half-gone scene.
    for (auto* object : std::vector<GameObject*>(order_)) {
        if (!object->activeInHierarchy_) continue;
        for (auto& c : object->components_)
            if (c->activated_) deactivateComponent(*c);
    }
    // Set only after the onDeactivated round. From here on schedule and startRoutine refuse new
    // work, and added components are not woken, so onRemoved cannot start anything.
    unloading_ = true;
    // The coroutine frames go while all objects still exist, since their locals may refer to them.
    for (auto& entry : routines_)
        if (entry.alive && entry.handle) entry.handle.destroy();
    routines_.clear();
    invocations_.clear();
    for (auto* object : std::vector<GameObject*>(order_)) {
        for (auto& c : object->components_) {
            if (c->created_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->onRemoved();
            }
            c->destroyed_ = true;
        }
    }
    for (auto& entry : routines_)
        if (entry.alive && entry.handle) entry.handle.destroy();
    routines_.clear();
    invocations_.clear();
    pendingFirstUpdates_.clear();
    pendingDestroys_.clear();
    // Physics is released while the objects are still alive; owned_ frees them a few steps below.
    physics_.reset();
    order_.clear();
    hooksChanged();
    owned_.clear();
    slots_.clear();
    freeSlots_.clear();
}

// --- scheduler ---

void Scene::schedule(Component& target, std::string_view operation, double delay, double repeat) {
    if (unloading_ || target.destroyed_) return;
    const OperationTable* table = target.operations();
    // The name is checked when the call is scheduled, so a misspelt operation is logged at once
    // and not when it would have been due.
    if (!table || !table->find(operation)) {
        engine_->log().errorf("{} on {} has no operation named {} to call later", typeid(target).name(),
                              target.gameObject().name(), operation);
        return;
    }
    // A negative delay counts as 0, and a repeat of 0 or less means a single call. At time 4, a
    // delay of 1 with a repeat of 0.5 gives calls due at 5, 5.5 and so on.
    invocations_.push_back({&target, target.serial_, std::string(operation),
                            engine_->time().time() + std::max(0.0, delay), repeat > 0 ? repeat : 0,
                            nextOrder_++, true});
}

bool Scene::isScheduled(const Component& target, std::string_view operation) const {
    for (const auto& i : invocations_)
        if (i.alive && i.target == &target && i.operation == operation) return true;
    return false;
}

void Scene::cancelScheduled(const Component& target, std::string_view operation) {
    // Entries are marked and not erased, because runScheduled may be holding indexes into this
    // vector while an operation cancels calls.
    for (auto& i : invocations_)
        if (i.target == &target && i.operation == operation) i.alive = false;
}

void Scene::cancelAllScheduled(const Component& target) {
    for (auto& i : invocations_)
        if (i.target == &target) i.alive = false;
}

std::size_t Scene::pendingInvocations() const {
    return static_cast<std::size_t>(
        std::count_if(invocations_.begin(), invocations_.end(), [](const Invocation& i) { return i.alive; }));
}

void Scene::runScheduled() {
    const double now = engine_->time().time();
    // Calls due by now, in the order of their due times, then of their scheduling.
    std::vector<std::size_t> due;
    // Only entries present now are considered, so a call scheduled by an operation of this pass
    // waits for the next one, even with no delay. Indexes are kept in place of references because
    // the vector may grow meanwhile.
    const std::size_t count = invocations_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (invocations_[i].alive && invocations_[i].due <= now) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const auto &x = invocations_[a], &y = invocations_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    for (std::size_t idx : due) {
        if (!invocations_[idx].alive) continue;  // cancelled by an earlier call of this pass
        Component* target = invocations_[idx].target;
        std::string operation = invocations_[idx].operation;
        if (invocations_[idx].repeat > 0) {
            invocations_[idx].due += invocations_[idx].repeat;
            // Missed repeats are not made up for. With a repeat of 0.5 and a call due at 5, a pass
            // at 5.1 sets 5.5, while a pass at 5.7 finds 5.5 already past and sets 6.2.
            if (invocations_[idx].due <= now) invocations_[idx].due = now + invocations_[idx].repeat;
        } else {
            // Retired before the call runs, so the operation can schedule itself again and
            // isScheduled does not count the call in progress.
            invocations_[idx].alive = false;
        }
        if (target->destroyed_ || target->serial_ != invocations_[idx].serial) continue;
        // A call that falls due while its object is hidden is dropped, as routines are.
        if (!target->owner_->activeInHierarchy_) {
            // This ends a repeating call for good; showing the object later does not bring it
            // back.
            invocations_[idx].alive = false;
            continue;
        }
        target->callOperation(operation);
    }
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& i) { return !i.alive; }),
                       invocations_.end());
    // Routines waiting for a frame or a time run after the timed calls of the same pass.
    resumeRoutines(false);
}

RoutineId Scene::startRoutine(Component& owner, Routine routine) {
    // When refused, the routine still belongs to the parameter, whose destructor frees the
    // coroutine frame.
    if (unloading_ || owner.destroyed_ || !owner.owner_->activeInHierarchy_) return {};
    // From here the scene owns the coroutine frame, and the routines_ entry is responsible for
    // destroying it.
    Routine::Handle h = routine.release();
    if (!h) return {};
    const std::uint64_t id = nextRoutineId_++;
    routines_.push_back({h, &owner, id, true});
    const std::size_t index = routines_.size() - 1;
    // Runs the body at once up to its first wait, since a routine is created suspended. Its entry
    // is added beforehand so that it can already be found by its owner.
    h.resume();
    // The vector may have grown while the routine ran; find the entry again by index (ids are unique).
    if (index < routines_.size() && routines_[index].id == id) settleRoutine(routines_[index]);
    return {id};
}

void Scene::settleRoutine(RoutineEntry& entry) {
    if (!entry.alive) return;
    // A finished routine stays suspended at its end, so its frame has to be destroyed by hand.
    if (entry.handle.done()) {
        entry.handle.destroy();
        entry.handle = {};
        entry.alive = false;
        return;
    }
    auto& promise = entry.handle.promise();
    // Fixes the due time once per wait: 1.5 seconds asked for at time 12 falls due at 13.5. Each
    // new WaitForSeconds clears dueSet, so the next wait is counted from its own start.
    if (promise.wait == RoutineWait::Seconds && !promise.dueSet) {
        promise.due = engine_->time().time() + promise.seconds;
        promise.dueSet = true;
    }
}

void Scene::stopRoutine(RoutineId id) {
    for (auto& entry : routines_) {
        if (entry.alive && entry.id == id.value) {
            entry.handle.destroy();
            entry.handle = {};
            entry.alive = false;
        }
    }
}

// Dead entries keep their place, because this can be called while resumeRoutines walks the vector
// by index; that function erases them at its end.
void Scene::stopRoutines(const Component& owner) {
    for (auto& entry : routines_) {
        if (entry.alive && entry.owner == &owner) {
            entry.handle.destroy();
            entry.handle = {};
            entry.alive = false;
        }
    }
}

std::size_t Scene::runningRoutines() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.alive; }));
}

void Scene::resumeRoutines(bool fixedPhase) {
    const double now = engine_->time().time();
    // A routine started by another one during this pass has already run to its first wait, and is
    // not looked at until the next pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!routines_[i].alive) continue;
        auto& promise = routines_[i].handle.promise();
        bool ready = false;
        if (fixedPhase)
            ready = promise.wait == RoutineWait::NextFixedStep;
        else if (promise.wait == RoutineWait::NextFrame)
            ready = true;
        else if (promise.wait == RoutineWait::Seconds)
            ready = promise.dueSet && promise.due <= now;
        if (!ready) continue;
        // Cleared before resuming, since the next co_await inside the routine writes the new wait
        // here.
        promise.wait = RoutineWait::None;
        routines_[i].handle.resume();
        // Looked up by index again, as the routine may have started others and made the vector
        // move.
        settleRoutine(routines_[i]);
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.alive; }),
        routines_.end());
}

}  // namespace gb
