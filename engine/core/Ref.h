#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <type_traits>

namespace gb {

/// A reference from a component to another object, or to a component on another object, that may be
/// removed first: from the moment its object is gone, the reference resolves to null instead of dangling.
/// It keeps the target's object handle (slot and generation) beside the address, so resolving costs one
/// bounds check and one compare. Copies of a template re-point it with CloneMap::remap, as plain pointers.
///
/// A component has no life of its own apart from its object, so a component reference is live exactly
/// while its object is. Keep references within one scene: a reference knows its scene by address and must
/// not outlive it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
        : scene_(other.scene_), handle_(other.handle_), target_(other.target_) {}

    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(T& target) {
        reset(&target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    /// The target, or null when it was never set or its object has been removed.
    T* get() const { return scene_ && scene_->resolve(handle_) ? target_ : nullptr; }
    /// Check first: it gives null once the target is gone, like get().
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True once it pointed somewhere, even if the target has gone since.
    bool wasSet() const { return scene_ != nullptr; }
    ObjectHandle handle() const { return handle_; }

    void reset(T* target = nullptr) {
        // Checked here rather than on the class, so a header can hold a Ref to a type it only declares.
        static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                      "a Ref points at a scene object or a component");
        if (!target) {
            scene_ = nullptr;
            handle_ = {};
            target_ = nullptr;
            return;
        }
        const GameObject& object = objectOf(*target);
        scene_ = &object.scene();
        handle_ = object.handle();
        target_ = target;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class>
    friend class Ref;
    static const GameObject& objectOf(const T& target) {
        if constexpr (std::is_same_v<T, GameObject>)
            return target;
        else
            return target.gameObject();
    }

    Scene* scene_ = nullptr;
    ObjectHandle handle_;
    T* target_ = nullptr;
};

template <class T>
void CloneMap::remap(Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (GameObject* to = find(target)) ref = to;
    } else {
        if (Component* to = find(static_cast<const Component*>(target))) ref = static_cast<T*>(to);
    }
}

}  // namespace gb
