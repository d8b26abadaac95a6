#pragma once

#include "engine/render/Renderer.h"

namespace gb {

/// A renderer for tests, servers and `--headless`: it accepts meshes, draws and the interface canvas like
/// the real one (text measures the same) but produces no picture and makes no graphics calls.
class HeadlessRenderer final : public Renderer {
public:
    using Renderer::Renderer;
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    bool headless() const override { return true; }
    std::string description() const override { return "headless"; }

protected:
    void uploadMesh(std::uint32_t, const MeshData&) override {}
    void releaseMesh(std::uint32_t) override {}
    void onBeginFrame() override {}
    void onDraw(std::uint32_t, const MeshInfo&, const glm::mat4&, const Material&) override {
        ++stats_.visible;
    }
    void onEndFrame() override {}
};

}  // namespace gb
