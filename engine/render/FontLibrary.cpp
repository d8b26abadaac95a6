/*
 * Loads two font files, hands out the one for a weight, and carries baked glyphs from one run to
 * the next through a cache file. loadAtlasCache comes first: it remembers the path and fills the
 * atlas if the bytes decode. saveAtlasCache later writes the atlas back if it holds more glyphs
 * than were last loaded or saved. Both pass the same fingerprint of the loaded font bytes, which
 * ties a cache to its fonts.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/OwnFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <unistd.h>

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

std::uint64_t FontLibrary::fontsFingerprint() const {
    std::uint64_t h = 0;
    // Each font's hash seeds the next, so the order of the fonts counts as well as their bytes. A
    // font that failed to load is skipped.
    for (const auto& font : fonts_)
        if (font) h = FontAtlas::fingerprint(font->bytes().data(), font->bytes().size(), h ^ 0x5bd1e995ULL);
    return h;
}

bool FontLibrary::loadAtlasCache(const std::filesystem::path& file, std::string& why) {
    // Kept before the file is checked, so that a missing or rejected cache can still be written by
    // saveAtlasCache.
    cacheFile_ = file;
    if (!ok()) {
        // Nothing is drawn without both fonts, so nothing is worth keeping either.
        cacheFile_.clear();
        why = "the fonts did not load";
        return false;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link is refused below as not a regular
    // file.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    if (!std::filesystem::exists(status)) {
        why = "there is no glyph atlas cache yet";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The largest atlas: 1024 x 4096 texels, plus its glyph table.
    constexpr std::uintmax_t kMaxBytes = 8u << 20;
    if (!std::filesystem::is_regular_file(status) || ec || size > kMaxBytes) {
        why = "the glyph atlas cache is not a plain file of at most 8 MB";
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        why = "the glyph atlas cache cannot be read";
        return false;
    }
    if (!atlas_.decode(bytes, fontsFingerprint(), why)) return false;
    cachedGlyphs_ = atlas_.glyphCount();
    return true;
}

bool FontLibrary::saveAtlasCache(std::string& why) {
    if (cacheFile_.empty() || !atlasCacheBehind()) return true;
    const std::vector<std::uint8_t> bytes = atlas_.encode(fontsFingerprint());
    const std::filesystem::path temp = cacheFile_.string() + ".tmp";
    const int fd = openOwnFile(temp, true, why);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Taken before close, which may overwrite errno.
    const int writeError = written < bytes.size() ? errno : 0;
    ::close(fd);
    std::error_code ec;
    if (written < bytes.size()) {
        why = "cannot write " + temp.string() + ": " + (writeError ? std::strerror(writeError) : "disk full");
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, cacheFile_, ec);
    if (ec) {
        why = "cannot replace " + cacheFile_.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The atlas now counts as saved, so the next call returns at once until another glyph is
    // baked.
    cachedGlyphs_ = atlas_.glyphCount();
    return true;
}

}  // namespace gb
