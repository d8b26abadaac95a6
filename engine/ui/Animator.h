#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Clip.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb::ui {

class Element;

/// Plays interface tweens on its object's element by clip name. Clips act relative to the element's values
/// as the scene set them (scale and opacity multiply them, offsets add to them), and stopping or hiding the
/// object puts those values back. Its own clips come first; the names "Open", "Close", "Pulse" and "PopIn"
/// fall back to the built-in ones. Interface tweens run on unscaled time by default, so a panel opened
/// during slow motion still opens in 0.2 s.
class Animator : public ComponentOf<Animator> {
public:
    std::vector<Clip> clips;
    bool unscaledTime = true;
    /// A clip played whenever the object is shown ("Open" on a panel, "PopIn" on a star).
    std::string playOnEnable;
    /// The element moved; when null, the one on the same object.
    Element* target = nullptr;
    /// Called with the clip's name when a clip that does not loop has run to its end.
    std::function<void(const std::string&)> onFinished;

    Animator& addClip(Clip clip);
    /// Starts a clip from its beginning; its first values apply at once and it starts moving after
    /// `delaySeconds` (three stars popping in one after another: delays 0, 0.15, 0.3). False when no clip
    /// has the name.
    bool play(const std::string& name, float delaySeconds = 0.0f);
    /// Stops and puts the element's values back.
    void stop();
    /// A clip is running (the named one, when a name is given).
    bool isPlaying(std::string_view name = {}) const;
    const std::string& currentClip() const { return playing_ ? playing_->name : empty_; }
    /// Seconds into the current clip (negative while its start delay runs).
    float elapsed() const { return elapsed_; }
    /// A bool parameter: true plays the clip of that name unless it already runs, false stops it if it runs.
    void setBool(const std::string& name, bool value);

    /// Moves the running clip on by `seconds`.
    void advance(float seconds);

    void onFrame() override;
    void onActivated() override;
    void onDeactivated() override;
    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    struct Rest {
        float scale = 1.0f, opacity = 1.0f;
        float offsetX = 0.0f, offsetY = 0.0f;
    };
    Element* element() const;
    void apply(float time);
    void restore();
    // Operation-table shims (buttons bind "Play" with the clip name as argument).
    void playOperation(const std::string& name) { play(name); }

    std::optional<Clip> playing_;
    std::optional<Rest> rest_;
    float elapsed_ = 0.0f;
    static inline const std::string empty_;
};

}  // namespace gb::ui
