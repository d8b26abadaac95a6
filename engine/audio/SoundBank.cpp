/*
 * Turns recipe files into clips and hands them to the audio system. The folder loader passes each
 * file's text to addRecipeText, which parses it and then renders it, measures it or puts a silence
 * in its place. Failures are both logged and kept in errors_, while the clip's name stays
 * findable.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gb {

SoundBank SoundBank::load(const std::filesystem::path& folder, int sampleRate, Log& log, Render render) {
    SoundBank bank;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Given an error code, a folder that cannot be opened yields an end iterator instead of an
    // exception, so the loop body never runs and the failure is noticed here.
    if (ec) {
        bank.errors_.push_back(folder.string() + ": cannot read the sound folder: " + ec.message());
        log.error(bank.errors_.back());
        return bank;
    }
    // Directory order is unspecified; sorting gives clips and errors the same order on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // The same bound as every other content file: a recipe is a few hundred bytes, a huge file is damage.
        const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
        if (!ec && bytes > ContentReader::kMaxFileBytes) {
            bank.errors_.push_back(fmt::format("{}: is {} bytes long; at most {} are read",
                                               file.filename().string(), bytes,
                                               ContentReader::kMaxFileBytes));
            log.errorf("sound recipe: {} (the clip '{}' stays silent)", bank.errors_.back(),
                       file.stem().string());
            // Added directly, before the file is opened, so the oversized text is never read into
            // memory.
            bank.clips_.push_back(silentClip(file.stem().string(), 0.1f, sampleRate));
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        bank.addRecipeText(file.stem().string(), text.str(), file.filename().string(), sampleRate, log,
                           render);
    }
    return bank;
}

void SoundBank::addRecipeText(const std::string& name, const std::string& text, const std::string& source,
                              int sampleRate, Log& log, Render render) {
    std::vector<std::string> faults;
    std::optional<SoundRecipe> recipe = parseSoundRecipeText(text, name, source, faults);
    AudioClip clip;
    if (recipe && render == Render::Sound) {
        clip = SoundSynth(sampleRate).renderClip(*recipe);
    } else if (recipe) {
        clip = SoundSynth(sampleRate).silentClipOf(*recipe);
    } else {
        // One bad recipe can add several errors, one for each fault, but only one silent clip.
        for (const std::string& fault : faults) {
            errors_.push_back(fault);
            log.errorf("sound recipe: {} (the clip '{}' stays silent)", fault, name);
        }
        clip = silentClip(name, 0.1f, sampleRate);
    }
    // A clip of the same name is replaced in place, which keeps its position in clips_.
    auto same =
        std::find_if(clips_.begin(), clips_.end(), [&](const AudioClip& c) { return c.name == name; });
    if (same != clips_.end()) {
        *same = std::move(clip);
    } else {
        clips_.push_back(std::move(clip));
    }
}

// Linear search. The pointer leads into clips_, so adding a recipe or the emptying installInto can
// invalidate it.
const AudioClip* SoundBank::find(const std::string& name) const {
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](const AudioClip& c) { return c.name == name; });
    return it == clips_.end() ? nullptr : &*it;
}

void SoundBank::installInto(AudioSystem& audio) const& {
    for (const AudioClip& clip : clips_) audio.addClip(clip);
}

void SoundBank::installInto(AudioSystem& audio) && {
    for (AudioClip& clip : clips_) audio.addClip(std::move(clip));
    // The clips have been moved from; clearing keeps find from returning their remains.
    clips_.clear();
}

}  // namespace gb
