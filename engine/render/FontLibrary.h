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

    /// Fills the atlas from `file`, glyphs an earlier run baked from these same fonts, and keeps `file` for
    /// saveAtlasCache. False with the reason when there is no such file or it cannot be trusted (cut short,
    /// damaged, another format, other settings or fonts); the glyphs are then baked as they are first drawn.
    bool loadAtlasCache(const std::filesystem::path& file, std::string& why);
    /// Whether glyphs were baked since the atlas was loaded (or ever, with no cache loaded).
    bool atlasCacheBehind() const { return atlas_.glyphCount() > cachedGlyphs_; }
    /// Writes the atlas to the file loadAtlasCache named when it is behind (a temporary, then renamed, so a
    /// run cut off half-way leaves the old file whole). True when the file is up to date; false with the
    /// reason when it could not be written.
    bool saveAtlasCache(std::string& why);
    /// Fingerprint of both fonts' files, which a cache must have been baked from.
    std::uint64_t fontsFingerprint() const;

private:
    std::unique_ptr<Font> fonts_[2];
    FontAtlas atlas_;
    std::string error_;
    std::filesystem::path cacheFile_;
    std::size_t cachedGlyphs_ = 0;
};

}  // namespace gb
