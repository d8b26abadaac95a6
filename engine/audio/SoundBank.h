#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gb {

class AudioSystem;
class Log;

/// The game's sounds, rendered from the recipes of a content folder (one `NAME.json` per clip NAME).
/// A recipe that cannot be read is logged with its file and field and becomes a short silence under the
/// same name, so a bad file costs one sound, never the game.
class SoundBank {
public:
    /// Whether clips get their sound or only their shape.
    enum class Render {
        Sound,       ///< Synthesised samples: for a backend that plays them.
        LengthOnly,  ///< The variants and their lengths, no samples: for the silent backend, at no cost.
    };

    /// Reads and renders every recipe in `folder`, in name order.
    static SoundBank load(const std::filesystem::path& folder, int sampleRate, Log& log,
                          Render render = Render::Sound);
    /// Adds a recipe read from text; `source` names it in errors.
    void addRecipeText(const std::string& name, const std::string& text, const std::string& source,
                       int sampleRate, Log& log, Render render = Render::Sound);

    const std::vector<AudioClip>& clips() const { return clips_; }
    const AudioClip* find(const std::string& name) const;
    /// Every error met while loading, one line each.
    const std::vector<std::string>& errors() const { return errors_; }
    /// Registers every clip with the audio system.
    void installInto(AudioSystem& audio) const&;
    /// Hands every clip over to the audio system without copying its samples (a bank made only to be
    /// installed, as at the start); the bank is left empty.
    void installInto(AudioSystem& audio) &&;

private:
    std::vector<AudioClip> clips_;
    std::vector<std::string> errors_;
};

}  // namespace gb
