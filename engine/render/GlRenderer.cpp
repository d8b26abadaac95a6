/*
 * Draws a frame with OpenGL from recorded draw calls. onBeginFrame empties the draw list, onDraw
 * only adds to it, and onEndFrame does the GL work: it sorts the list into runs, uploads the
 * instances, then draws shadows, sky, opaque and transparent meshes. The result is resolved into a
 * single-sample texture, the interface is drawn over it, and that texture is copied to the window
 * and kept for readPixels. Meshes, targets and buffers are GL names owned by the renderer, so a GL
 * context must be current whenever it is created, used or destroyed.
 */
#include "engine/render/GlRenderer.h"

#include "engine/render/ShadowFit.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace gb {
namespace {

// These sizes catch a struct that grew or shrank, but not two fields of equal size that changed
// places. The attribute setup below and the shader inputs must be changed along with the structs.
static_assert(sizeof(UiVertex) == 52, "the interface vertex layout below assumes 52 bytes");
static_assert(sizeof(InstanceData) == 96, "the instance layout below assumes 96 bytes");
static_assert(sizeof(MeshVertex) == 28, "the mesh vertex layout below assumes 28 bytes");

// Locations 0 to 2 hold the mesh's own position, normal and tint. Six vec4s of 16 bytes make up
// the 96 bytes of one InstanceData.
constexpr GLuint kInstanceAttributes = 3;  // locations 3..8: three matrix rows, colour, emissive, surface
constexpr int kInstanceVec4s = 6;

glm::vec3 linear(const glm::vec3& c) {
    return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)};
}

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer.
const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void setUniform(GLint location, const glm::vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(int width, int height, std::string& error,
                                               const RenderSettings& settings,
                                               const std::filesystem::path& fontDirectory) {
    if (!SDL_GL_GetCurrentContext()) {
        error = "the OpenGL renderer needs a current GL context (open a gb::Window first)";
        return nullptr;
    }
    // From here a failure destroys the renderer on return, so the destructor must cope with one
    // that is only partly set up.
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(fontDirectory));
    // Settings and size go in before initialise, which builds the shadow map and the frame targets
    // from them.
    renderer->settings_ = settings;
    renderer->resize(width, height);
    if (!renderer->initialise(error)) return nullptr;
    return renderer;
}

