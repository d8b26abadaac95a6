#pragma once

#include "engine/animation/AnimationClip.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gb {

/// Reads clips from their JSON content files. Every fault is appended to `errors` as
/// "file: field 'path': what is wrong"; a clip with any fault comes back empty (no keys, no events, length
/// 0), so a bad file never stops the game, it only stops that animation.
class ClipLoader {
public:
    /// Parses clip text; `file` names the source in messages and `name` becomes the clip's name.
    static std::shared_ptr<AnimationClip> parse(std::string_view text, const std::string& file,
                                                std::string name, std::vector<std::string>& errors);
    /// Reads and parses a clip file.
    static std::shared_ptr<AnimationClip> load(const std::filesystem::path& file, std::string name,
                                               std::vector<std::string>& errors);
};

}  // namespace gb
