#pragma once

#include <cstdint>
#include <filesystem>

namespace gb {

class Log;

/// The player's own choices, kept in settings.json beside the progress store (not in it: they belong to
/// this machine, not to the progress). Components change them through set…; the app applies a new revision.
class UserSettings {
public:
    float masterVolume() const { return masterVolume_; }
    float soundVolume() const { return soundVolume_; }
    bool fullscreen() const { return fullscreen_; }
    /// High quality draws sun shadows; low quality leaves them out.
    bool shadows() const { return shadows_; }
    void setMasterVolume(float v);
    void setSoundVolume(float v);
    void setFullscreen(bool on);
    void setShadows(bool on);
    /// Grows with every change, so the app applies settings once per change.
    std::uint64_t revision() const { return revision_; }

    /// Reads the file; a missing file keeps the defaults, a broken one is logged and the defaults kept.
    void load(const std::filesystem::path& file, Log& log);
    /// Writes the file through a temporary, so a crash never leaves half a file. False when it could not.
    bool save(Log& log) const;
    const std::filesystem::path& file() const { return file_; }

private:
    void changed();
    float masterVolume_ = 1.0f;
    float soundVolume_ = 0.8f;
    bool fullscreen_ = false;
    bool shadows_ = true;
    std::uint64_t revision_ = 1;
    std::filesystem::path file_;
};

}  // namespace gb
