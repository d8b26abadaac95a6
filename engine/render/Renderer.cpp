/*
 * Holds the part of rendering that does not depend on a backend: mesh handles, shared standard
 * shapes, frame order and screenshots. The slot index chosen here is also what the upload, release
 * and draw hooks receive, so a backend can keep its own data under the same number. Each frame
 * goes from beginFrame through draw to endFrame, and the hooks do the actual drawing.
 */
#include "engine/render/Renderer.h"

#include "engine/render/PngWriter.h"
#include "engine/render/Shapes.h"

#include <cassert>

namespace gb {

// The canvas is built from the font library, so fonts_ must stay declared before canvas_ in the
// class.
Renderer::Renderer(const std::filesystem::path& fontDirectory)
    : fonts_(std::make_unique<FontLibrary>(fontDirectory)), canvas_(*fonts_) {}

Renderer::~Renderer() = default;

MeshId Renderer::createMesh(const MeshData& mesh) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(meshes_.size());
        meshes_.emplace_back();
    }
    MeshInfo& info = meshes_[index];
    // The count survives destruction, so a reused slot gets a new number and old handles stop
    // matching. Zero marks an invalid handle, so wrapping past 4294967295 gives 1.
    info.generation = info.generation + 1 == 0 ? 1 : info.generation + 1;
    info.alive = true;
    mesh.bounds(info.centre, info.radius);
    info.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
    uploadMesh(index, mesh);
    return {index, info.generation};
}

bool Renderer::alive(MeshId mesh) const {
    return mesh.valid() && mesh.index < meshes_.size() && meshes_[mesh.index].alive &&
           meshes_[mesh.index].generation == mesh.generation;
}

void Renderer::destroyMesh(MeshId mesh) {
    // Also stops a second destroy of the same handle from putting its slot on the free list twice.
    if (!alive(mesh)) return;
    meshes_[mesh.index].alive = false;
    releaseMesh(mesh.index);
    freeSlots_.push_back(mesh.index);
    for (auto it = shapeCache_.begin(); it != shapeCache_.end();)
        it = it->second == mesh ? shapeCache_.erase(it) : std::next(it);
}

// The shape is generated only on a miss. Keys compare floats exactly, so radii 0.1 and 0.1001 make
// two meshes, both kept until destroyed.
MeshId Renderer::cached(const ShapeKey& key, const std::function<MeshData()>& make) {
    auto it = shapeCache_.find(key);
    if (it != shapeCache_.end() && alive(it->second)) return it->second;
    const MeshId id = createMesh(make());
    shapeCache_[key] = id;
    return id;
}

MeshId Renderer::box() {
    // The first number tells shape kinds apart: a sphere and a cylinder of 24 segments have keys
    // starting 2, 24 and 4, 24.
    return cached({0, 0, 0, 0, 0}, [] { return shapes::box(); });
}
MeshId Renderer::roundedBox(glm::vec3 size, float radius) {
    return cached({1, size.x, size.y, size.z, radius}, [=] { return shapes::roundedBox(size, radius); });
}
MeshId Renderer::sphere(int segments) {
    return cached({2, static_cast<float>(segments), 0, 0, 0}, [=] { return shapes::sphere(0.5f, segments); });
}
MeshId Renderer::capsule(float radius, float height) {
    return cached({3, radius, height, 0, 0}, [=] { return shapes::capsule(radius, height); });
}
MeshId Renderer::cylinder(int segments) {
    return cached({4, static_cast<float>(segments), 0, 0, 0},
                  [=] { return shapes::cylinder(0.5f, 1.0f, segments); });
}
MeshId Renderer::cone(int segments) {
    return cached({5, static_cast<float>(segments), 0, 0, 0},
                  [=] { return shapes::cone(0.5f, 1.0f, segments); });
}
MeshId Renderer::plane() {
    return cached({6, 0, 0, 0, 0}, [] { return shapes::plane(); });
}

void Renderer::resize(int width, int height) {
    // A window reporting 0 by 0 becomes 1 by 1, so the picture size is never empty.
    size_ = glm::max(glm::ivec2(width, height), glm::ivec2(1));
}

void Renderer::beginFrame(const Camera& camera, const Lighting& lighting) {
    camera_ = camera;
    lighting_ = lighting;
    stats_ = FrameStats{};
    canvas_.begin(glm::vec2(size_));
    onBeginFrame();
}

void Renderer::draw(MeshId mesh, const glm::mat4& model, const Material& material) {
    // Counted before the handle check, so stale meshes show up in submitted too.
    ++stats_.submitted;
    if (!alive(mesh)) return;
    onDraw(mesh.index, meshes_[mesh.index], model, material);
}

void Renderer::endFrame() {
    // Read before the hook runs, so the interface must be complete by the time endFrame is called.
    stats_.uiCommands = static_cast<int>(canvas_.commands().size());
    onEndFrame();
}

bool Renderer::writePng(const std::filesystem::path& file, std::string* error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    if (!readPixels(rgba, w, h)) {
        why = headless() ? "the headless renderer keeps no picture; screenshots need the OpenGL renderer"
                         : "no frame has been rendered yet";
    } else if (writeRgbaPng(file, rgba, w, h, why)) {
        return true;
    }
    if (error) *error = why;
    return false;
}

void Renderer::setSettings(const RenderSettings& settings) {
    // Stored first, so the hook already sees the new values.
    settings_ = settings;
    onSettingsChanged();
}

}  // namespace gb
