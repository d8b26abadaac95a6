/*
 * Keeps the player's settings in memory, clamps the volumes it is given and moves the values to
 * and from a JSON file. load() has to come before save(), because it stores the path that save()
 * writes to. The setters and a load that gets past parsing raise one counter, so a caller can
 * compare it with the last value it saw.
 */
#include "engine/platform/UserSettings.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/OwnFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace gb {

void UserSettings::changed() {
    // Setting a value that is already held counts as a change too.
    ++revision_;
}

void UserSettings::setMasterVolume(float v) {
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
    changed();
}
void UserSettings::setSoundVolume(float v) {
    soundVolume_ = std::clamp(v, 0.0f, 1.0f);
    changed();
}
void UserSettings::setFullscreen(bool on) {
    fullscreen_ = on;
    changed();
}
void UserSettings::setShadows(bool on) {
    shadows_ = on;
    changed();
}

void UserSettings::load(const std::filesystem::path& file, Log& log) {
    // Stored before the file is looked for, so a first run with no file still knows where to save.
    file_ = file;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const ContentReader r = ContentReader::load(file);
    if (!r.ok()) {
        for (const std::string& fault : r.faults())
            log.warnf("{} (the settings start from their defaults)", fault);
        return;
    }
    // Each field on its own: a bad value keeps its default and leaves the others. Anything but an object,
    // or a misspelt name, is told too rather than read as nothing.
    if (r.expectObject()) r.onlyFields({"masterVolume", "soundVolume", "fullscreen", "shadows"});
    // The fallback is the value held now, which is the default only if nothing changed it before
    // this load.
    masterVolume_ = r.numberOr("masterVolume", masterVolume_, 0.0f, 1.0f);
    soundVolume_ = r.numberOr("soundVolume", soundVolume_, 0.0f, 1.0f);
    fullscreen_ = r.booleanOr("fullscreen", fullscreen_);
    shadows_ = r.booleanOr("shadows", shadows_);
    for (const std::string& fault : r.faults()) log.warn(fault);
    changed();
}

bool UserSettings::save(Log& log) const {
    if (file_.empty()) return false;
    nlohmann::json j = {{"masterVolume", masterVolume_},
                        {"soundVolume", soundVolume_},
                        {"fullscreen", fullscreen_},
                        {"shadows", shadows_}};
    // Sits beside the target, so the rename below stays in one directory: settings.json goes
    // through settings.json.tmp.
    const auto temp = std::filesystem::path(file_.string() + ".tmp");
    // The temporary is opened as the game's own file: a link left in its place is never written through.
    std::string whyNot;
    const int fd = openOwnFile(temp, true, whyNot);
    if (fd < 0) {
        log.warnf("Cannot save the settings: {}", whyNot);
        return false;
    }
    const std::string text = j.dump(2) + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        // One write may take only part of the text, so the next starts at the count so far; an
        // interrupted call is repeated.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::error_code ec;
    if (written < text.size()) {
        log.warnf("Cannot write the settings to {}", temp.string());
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The old settings stay in place until this step, which replaces them with the complete new
    // text.
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        log.warnf("Cannot save the settings to {}: {}", file_.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace gb
