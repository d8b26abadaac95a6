#pragma once

#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gb {

/// Reads animator controllers from their JSON content files. Every fault is appended to `errors` as
/// "file: field 'path': what is wrong"; a controller with any fault comes back empty (no parameters, no
/// layers), which an animator plays as nothing.
class ControllerLoader {
public:
    /// Parses controller text; `file` names the source in messages and `name` becomes the controller's name.
    static std::shared_ptr<AnimatorController> parse(std::string_view text, const std::string& file,
                                                     std::string name, std::vector<std::string>& errors);
    /// Reads and parses a controller file.
    static std::shared_ptr<AnimatorController> load(const std::filesystem::path& file, std::string name,
                                                    std::vector<std::string>& errors);
};

}  // namespace gb
