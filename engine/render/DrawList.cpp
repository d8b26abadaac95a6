/*
 * Turns a frame's queued objects into one sorted instance array and the runs that index it. A
 * frame goes clear(), add() for each object, then finish(), which culls, gives each survivor a
 * 64-bit sort key, sorts, and packs in that order. The key carries the whole drawing order: opaque
 * objects first, grouped by mesh, then transparent ones from far to near. finish() appends to the
 * runs and counters, so it relies on clear() having emptied them.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace gb {
namespace {

struct Frustum {
    glm::vec4 planes[6];

    // Planes of a view-projection (Gribb–Hartmann), normals pointing inward.
    explicit Frustum(const glm::mat4& m) {
        // glm indexes column first, so each of these gathers one row of the matrix.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Dividing by the normal's length makes the plane equation give a true distance, which
        // touches() compares with a radius.
        for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::length(glm::vec3(raw[i]));
    }
    // Rejects a sphere only when it lies wholly behind one plane, so one just outside a corner may
    // still pass; that costs a draw but loses nothing visible.
    bool touches(const glm::vec3& c, float r) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Order of the kinds inside one mesh's opaque group: casters the camera cannot see come first, then casters
// in view, then non-casters in view, so both the camera's run and the sun's run are one contiguous range.
enum Category : std::uint64_t { kShadowOnly = 0, kVisibleCaster = 1, kVisibleNoShadow = 2 };

constexpr std::uint64_t kTransparentBit = std::uint64_t(1) << 63;

template <class ItemT>
void extend(std::vector<DrawRun>& runs, const ItemT& it, std::uint32_t index) {
    DrawRun* last = runs.empty() ? nullptr : &runs.back();
    // The index test matters because an instance left out of this list leaves a gap, and a run
    // must cover consecutive instances.
    if (last && last->mesh == it.mesh && last->mirrored == it.mirrored && last->first + last->count == index)
        ++last->count;
    else
        runs.push_back({it.mesh, index, 1, it.mirrored});
}

}  // namespace

float srgbToLinear(float c) {
    // A close polynomial fit of the sRGB curve, much cheaper than pow for thousands of colours a frame.
    c = std::clamp(c, 0.0f, 1.0f);
    // The coefficients add up to 1, so 0 and 1 map to themselves; 0.5 gives about 0.215.
    return c * (c * (c * 0.305306011f + 0.682171111f) + 0.012522878f);
}

void DrawList::clear() {
    items_.clear();
    instances_.clear();
    opaqueRuns_.clear();
    transparentRuns_.clear();
    shadowRuns_.clear();
    visible_ = transparent_ = casters_ = 0;
}

void DrawList::add(std::uint32_t mesh, const glm::vec3& centre, float radius, const glm::mat4& model,
                   const Material& material) {
    // The longest axis scales the bounding sphere: scales of 1, 2 and 3 turn a radius of 0.5 into
    // 1.5.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    items_.push_back(
        {model, material, glm::vec3(model * glm::vec4(centre, 1.0f)), radius * scale, mesh, mirrored});
}

void DrawList::finish(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                      const glm::vec3& cameraForward, bool shadows, const glm::mat4& shadowViewProjection) {
    const Frustum view(viewProjection);
    const Frustum sun(shadowViewProjection);
    order_.clear();
    order_.reserve(items_.size());
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        // Fully see-through objects are dropped here and cast no shadow either.
        if (it.material.baseColour.a <= 0.0f) continue;
        const bool inView = view.touches(it.worldCentre, it.worldRadius);
        if (it.material.baseColour.a < 1.0f) {
            if (!inView) continue;
            // Far to near: larger depth first, so the key is the depth's bits flipped.
            const float depth = std::max(glm::dot(it.worldCentre - cameraPosition, cameraForward), 0.0f);
            // Floats that are not negative sort like their bit patterns, which is why depth is
            // held at 0 or more. Depth 10 is 0x41200000 and depth 2 is 0x40000000; flipped they
            // are 0xBEDFFFFF and 0xBFFFFFFF, so 10 comes first. The mesh number takes the low 24
            // bits and only decides between equal depths.
            std::uint32_t bits;
            std::memcpy(&bits, &depth, sizeof bits);
            order_.push_back({kTransparentBit | (std::uint64_t(~bits) << 24) | it.mesh, i});
            continue;
        }
        const bool caster = shadows && it.material.castsShadow && sun.touches(it.worldCentre, it.worldRadius);
        if (!inView && !caster) continue;
        const std::uint64_t category = !inView ? kShadowOnly : caster ? kVisibleCaster : kVisibleNoShadow;
        // Mesh 5 gives keys 40 to 42 unmirrored and 44 to 46 mirrored, so mirrored instances never
        // fall inside an unmirrored run. The top bit stays clear, which puts these before the
        // transparent objects.
        order_.push_back({(std::uint64_t(it.mesh) << 3) | (std::uint64_t(it.mirrored) << 2) | category, i});
    }
    std::sort(order_.begin(), order_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    instances_.resize(order_.size());
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const Item& it = items_[order_[k].item];
        const Material& m = it.material;
        InstanceData& d = instances_[k];
        // After the transpose the matrix's rows can be read as columns; the fourth row is not
        // stored.
        const glm::mat4 t = glm::transpose(it.model);
        d.row0 = t[0];
        d.row1 = t[1];
        d.row2 = t[2];
        d.colour = {srgbToLinear(m.baseColour.r), srgbToLinear(m.baseColour.g), srgbToLinear(m.baseColour.b),
                    std::clamp(m.baseColour.a, 0.0f, 1.0f)};
        // The strength is applied after the conversion to linear, so emissive light may exceed 1.
        d.emissive = {srgbToLinear(m.emissive.r) * m.emissiveStrength,
                      srgbToLinear(m.emissive.g) * m.emissiveStrength,
                      srgbToLinear(m.emissive.b) * m.emissiveStrength, 0.0f};
        d.surface = {std::clamp(m.metalness, 0.0f, 1.0f), std::clamp(m.roughness, 0.03f, 1.0f),
                     std::max(m.tileSize, 0.0f), std::clamp(m.tileContrast, 0.0f, 4.0f)};

        const bool transparent = (order_[k].key & kTransparentBit) != 0;
        const std::uint32_t index = static_cast<std::uint32_t>(k);
        if (transparent) {
            ++transparent_;
            ++visible_;
            // Transparent items sit together at the end of the order, so their indices are
            // consecutive and no gap test is needed.
            if (!transparentRuns_.empty() && transparentRuns_.back().mesh == it.mesh &&
                transparentRuns_.back().mirrored == it.mirrored)
                ++transparentRuns_.back().count;
            else
                transparentRuns_.push_back({it.mesh, index, 1, it.mirrored});
            continue;
        }
        const std::uint64_t category = order_[k].key & 3;  // the low two bits
        // The two tests overlap on purpose: a caster in view joins both lists and is counted in
        // both.
        if (category != kShadowOnly) {
            ++visible_;
            extend(opaqueRuns_, it, index);
        }
        if (category != kVisibleNoShadow) {
            ++casters_;
            extend(shadowRuns_, it, index);
        }
    }
}

}  // namespace gb
