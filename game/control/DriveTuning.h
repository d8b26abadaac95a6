#pragma once

#include <filesystem>

namespace gb {
class Engine;
class Log;
}  // namespace gb

namespace gb::game {

/// How the player's drive turns the attack control into strikes.
struct DriveTuning {
    /// A tap of the attack (pressed and let go before its strike is done) holds the attack on for this
    /// much of the attack clip: the shipped punch, club and shot clips deliver one blow or shot in their
    /// first 0.45 s. Divided by the clip's playing speed, so faster hands finish a tap sooner.
    float tapStrikeClipSeconds = 0.45f;

    /// The tuning in content/control/drive.json, read the first time it is asked for.
    static const DriveTuning& shared(Engine& engine);
};

/// Reads drive tuning. A missing or faulty value is logged as a warning naming the file and the field, and
/// keeps its built-in value; a missing file changes nothing.
DriveTuning loadDriveTuning(const std::filesystem::path& file, Log& log);

}  // namespace gb::game
