/*
 * Loads the drive tuning over built-in defaults and caches it in the engine's shared values, so
 * each engine reads the file once.
 */
#include "game/control/DriveTuning.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"

#include <optional>

namespace gb::game {

namespace {
// An empty optional means not loaded yet, which default tuning could not show.
struct SharedDriveTuning {
    std::optional<DriveTuning> tuning;
};
}  // namespace

DriveTuning loadDriveTuning(const std::filesystem::path& file, Log& log) {
    DriveTuning tuning;
    std::error_code ec;
    // The error-code overload does not throw; a path that cannot be checked counts as missing.
    if (!std::filesystem::exists(file, ec)) return tuning;
    const ContentReader root = ContentReader::load(file);
    if (root.ok() && root.expectObject()) {
        root.onlyFields({"about", "tapStrikeClipSeconds"});
        tuning.tapStrikeClipSeconds =
            root.numberOr("tapStrikeClipSeconds", tuning.tapStrikeClipSeconds, 0.0f, 10.0f);
    }
    for (const std::string& fault : root.faults()) log.warnf("{}; the built-in value is kept", fault);
    return tuning;
}

const DriveTuning& DriveTuning::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedDriveTuning>();
    if (!slot.tuning) slot.tuning = loadDriveTuning(contentDir() / "control" / "drive.json", engine.log());
    return *slot.tuning;
}

}  // namespace gb::game
