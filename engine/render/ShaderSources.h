#pragma once

#include <string>
#include <vector>

namespace gb {

/// The GLSL of one program, without a #version line: ShaderSources::prologue adds the dialect's.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

/// Every shader of the renderer, written once in the common subset of GLSL 3.30 core and GLSL ES 3.00.
namespace ShaderSources {

/// Lit, shadowed, instanced meshes.
const ShaderSource& lit();
/// Depth-only pass of shadow casters as the sun sees them.
const ShaderSource& shadow();
/// The sky gradient behind everything.
const ShaderSource& sky();
/// Interface shapes, icons and distance-field text.
const ShaderSource& ui();
/// The finished frame copied to the window.
const ShaderSource& present();
/// All of the above, for tests that compile every shader.
std::vector<ShaderSource> all();
/// The lines put before a source: the version and, for GLSL ES, default precisions.
std::string prologue(bool es);

}  // namespace ShaderSources

}  // namespace gb
