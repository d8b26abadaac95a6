#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

namespace gb {

bool writeRgbaPng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
                  int height, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "no picture to write to " + file.string();
        return false;
    }
    // A screenshot is a picture of the screen, which has no holes: alpha left by blending is dropped.
    std::vector<std::uint8_t> opaque(rgba.begin(),
                                     rgba.begin() + static_cast<std::ptrdiff_t>(width) * height * 4);
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, opaque.data(), width * 4)) {
        error = "cannot write " + file.string() + " (is the folder writable?)";
        return false;
    }
    return true;
}

}  // namespace gb
