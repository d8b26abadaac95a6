#pragma once

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"

#include <filesystem>
#include <memory>
#include <string>

namespace gb {

/// Weights of the interface font.
enum class FontWeight : std::uint8_t { Regular, Bold };

/// The interface fonts (DejaVu Sans regular and bold from content/fonts) and their shared glyph atlas.
/// A missing font leaves measuring on a rough per-letter estimate and draws no text; nothing is logged here:
/// the owner checks ok() and reports error() once.
class FontLibrary {
public:
    /// Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory`.
    explicit FontLibrary(const std::filesystem::path& directory = defaultDirectory());

    /// content/fonts of this build.
    static std::filesystem::path defaultDirectory();

    bool ok() const { return fonts_[0] && fonts_[1]; }
    const std::string& error() const { return error_; }
    /// The font of a weight; the other weight stands in when one failed to load; null when both did.
    const Font* font(FontWeight weight) const;
    FontAtlas& atlas() { return atlas_; }
    const FontAtlas& atlas() const { return atlas_; }

private:
    std::unique_ptr<Font> fonts_[2];
    FontAtlas atlas_;
    std::string error_;
};

}  // namespace gb
