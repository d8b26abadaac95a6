/*
 * Moves the garage camera between named views chosen by boolean flags. In each frame selected
 * picks the view, pose turns it into an eye and a look point, and onAfterFrame glides towards both
 * with velocities kept between frames. For a view that lists catalog panels, framedPose gathers
 * the corners of the shown previews, and frame finds the nearest distance at which they fit
 * between the top bar and the open panel, keeping the view's direction. Where that fails, pose
 * uses the view's fixed eye and target.
 */
#include "game/garage/GarageCameraRig.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"
#include "game/garage/CatalogPanel.h"

#include <algorithm>
#include <limits>

namespace gb::game {
namespace {
// The close-ups in the order they win over each other when several are set.
constexpr const char* kCloseUps[] = {"Head", "Body", "Legs", "Shield", "Weapon", "Battary", "ShoulderWeapon"};

/// A shape's own half size around its centre, before its scale.
glm::vec3 halfExtent(const ShapeDesc& shape) {
    switch (shape.kind) {
        case ShapeDesc::Kind::RoundedBox:
            return shape.size * 0.5f;
        // A capsule keeps its radius in size.x and its full height in size.y, so only the height
        // is halved.
        case ShapeDesc::Kind::Capsule:
            return {shape.size.x, shape.size.y * 0.5f, shape.size.x};
        case ShapeDesc::Kind::Plane:
            return {0.5f, 0.0f, 0.5f};
        default:
            return glm::vec3(0.5f);
    }
}

/// The corners of the boxes around every shown shape under `root`.
void addCorners(const GameObject& root, std::vector<glm::vec3>& out) {
    // Stopping here skips the children too, since nothing under an inactive object is shown.
    if (!root.activeInHierarchy()) return;
    for (const ShapeRenderer* shape : root.getComponents<ShapeRenderer>()) {
        if (!shape->enabled()) continue;
        const glm::mat4 model = shape->modelMatrix();
        const glm::vec3 h = halfExtent(shape->shape);
        // The three low bits of c choose the signs: c = 5 gives +x, -y, +z.
        for (int c = 0; c < 8; ++c)
            out.emplace_back(model *
                             glm::vec4(c & 1 ? h.x : -h.x, c & 2 ? h.y : -h.y, c & 4 ? h.z : -h.z, 1));
    }
    for (const GameObject* child : root.children()) addCorners(*child, out);
}

/// The offsets along one screen axis that keep every point inside [low, high] (shares of the half
/// picture at unit depth) from `distance` back: an empty range (first > second) when none does.
std::pair<float, float> shiftRange(const std::vector<glm::vec3>& local, int axis, float distance, float low,
                                   float high) {
    float from = std::numeric_limits<float>::lowest(), to = std::numeric_limits<float>::max();
    for (const glm::vec3& q : local) {
        // A point behind the eye has a negative depth, which swaps the two bounds and leaves the
        // range empty, so distances that are too near fail without a test of their own.
        const float depth = q.z + distance;
        // q[axis] - shift must lie within [low · depth, high · depth].
        from = std::max(from, q[axis] - high * depth);
        to = std::min(to, q[axis] - low * depth);
    }
    return {from, to};
}
}  // namespace

std::optional<std::pair<glm::vec3, glm::vec3>> GarageCameraRig::frame(const std::vector<glm::vec3>& points,
                                                                      glm::vec3 direction, float fovY,
                                                                      glm::vec2 viewport, float bandTop,
                                                                      float bandBottom, float sideMargin) {
    // These inputs have no answer: no points would divide by zero in the mean, and a band without
    // height would leave low at or above high.
    if (points.empty() || viewport.x <= 0.0f || viewport.y <= 0.0f || bandBottom <= bandTop ||
        glm::dot(direction, direction) < 1e-8f)
        return std::nullopt;
    const glm::quat turn = math::lookRotation(direction);
    const glm::vec3 right = turn * glm::vec3(1, 0, 0), up = turn * glm::vec3(0, 1, 0),
                    ahead = turn * glm::vec3(0, 0, 1);
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : points) centre += p;
    centre /= static_cast<float>(points.size());
    std::vector<glm::vec3> local;
    local.reserve(points.size());
    // From here on the points are measured from their mean along the camera's own axes, with z
    // ahead, so the distance searched for is the distance from that mean.
    for (const glm::vec3& p : points) {
        const glm::vec3 q = p - centre;
        local.emplace_back(glm::dot(q, right), glm::dot(q, up), glm::dot(q, ahead));
    }
    // The band as slopes at unit depth: screen y from the top turns into the camera's up.
    const float tanY = std::tan(glm::radians(fovY) * 0.5f), tanX = tanY * viewport.x / viewport.y;
    // Pixel y grows downwards, so the top edge gives the larger slope: in a picture 1000 high, a
    // band from 0 to 750 gives tanY and -0.5 tanY.
    const float high = (1.0f - 2.0f * bandTop / viewport.y) * tanY;
    const float low = (1.0f - 2.0f * bandBottom / viewport.y) * tanY;
    const float side = (1.0f - 2.0f * sideMargin) * tanX;
    auto fits = [&](float d) {
        const auto [y0, y1] = shiftRange(local, 1, d, low, high);
        const auto [x0, x1] = shiftRange(local, 0, d, -side, side);
        return y0 <= y1 && x0 <= x1;
    };
    // The search halves the gap between these two ends. The far end must fit, as tested next,
    // because distance holds the last value that fitted and is used as the result.
    float tooNear = 0.05f, distance = 40.0f;
    if (!fits(distance)) return std::nullopt;
    // The nearest distance that fits: every point's room grows with the distance.
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (tooNear + distance);
        (fits(mid) ? distance : tooNear) = mid;
    }
    const auto [y0, y1] = shiftRange(local, 1, distance, low, high);
    const auto [x0, x1] = shiftRange(local, 0, distance, -side, side);
    // The middle of each range leaves equal room on both sides. Eye and aim move by the same
    // shift, so the viewing direction does not change.
    const glm::vec3 aim = centre + right * (0.5f * (x0 + x1)) + up * (0.5f * (y0 + y1));
    return std::make_pair(aim - ahead * distance, aim);
}

