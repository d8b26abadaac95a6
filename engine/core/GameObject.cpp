/*
 * Keeps the tree of scene objects and converts between local and world poses. Only local values
 * are stored: world values are worked out up the parent chain on request, so moving a parent needs
 * no update below it, and the world setters convert back through the parent's pose. Activation
 * runs down the tree and is reported to the scene, while setParent changes both ends of a link and
 * then refreshes pose and activation.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace gb {

namespace {

struct WorldPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// The world pose of an object in one walk up its chain. Asking the parent for its position, rotation and
// scale one by one walks the chain again for each, and the bodies of a robot sit deep in theirs; the
// arithmetic is the same, in the same order, so the results are too.
WorldPose worldPoseOf(const GameObject& object) {
    const Transform& t = object.transform();
    const GameObject* parent = object.parent();
    if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
    const WorldPose up = worldPoseOf(*parent);
    // Scale, then rotate, then move: under an unrotated parent at x = 10 with scale 2, a local x
    // of 1 lands at 12. Normalizing stops rounding errors from growing with the depth of the
    // chain.
    return {up.position + up.rotation * (up.scale * t.localPosition()),
            glm::normalize(up.rotation * t.localRotation()), up.scale * t.localScale()};
}

// Undoes the parent's move, rotation and scale in reverse order, so x = 12 in that example gives 1
// again. An axis with zero scale is divided by 1 instead, which keeps infinities and NaNs out of
// the local position.
glm::vec3 inverseTransformPoint(const WorldPose& pose, glm::vec3 world) {
    const glm::vec3 scale = pose.scale;
    const glm::vec3 safe{scale.x == 0 ? 1 : scale.x, scale.y == 0 ? 1 : scale.y, scale.z == 0 ? 1 : scale.z};
    return (glm::inverse(pose.rotation) * (world - pose.position)) / safe;
}

}  // namespace

glm::vec3 Transform::position() const {
    const GameObject* parent = owner_->parent();
    if (!parent) return localPosition_;
    // Starts at the parent because an object's own rotation and scale have no effect on its own
    // position.
    const WorldPose up = worldPoseOf(*parent);
    return up.position + up.rotation * (up.scale * localPosition_);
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
    const WorldPose pose = worldPoseOf(*owner_);
    return pose.position + pose.rotation * (pose.scale * local);
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return gb::inverseTransformPoint(worldPoseOf(*owner_), world);
}

void Transform::setPosition(glm::vec3 world) {
    const GameObject* parent = owner_->parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
}

void Transform::setRotation(glm::quat world) {
    const GameObject* parent = owner_->parent();
    // Solves parent * local = world for local; the inverse has to stand on the left because
    // quaternion products do not commute.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

void Transform::setPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    const GameObject* parent = owner_->parent();
    if (!parent) {
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
        return;
    }
    // One parent pose serves both conversions, where setPosition followed by setRotation would
    // walk the chain twice.
    const WorldPose up = worldPoseOf(*parent);
    localPosition_ = gb::inverseTransformPoint(up, position);
    localRotation_ = glm::normalize(glm::inverse(up.rotation) * rotation);
}

void Transform::setPositionAndRotation(glm::vec3 position, glm::quat rotation,
                                       const WorldFrame& parentFrame) {
    // A root object has no parent frame, so the one passed in is ignored.
    if (!owner_->parent()) {
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
        return;
    }
    const glm::vec3 scale = parentFrame.scale;
    // This zero guard has to match the one in the free inverseTransformPoint, or the two overloads
    // would place the same object differently.
    const glm::vec3 safe{scale.x == 0 ? 1 : scale.x, scale.y == 0 ? 1 : scale.y, scale.z == 0 ? 1 : scale.z};
    localPosition_ = (parentFrame.inverseRotation * (position - parentFrame.position)) / safe;
    localRotation_ = glm::normalize(parentFrame.inverseRotation * rotation);
}

WorldFrame Transform::worldFrame() const {
    const WorldPose pose = worldPoseOf(*owner_);
    return {pose.position, pose.rotation, pose.scale, glm::inverse(pose.rotation)};
}

glm::mat4 Transform::localToWorld() const {
    const WorldPose pose = worldPoseOf(*owner_);
    glm::mat4 m = glm::mat4_cast(pose.rotation);
    const glm::vec3 s = pose.scale;
    // GLM matrices are stored by column, so scaling the first three columns applies scale before
    // rotation; the fourth column then adds the position.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(pose.position, 1.0f);
    return m;
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root object counts as having an active parent, so its own flag alone decides.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    updateActiveInHierarchy(parentActive);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend only on this result, so the walk stops where it does not change. Hiding a
    // child under a hidden parent changes just activeSelf_; when the parent is shown again, true
    // && false keeps the child hidden.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents hear first when shown, children first when hidden, as a tree is built and torn down.
    if (now) {
        scene_->objectActivated(*this);
        // Walks a copy of the list, so a change to children_ during the walk cannot invalidate the
        // iterators.
        for (auto* child : std::vector<GameObject*>(children_)) child->updateActiveInHierarchy(true);
    } else {
        for (auto* child : std::vector<GameObject*>(children_)) child->updateActiveInHierarchy(false);
        scene_->objectDeactivated(*this);
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isDescendantOf(*this)) return;  // would make a cycle
    // The world pose must be read before parent_ changes, since it is computed through the old
    // parent.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Scale is not converted: an object with local scale 1 moved from the root under a parent of
    // scale 2 ends up with world scale 2.
    if (keepWorldPose) transform_.setPositionAndRotation(pos, rot);
    // Comes last, so the scene is told of a change in activation only when the links and the pose
    // are final.
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // For "arm/hand" the first pass takes "arm" and leaves "hand"; the second finds no slash,
        // so substr takes the whole rest and the loop ends after the match.
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first child with the name is taken and there is no backtracking: with two children
        // called "arm", the second is not searched even if only it has a "hand".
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
    // An empty path gives null, not this object. A trailing slash is harmless: "arm/" returns the
    // same child as "arm".
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    for (auto* child : children_) {
        // Each child's subtree is finished before its next sibling, so a deep match under the
        // first child beats a direct second child of that name.
        if (child->name_ == name) return child;
        if (auto* found = child->findDescendant(name)) return found;
    }
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    // The walk starts at the parent, so an object is not its own descendant; setParent tests for
    // that case separately.
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Taken before the move empties c. The component lives on the heap, so the reference holds
    // even when components_ reallocates.
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->componentAdded(*this, ref);
}

bool GameObject::sendMessage(std::string_view operation, const OperationArg& arg) {
    bool any = false;
    // Indexing with a fresh size() each time tolerates an operation that adds components, and
    // calls those too. The |= evaluates its right side every time, whereas || would stop calling
    // after the first component that answered.
    for (std::size_t i = 0; i < components_.size(); ++i) any |= components_[i]->callOperation(operation, arg);
    return any;
}

}  // namespace gb
