#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace gb {

class Engine;
class Log;

/// The clips and animator controllers of a game run, by name. Content files are named by their path below
/// the animation folder without the suffix: `humanoid/punch.clip.json` is the clip "humanoid/punch",
/// `humanoid/fighter.controller.json` the controller "humanoid/fighter".
class AnimationLibrary {
public:
    static constexpr std::string_view kClipSuffix = ".clip.json";
    static constexpr std::string_view kControllerSuffix = ".controller.json";

    /// The library of an engine run, loaded from the content folder's "animation" directory on first use
    /// (faults go to the engine log). Tests add their own clips and controllers to it.
    static AnimationLibrary& shared(Engine& engine);

    /// Adds or replaces a clip under its own name.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    /// Adds or replaces a controller under its own name.
    void addController(std::shared_ptr<const AnimatorController> controller);
    /// The clip called `name`, or null.
    std::shared_ptr<const AnimationClip> clip(std::string_view name) const;
    /// The controller called `name`, or null.
    std::shared_ptr<const AnimatorController> controller(std::string_view name) const;
    /// Numbers of clips and controllers held.
    std::size_t clipCount() const { return clips_.size(); }
    std::size_t controllerCount() const { return controllers_.size(); }

    /// Loads every clip and controller file below `root`. A bad file logs its faults and is still added as
    /// an empty clip or controller, so whatever refers to it keeps running. Returns the number of faults.
    int loadDirectory(const std::filesystem::path& root, Log* log);

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace gb
