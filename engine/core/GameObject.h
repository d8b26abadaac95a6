#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace gb {

class GameObject;
class Scene;
template <class T>
class Ref;

/// A reference to a scene object that stays safe after the object is removed: resolving it then gives null.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

/// An object's world pose, with the inverse of its rotation, as placing many children in it needs them.
struct WorldFrame {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    glm::quat inverseRotation{1, 0, 0, 0};
};

/// Position, rotation and scale of an object relative to its parent, and the world values they make.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p) { localPosition_ = p; }
    void setLocalRotation(glm::quat r) { localRotation_ = glm::normalize(r); }
    void setLocalScale(glm::vec3 s) { localScale_ = s; }

    glm::vec3 position() const;
    glm::quat rotation() const;
    /// World scale as the product of the scales up the chain (exact for uniform scales).
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 world);
    void setRotation(glm::quat world);
    void setPositionAndRotation(glm::vec3 position, glm::quat rotation);
    /// The same, with the parent's frame as `worldFrame()` gave it while nothing above moved since: the
    /// result is the same, without walking up the chain for each of many siblings.
    void setPositionAndRotation(glm::vec3 position, glm::quat rotation, const WorldFrame& parentFrame);
    /// This object's world pose, in one walk up its chain.
    WorldFrame worldFrame() const;
    glm::mat4 localToWorld() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
    void translate(glm::vec3 delta) { setPosition(position() + delta); }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
};

/// A named, tagged object of a scene with a transform, children and components.
/// Objects are owned by their scene; create them with Scene::createObject and remove them with
/// Scene::destroy.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Free layer number for grouping (rendering, picking); the engine gives it no meaning.
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and its children; components get onActivated/onDeactivated accordingly.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    /// Moves the object under a new parent (or to the root with null), keeping its world pose when asked.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    const std::vector<GameObject*>& children() const { return children_; }
    /// The child at a path of names separated by '/', from this object.
    GameObject* findChild(std::string_view path) const;
    /// The first descendant with this name, depth first.
    GameObject* findDescendant(std::string_view name) const;
    bool isDescendantOf(const GameObject& other) const;

    Scene& scene() const { return *scene_; }
    ObjectHandle handle() const { return handle_; }
    bool destroyRequested() const { return destroyRequested_; }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// The first component of type T on this object or a descendant (inactive ones too when asked).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        for (auto* child : children_) child->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named operation on every component of this object that has it; false when none had it.
    bool sendMessage(std::string_view operation, const OperationArg& arg = {});

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void updateActiveInHierarchy(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectHandle handle_;
};

/// Maps the objects and components of a template tree onto their copies while a copy is being made.
class CloneMap {
public:
    void add(const GameObject* from, GameObject* to) { objects_[from] = to; }
    void add(const Component* from, Component* to) { components_[from] = to; }
    GameObject* find(const GameObject* from) const {
        auto it = objects_.find(from);
        return it == objects_.end() ? nullptr : it->second;
    }
    Component* find(const Component* from) const {
        auto it = components_.find(from);
        return it == components_.end() ? nullptr : it->second;
    }
    /// Re-points a reference that points into the copied tree; references outside it stay as they are.
    void remap(GameObject*& ref) const {
        if (auto* to = find(ref)) ref = to;
    }
    template <class T>
    requires std::is_base_of_v<Component, T>
    void remap(T*& ref) const {
        if (auto* to = find(static_cast<const Component*>(ref))) ref = static_cast<T*>(to);
    }
    /// Re-points a Ref the same way (defined in engine/core/Ref.h).
    template <class T>
    void remap(Ref<T>& ref) const;
    template <class T>
    void remapAll(std::vector<T>& refs) const {
        for (auto& r : refs) remap(r);
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace gb
