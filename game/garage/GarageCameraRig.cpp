#include "game/garage/GarageCameraRig.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"

#include <algorithm>

namespace gb::game {
namespace {
// The close-ups in the order they win over each other when several are set.
constexpr const char* kCloseUps[] = {"Head", "Body", "Legs", "Shield", "Weapon", "Battary", "ShoulderWeapon"};
}  // namespace

void GarageCameraRig::setBool(const std::string& name, bool value) {
    for (auto& p : params_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    params_.push_back({name, value});
}

bool GarageCameraRig::getBool(const std::string& name) const {
    for (const auto& p : params_)
        if (p.name == name) return p.value;
    return false;
}

const GarageCameraRig::View& GarageCameraRig::selected() const {
    auto find = [this](const std::string& name) -> const View* {
        for (const auto& v : views)
            if (v.name == name) return &v;
        return nullptr;
    };
    for (int a = 1; a <= 5; ++a) {
        const std::string name = "Arena" + std::to_string(a);
        if (getBool(name))
            if (const View* v = find(name)) return *v;
    }
    for (const char* name : kCloseUps)
        if (getBool(name))
            if (const View* v = find(name)) return *v;
    if (getBool("Focused"))
        if (const View* v = find("Focused")) return *v;
    return idle;
}

int GarageCameraRig::arenaPlace() const {
    const std::string& name = selected().name;
    if (name.size() == 6 && name.rfind("Arena", 0) == 0 && name[5] >= '1' && name[5] <= '5')
        return name[5] - '1';
    return -1;
}

glm::vec3 GarageCameraRig::worldEye(const View& v) const {
    return v.follow ? v.follow->transform().position() + v.eye : v.eye;
}

glm::vec3 GarageCameraRig::worldTarget(const View& v) const {
    return v.follow ? v.follow->transform().position() + v.target : v.target;
}

void GarageCameraRig::snap() {
    const View& v = selected();
    const glm::vec3 eye = worldEye(v);
    look_ = worldTarget(v);
    velocity_ = lookVelocity_ = glm::vec3(0.0f);
    gameObject().transform().setPositionAndRotation(eye, math::lookRotation(look_ - eye));
}

void GarageCameraRig::onFirstUpdate() {
    snap();
}

void GarageCameraRig::onAfterFrame() {
    const float dt = time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const View& v = selected();
    Transform& t = gameObject().transform();
    const glm::vec3 eye = math::criticallyDamped(t.position(), worldEye(v), velocity_, smoothTime, dt);
    // The look point glides too, but a view behind the camera would swing it through the eye; the rotation
    // then turns toward the new view on its own.
    look_ = math::criticallyDamped(look_, worldTarget(v), lookVelocity_, smoothTime, dt);
    const glm::vec3 wanted = worldTarget(v) - eye;
    glm::vec3 toLook = look_ - eye;
    if (glm::dot(toLook, toLook) < 0.25f || glm::dot(toLook, wanted) <= 0.0f) toLook = wanted;
    const glm::quat aim = math::lookRotation(toLook);
    const float blend = 1.0f - std::exp(-dt * 4.0f / std::max(0.05f, smoothTime));
    t.setPositionAndRotation(eye, math::slerp(t.rotation(), aim, blend));
}

void GarageCameraRig::remapReferences(const CloneMap& map) {
    map.remap(idle.follow);
    for (auto& v : views) map.remap(v.follow);
}

}  // namespace gb::game
