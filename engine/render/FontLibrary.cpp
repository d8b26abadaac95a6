#include "engine/render/FontLibrary.h"

namespace gb {

FontLibrary::FontLibrary(const std::filesystem::path& directory) {
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
        std::string why;
        fonts_[i] = Font::load(directory / files[i], why);
        if (!fonts_[i]) error_ += (error_.empty() ? "" : "; ") + why;
    }
}

std::filesystem::path FontLibrary::defaultDirectory() {
    return std::filesystem::path(GEARBRAWL_CONTENT_DIR) / "fonts";
}

const Font* FontLibrary::font(FontWeight weight) const {
    const int i = weight == FontWeight::Bold ? 1 : 0;
    return fonts_[i] ? fonts_[i].get() : fonts_[1 - i].get();
}

}  // namespace gb
