// Debian's libstb already carries the stb implementations the renderer uses; a WebAssembly build has no such
// library, so there they are compiled here.
#if defined(__EMSCRIPTEN__)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#endif
