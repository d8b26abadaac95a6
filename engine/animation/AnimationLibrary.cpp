/*
 * Keeps clips and controllers in two name-keyed maps and fills them from a content folder. The
 * first shared() call of an engine creates the library and scans the folder; loadDirectory() turns
 * each matching path into a name, lets the loaders read the file and gathers faults in one list,
 * logged at the end. Lookups return shared pointers, so an asset replaced later stays alive for
 * whoever still holds it.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/animation/ClipLoader.h"
#include "engine/animation/ControllerLoader.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace gb {
namespace {

bool endsWith(const std::string& s, std::string_view suffix) {
    // The length test comes first because the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The engine's library lives among the program-wide values, so resetting them between tests reloads it.
struct SharedAnimationLibrary {
    std::unique_ptr<AnimationLibrary> library;
};

}  // namespace

AnimationLibrary& AnimationLibrary::shared(Engine& engine) {
    SharedAnimationLibrary& slot = engine.values().get<SharedAnimationLibrary>();
    if (!slot.library) {
        slot.library = std::make_unique<AnimationLibrary>();
        const std::filesystem::path dir = contentDir() / "animation";
        std::error_code ec;
        // A missing folder leaves an empty library, and since the slot is now filled, later calls
        // do not look again.
        if (std::filesystem::is_directory(dir, ec)) slot.library->loadDirectory(dir, &engine.log());
    }
    return *slot.library;
}

void AnimationLibrary::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

void AnimationLibrary::addController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) controllers_[controller->name] = std::move(controller);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

int AnimationLibrary::loadDirectory(const std::filesystem::path& root, Log* log) {
    std::vector<std::string> errors;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overloads report failures without throwing; a listing error ends the walk,
    // but files found so far are still loaded.
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) errors.push_back(root.string() + ": cannot be listed (" + ec.message() + ")");
    // Directory order differs between systems; sorting keeps loading (and its messages) the same everywhere.
    std::sort(files.begin(), files.end());

    for (const std::filesystem::path& file : files) {
        // Forward slashes on every platform keep names portable; "a/b.clip.json" has 13
        // characters, less a suffix of 10, giving "a/b".
        const std::string rel = file.lexically_relative(root).generic_string();
        if (endsWith(rel, kClipSuffix))
            addClip(ClipLoader::load(file, rel.substr(0, rel.size() - kClipSuffix.size()), errors));
        else if (endsWith(rel, kControllerSuffix))
            addController(
                ControllerLoader::load(file, rel.substr(0, rel.size() - kControllerSuffix.size()), errors));
    }
    if (log)
        for (const std::string& e : errors) log->error(e);
    return static_cast<int>(errors.size());
}

}  // namespace gb
