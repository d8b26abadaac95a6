#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiGeometry.h"

#include "engine/render/GlApi.h"

#include <memory>
#include <string>
#include <vector>

namespace gb {

/// What a renderer has built on the GPU since it was made: a quality or window change must build only what
/// it changed (new frame buffers for a new size), never the shader programs again.
struct GlBuildCounts {
    int programs = 0;
    /// The frame buffers of the 3D picture (scene and resolve), built for a size and sample count.
    int frameTargets = 0;
    int shadowMaps = 0;
};

/// The OpenGL 3.3 core / OpenGL ES 3.0 renderer. Needs a current context (a gb::Window's) for its whole life.
/// A frame is a shadow pass, the sky, instanced opaque meshes, sorted transparent meshes, a multisample
/// resolve, then the interface; the result is kept in its own buffer, so readPixels works after the swap.
class GlRenderer final : public Renderer {
public:
    /// Builds the renderer on the current context; null with `error` set when shaders or buffers fail.
    static std::unique_ptr<GlRenderer> create(
        int width, int height, std::string& error, const RenderSettings& settings = RenderSettings{},
        const std::filesystem::path& fontDirectory = FontLibrary::defaultDirectory());
    ~GlRenderer() override;

    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool headless() const override { return false; }
    std::string description() const override { return description_; }
    bool es() const { return es_; }
    const GlBuildCounts& buildCounts() const { return built_; }

protected:
    void uploadMesh(std::uint32_t index, const MeshData& mesh) override;
    void releaseMesh(std::uint32_t index) override;
    void onBeginFrame() override;
    void onDraw(std::uint32_t meshIndex, const MeshInfo& mesh, const glm::mat4& model,
                const Material& material) override;
    void onEndFrame() override;
    void onSettingsChanged() override;

private:
    struct GlMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };

    explicit GlRenderer(const std::filesystem::path& fontDirectory) : Renderer(fontDirectory) {}
    bool initialise(std::string& error);
    void ensureTargets();
    void releaseTargets();
    void ensureShadowMap();
    void drawRuns(const std::vector<DrawRun>& runs, bool countTriangles);
    void renderUi();
    /// Draws the kept frame into the window.
    void presentToWindow();

    bool es_ = false;
    std::string description_;
    ShaderProgram lit_, shadow_, sky_, ui_, present_;
    std::vector<GlMesh> glMeshes_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;

    // Render targets: a multisampled scene buffer resolved into a plain one that also receives the interface.
    glm::ivec2 targetSize_{0, 0};
    int targetSamples_ = 0;
    GLint maxSamples_ = 0;
    GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    // The resolved colour is a texture: the window gets it through a drawn triangle, which costs the software
    // renderer far less on the first frame than a blit between the two formats.
    GLuint resolveFbo_ = 0, resolveColour_ = 0, resolveDepth_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    bool haveFrame_ = false;

    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    std::size_t uiVertexCapacity_ = 0, uiQuadIndexCapacity_ = 0;
    GLuint atlasTexture_ = 0;
    std::uint64_t atlasRevision_ = 0;
    glm::ivec2 atlasSize_{0, 0};

    GlBuildCounts built_;
    DrawList drawList_;
    UiGeometry uiGeometry_;
};

}  // namespace gb
