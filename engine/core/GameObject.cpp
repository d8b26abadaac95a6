#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace gb {

glm::vec3 Transform::position() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    const GameObject* parent = owner_->parent();
    return parent ? glm::normalize(parent->transform().rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return position() + rotation() * (lossyScale() * local);
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    const glm::vec3 scale = lossyScale();
    const glm::vec3 safe{scale.x == 0 ? 1 : scale.x, scale.y == 0 ? 1 : scale.y, scale.z == 0 ? 1 : scale.z};
    return (glm::inverse(rotation()) * (world - position())) / safe;
}

void Transform::setPosition(glm::vec3 world) {
    const GameObject* parent = owner_->parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
}

void Transform::setRotation(glm::quat world) {
    const GameObject* parent = owner_->parent();
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

void Transform::setPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    setPosition(position);
    setRotation(rotation);
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = glm::mat4_cast(rotation());
    const glm::vec3 s = lossyScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(position(), 1.0f);
    return m;
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    updateActiveInHierarchy(parentActive);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents hear first when shown, children first when hidden, as a tree is built and torn down.
    if (now) {
        scene_->objectActivated(*this);
        for (auto* child : std::vector<GameObject*>(children_)) child->updateActiveInHierarchy(true);
    } else {
        for (auto* child : std::vector<GameObject*>(children_)) child->updateActiveInHierarchy(false);
        scene_->objectDeactivated(*this);
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isDescendantOf(*this)) return;  // would make a cycle
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) transform_.setPositionAndRotation(pos, rot);
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* child : at->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    for (auto* child : children_) {
        if (child->name_ == name) return child;
        if (auto* found = child->findDescendant(name)) return found;
    }
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->componentAdded(*this, ref);
}

bool GameObject::sendMessage(std::string_view operation, const OperationArg& arg) {
    bool any = false;
    for (std::size_t i = 0; i < components_.size(); ++i) any |= components_[i]->callOperation(operation, arg);
    return any;
}

}  // namespace gb
