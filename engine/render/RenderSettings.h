#pragma once

namespace gb {

/// Quality choices a player or a test can change at any time.
struct RenderSettings {
    /// Sun shadows; off is the low-quality setting.
    bool shadows = true;
    /// Texels per side of the shadow map.
    int shadowMapSize = 2048;
    /// Samples per pixel of the 3D picture (1 turns multisampling off).
    int msaaSamples = 4;
};

/// What the last frame cost, for overlays, tests and benchmarks.
struct FrameStats {
    int submitted = 0;
    /// Objects inside the view after culling.
    int visible = 0;
    int transparent = 0;
    int shadowCasters = 0;
    int drawCalls = 0;
    int uiCommands = 0;
    int uiQuads = 0;
    long long triangles = 0;
};

}  // namespace gb
