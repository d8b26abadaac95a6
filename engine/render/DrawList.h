#pragma once

#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace gb {

/// Per-object data the lit shaders read as instanced attributes: the model matrix's top three rows, linear
/// base colour, linear emissive (strength folded in), and metalness, roughness, tile size.
struct InstanceData {
    glm::vec4 row0, row1, row2;
    glm::vec4 colour;
    glm::vec4 emissive;
    glm::vec4 surface;
};

/// A run of instances of one mesh, drawn with one instanced call.
struct DrawRun {
    std::uint32_t mesh = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    /// The instances mirror their mesh (negative determinant), so their triangles face the other way.
    bool mirrored = false;
};

/// The CPU half of a 3D frame: collects the frame's objects, culls them against the camera and the sun's
/// view, sorts opaque objects by mesh (one call per mesh) and transparent ones back to front, and packs
/// everything into one instance array. The GPU half only uploads and draws the runs.
class DrawList {
public:
    void clear();
    /// Queues an object; `centre` and `radius` bound the mesh in its own space.
    void add(std::uint32_t mesh, const glm::vec3& centre, float radius, const glm::mat4& model,
             const Material& material);
    /// Culls, sorts and packs. `shadowViewProjection` is only used when `shadows` is set.
    void finish(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                const glm::vec3& cameraForward, bool shadows, const glm::mat4& shadowViewProjection);

    const std::vector<InstanceData>& instances() const { return instances_; }
    /// Opaque objects in view.
    const std::vector<DrawRun>& opaqueRuns() const { return opaqueRuns_; }
    /// Transparent objects in view, far to near (consecutive equal meshes share a run).
    const std::vector<DrawRun>& transparentRuns() const { return transparentRuns_; }
    /// Opaque shadow casters inside the sun's view (they may be outside the camera's).
    const std::vector<DrawRun>& shadowRuns() const { return shadowRuns_; }
    std::size_t submitted() const { return items_.size(); }
    int visibleCount() const { return visible_; }
    int transparentCount() const { return transparent_; }
    int shadowCasterCount() const { return casters_; }

private:
    struct Item {
        glm::mat4 model;
        Material material;
        glm::vec3 worldCentre;
        float worldRadius;
        std::uint32_t mesh;
        bool mirrored;
    };
    struct Keyed {
        std::uint64_t key;
        std::uint32_t item;
    };

    std::vector<Item> items_;
    std::vector<Keyed> order_;
    std::vector<InstanceData> instances_;
    std::vector<DrawRun> opaqueRuns_, transparentRuns_, shadowRuns_;
    int visible_ = 0, transparent_ = 0, casters_ = 0;
};

/// sRGB colour component to linear light.
float srgbToLinear(float c);

}  // namespace gb
