#pragma once

#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshId.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiCanvas.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace gb {

/// Draws a frame: 3D objects under one sun, then the interface canvas on top. Meshes are registered once;
/// every frame the owner calls beginFrame, draw for each visible object, fills ui(), then endFrame.
/// The window's buffer swap is the owner's business, after endFrame.
class Renderer {
public:
    /// Loads the interface fonts from `fontDirectory` (content/fonts of this build by default).
    explicit Renderer(const std::filesystem::path& fontDirectory = FontLibrary::defaultDirectory());
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Registers a mesh and returns its handle.
    MeshId createMesh(const MeshData& mesh);
    /// Frees a mesh; its handle (and copies of it) go stale and draw nothing.
    void destroyMesh(MeshId mesh);
    bool alive(MeshId mesh) const;

    /// The standard shapes, each made once per set of parameters and shared after that. Box, sphere,
    /// cylinder, cone and plane are one metre across, centred, for the model matrix to scale; the capsule and
    /// the rounded box are made at their real size, because scaling would stretch their rounding.
    MeshId box();
    MeshId roundedBox(glm::vec3 size, float radius);
    MeshId sphere(int segments = 24);
    MeshId capsule(float radius, float height);
    MeshId cylinder(int segments = 24);
    MeshId cone(int segments = 24);
    MeshId plane();

    /// Size in pixels of the picture (the window's drawable size).
    void resize(int width, int height);
    glm::ivec2 size() const { return size_; }

    /// Starts a frame seen by `camera` under `lighting`; also starts the canvas afresh.
    void beginFrame(const Camera& camera, const Lighting& lighting);
    /// Queues an object for this frame. A stale or invalid mesh is ignored.
    void draw(MeshId mesh, const glm::mat4& model, const Material& material);
    /// The interface canvas of this frame (pixels until the interface pushes its own transform).
    UiCanvas& ui() { return canvas_; }
    /// Renders what the frame queued.
    void endFrame();

    /// The last finished frame as rows of RGBA from the top; false when nothing was drawn or the renderer
    /// keeps no picture (headless).
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    /// Writes the last finished frame as a PNG; false (with `error` set) when there is no picture or the
    /// file cannot be written.
    bool writePng(const std::filesystem::path& file, std::string* error = nullptr);

    void setSettings(const RenderSettings& settings);
    const RenderSettings& settings() const { return settings_; }
    const FrameStats& stats() const { return stats_; }
    FontLibrary& fonts() { return *fonts_; }
    /// True for a renderer that draws nothing.
    virtual bool headless() const = 0;
    /// One line naming the backend, for the log ("OpenGL 4.5 (llvmpipe)", "headless").
    virtual std::string description() const = 0;

protected:
    /// What a renderer knows of every live mesh.
    struct MeshInfo {
        std::uint32_t generation = 0;
        bool alive = false;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        std::uint32_t indexCount = 0;
    };

    virtual void uploadMesh(std::uint32_t index, const MeshData& mesh) = 0;
    virtual void releaseMesh(std::uint32_t index) = 0;
    virtual void onBeginFrame() = 0;
    virtual void onDraw(std::uint32_t meshIndex, const MeshInfo& mesh, const glm::mat4& model,
                        const Material& material) = 0;
    virtual void onEndFrame() = 0;
    virtual void onSettingsChanged() {}

    const Camera& camera() const { return camera_; }
    const Lighting& lighting() const { return lighting_; }
    const std::vector<MeshInfo>& meshes() const { return meshes_; }

    RenderSettings settings_;
    FrameStats stats_;
    glm::ivec2 size_{1280, 720};

private:
    using ShapeKey = std::tuple<int, float, float, float, float>;
    MeshId cached(const ShapeKey& key, const std::function<MeshData()>& make);

    std::unique_ptr<FontLibrary> fonts_;
    UiCanvas canvas_;
    std::vector<MeshInfo> meshes_;
    std::vector<std::uint32_t> freeSlots_;
    std::map<ShapeKey, MeshId> shapeCache_;
    Camera camera_;
    Lighting lighting_;
};

}  // namespace gb