std::optional<std::pair<glm::vec3, glm::vec3>> GarageCameraRig::framedPose(const View& v) {
    if (!screen || v.frames.empty()) return std::nullopt;
    // With several listed panels active, the last one in the list is framed.
    CatalogPanel* open = nullptr;
    for (CatalogPanel* panel : v.frames)
        if (panel && panel->gameObject().activeInHierarchy()) open = panel;
    const auto* panelArea = open ? open->gameObject().getComponent<ui::Element>() : nullptr;
    if (!panelArea) return std::nullopt;
    std::vector<glm::vec3> corners;
    for (const GameObject* preview : open->previews())
        if (preview) addCorners(*preview, corners);
    // Tested before the context objects are added, so they can widen a framing but never cause one
    // on their own.
    if (corners.empty()) return std::nullopt;
    for (const GameObject* context : v.alsoFrame)
        if (context) addCorners(*context, corners);
    const glm::vec2 viewport = screen->viewport();
    const float top = topBar ? topBar->pixelRect().bottom() : 0.0f;
    const float bottom = panelArea->pixelRect().y;
    // A share of the free height: with 600 pixels free and a framingMargin of 0.1, 60 stay empty
    // at the top and 60 at the bottom.
    const float margin = framingMargin * (bottom - top);
    const auto* lens = gameObject().getComponent<CameraComponent>();
    return frame(corners, worldTarget(v) - worldEye(v), lens ? lens->fovY : 50.0f, viewport, top + margin,
                 bottom - margin, framingMargin * 0.5f);
}

std::pair<glm::vec3, glm::vec3> GarageCameraRig::pose(const View& v) {
    if (auto framed = framedPose(v)) return *framed;
    return {worldEye(v), worldTarget(v)};
}

// A name not yet known is added, and getBool reads an unknown name as false, so flags need no
// registration.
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

// Arena1 to Arena5 win over the close-ups, these over Focused, and idle is the last resort. A flag
// that is set but has no view of its name is passed over and the search goes on.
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

// Arena3 gives 2, and any view that is not an arena gives -1. It goes by the view selected, not by
// the flags.
int GarageCameraRig::arenaPlace() const {
    const std::string& name = selected().name;
    if (name.size() == 6 && name.rfind("Arena", 0) == 0 && name[5] >= '1' && name[5] <= '5')
        return name[5] - '1';
    return -1;
}

glm::vec3 GarageCameraRig::worldEye(const View& v) const {
    // Only the followed object's position is added; its rotation does not turn the offset.
    return v.follow ? v.follow->transform().position() + v.eye : v.eye;
}

glm::vec3 GarageCameraRig::worldTarget(const View& v) const {
    return v.follow ? v.follow->transform().position() + v.target : v.target;
}

// Jumps to the selected view. Clearing both velocities keeps an earlier glide from carrying on
// after the jump.
void GarageCameraRig::snap() {
    const auto [eye, target] = pose(selected());
    look_ = target;
    velocity_ = lookVelocity_ = glm::vec3(0.0f);
    gameObject().transform().setPositionAndRotation(eye, math::lookRotation(look_ - eye));
}

void GarageCameraRig::onFirstUpdate() {
    snap();
}

void GarageCameraRig::onAfterFrame() {
    // Unscaled time keeps the camera gliding while the game's time is slowed or stopped.
    const float dt = time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const auto [goal, target] = pose(selected());
    Transform& t = gameObject().transform();
    const glm::vec3 eye = math::criticallyDamped(t.position(), goal, velocity_, smoothTime, dt);
    // The look point glides too, but a view behind the camera would swing it through the eye; the rotation
    // then turns toward the new view on its own.
    look_ = math::criticallyDamped(look_, target, lookVelocity_, smoothTime, dt);
    const glm::vec3 wanted = target - eye;
    glm::vec3 toLook = look_ - eye;
    // The 0.25 is a squared length: a look point closer than half a unit to the eye gives no
    // steady direction.
    if (glm::dot(toLook, toLook) < 0.25f || glm::dot(toLook, wanted) <= 0.0f) toLook = wanted;
    const glm::quat aim = math::lookRotation(toLook);
    // Makes the turn independent of the frame rate: a smoothTime of 0.4 and a dt of 0.1 give 1 -
    // 1/e, about 0.63 of the remaining turn. The floor of 0.05 prevents a division by zero.
    const float blend = 1.0f - std::exp(-dt * 4.0f / std::max(0.05f, smoothTime));
    t.setPositionAndRotation(eye, math::slerp(t.rotation(), aim, blend));
}

void GarageCameraRig::remapReferences(const CloneMap& map) {
    map.remap(idle.follow);
    map.remap(screen);
    map.remap(topBar);
    for (auto& v : views) {
        map.remap(v.follow);
        for (CatalogPanel*& panel : v.frames) map.remap(panel);
        map.remapAll(v.alsoFrame);
    }
}

}  // namespace gb::game