bool GlRenderer::initialise(std::string& error) {
    es_ = !gl::isDesktop();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Desktop drivers usually report a bare number, so a version such as "4.6.0" becomes "OpenGL
    // 4.6.0". An ES version string already names its API and gets no prefix.
    description_ = std::string(es_ || (version && std::strstr(version, "OpenGL")) ? "" : "OpenGL ") +
                   (version ? version : "?") + " (" + (device ? device : "?") + ")";
    for (auto [program, source] :
         {std::pair{&lit_, &ShaderSources::lit()}, std::pair{&shadow_, &ShaderSources::shadow()},
          std::pair{&sky_, &ShaderSources::sky()}, std::pair{&ui_, &ShaderSources::ui()},
          std::pair{&present_, &ShaderSources::present()}}) {
        if (!program->build(*source, es_, error)) return false;
        ++built_.programs;
    }

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertices_);
    glGenBuffers(1, &uiIndices_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    // The element buffer binding is stored in the vertex array, so uiVao_ has to be bound at this
    // point. The array buffer is instead captured by each glVertexAttribPointer call below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, localX)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, halfX)));
    glEnableVertexAttribArray(3);
    // Normalised: a colour byte of 255 reaches the shader as 1.0. The two bytes starting at `kind`
    // are not normalised, so a 2 arrives there as 2.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(UiVertex, colour2)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, params)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, byteOffset(offsetof(UiVertex, kind)));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    ensureShadowMap();
    ensureTargets();
    // Only the resolve buffer is essential. If the multisampled one could not be made, sceneFbo_
    // is 0 and the scene is drawn straight into the resolve buffer.
    if (!resolveFbo_) {
        error = "cannot create the renderer's frame buffers at " + std::to_string(size_.x) + "x" +
                std::to_string(size_.y);
        return false;
    }
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(glError) + " while setting up the renderer";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    for (std::uint32_t i = 0; i < glMeshes_.size(); ++i) releaseMesh(i);
    releaseTargets();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    glDeleteTextures(1, &atlasTexture_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &uiVertices_);
    glDeleteBuffers(1, &uiIndices_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderer::uploadMesh(std::uint32_t index, const MeshData& mesh) {
    // Growing to a higher index can leave empty entries in between. Their vao is 0, which drawRuns
    // and releaseMesh take to mean there is no mesh.
    if (glMeshes_.size() <= index) glMeshes_.resize(index + 1);
    GlMesh& m = glMeshes_[index];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(MeshVertex, tint)));
    // A divisor of 1 moves these attributes on once per instance rather than once per vertex.
    // Their pointers are left unset here, because drawRuns aims them at the right part of the
    // instance buffer before each draw.
    for (int k = 0; k < kInstanceVec4s; ++k) {
        glEnableVertexAttribArray(kInstanceAttributes + k);
        glVertexAttribDivisor(kInstanceAttributes + k, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

// Clearing the entry makes a second release of the same index do nothing, and makes drawRuns skip
// runs that still name it.
void GlRenderer::releaseMesh(std::uint32_t index) {
    if (index >= glMeshes_.size() || !glMeshes_[index].vao) return;
    GlMesh& m = glMeshes_[index];
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    m = GlMesh{};
}

void GlRenderer::releaseTargets() {
    const GLuint fbos[2] = {sceneFbo_, resolveFbo_};
    const GLuint rbs[3] = {sceneColour_, sceneDepth_, resolveDepth_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    if (resolveColour_) glDeleteTextures(1, &resolveColour_);
    // Zeroed names make a repeated call harmless, and ensureTargets relies on sceneFbo_ being 0
    // when it does not build a multisampled buffer. With haveFrame_ false, readPixels refuses
    // until another frame is finished.
    sceneFbo_ = sceneColour_ = sceneDepth_ = resolveFbo_ = resolveColour_ = resolveDepth_ = 0;
    targetSize_ = {0, 0};
    haveFrame_ = false;
}

// Rebuilds the scene and resolve buffers when the size or the effective sample count has changed,
// and otherwise returns at once, so calling it every frame is cheap. A rebuild discards the kept
// frame.
void GlRenderer::ensureTargets() {
    if (maxSamples_ == 0) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // A request for 8 samples on a driver that allows 4 gives 4, and a request for 0 gives 1,
    // which means no multisampling. The clamped value is the one remembered, so asking for 8 again
    // does not rebuild.
    const int samples = std::clamp(settings_.msaaSamples, 1, std::max(maxSamples_, 1));
    if (targetSize_ == size_ && targetSamples_ == samples && resolveFbo_) return;
    releaseTargets();
    auto renderbuffer = [&](GLenum format, int count) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (count > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, size_.x, size_.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, size_.x, size_.y);
        return rb;
    };
    auto framebuffer = [&](GLuint colour, bool colourTexture, GLuint depth) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (colourTexture)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        else
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        // A depth name of 0 attaches nothing, which is what the resolve buffer gets when a
        // multisampled scene buffer exists.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // An incomplete buffer is reported as 0. For the scene buffer that selects the fallback
        // below, and for the resolve buffer it makes initialise fail.
        if (!complete) glDeleteFramebuffers(1, &fbo);
        return complete ? fbo : 0u;
    };
    glGenTextures(1, &resolveColour_);
    glBindTexture(GL_TEXTURE_2D, resolveColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (samples > 1) {
        sceneColour_ = renderbuffer(GL_RGBA8, samples);
        sceneDepth_ = renderbuffer(GL_DEPTH_COMPONENT24, samples);
        sceneFbo_ = framebuffer(sceneColour_, false, sceneDepth_);
    }
    // Without multisampling (or when the driver refuses it) the scene is drawn straight into the resolve
    // buffer, which only then needs a depth buffer: the interface drawn over the picture tests no depth.
    if (!sceneFbo_) resolveDepth_ = renderbuffer(GL_DEPTH_COMPONENT24, 1);
    resolveFbo_ = framebuffer(resolveColour_, true, resolveDepth_);
    ++built_.frameTargets;
    targetSamples_ = samples;
    // Recorded even if the resolve buffer failed. The early return also tests resolveFbo_, so the
    // next call tries again.
    targetSize_ = size_;
}

void GlRenderer::ensureShadowMap() {
    const int size = std::clamp(settings_.shadowMapSize, 256, 8192);
    if (shadowTexture_ && shadowSize_ == size) return;
    // A new size gives the same texture new storage, so the name held by the frame buffer stays
    // valid.
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the outcome of testing a reference depth
    // against the stored one, not the depth itself. LEQUAL passes when the reference is no farther
    // from the light than the nearest caster.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The map has no colour attachment, so colour drawing and reading are switched off. This is
    // state of the frame buffer object, so it holds for later passes without being set again.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++built_.shadowMaps;
    shadowSize_ = size;
}

void GlRenderer::onSettingsChanged() {
    // Turning shadows off keeps the map: the next frame just skips its pass, and turning them back on
    // draws into the map already there. Only a new map size or sample count builds anything.
    ensureShadowMap();
    ensureTargets();
}

void GlRenderer::onBeginFrame() {
    drawList_.clear();
}

void GlRenderer::onDraw(std::uint32_t meshIndex, const MeshInfo& mesh, const glm::mat4& model,
                        const Material& material) {
    drawList_.add(meshIndex, mesh.centre, mesh.radius, model, material);
}

// Draws each run as one instanced call. The caller must already have uploaded the instances, bound
// the target and program, and set the depth, cull and blend state, since only the winding is set
// here.
void GlRenderer::drawRuns(const std::vector<DrawRun>& runs, bool countTriangles) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (const DrawRun& run : runs) {
        if (run.mesh >= glMeshes_.size() || !glMeshes_[run.mesh].vao) continue;
        const GlMesh& m = glMeshes_[run.mesh];
        glBindVertexArray(m.vao);
        // GL 3.3 and ES 3.0 have no base instance, so the instance attributes point at the run instead.
        const std::size_t base = static_cast<std::size_t>(run.first) * sizeof(InstanceData);
        for (int k = 0; k < kInstanceVec4s; ++k)
            glVertexAttribPointer(kInstanceAttributes + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  byteOffset(base + k * sizeof(glm::vec4)));
        // Meshes wind clockwise as the camera sees their outside (a left-handed world); mirrored ones
        // reverse.
        glFrontFace(run.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        ++stats_.drawCalls;
        // The shadow pass passes false, so its triangles are left out while its draw calls still
        // count. A mesh of 36 indices drawn 10 times adds 120.
        if (countTriangles) stats_.triangles += static_cast<long long>(m.indexCount / 3) * run.count;
    }
    glBindVertexArray(0);
}

void GlRenderer::onEndFrame() {
    // Both checks come before anything else reads size-dependent state: fitShadow below needs the
    // final shadowSize_, and the passes need buffers that match size_.
    ensureTargets();
    ensureShadowMap();
    const Camera& cam = camera();
    const Lighting& light = lighting();
    const float aspect = static_cast<float>(size_.x) / static_cast<float>(size_.y);
    const glm::mat4 viewProjection = cam.viewProjection(aspect);
    const bool shadows = settings_.shadows;
    const ShadowFit fit = fitShadow(cam, aspect, light, shadowSize_);

    // Must run before the instances and runs are read: the counts, the upload and all three
    // drawRuns calls below use what it leaves in the list.
    drawList_.finish(viewProjection, cam.position, cam.forward(), shadows, fit.viewProjection);
    stats_.visible = drawList_.visibleCount();
    stats_.transparent = drawList_.transparentCount();
    stats_.shadowCasters = drawList_.shadowCasterCount();

    const std::vector<InstanceData>& instances = drawList_.instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // At least one instance's worth of space is requested, so the buffer has storage even if the
    // first frame draws nothing. Growth adds half again: 100 instances need 9600 bytes and reserve
    // 14400, enough for 150.
    const std::size_t bytes = std::max<std::size_t>(instances.size(), 1) * sizeof(InstanceData);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                        instances.data());

    // Set outright rather than assumed from the last frame. glClear obeys the scissor box and the
    // depth mask, and the resolving blit obeys the scissor box, so a leftover of either would
    // leave stale pixels or depth.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);

    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Casters are drawn two-sided, so open shapes and floors cast too; the offset keeps surfaces from
        // shadowing themselves.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The first value scales with the slope of the surface as seen from the light, and the
        // second is a constant step, so steep surfaces are pushed back further than flat ones.
        glPolygonOffset(1.5f, 3.0f);
        shadow_.use();
        glUniformMatrix4fv(shadow_.uniform("u_viewProjection"), 1, GL_FALSE, &fit.viewProjection[0][0]);
        drawRuns(drawList_.shadowRuns(), false);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_ ? sceneFbo_ : resolveFbo_);
    glViewport(0, 0, size_.x, size_.y);
    glClearColor(light.horizonColour.r, light.horizonColour.g, light.horizonColour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // sunDirection is the way the light travels, so it is negated to point at the sun. It must not
    // have zero length, as it is normalised here.
    const glm::vec3 toSun = -glm::normalize(light.sunDirection);
    // The sky is drawn first, with neither depth test nor depth writes. The depth buffer stays at
    // its cleared value, so any mesh in view covers the sky.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.use();
    const glm::mat4 inverseViewProjection = glm::inverse(viewProjection);
    glUniformMatrix4fv(sky_.uniform("u_inverseViewProjection"), 1, GL_FALSE, &inverseViewProjection[0][0]);
    setUniform(sky_.uniform("u_cameraPosition"), cam.position);
    setUniform(sky_.uniform("u_zenith"), light.skyColour);
    setUniform(sky_.uniform("u_horizon"), light.horizonColour);
    setUniform(sky_.uniform("u_toSun"), toSun);
    setUniform(sky_.uniform("u_sunColour"), light.sunColour);
    // The three vertices take no attributes, but a core profile still needs some vertex array
    // bound to draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    lit_.use();
    glUniformMatrix4fv(lit_.uniform("u_viewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(lit_.uniform("u_shadowViewProjection"), 1, GL_FALSE, &fit.viewProjection[0][0]);
    // The offset follows the size of a shadow texel in the world: at 0.02 units per texel it is
    // 0.03.
    glUniform1f(lit_.uniform("u_shadowNormalOffset"), fit.texelWorldSize * 1.5f);
    setUniform(lit_.uniform("u_cameraPosition"), cam.position);
    setUniform(lit_.uniform("u_toSun"), toSun);
    setUniform(lit_.uniform("u_sunRadiance"), linear(light.sunColour) * light.sunIntensity);
    setUniform(lit_.uniform("u_skyAmbient"), linear(light.skyAmbient) * light.ambientIntensity);
    setUniform(lit_.uniform("u_groundAmbient"), linear(light.groundAmbient) * light.ambientIntensity);
    // The horizon seen in reflections is the bright band between sky and ground.
    setUniform(lit_.uniform("u_horizonAmbient"), linear(light.horizonColour) * light.ambientIntensity * 1.2f);
    glUniform1f(lit_.uniform("u_rimStrength"), light.rimStrength);
    // Fog gets the horizon colour without the conversion to linear used for the lights above.
    // These are the same values the clear colour and the sky's u_horizon receive.
    setUniform(lit_.uniform("u_fogColour"), light.horizonColour);
    const bool fog = light.fogEnd > light.fogStart;
    // The shader gets the inverse of the range: fog from 50 to 150 gives 0.01. An empty or
    // reversed range gives 0, which also avoids dividing by zero.
    glUniform2f(lit_.uniform("u_fog"), light.fogStart, fog ? 1.0f / (light.fogEnd - light.fogStart) : 0.0f);
    glUniform1f(lit_.uniform("u_exposure"), light.exposure);
    glUniform1i(lit_.uniform("u_shadows"), shadows ? 1 : 0);
    glUniform1i(lit_.uniform("u_shadowMap"), 0);
    glUniform2f(lit_.uniform("u_shadowTexel"), 1.0f / static_cast<float>(shadowSize_),
                1.0f / static_cast<float>(shadowSize_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    drawRuns(drawList_.opaqueRuns(), true);

    if (!drawList_.transparentRuns().empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that blending over an opaque picture keeps it opaque: 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against opaque depth but write none, so one does
        // not cut out another drawn after it.
        glDepthMask(GL_FALSE);
        drawRuns(drawList_.transparentRuns(), true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);

    // The blit averages the samples of each pixel into the single-sample texture. A multisampled
    // source requires both rectangles to be the same size.
    if (sceneFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // Drawn after the resolve, so the interface goes onto the single-sample picture, and before
    // presenting, so both the window and readPixels include it.
    renderUi();

    presentToWindow();
    haveFrame_ = true;
}

void GlRenderer::presentToWindow() {
    // Pixel for pixel: the window is the kept frame's size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    present_.use();
    glUniform1i(present_.uniform("u_frame"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolveColour_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::renderUi() {
    // Building comes before the revision check, because laying out text can bake new glyphs, and
    // these must reach the texture before the quads that use them are drawn.
    uiGeometry_.build(ui(), fonts());
    stats_.uiQuads = static_cast<int>(uiGeometry_.quadCount());
    if (uiGeometry_.quadCount() == 0) return;

    const FontAtlas& atlas = fonts().atlas();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    if (atlas.revision() != atlasRevision_) {
        // Rows of one-byte texels are packed tightly. The default alignment of 4 would skew the
        // picture for any width that is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        atlasRevision_ = atlas.revision();
        atlasSize_ = {atlas.width(), atlas.height()};
    }

    const std::size_t quads = uiGeometry_.quadCount();
    // Bound before the index buffer is touched below, because the element buffer binding belongs
    // to whichever vertex array is current.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    const std::size_t bytes = uiGeometry_.vertices().size() * sizeof(UiVertex);
    if (bytes > uiVertexCapacity_) {
        uiVertexCapacity_ = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiGeometry_.vertices().data());
    // Indices depend only on a quad's number, so they are rewritten only when more quads are
    // needed than ever before. Quad 1 gives 4, 5, 6, 6, 5, 7; a first frame with 600 quads makes
    // indices for 1024.
    if (quads > uiQuadIndexCapacity_) {
        uiQuadIndexCapacity_ = std::max<std::size_t>(quads * 3 / 2, 1024);
        std::vector<std::uint32_t> indices;
        indices.reserve(uiQuadIndexCapacity_ * 6);
        for (std::uint32_t q = 0; q < uiQuadIndexCapacity_; ++q)
            for (std::uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(q * 4 + corner);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glViewport(0, 0, size_.x, size_.y);
    glEnable(GL_BLEND);
    // The interface shader writes premultiplied colour.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    ui_.use();
    glUniform2f(ui_.uniform("u_viewport"), static_cast<float>(size_.x), static_cast<float>(size_.y));
    glUniform1i(ui_.uniform("u_atlas"), 0);
    glUniform2f(ui_.uniform("u_atlasSize"), static_cast<float>(atlasSize_.x),
                static_cast<float>(atlasSize_.y));
    for (const UiBatch& batch : uiGeometry_.batches()) {
        // The clip is rounded outwards to whole pixels, so 10.4 to 20.2 becomes 10 to 21, and is
        // then cut to the picture. An empty result is skipped, as glScissor rejects negative
        // sizes.
        const int x0 = std::max(static_cast<int>(std::floor(batch.clip.x)), 0);
        const int y0 = std::max(static_cast<int>(std::floor(batch.clip.y)), 0);
        const int x1 = std::min(static_cast<int>(std::ceil(batch.clip.right())), size_.x);
        const int y1 = std::min(static_cast<int>(std::ceil(batch.clip.bottom())), size_.y);
        if (x1 <= x0 || y1 <= y0) continue;
        // Clips count down from the top but GL counts up from the bottom: in a picture 720 high,
        // rows 10 to 110 start at 610.
        glScissor(x0, size_.y - y1, x1 - x0, y1 - y0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       byteOffset(static_cast<std::size_t>(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Reads the last finished frame from the resolve buffer, interface included. It returns false,
// with the outputs untouched, before the first frame and after the targets were released or
// rebuilt.
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!haveFrame_ || !resolveFbo_) return false;
    width = targetSize_.x;
    height = targetSize_.y;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; pictures count them from the top.
    rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // In a picture 3 rows high, output row 0 is copied from GL's row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    // A GL error makes this false even though the outputs have been filled by then, so callers
    // must check the result before using them.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace gb
