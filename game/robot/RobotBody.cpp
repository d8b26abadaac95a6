/*
 * Looks up the parts of a built robot by piece name. indexOf() turns a name into an index, and the
 * other lookups use that index in their own parallel list, so one order has to hold across all of
 * them. The same members are remapped together when a robot is cloned.
 */
#include "game/robot/RobotBody.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/ConfigurableJoint.h"

namespace gb::game {

int RobotBody::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    return -1;
}

Body* RobotBody::piece(std::string_view name) const {
    const int i = indexOf(name);
    // The size test also covers a list that is shorter than `names`, which gives null just as an
    // unknown name does.
    return i < 0 || std::size_t(i) >= pieces.size() ? nullptr : pieces[std::size_t(i)];
}

ConfigurableJoint* RobotBody::joint(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 || std::size_t(i) >= joints.size() ? nullptr : joints[std::size_t(i)];
}

GameObject* RobotBody::frame(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 || std::size_t(i) >= frames.size() ? nullptr : frames[std::size_t(i)];
}

GameObject* RobotBody::bone(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 || std::size_t(i) >= bones.size() ? nullptr : bones[std::size_t(i)];
}

std::vector<ConfigurableJoint*> RobotBody::drivenJoints() const {
    // Skips the pelvis joint at index 0, so a robot with no joint or only the pelvis's gives an
    // empty list.
    if (joints.size() < 2) return {};
    return {joints.begin() + 1, joints.end()};
}

void RobotBody::setAllSprings(float spring) {
    for (ConfigurableJoint* j : joints)
        if (j) j->setSpring(spring);
}

// A pointer member added to the class needs its own line here.
void RobotBody::remapReferences(const CloneMap& map) {
    map.remapAll(pieces);
    map.remapAll(joints);
    map.remapAll(frames);
    map.remapAll(bones);
    map.remap(skeleton);
    map.remap(legsAnimator);
    map.remap(bodyAnimator);
}

}  // namespace gb::game
