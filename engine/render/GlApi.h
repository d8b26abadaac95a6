#pragma once

// The one place that decides where GL functions come from: libepoxy on desktops, the browser's WebGL 2
// through Emscripten's GLES 3 headers in a WebAssembly build.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace gb::gl {

/// True for desktop OpenGL, false for OpenGL ES (and WebGL).
inline bool isDesktop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

/// Version of the current context times ten (33 for 3.3, 30 for ES 3.0).
inline int version() {
#if defined(__EMSCRIPTEN__)
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace gb::gl
