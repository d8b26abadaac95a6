#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace gb::ui {
class Text;
}

namespace gb::game {

/// Which of the store's troubles the player has been told of in this run; they outlive scenes, so a notice
/// is shown once, not again in every scene.
struct SaveNoticeShown {
    std::uint32_t failureRuns = 0;
};

/// Tells the player plainly when progress is not being saved, and keeps trying to save. A card shows the
/// store's own notice (a damaged save set aside, a save that loads but cannot be written, with the offer to
/// continue without saving or quit) and, once per run of failed writes, what is at risk and why; a small
/// tag stays in the corner for as long as anything is unsaved. While writes fail, they are retried every
/// `retrySeconds`, so a disk that gets room again catches up even when the game changes nothing.
class SaveNotice : public ComponentOf<SaveNotice> {
public:
    GameObject* card = nullptr;
    ui::Text* title = nullptr;
    ui::Text* message = nullptr;
    GameObject* continueButton = nullptr;
    ui::Text* continueLabel = nullptr;
    /// Shown only with the offer to continue without saving.
    GameObject* quitButton = nullptr;
    GameObject* unsavedTag = nullptr;
    float retrySeconds = 5.0f;

    void onFirstUpdate() override;
    void onFrame() override;
    /// The card's continue button: the player has read it.
    void dismiss();
    /// The card's quit button, offered when nothing can be saved.
    void quit();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;

    /// What the card says while writes fail, for a cause in the player's words.
    static std::string failureMessage(const std::string& problem);

private:
    void show(const std::string& heading, const std::string& text, bool offerQuit);
    double nextRetry_ = 0;
};

}  // namespace gb::game
